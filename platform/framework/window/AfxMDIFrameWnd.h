// CMDIFrameWnd: the multiple-document frame. Its first pane is the MDI
// client, which holds the document windows (CMDIChildWnd). Commands go to
// the active child (its view, document and template) before the frame's
// own routing; the menu is the active child's (its template's), or the
// frame's own without one; the Window menu is the popup that holds the
// Window commands. The Window commands (Cascade, Tile, Arrange Icons) are
// the frame's and enabled while a child exists.
#pragma once

#include "platform/framework/window/WindowHalf.h"

#include "platform/framework/window/AfxFrameWnd.h"

class CMDIChildWnd;

class CMDIFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIFrameWnd)
public:
    CMDIFrameWnd();

    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd *pParentWnd = nullptr, CCreateContext *pContext = nullptr) override;
    BOOL OnCreateClient(LPCREATESTRUCTA lpcs, CCreateContext *pContext) override;
    virtual BOOL CreateClient(LPCREATESTRUCTA lpcs, CMenu *pWindowMenu);
    CFrameWnd *GetActiveFrame() override;
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;

    CMDIChildWnd *MDIGetActive(BOOL *pbMaximized = nullptr) const;
    void MDIActivate(CWnd *pWndActivate);
    void MDINext();
    void MDICascade();
    void MDITile(int nType = MDITILE_HORIZONTAL);
    void MDIIconArrange();
    // Sets the frame's menu (and the Window menu the client lists its children in).
    void MDISetMenu(HMENU hMenuFrame, HMENU hMenuWindow);
    // The popup of hMenuBar that holds the Window commands, or null.
    static HMENU GetWindowMenuPopup(HMENU hMenuBar);
    // The menu for the active child's template, or the default one.
    virtual void OnUpdateFrameMenu(HMENU hMenuAlt);

    BOOL PreTranslateMessage(MSG *pMsg) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void *pExtra, AFX_CMDHANDLERINFO *pHandlerInfo) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    HWND m_hWndMDIClient;

protected:
    afx_msg void OnWindowCommand(UINT nID);
    afx_msg void OnUpdateWindowCommand(CCmdUI *pCmdUI);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    afx_msg void OnDestroy();

    DECLARE_MESSAGE_MAP()
};
