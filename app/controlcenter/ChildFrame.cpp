/*
 * Splits the frame into a left view and a list on the right, whose display style the View commands
 * switch. The list's window style is the only record of the choice: one handler sets it and the
 * other reads it back for the menu mark.
 */
#include "app/controlcenter/ChildFrame.h"
#include "app/controlcenter/LeftView.h"
#include "app/controlcenter/TolvaView.h"

IMPLEMENT_DYNCREATE(CChildFrame, SECMDIChildWnd)

namespace {

// The list style of each View command.
DWORD StyleOfCommand(UINT nID)
{
    switch (nID) {
    case ID_VIEW_SMALLICON:
        return LVS_SMALLICON;
    case ID_VIEW_LARGEICON:
        return LVS_ICON;
    case ID_VIEW_LIST:
        return LVS_LIST;
    // Details arrives here, as would any other id in the mapped range.
    default:
        return LVS_REPORT;
    }
}

} // namespace

BEGIN_MESSAGE_MAP(CChildFrame, SECMDIChildWnd)
    ON_COMMAND_RANGE(ID_VIEW_SMALLICON, ID_VIEW_DETAILS, OnViewStyle)
    ON_UPDATE_COMMAND_UI_RANGE(ID_VIEW_SMALLICON, ID_VIEW_DETAILS, OnUpdateViewStyle)
END_MESSAGE_MAP()

CChildFrame::CChildFrame() {}

CChildFrame::~CChildFrame() {}

BOOL CChildFrame::OnCreateClient(LPCREATESTRUCTA, CCreateContext *pContext)
{
    if (!m_wndSplitter.CreateStatic(this, 1, 2, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST))
        return FALSE;
    if (!m_wndSplitter.CreateView(0, 0, RUNTIME_CLASS(CLeftView), CSize(100, 100), pContext) ||
        !m_wndSplitter.CreateView(0, 1, RUNTIME_CLASS(CTolvaView), CSize(100, 100), pContext)) {
        // Also removes a left pane that was already created; FALSE then makes the frame's creation
        // fail.
        m_wndSplitter.DestroyWindow();
        return FALSE;
    }
    return TRUE;
}

CTolvaView *CChildFrame::GetRightPane()
{
    if (!m_wndSplitter.m_hWnd)
        return nullptr;
    CWnd *pWnd = m_wndSplitter.GetPane(0, 1);
    return pWnd && pWnd->IsKindOf(RUNTIME_CLASS(CTolvaView)) ? static_cast<CTolvaView *>(pWnd) : nullptr;
}

void CChildFrame::OnViewStyle(UINT nCommandID)
{
    // The styles are values of one field, not separate flags, so the field is cleared first. From
    // list (3) to report (1), adding bits alone would leave 3, still a list.
    if (CTolvaView *pView = GetRightPane())
        pView->ModifyStyle(LVS_TYPEMASK, StyleOfCommand(nCommandID));
}

void CChildFrame::OnUpdateViewStyle(CCmdUI *pCmdUI)
{
    CTolvaView *pView = GetRightPane();
    if (!pView) {
        pCmdUI->Enable(FALSE);
        return;
    }
    pCmdUI->Enable(TRUE);
    pCmdUI->SetRadio((pView->GetStyle() & LVS_TYPEMASK) == StyleOfCommand(pCmdUI->m_nID));
}
