/*
 * Builds the main window and routes its commands, timer ticks and menu counts. The window class
 * name has to be set before creation, when PreCreateWindow picks it up; OnCreate then makes the
 * status bar, the toolbar and the project pane in turn. Commands try the focused project tree
 * first and then the usual frame route. The poll callback is kept in the frame and runs on its
 * timer until DestroyWindow stops it.
 */
#include "app/controlcenter/MainFrame.h"
#include "app/controlcenter/ControlCenterRes.h"

IMPLEMENT_DYNCREATE(CMainFrame, SECMDIFrameWnd)

namespace {

// The toolkit's bar flags of the project pane: a caption with its title
// and a button that hides the pane.
const DWORD kPaneBarFlags = 0xF31;
const UINT_PTR kPollTimerId = 1;
const int kPaneWidth = 150;

CString &WindowClass()
{
    // Built on first use, so setting the name does not depend on the order in which static objects
    // are initialized.
    static CString name;
    return name;
}

} // namespace

BEGIN_MESSAGE_MAP(CMainFrame, SECMDIFrameWnd)
    ON_WM_CREATE()
    ON_WM_TIMER()
    ON_WM_ENTERMENULOOP()
    ON_WM_EXITMENULOOP()
    ON_COMMAND(ID_VIEW_PROJECT_PANE, OnViewProjectPane)
    ON_UPDATE_COMMAND_UI(ID_VIEW_PROJECT_PANE, OnUpdateViewProjectPane)
    ON_COMMAND(ID_HELP_FINDER, CMDIFrameWnd::OnHelpFinder)
    ON_COMMAND(ID_HELP_INDEX, CMDIFrameWnd::OnHelpFinder)
    ON_COMMAND(ID_DEFAULT_HELP, CMDIFrameWnd::OnHelpFinder)
    ON_COMMAND(ID_HELP, CMDIFrameWnd::OnHelp)
    ON_COMMAND(ID_CONTEXT_HELP, CMDIFrameWnd::OnContextHelp)
END_MESSAGE_MAP()

CMainFrame::CMainFrame() : m_nOpenMenus(0), m_nPollTimer(0), m_pProject(nullptr) {}

CMainFrame::~CMainFrame() {}

void CMainFrame::SetWindowClass(LPCSTR lpszClassName)
{
    WindowClass() = lpszClassName;
}

CMainFrame *CMainFrame::Of(CWnd *pWnd)
{
    CFrameWnd *pFrame = pWnd ? pWnd->GetParentFrame() : nullptr;
    return pFrame && pFrame->IsKindOf(RUNTIME_CLASS(CMainFrame)) ? static_cast<CMainFrame *>(pFrame) : nullptr;
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCTA &cs)
{
    if (!WindowClass().IsEmpty())
        cs.lpszClass = WindowClass();
    return SECMDIFrameWnd::PreCreateWindow(cs);
}

int CMainFrame::OnCreate(LPCREATESTRUCTA lpcs)
{
    if (SECMDIFrameWnd::OnCreate(lpcs) == -1)
        return -1;

    static const UINT indicators[] = {ID_SEPARATOR};
    // A bar that cannot be made returns -1, which makes the creation of the whole frame fail.
    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
        !m_wndStatusBar.SetIndicators(indicators, 1))
        return -1;
    SetMessageText(AFX_IDS_IDLEMESSAGE);

    if (!m_wndToolBar.CreateEx(CBRS_EX_COOLBORDERS | CBRS_EX_GRIPPER, this,
                               WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC,
                               AFX_IDW_TOOLBAR) ||
        !m_wndToolBar.LoadToolBar(IDR_MAINFRAME))
        return -1;
    // Docking must be enabled on the frame and on the bar before the bar is docked.
    EnableDocking(CBRS_ALIGN_ANY);
    m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndToolBar);

    CString title;
    title.LoadString(IDS_PROJECT_PANE);
    if (!m_wndProject.Create(this, title, WS_CHILD | WS_VISIBLE | CBRS_LEFT | CBRS_TOOLTIPS | CBRS_SIZE_DYNAMIC,
                             kPaneBarFlags, GetFreeBarId(100)))
        return -1;
    m_wndProject.EnableDocking(CBRS_ALIGN_ANY);
    DockControlBarEx(&m_wndProject, AFX_IDW_DOCKBAR_LEFT, 0, 0, 1.0f, kPaneWidth);
    return 0;
}

BOOL CMainFrame::OnCmdMsg(UINT nID, int nCode, void *pExtra, AFX_CMDHANDLERINFO *pHandlerInfo)
{
    // The selected item's commands while the tree has the keyboard focus.
    CProjectTree &tree = GetProjectTree();
    // The handle is tested first because GetFocus returns null when no window of this thread has
    // the focus, and that would equal the handle of a tree not yet created. What the tree does not
    // handle goes on to the frame.
    if (tree.m_hWnd && ::GetFocus() == tree.m_hWnd && tree.OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return SECMDIFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CMainFrame::DestroyWindow()
{
    // Done while the window handle is still valid; zeroing the id keeps a second call from killing
    // the timer again.
    if (m_nPollTimer) {
        KillTimer(m_nPollTimer);
        m_nPollTimer = 0;
    }
    return SECMDIFrameWnd::DestroyWindow();
}

void CMainFrame::StartPollTimer(UINT nIntervalMs, std::function<void()> pfnPoll)
{
    m_pfnPoll = std::move(pfnPoll);
    // The callback is already stored, so the first tick finds it. With an interval of 0 it is
    // stored but no timer starts.
    if (nIntervalMs)
        m_nPollTimer = SetTimer(kPollTimerId, nIntervalMs, nullptr);
}

void CMainFrame::OnTimer(UINT_PTR)
{
    if (m_pfnPoll)
        m_pfnPoll();
}

void CMainFrame::OnEnterMenuLoop(BOOL)
{
    EnterMenuLoop();
}

void CMainFrame::OnExitMenuLoop(BOOL)
{
    ExitMenuLoop();
}

void CMainFrame::OnViewProjectPane()
{
    ShowControlBar(&m_wndProject, !m_wndProject.IsVisible(), FALSE);
}

void CMainFrame::OnUpdateViewProjectPane(CCmdUI *pCmdUI)
{
    pCmdUI->SetCheck(m_wndProject.IsVisible());
}
