/*
 * Draws and runs a list box whose rows start with a check box, keeping each row's state as 0 or 1
 * in its item data. The parent's measure and draw messages come back reflected, and CheckBoxRect
 * gives both the drawing and the hit test the same geometry. Mouse and keyboard input ends in
 * Toggle, which changes the state through SetCheck, repaints the row and then notifies the parent.
 * Calling SetCheck directly sends no notification.
 */
#include "platform/framework/window/AfxCheckListBox.h"

IMPLEMENT_DYNAMIC(CCheckListBox, CListBox)

BEGIN_MESSAGE_MAP(CCheckListBox, CListBox)
    ON_MESSAGE(WM_REFLECT_BASE + WM_DRAWITEM, OnDrawItemReflect)
    ON_MESSAGE(WM_REFLECT_BASE + WM_MEASUREITEM, OnMeasureItemReflect)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

namespace {
// The system's check box is 13 pixels square.
const int kBoxSize = 13;
const int kBoxMargin = 2;
} // namespace

CRect CCheckListBox::CheckBoxRect(const RECT &rcItem)
{
    // One pixel is kept free above and below. A row 16 high allows 14, cut to 13, with the top at
    // (16 - 13) / 2 = 1; a row 10 high gets a box of 8.
    int size = rcItem.bottom - rcItem.top - 2;
    if (size > kBoxSize)
        size = kBoxSize;
    if (size < 1)
        size = 1;
    int top = rcItem.top + (rcItem.bottom - rcItem.top - size) / 2;
    return CRect(rcItem.left + kBoxMargin, top, rcItem.left + kBoxMargin + size, top + size);
}

void CCheckListBox::SetCheck(int nIndex, int nCheck)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    // Any nonzero value is stored as 1.
    SetItemData(nIndex, nCheck ? 1 : 0);
    CRect rc;
    // The background need not be erased, because drawing a row fills all of it; this avoids
    // flicker.
    if (SendMessage(LB_GETITEMRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&rc)) != LB_ERR)
        InvalidateRect(&rc, FALSE);
}

int CCheckListBox::GetCheck(int nIndex) const
{
    LRESULT data = SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(nIndex));
    // LB_ERR is -1 and cannot be mistaken for a state, as SetCheck stores just 0 or 1. A bad index
    // therefore reads as unchecked.
    return data == LB_ERR ? 0 : (data ? 1 : 0);
}

int CCheckListBox::ItemHeight() const
{
    // The text's height, and room for the box.
    HDC hdc = ::GetDC(m_hWnd);
    // Measured in the list's own font; the old font goes back before the DC is released.
    HGDIOBJ hOld = ::SelectObject(hdc, reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT)));
    TEXTMETRICA tm = {};
    ::GetTextMetricsA(hdc, &tm);
    ::SelectObject(hdc, hOld);
    ::ReleaseDC(m_hWnd, hdc);
    // Text 16 high gives rows of 18; text 11 high gives 13, raised to 15 so that the box fits.
    int height = tm.tmHeight + 2;
    return height < kBoxSize + 2 ? kBoxSize + 2 : height;
}

void CCheckListBox::PreSubclassWindow()
{
    CListBox::PreSubclassWindow();
    // The parent measured the items before the box was ours.
    SendMessage(LB_SETITEMHEIGHT, 0, ItemHeight());
}

LRESULT CCheckListBox::OnMeasureItemReflect(WPARAM, LPARAM lParam)
{
    reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam)->itemHeight = static_cast<UINT>(ItemHeight());
    return TRUE;
}

LRESULT CCheckListBox::OnDrawItemReflect(WPARAM, LPARAM lParam)
{
    auto *dis = reinterpret_cast<LPDRAWITEMSTRUCT>(lParam);
    HDC hdc = dis->hDC;
    CRect rc(dis->rcItem);
    // An item number of -1 means the list is empty; the focus rectangle still shows where the
    // focus is.
    if (static_cast<int>(dis->itemID) < 0) {
        if (dis->itemState & ODS_FOCUS)
            ::DrawFocusRect(hdc, &rc);
        return TRUE;
    }
    int index = static_cast<int>(dis->itemID);
    CRect box = CheckBoxRect(rc);
    ::FillRect(hdc, &rc, ::GetSysColorBrush(COLOR_WINDOW));
    UINT state = DFCS_BUTTONCHECK | (GetCheck(index) ? DFCS_CHECKED : 0);
    if (!IsWindowEnabled())
        state |= DFCS_INACTIVE;
    ::DrawFrameControl(hdc, &box, DFC_BUTTON, state);

    // The highlight covers just the part right of the box, so the box keeps the window's
    // background.
    CRect text(box.right + kBoxMargin, rc.top, rc.right, rc.bottom);
    bool selected = (dis->itemState & ODS_SELECTED) != 0;
    ::FillRect(hdc, &text, ::GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    CString str;
    GetText(index, str);
    ::SetBkMode(hdc, TRANSPARENT);
    ::SetTextColor(hdc, ::GetSysColor(!IsWindowEnabled() ? COLOR_GRAYTEXT
                                      : selected         ? COLOR_HIGHLIGHTTEXT
                                                         : COLOR_WINDOWTEXT));
    CRect textArea = text;
    textArea.left += 2;
    ::DrawTextA(hdc, str, str.GetLength(), &textArea, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    // DrawFocusRect inverts pixels, so drawing it twice would erase it. Each call here repaints
    // the row first, whatever action was asked for.
    if (dis->itemState & ODS_FOCUS)
        ::DrawFocusRect(hdc, &text);
    return TRUE;
}

int CCheckListBox::HitCheckBox(CPoint point) const
{
    LRESULT hit = SendMessage(LB_ITEMFROMPOINT, 0, MAKELPARAM(point.x, point.y));
    // The low word holds the nearest item even for a point outside, so the high word has to be
    // checked first.
    if (HIWORD(hit))
        return -1; // outside every item
    int index = LOWORD(hit);
    CRect rc;
    if (SendMessage(LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rc)) == LB_ERR)
        return -1;
    CRect box = CheckBoxRect(rc);
    // The margin around the box counts as the box.
    box.left = rc.left;
    // In a row starting at x = 0 the box spans 2 to 15, and the area that reacts spans 0 to 17,
    // right edge excluded.
    box.right += kBoxMargin;
    return ::PtInRect(&box, point) ? index : -1;
}

void CCheckListBox::Toggle(int nIndex)
{
    SetCheck(nIndex, !GetCheck(nIndex));
    // The parent hears of it after the new state is stored, so its handler can call GetCheck. The
    // message carries the control, not the item's index.
    HWND hParent = ::GetParent(m_hWnd);
    if (hParent)
        ::SendMessageA(hParent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), CLBN_CHKCHANGE), reinterpret_cast<LPARAM>(m_hWnd));
}

void CCheckListBox::OnLButtonDown(UINT, CPoint point)
{
    // Tested before the default handling, which may scroll the list and put another item under the
    // point.
    int index = HitCheckBox(point);
    // The click selects the item as well.
    Default();
    if (index >= 0)
        Toggle(index);
}

void CCheckListBox::OnLButtonDblClk(UINT, CPoint point)
{
    // The second click of a double-click on the box toggles it again.
    int index = HitCheckBox(point);
    Default();
    if (index >= 0)
        Toggle(index);
}

void CCheckListBox::OnKeyDown(UINT nChar, UINT, UINT)
{
    // Space is not passed on, even when no item is selected and nothing toggles.
    if (nChar == VK_SPACE) {
        int sel = GetCurSel();
        if (sel >= 0)
            Toggle(sel);
        return;
    }
    Default();
}
