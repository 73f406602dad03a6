/*
 * Connects views to their document and frame, from creation to deletion. AfxCreateView makes the
 * object and its window; on the way PreCreateWindow adjusts the styles and OnCreate joins the
 * document named in the creation context. After that painting goes to OnDraw, updates end in a
 * repaint, and mouse activation makes the view its frame's active one. Control views swap in a
 * common control's window class and leave painting to it.
 */
#include "platform/framework/window/AfxView.h"
#include "platform/framework/window/AfxDocument.h"

IMPLEMENT_DYNAMIC(CView, CWnd)
IMPLEMENT_DYNAMIC(CCtrlView, CView)
IMPLEMENT_DYNCREATE(CTreeView, CCtrlView)
IMPLEMENT_DYNCREATE(CListView, CCtrlView)

BEGIN_MESSAGE_MAP(CView, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_MOUSEACTIVATE()
    ON_MESSAGE(WM_INITIALUPDATE, OnInitialUpdateMessage)
END_MESSAGE_MAP()

CWnd *AfxCreateView(CRuntimeClass *pViewClass, CCreateContext *pContext, CWnd *pParent, UINT nID)
{
    CWnd *pView = static_cast<CWnd *>(AfxCreateObjectOfKind(pViewClass, RUNTIME_CLASS(CWnd)));
    if (!pView)
        return nullptr;
    BOOL bAttached = FALSE;
    // Creation can fail before a window exists, as when PreCreateWindow refuses, or after, as when
    // OnCreate returns -1; bAttached tells the two apart.
    if (!pView->CreateEx(0, nullptr, nullptr, AFX_WS_DEFAULT_VIEW, 0, 0, 0, 0, pParent->m_hWnd,
                         reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), pContext, &bAttached)) {
        // A view whose window existed deleted itself as it went.
        if (!bAttached)
            delete pView;
        return nullptr;
    }
    return pView;
}

CView::CView() : m_pDocument(nullptr) {}

CView::~CView()
{
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

BOOL CView::PreCreateWindow(CREATESTRUCTA &cs)
{
    // A view shows a sunken edge in place of a plain border.
    if (cs.style & WS_BORDER) {
        cs.style &= ~WS_BORDER;
        cs.dwExStyle |= WS_EX_CLIENTEDGE;
    }
    return TRUE;
}

int CView::OnCreate(LPCREATESTRUCTA lpcs)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    CCreateContext *pContext = static_cast<CCreateContext *>(lpcs->lpCreateParams);
    // Joining comes after the base call, so a window the base refused never enters the document.
    // Without a context or document the view simply has none.
    if (pContext && pContext->m_pCurrentDoc)
        pContext->m_pCurrentDoc->AddView(this);
    return 0;
}

void CView::OnDestroy()
{
    // Done while the window still exists, so the frame keeps no pointer to a view that
    // PostNcDestroy will delete.
    CFrameWnd *pFrame = GetParentFrame();
    if (pFrame && pFrame->GetActiveView() == this)
        pFrame->SetActiveView(nullptr, FALSE);
    CWnd::OnDestroy();
}

void CView::PostNcDestroy()
{
    delete this;
}

void CView::OnPaint()
{
    CPaintDC dc(this);
    OnDraw(&dc);
}

void CView::OnDraw(CDC *) {}

int CView::OnMouseActivate(CWnd *pDesktopWnd, UINT nHitTest, UINT message)
{
    int nResult = CWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
    if (nResult == MA_NOACTIVATE || nResult == MA_NOACTIVATEANDEAT)
        return nResult;
    if (CFrameWnd *pFrame = GetParentFrame())
        pFrame->SetActiveView(this);
    return nResult;
}

LRESULT CView::OnInitialUpdateMessage(WPARAM, LPARAM)
{
    OnInitialUpdate();
    return 0;
}

void CView::OnInitialUpdate()
{
    OnUpdate(nullptr, 0, nullptr);
}

void CView::OnUpdate(CView *, LPARAM, CObject *)
{
    Invalidate(TRUE);
}

void CView::OnActivateView(BOOL bActivate, CView *pActivateView, CView *)
{
    // The active view of the active frame takes the focus.
    if (bActivate && pActivateView == this) {
        CWnd *pTop = GetTopLevelParent();
        if (pTop && pTop->m_hWnd == ::GetActiveWindow() && ::GetFocus() != m_hWnd)
            SetFocus();
    }
}

BOOL CView::OnCmdMsg(UINT nID, int nCode, void *pExtra, AFX_CMDHANDLERINFO *pHandlerInfo)
{
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// ----- control views -----

BEGIN_MESSAGE_MAP(CCtrlView, CView)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CCtrlView::CCtrlView(LPCSTR lpszClass, DWORD dwStyle) : m_strClass(lpszClass), m_dwDefaultStyle(dwStyle) {}

BOOL CCtrlView::PreCreateWindow(CREATESTRUCTA &cs)
{
    cs.lpszClass = m_strClass;
    // The styles go in before the base call, so that a WS_BORDER among them also becomes a client
    // edge.
    cs.style |= m_dwDefaultStyle;
    return CView::PreCreateWindow(cs);
}

void CCtrlView::OnPaint()
{
    // The control paints itself.
    Default();
}

void CCtrlView::OnDraw(CDC *) {}

CTreeView::CTreeView() : CCtrlView(WC_TREEVIEWA, AFX_WS_DEFAULT_VIEW) {}

CTreeView::~CTreeView()
{
    // Drops the borrowed handle, so m_ctrl's own destructor has no window to act on.
    m_ctrl.m_hWnd = nullptr;
}

CTreeCtrl &CTreeView::GetTreeCtrl() const
{
    // Copied on each call, since the view's handle is null before creation and after destruction.
    // The window map still names the view, so messages keep going there.
    m_ctrl.m_hWnd = m_hWnd;
    return m_ctrl;
}

CListView::CListView() : CCtrlView(WC_LISTVIEWA, AFX_WS_DEFAULT_VIEW) {}

CListView::~CListView()
{
    m_ctrl.m_hWnd = nullptr;
}

CListCtrl &CListView::GetListCtrl() const
{
    m_ctrl.m_hWnd = m_hWnd;
    return m_ctrl;
}
