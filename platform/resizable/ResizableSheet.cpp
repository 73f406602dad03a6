/*
 * Makes a property sheet sizable and keeps its tab control, buttons, active page and size grip in
 * place. OnInitDialog prepares the frame and the anchors and then sets m_bLayoutReady, without
 * which OnSize lays nothing out. ArrangeLayout places the anchored controls first, because the
 * page is then fitted to the tab control's new size. WindowProc fits the page again after messages
 * that may have switched it.
 */
#include "platform/resizable/ResizableSheet.h"

IMPLEMENT_DYNAMIC(CResizableSheet, CPropertySheet)

BEGIN_MESSAGE_MAP(CResizableSheet, CPropertySheet)
    ON_WM_SIZE()
    ON_WM_GETMINMAXINFO()
END_MESSAGE_MAP()

namespace {

// The sheet's buttons, in normal and wizard mode.
const UINT kSheetButtons[] = {IDOK, IDCANCEL, ID_APPLY_NOW, IDHELP, ID_WIZBACK, ID_WIZNEXT, ID_WIZFINISH};

// Messages after which another page may be the active one.
BOOL SwitchesPage(UINT message, LPARAM lParam)
{
    switch (message) {
    case PSM_SETCURSEL:
    case PSM_SETCURSELID:
    case PSM_REMOVEPAGE:
    case PSM_ADDPAGE:
        return TRUE;
    case WM_NOTIFY:
        // Only for WM_NOTIFY does lParam point to an NMHDR, so it is read in this case alone.
        return reinterpret_cast<NMHDR *>(lParam)->code == static_cast<UINT>(TCN_SELCHANGE);
    default:
        return FALSE;
    }
}

} // namespace

CResizableSheet::CResizableSheet() : m_bLayoutReady(FALSE) {}

CResizableSheet::CResizableSheet(UINT nIDCaption, CWnd *pParentWnd, UINT iSelectPage)
    : CPropertySheet(nIDCaption, pParentWnd, iSelectPage), m_bLayoutReady(FALSE)
{
}

CResizableSheet::CResizableSheet(LPCSTR pszCaption, CWnd *pParentWnd, UINT iSelectPage)
    : CPropertySheet(pszCaption, pParentWnd, iSelectPage), m_bLayoutReady(FALSE)
{
}

BOOL CResizableSheet::OnInitDialog()
{
    // Comes first because it creates the tab control and the buttons, whose positions the anchors
    // measure.
    BOOL result = CPropertySheet::OnInitDialog();
    MakeResizable();
    CreateSizeGrip();
    if (CWnd *pTab = GetTabControl())
        AddAnchor(pTab->m_hWnd, TOP_LEFT, BOTTOM_RIGHT);
    // Buttons this sheet lacks are skipped by AddAnchor, so one list serves both modes.
    for (UINT id : kSheetButtons)
        AddAnchor(id, BOTTOM_RIGHT, BOTTOM_RIGHT);
    // Set only now, so that the WM_SIZE from MakeResizable's SetWindowPos does not start a layout
    // before the anchors exist.
    m_bLayoutReady = TRUE;
    ArrangeLayout();
    return result;
}

// Takes the client size before the styles change and works out the outer size for the new frame,
// so the controls keep their room even if the border's thickness differs. The outer size reached
// becomes the smallest the user can drag to.
void CResizableSheet::MakeResizable()
{
    CRect client;
    GetClientRect(&client);
    ModifyStyle(DS_MODALFRAME, WS_THICKFRAME);
    ModifyStyleEx(WS_EX_DLGMODALFRAME, 0);
    CRect frame = client;
    ::AdjustWindowRectEx(&frame, GetStyle(), FALSE, GetExStyle());
    SetWindowPos(nullptr, 0, 0, frame.Width(), frame.Height(),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    CRect rc;
    GetWindowRect(&rc);
    m_minTrack = rc.Size();
}

BOOL CResizableSheet::GetPageRect(RECT *pRect) const
{
    CWnd *pTab = GetTabControl();
    if (!pTab || !pTab->m_hWnd)
        return FALSE;
    CRect rc;
    pTab->GetClientRect(&rc);
    // With FALSE the macro shrinks the tab control's rectangle to the part left for a page. The
    // result is in the tab control's coordinates and is mapped to the sheet's, which FitActivePage
    // compares and places with.
    TabCtrl_AdjustRect(pTab->m_hWnd, FALSE, &rc);
    ::MapWindowPoints(pTab->m_hWnd, m_hWnd, reinterpret_cast<POINT *>(&rc), 2);
    *pRect = rc;
    return TRUE;
}

void CResizableSheet::FitActivePage()
{
    HWND hPage = reinterpret_cast<HWND>(SendMessage(PSM_GETCURRENTPAGEHWND));
    CRect rc;
    if (!hPage || !GetPageRect(&rc))
        return;
    CRect now;
    ::GetWindowRect(hPage, &now);
    ScreenToClient(&now);
    if (now != rc)
        ::SetWindowPos(hPage, nullptr, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

void CResizableSheet::ArrangeLayout()
{
    CResizableLayout::ArrangeLayout();
    FitActivePage();
    UpdateSizeGrip();
}

LRESULT CResizableSheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    BOOL switches = SwitchesPage(message, lParam);
    // Kept because the base class may handle a message that destroys the window or even deletes
    // this object. After the call the saved handle must still map to this object before a member
    // is read, so m_bLayoutReady is tested last.
    HWND hWnd = m_hWnd;
    LRESULT result = CPropertySheet::WindowProc(message, wParam, lParam);
    // The control shows a newly active page at the size it was made with.
    if (switches && ::IsWindow(hWnd) && CWnd::FromHandlePermanent(hWnd) == this && m_bLayoutReady)
        FitActivePage();
    return result;
}

void CResizableSheet::OnSize(UINT nType, int cx, int cy)
{
    CPropertySheet::OnSize(nType, cx, cy);
    if (m_bLayoutReady && nType != SIZE_MINIMIZED)
        ArrangeLayout();
}

void CResizableSheet::OnGetMinMaxInfo(MINMAXINFO *lpMMI)
{
    // Default fills in the system's limits first; called later, it could overwrite the minimum set
    // below.
    Default();
    if (m_minTrack.cx > 0 && m_minTrack.cy > 0)
        lpMMI->ptMinTrackSize = CPoint(m_minTrack.cx, m_minTrack.cy);
}
