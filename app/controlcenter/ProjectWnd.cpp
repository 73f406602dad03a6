/*
 * Hosts the project tree inside a docking bar: OnCreate makes the tree with no size, and each
 * OnSize fits it to the area GetInsideRect leaves free. Menu-loop messages go on to the main
 * frame, and help requests go to the application.
 */
#include "app/controlcenter/ProjectWnd.h"
#include "app/controlcenter/ControlCenterRes.h"
#include "app/controlcenter/MainFrame.h"

IMPLEMENT_DYNAMIC(CProjectWnd, SECControlBar)

BEGIN_MESSAGE_MAP(CProjectWnd, SECControlBar)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_ENTERMENULOOP()
    ON_WM_EXITMENULOOP()
    ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
END_MESSAGE_MAP()

CProjectWnd::CProjectWnd() : m_nHelpId(IDS_PROJECT_PANE) {}

CProjectWnd::~CProjectWnd() {}

int CProjectWnd::OnCreate(LPCREATESTRUCTA lpcs)
{
    if (SECControlBar::OnCreate(lpcs) == -1)
        return -1;
    // Returning -1 makes the creation of the bar fail too, so no pane exists without its tree.
    return m_wndTree.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, IDC_PROJECT_TREE) ? 0 : -1;
}

void CProjectWnd::OnSize(UINT nType, int cx, int cy)
{
    SECControlBar::OnSize(nType, cx, cy);
    // A size message can come before the tree's window exists.
    if (m_wndTree.m_hWnd) {
        CRect inside;
        GetInsideRect(inside);
        m_wndTree.SetWindowPos(nullptr, inside.left, inside.top, inside.Width(), inside.Height(),
                               SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CProjectWnd::OnEnterMenuLoop(BOOL)
{
    if (CMainFrame *pFrame = CMainFrame::Of(this))
        pFrame->EnterMenuLoop();
}

void CProjectWnd::OnExitMenuLoop(BOOL)
{
    if (CMainFrame *pFrame = CMainFrame::Of(this))
        pFrame->ExitMenuLoop();
}

LRESULT CProjectWnd::OnCommandHelp(WPARAM, LPARAM lParam)
{
    // A request names its topic as the framework's help contexts do; one
    // that names none gets the pane's own.
    DWORD_PTR dwContext = lParam ? static_cast<DWORD_PTR>(lParam) : HID_BASE_RESOURCE + m_nHelpId;
    if (CWinApp *pApp = AfxGetApp())
        pApp->WinHelp(dwContext, HELP_CONTEXT);
    // Reports the request as handled even when there is no application object to show help.
    return TRUE;
}
