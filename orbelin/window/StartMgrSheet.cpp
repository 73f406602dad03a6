/*
 * Sets up the main window, restores its placement once the dialog exists, and passes idle time on
 * to the active page.
 */
#include "orbelin/window/StartMgrSheet.h"

IMPLEMENT_DYNAMIC(CStartMgrSheet, CResizablePropSheetBase)

BEGIN_MESSAGE_MAP(CStartMgrSheet, CResizablePropSheetBase)
    ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

namespace {
const char kPlacementName[] = "StartUp";
} // namespace

CStartMgrSheet::CStartMgrSheet(UINT nIDCaption, CWnd *pParentWnd, UINT iSelectPage)
    : CResizablePropSheetBase(nIDCaption, pParentWnd, iSelectPage)
{
    m_nIDSMinimize = IDS_MENU_MINIMIZE;
    m_nIDSRestore = IDS_MENU_RESTORE;
    m_nIDSAbout = IDS_MENU_ABOUT;
    EnableAppWindow(IDI_ORBELIN);
}

BOOL CStartMgrSheet::OnInitDialog()
{
    CResizablePropSheetBase::OnInitDialog();
    // This needs the window and its tab control, so it follows the base call.
    KeepPlacement(kPlacementName, TRUE, TRUE);
    return TRUE;
}

void CStartMgrSheet::KeepPlacement(LPCSTR name, BOOL bRectOnly, BOOL bWithPage)
{
    m_placement.SetName(name);
    m_placement.m_bRectOnly = bRectOnly;
    m_placement.m_bWithPage = bWithPage;
    EnableSavePlacement(TRUE);
    // Nothing stored yet (the first run): the middle of the screen.
    if (!m_placement.Load())
        CenterWindow();
    // The controls are laid out again for the size just restored.
    ArrangeLayout();
}

LRESULT CStartMgrSheet::OnKickIdle(WPARAM wParam, LPARAM lParam)
{
    CPropertyPage *pPage = GetActivePage();
    // The modal loop sends the idle message to the sheet alone; without this the page's buttons
    // would never be updated.
    return pPage && pPage->m_hWnd ? pPage->SendMessage(WM_KICKIDLE, wParam, lParam) : FALSE;
}
