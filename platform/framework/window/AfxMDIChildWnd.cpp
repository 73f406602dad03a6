/*
 * Makes document windows inside the client window of a CMDIFrameWnd and keeps that frame's menu
 * and caption in step with them. LoadFrame collects title, menu and accelerators and calls Create,
 * which has the client make the window by WM_MDICREATE; OnCreate then takes the creation context
 * out of that message's structure. Afterwards activation drives the rest: OnMDIActivate switches
 * the frame's menu and tells the view, and OnDestroy restores the frame's defaults. A failed
 * creation ends the object, so the caller must not touch it again.
 */
#include "platform/framework/window/AfxMDIChildWnd.h"
#include "platform/framework/window/AfxDocTemplate.h"
#include "platform/framework/window/AfxView.h"

IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_MDIACTIVATE()
END_MESSAGE_MAP()

CMDIChildWnd::CMDIChildWnd() : m_hMenuShared(nullptr) {}

BOOL CMDIChildWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd *pParentWnd, CCreateContext *pContext)
{
    m_nIDHelp = nIDResource;
    CString strFull;
    if (strFull.LoadString(nIDResource))
        AfxExtractSubString(m_strTitle, strFull, 0);
    CWnd *pParent = pParentWnd ? pParentWnd : AfxGetMainWnd();
    // Deleting here keeps the rule for failure even though no window exists yet to do it.
    if (!pParent || !pParent->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd))) {
        delete this;
        return FALSE;
    }
    if (pContext && pContext->m_pNewDocTemplate &&
        pContext->m_pNewDocTemplate->IsKindOf(RUNTIME_CLASS(CMultiDocTemplate))) {
        CMultiDocTemplate *pTemplate = static_cast<CMultiDocTemplate *>(pContext->m_pNewDocTemplate);
        // The handles are copied from the template and nothing here destroys them, so the windows
        // of one template use the same menu and accelerators.
        m_hMenuShared = pTemplate->m_hMenuShared;
        m_hAccelTable = pTemplate->m_hAccelTable;
    }
    LPCSTR lpszClass = GetIconWndClass(dwDefaultStyle, nIDResource);
    // Create assigns m_strTitle from the text it is given, so it gets a copy rather than a pointer
    // into m_strTitle itself.
    CString title = m_strTitle;
    if (!Create(lpszClass, title, dwDefaultStyle, rectDefault, static_cast<CMDIFrameWnd *>(pParent), pContext))
        return FALSE; // the frame is gone
    // Without a context the views get their first update here; with one it is left to the caller,
    // through InitialUpdateFrame.
    if (!pContext)
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    return TRUE;
}

BOOL CMDIChildWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT &rect,
                          CMDIFrameWnd *pParentWnd, CCreateContext *pContext)
{
    if (!pParentWnd) {
        CWnd *pMain = AfxGetMainWnd();
        if (pMain && pMain->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)))
            pParentWnd = static_cast<CMDIFrameWnd *>(pMain);
    }
    if (!pParentWnd || !pParentWnd->m_hWndMDIClient) {
        delete this;
        return FALSE;
    }
    // Held in a local string because cs and mcs keep just a pointer to the name until the window
    // is made.
    CString strClass = lpszClassName ? CString(lpszClassName)
                                     : CString(AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, IDC_ARROW),
                                                                   reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)));
    CREATESTRUCTA cs = {};
    cs.lpszClass = strClass;
    cs.lpszName = lpszWindowName;
    cs.style = dwStyle;
    cs.x = cs.y = cs.cx = cs.cy = CW_USEDEFAULT;
    // CW_USEDEFAULT in left alone leaves place and size to the system. Otherwise sides become
    // sizes: 10, 20, 310, 220 gives 300 by 200 at (10, 20).
    if (rect.left != CW_USEDEFAULT) {
        cs.x = rect.left;
        cs.y = rect.top;
        cs.cx = rect.right - rect.left;
        cs.cy = rect.bottom - rect.top;
    }
    cs.hwndParent = pParentWnd->m_hWndMDIClient;
    cs.hInstance = AfxGetInstanceHandle();
    // Runs before mcs is filled, so changes an override makes to class, name, place, size or style
    // still count.
    if (!PreCreateWindow(cs)) {
        delete this;
        return FALSE;
    }
    m_strTitle = lpszWindowName;
    MDICREATESTRUCTA mcs;
    mcs.szClass = cs.lpszClass;
    mcs.szTitle = cs.lpszName;
    mcs.hOwner = cs.hInstance;
    mcs.x = cs.x;
    mcs.y = cs.y;
    mcs.cx = cs.cx;
    mcs.cy = cs.cy;
    // Neither state is asked for at creation; ActivateFrame chooses how the window is shown.
    mcs.style = cs.style & ~(WS_MAXIMIZE | WS_VISIBLE);
    // Passing the bare pointer works because SendMessage returns after OnCreate has read it.
    mcs.lParam = reinterpret_cast<LPARAM>(pContext);
    AfxInitCommonControls();
    // Ties the next window created to this object, so nothing else may create a window between
    // here and the send.
    AfxHookWindowCreate(this);
    HWND hWnd = reinterpret_cast<HWND>(
        ::SendMessageA(pParentWnd->m_hWndMDIClient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
    BOOL bAttached = AfxUnhookWindowCreate();
    if (!hWnd) {
        // If the window had been attached, its end has already deleted the object, and a second
        // delete would corrupt memory. Without attachment nobody else will delete it.
        if (!bAttached)
            delete this;
        return FALSE;
    }
    return TRUE;
}

BOOL CMDIChildWnd::PreCreateWindow(CREATESTRUCTA &cs)
{
    cs.style |= WS_CHILD;
    return CFrameWnd::PreCreateWindow(cs);
}

int CMDIChildWnd::OnCreate(LPCREATESTRUCTA lpcs)
{
    // Made through the client: the context rides in the MDI structure.
    const MDICREATESTRUCTA *mcs = static_cast<const MDICREATESTRUCTA *>(lpcs->lpCreateParams);
    return OnCreateHelper(lpcs, mcs ? reinterpret_cast<CCreateContext *>(mcs->lParam) : nullptr);
}

LRESULT CMDIChildWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The MDI version also handles maximizing within the client, the system menu and moves between
    // the document windows.
    return ::DefMDIChildProcA(m_hWnd, message, wParam, lParam);
}

CMDIFrameWnd *CMDIChildWnd::GetMDIFrame() const
{
    HWND hClient = ::GetParent(m_hWnd);
    // The direct parent is the MDI client and the frame is the client's parent. The result is null
    // if that frame has no permanent CMDIFrameWnd object.
    CWnd *pFrame = hClient ? FromHandlePermanent(::GetParent(hClient)) : nullptr;
    return pFrame && pFrame->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)) ? static_cast<CMDIFrameWnd *>(pFrame) : nullptr;
}

void CMDIChildWnd::MDIActivate()
{
    if (CMDIFrameWnd *pFrame = GetMDIFrame())
        pFrame->MDIActivate(this);
}

void CMDIChildWnd::MDIDestroy()
{
    ::SendMessageA(::GetParent(m_hWnd), WM_MDIDESTROY, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void CMDIChildWnd::MDIMaximize()
{
    ::SendMessageA(::GetParent(m_hWnd), WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void CMDIChildWnd::MDIRestore()
{
    ::SendMessageA(::GetParent(m_hWnd), WM_MDIRESTORE, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

BOOL CMDIChildWnd::DestroyWindow()
{
    // The window is ended through the client, which keeps its own record of the children and picks
    // the next active one.
    if (!m_hWnd)
        return FALSE;
    // The object is gone afterwards.
    MDIDestroy();
    return TRUE;
}

void CMDIChildWnd::OnDestroy()
{
    CMDIFrameWnd *pFrame = GetMDIFrame();
    CFrameWnd::OnDestroy();
    // The last document window gives the frame its own menu and title back.
    if (pFrame) {
        // The client may still report this window as active while it is being destroyed, so that
        // counts as none left. If another is active, its menu stays.
        CMDIChildWnd *pActive = pFrame->MDIGetActive();
        if (!pActive || pActive == this) {
            pFrame->OnUpdateFrameMenu(pFrame->m_hMenuDefault);
            if (pFrame->GetStyle() & FWS_ADDTOTITLE)
                pFrame->UpdateFrameTitleForDocument(nullptr);
        }
    }
}

void CMDIChildWnd::ActivateFrame(int nCmdShow)
{
    CMDIFrameWnd *pFrame = GetMDIFrame();
    // -1 means choose: a hidden window opens maximized if another active one is, else normal; a
    // visible one is restored if it is an icon, else just shown.
    if (nCmdShow == -1) {
        BOOL bMaximized = FALSE;
        CMDIChildWnd *pActive = pFrame ? pFrame->MDIGetActive(&bMaximized) : nullptr;
        if (!IsWindowVisible())
            nCmdShow = pActive && pActive != this && bMaximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
        else
            nCmdShow = IsIconic() ? SW_RESTORE : SW_SHOW;
    }
    ShowWindow(nCmdShow);
    if (pFrame)
        pFrame->MDIActivate(this);
    ::BringWindowToTop(m_hWnd);
    if (pFrame)
        pFrame->OnUpdateFrameMenu(nullptr);
}

void CMDIChildWnd::OnMDIActivate(BOOL bActivate, CWnd *pActivateWnd, CWnd *)
{
    Default();
    CMDIFrameWnd *pFrame = GetMDIFrame();
    if (!pFrame)
        return;
    // On deactivation the menu changes only when no window follows; otherwise the next one sets
    // its own, and the menu bar isn't redrawn twice.
    if (bActivate)
        pFrame->OnUpdateFrameMenu(m_hMenuShared ? m_hMenuShared : pFrame->m_hMenuDefault);
    else if (!pActivateWnd)
        pFrame->OnUpdateFrameMenu(pFrame->m_hMenuDefault);
    if (CView *pView = GetActiveView())
        pView->OnActivateView(bActivate, pView, pView);
    pFrame->OnUpdateFrameTitle(TRUE);
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    if (GetStyle() & FWS_ADDTOTITLE) {
        CDocument *pDoc = GetActiveDocument();
        if (bAddToTitle) {
            CString title = pDoc ? pDoc->GetTitle() : m_strTitle;
            CString old;
            GetWindowText(old);
            // Setting an equal text would repaint the caption for nothing.
            if (old != title)
                SetWindowText(title);
        }
    }
    if (CMDIFrameWnd *pFrame = GetMDIFrame())
        pFrame->OnUpdateFrameTitle(bAddToTitle);
}

BOOL CMDIChildWnd::PreTranslateMessage(MSG *pMsg)
{
    CMDIFrameWnd *pFrame = GetMDIFrame();
    // The target is the frame's window, not this one, so the command of an accelerator arrives
    // there like one from the menu.
    if (m_hAccelTable && pFrame && pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST &&
        ::TranslateAcceleratorA(pFrame->m_hWnd, m_hAccelTable, pMsg))
        return TRUE;
    return CWnd::PreTranslateMessage(pMsg);
}
