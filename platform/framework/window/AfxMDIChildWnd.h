// CMDIChildWnd: a document window inside an MDI frame's client. While it is
// active the frame shows its template's menu; its accelerators (when the
// template has any) come before the frame's. Commands reach it through the
// frame (its view first); it passes nothing to the application itself.
#pragma once

#include "platform/framework/window/WindowHalf.h"

#include "platform/framework/window/AfxMDIFrameWnd.h"

class CMDIChildWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIChildWnd)
public:
    CMDIChildWnd();

    // The parent is the main window when none is given; the menu and
    // accelerators are the context's template's.
    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd *pParentWnd = nullptr, CCreateContext *pContext = nullptr) override;
    BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName,
                DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, const RECT &rect = rectDefault,
                CMDIFrameWnd *pParentWnd = nullptr, CCreateContext *pContext = nullptr);
    CMDIFrameWnd *GetMDIFrame() const;
    void MDIActivate();
    void MDIDestroy();
    void MDIMaximize();
    void MDIRestore();
    // Through the client (WM_MDIDESTROY).
    BOOL DestroyWindow() override;
    void ActivateFrame(int nCmdShow = -1) override;
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;
    BOOL PreTranslateMessage(MSG *pMsg) override;
    BOOL PreCreateWindow(CREATESTRUCTA &cs) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    HMENU m_hMenuShared; // the template's menu, shown while this child is active

protected:
    afx_msg int OnCreate(LPCREATESTRUCTA lpcs);
    afx_msg void OnDestroy();
    afx_msg void OnMDIActivate(BOOL bActivate, CWnd *pActivateWnd, CWnd *pDeactivateWnd);

    DECLARE_MESSAGE_MAP()
};
