/*
 * Turns a window's placement into one line of text and back, through the FormatValue and
 * ParseValue pair of a state setting. Both ask GetWindow for the window and fail when it has no
 * handle, so saving and loading must happen while the window exists. The sheet variant wraps the
 * base text with a page index, and the two directions have to agree on the order of the fields and
 * on the semicolon.
 */
#include "orbelin/window/PlacementSetting.h"

#include <stdio.h>
#include <string.h>

namespace {

// Move and size only: no change of Z order, activation or owner order.
const UINT kRectOnlyFlags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER;

} // namespace

CPlacementSetting::CPlacementSetting() : m_bRectOnly(FALSE) {}

CPlacementSetting::~CPlacementSetting() = default;

void CPlacementSetting::SetName(LPCSTR name)
{
    CString caption;
    if (!name) {
        // With neither a name nor a live window the caption stays empty, and the key is just "
        // position".
        if (CWnd *pWnd = GetWindow(); pWnd && pWnd->m_hWnd)
            pWnd->GetWindowText(caption);
        name = caption;
    }
    m_strKey.Format("%s position", name);
}

BOOL CPlacementSetting::FormatValue(CString &text)
{
    CWnd *pWnd = GetWindow();
    WINDOWPLACEMENT wp;
    memset(&wp, 0, sizeof wp);
    wp.length = sizeof wp;
    if (!pWnd || !pWnd->m_hWnd || !::GetWindowPlacement(pWnd->m_hWnd, &wp))
        return FALSE;
    RECT rc = wp.rcNormalPosition;
    UINT show = wp.showCmd;
    UINT flags = wp.flags;
    // Here the rectangle is where the window stands now, in screen coordinates, not the restored
    // position from the placement.
    if (m_bRectOnly) {
        pWnd->GetWindowRect(&rc);
        show = SW_SHOWNORMAL;
        flags = 0;
    }
    text.Format("%d,%d,%d,%d,%d,%d", static_cast<int>(rc.left), static_cast<int>(rc.top), static_cast<int>(rc.right),
                static_cast<int>(rc.bottom), static_cast<int>(show), static_cast<int>(flags));
    return TRUE;
}

BOOL CPlacementSetting::ParseValue(LPCSTR text)
{
    CWnd *pWnd = GetWindow();
    if (!text || !*text || !pWnd || !pWnd->m_hWnd)
        return FALSE;
    WINDOWPLACEMENT wp;
    memset(&wp, 0, sizeof wp);
    wp.length = sizeof wp;
    if (!::GetWindowPlacement(pWnd->m_hWnd, &wp))
        return FALSE;
    int left, top, right, bottom, show, flags;
    // Fewer than six numbers fail before the window is touched.
    if (sscanf(text, "%d,%d,%d,%d,%d,%d", &left, &top, &right, &bottom, &show, &flags) != 6)
        return FALSE;
    // "100,50,740,530,1,0" puts the window at 100,50 with a width of 740 - 100 = 640 and a height
    // of 530 - 50 = 480.
    if (m_bRectOnly)
        return pWnd->SetWindowPos(nullptr, left, top, right - left, bottom - top, kRectOnlyFlags);
    wp.rcNormalPosition = CRect(left, top, right, bottom);
    wp.showCmd = static_cast<UINT>(show);
    wp.flags = static_cast<UINT>(flags);
    return ::SetWindowPlacement(pWnd->m_hWnd, &wp);
}

CSheetPlacementSetting::CSheetPlacementSetting(CPropertySheet *pSheet) : m_bWithPage(FALSE), m_pSheet(pSheet) {}

BOOL CSheetPlacementSetting::FormatValue(CString &text)
{
    CPropertySheet *pSheet = GetSheet();
    CString page, placement;
    if (m_bWithPage) {
        CWnd *pTab = pSheet && pSheet->m_hWnd ? pSheet->GetTabControl() : nullptr;
        int selected = pTab && pTab->m_hWnd ? TabCtrl_GetCurSel(pTab->m_hWnd) : 0;
        // The tab control gives -1 for no selection, which is stored as page 0. Without
        // m_bWithPage the part before the semicolon stays empty.
        page.Format("%d", selected < 0 ? 0 : selected);
    }
    if (!CPlacementSetting::FormatValue(placement))
        return FALSE;
    text.Format("%s;%s", static_cast<LPCSTR>(page), static_cast<LPCSTR>(placement));
    return TRUE;
}

BOOL CSheetPlacementSetting::ParseValue(LPCSTR text)
{
    const char *semicolon = text ? strchr(text, ';') : nullptr;
    if (!semicolon)
        return FALSE;
    CString page(text, static_cast<int>(semicolon - text));
    // The placement goes first: if it is refused, the active page stays as it was.
    if (!CPlacementSetting::ParseValue(semicolon + 1))
        return FALSE;
    CPropertySheet *pSheet = GetSheet();
    if (m_bWithPage && !page.IsEmpty() && pSheet) {
        // The pages differ from run to run: an index this run does not have
        // is no page to open on.
        int index = StateNumber(page);
        if (index < pSheet->GetPageCount())
            pSheet->SetActivePage(index);
    }
    return TRUE;
}
