// CView: a window that shows a document. It joins its document when it is
// made (from the creation context), gets OnInitialUpdate once its frame is
// complete and OnUpdate whenever the document asks all its views to update.
// Commands it does not handle go to its document. The view deletes itself
// when its window goes, and leaves its document; a document left without
// views closes (when it deletes itself).
//
// CTreeView and CListView are views that are the tree or list control
// themselves (GetTreeCtrl, GetListCtrl); their control's notifications
// reach the view's own map as reflected notifications (ON_NOTIFY_REFLECT).
#pragma once

#include "platform/framework/window/WindowHalf.h"

#include "platform/framework/window/AfxCtrls.h"
#include "platform/framework/window/AfxFrameWnd.h"

// A window of the class (a view, as a rule) made as child nID of pParent for
// the context; null when it cannot be made, and then the object is gone.
CWnd *AfxCreateView(CRuntimeClass *pViewClass, CCreateContext *pContext, CWnd *pParent, UINT nID);

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
public:
    CView();
    ~CView() override;

    CDocument *GetDocument() const { return m_pDocument; }

    virtual void OnInitialUpdate();
    // Default: repaint.
    virtual void OnUpdate(CView *pSender, LPARAM lHint, CObject *pHint);
    virtual void OnActivateView(BOOL bActivate, CView *pActivateView, CView *pDeactiveView);
    virtual void OnDraw(CDC *pDC);

    BOOL PreCreateWindow(CREATESTRUCTA &cs) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void *pExtra, AFX_CMDHANDLERINFO *pHandlerInfo) override;

protected:
    void PostNcDestroy() override;

    afx_msg int OnCreate(LPCREATESTRUCTA lpcs);
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg int OnMouseActivate(CWnd *pDesktopWnd, UINT nHitTest, UINT message);
    afx_msg LRESULT OnInitialUpdateMessage(WPARAM wParam, LPARAM lParam);

    CDocument *m_pDocument;

    friend class CDocument;
    DECLARE_MESSAGE_MAP()
};

// A view that is a common control of the given class.
class CCtrlView : public CView {
    DECLARE_DYNAMIC(CCtrlView)
public:
    CCtrlView(LPCSTR lpszClass, DWORD dwStyle);

    BOOL PreCreateWindow(CREATESTRUCTA &cs) override;
    void OnDraw(CDC *pDC) override;

protected:
    afx_msg void OnPaint();

    CString m_strClass;
    DWORD m_dwDefaultStyle;

    DECLARE_MESSAGE_MAP()
};

class CTreeView : public CCtrlView {
    DECLARE_DYNCREATE(CTreeView)
public:
    CTreeView();
    ~CTreeView() override;
    // The view's own window as a tree control.
    CTreeCtrl &GetTreeCtrl() const;

private:
    mutable CTreeCtrl m_ctrl; // borrows the view's handle, owns nothing
};

class CListView : public CCtrlView {
    DECLARE_DYNCREATE(CListView)
public:
    CListView();
    ~CListView() override;
    // The view's own window as a list control.
    CListCtrl &GetListCtrl() const;

private:
    mutable CListCtrl m_ctrl; // borrows the view's handle, owns nothing
};
