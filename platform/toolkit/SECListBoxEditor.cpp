/*
 * Turns a dialog's list box into an in-place editor: Initialize subclasses the control, adds the
 * empty last line and gives up the top of the list to a header strip. Keys, header buttons and
 * double clicks lead to EditItem, DeleteItem or MoveItem, which check the index themselves.
 * EditItem lays m_edit over a line, and EndEdit removes it and hands the text to Apply.
 * m_nEditIndex is the line being edited, and m_bEnding keeps EndEdit from running again while the
 * focus moves or the box is destroyed. UpdateButtons matches the buttons to the selection.
 */
#include "platform/toolkit/SECListBoxEditor.h"

#include <string.h>

#include <algorithm>

namespace {

// The in-place edit box's id under the list box.
const UINT kEditId = 1;

struct ButtonSpec {
    int nID;
    const char *pszText;
    DWORD dwNeeds; // the option it stands for; 0: the new-entry line
};
// The order matters: the same index is used for m_header.m_buttons and for the states in
// UpdateButtons.
const ButtonSpec kButtons[] = {
    {LBE_IDC_NEW, "New", 0},
    {LBE_IDC_DELETE, "Delete", LBE_DELETE},
    {LBE_IDC_UP, "Up", LBE_MOVE},
    {LBE_IDC_DOWN, "Down", LBE_MOVE},
};

} // namespace

// ----- the in-place edit box -----

BEGIN_MESSAGE_MAP(SECListBoxInPlaceEdit, CEdit)
    ON_MESSAGE(WM_GETDLGCODE, OnGetDlgCode)
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
END_MESSAGE_MAP()

LRESULT SECListBoxInPlaceEdit::OnGetDlgCode(WPARAM, LPARAM lParam)
{
    LRESULT code = Default();
    // Enter and Escape end the edit instead of the dialog.
    const MSG *pMsg = reinterpret_cast<const MSG *>(lParam);
    // lParam is null when the question is not about a particular message.
    if (pMsg && pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE))
        code |= DLGC_WANTALLKEYS;
    return code;
}

void SECListBoxInPlaceEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == VK_RETURN || nChar == VK_ESCAPE) {
        // This destroys the edit window whose handler is running, so the key must not go on to the
        // base class.
        m_editor.EndEditFromKey(nChar == VK_RETURN);
        return;
    }
    CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
}

void SECListBoxInPlaceEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Their characters would only beep.
    if (nChar == VK_RETURN || nChar == VK_ESCAPE)
        return;
    CEdit::OnChar(nChar, nRepCnt, nFlags);
}

// ----- the header -----

BOOL SECListBoxHeader::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // lParam is the button's window; it is zero for menu and accelerator commands, which go to the
    // base.
    if (HIWORD(wParam) == BN_CLICKED && lParam) {
        m_editor.OnHeaderCommand(LOWORD(wParam));
        return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
}

// ----- the editor -----

IMPLEMENT_DYNAMIC(SECListBoxEditor, CListBox)

BEGIN_MESSAGE_MAP(SECListBoxEditor, CListBox)
    ON_WM_KEYDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_VSCROLL()
    ON_MESSAGE(WM_SETTEXT, OnSetText)
    ON_MESSAGE(WM_GETTEXT, OnGetText)
    ON_MESSAGE(WM_GETTEXTLENGTH, OnGetTextLength)
    ON_CONTROL_REFLECT_EX(LBN_SELCHANGE, OnSelChange)
    ON_MESSAGE(LB_SETCURSEL, OnSetCurSel)
    ON_WM_DESTROY()
    ON_MESSAGE(WM_ENABLE, OnEnable)
    ON_EN_KILLFOCUS(kEditId, OnEditKillFocus)
END_MESSAGE_MAP()

SECListBoxEditor::SECListBoxEditor()
    : m_dwFlags(0), m_header(*this), m_edit(*this), m_nEditIndex(-1), m_bEnding(FALSE)
{
}

SECListBoxEditor::~SECListBoxEditor() = default;

BOOL SECListBoxEditor::Initialize(CWnd *pParent, UINT nID, DWORD dwFlags)
{
    if (!pParent || !::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID)) || !SubclassDlgItem(nID, pParent))
        return FALSE;
    m_dwFlags = dwFlags;
    // OnDestroy leaves this TRUE, so it is cleared here for an editor object that is initialized
    // again.
    m_bEnding = FALSE;
    // The list must not paint over the edit box.
    ModifyStyle(0, WS_CLIPCHILDREN);
    // Needs m_dwFlags set, and an unsorted list: in a sorted one the empty string would go to the
    // front instead of the end.
    if (HasBlankLine())
        AddString("");
    CreateHeader(pParent);
    UpdateButtons();
    return TRUE;
}

void SECListBoxEditor::CreateHeader(CWnd *pParent)
{
    CRect rcList;
    GetWindowRect(&rcList);
    pParent->ScreenToClient(&rcList);
    CFont *pFont = pParent->GetFont();

    // One line of the dialog's font, with room for a button's frame.
    TEXTMETRICA tm = {};
    HDC hdc = ::GetDC(m_hWnd);
    // A fresh DC has the system font selected, so the dialog's font goes in for measuring and
    // comes out again before the DC is released.
    HGDIOBJ hOld = pFont ? ::SelectObject(hdc, pFont->m_hObject) : nullptr;
    ::GetTextMetricsA(hdc, &tm);
    if (hOld)
        ::SelectObject(hdc, hOld);
    ::ReleaseDC(m_hWnd, hdc);
    // The header's height is taken from the list's: with a font 13 high the header is 21, and a
    // list of 100 keeps 79.
    int cyHeader = tm.tmHeight + 8;

    CRect rcHeader(rcList.left, rcList.top, rcList.right, rcList.top + cyHeader);
    m_header.CreateEx(0, AfxRegisterWndClass(0, ::LoadCursorA(nullptr, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)),
                      "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rcHeader, pParent, 0);
    // Right behind the list in the tab order, so that the label's letter reaches it.
    ::SetWindowPos(m_header.m_hWnd, ::GetWindow(m_hWnd, GW_HWNDPREV), 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    int x = rcHeader.Width();
    if (m_dwFlags & LBE_BUTTONS) {
        // Laid out from the right edge, last button first, so that they read New, Delete, Up,
        // Down. With a header 200 wide and an average character of 6, each is 42 wide: Down starts
        // at 158, Up at 114, Delete at 70, New at 26, and the label gets the 24 left over.
        for (int i = static_cast<int>(sizeof kButtons / sizeof kButtons[0]) - 1; i >= 0; --i) {
            const ButtonSpec &b = kButtons[i];
            // A skipped button never gets a window, and its null m_hWnd is what the later tests
            // look at.
            if (b.dwNeeds ? !(m_dwFlags & b.dwNeeds) : !HasBlankLine())
                continue;
            int cx = tm.tmAveCharWidth * 7;
            x -= cx;
            m_header.m_buttons[i].Create(BS_PUSHBUTTON | WS_VISIBLE, CRect(x, 1, x + cx, cyHeader - 1), &m_header,
                                         static_cast<UINT>(b.nID), b.pszText);
            m_header.m_buttons[i].SetFont(pFont);
            x -= 2;
        }
    }
    m_header.m_label.Create(SS_LEFT | SS_CENTERIMAGE | WS_VISIBLE, CRect(0, 0, std::max(x, 0), cyHeader), &m_header,
                            static_cast<UINT>(-1), m_strLabel);
    m_header.m_label.SetFont(pFont);

    MoveWindow(rcList.left, rcList.top + cyHeader, rcList.Width(), std::max(rcList.Height() - cyHeader, 0));
}

// Gives null for an unknown id and for a command whose button was not created.
CButton *SECListBoxEditor::GetHeaderButton(int nID)
{
    for (size_t i = 0; i < sizeof kButtons / sizeof kButtons[0]; ++i)
        if (kButtons[i].nID == nID)
            return m_header.m_buttons[i].m_hWnd ? &m_header.m_buttons[i] : nullptr;
    return nullptr;
}

int SECListBoxEditor::GetItemCount() const
{
    int n = GetCount();
    // Three strings with the empty line among them count as 2 entries. The error value -1 from
    // GetCount becomes 0.
    return HasBlankLine() && n > 0 ? n - 1 : std::max(n, 0);
}

CString SECListBoxEditor::GetItemText(int nIndex) const
{
    CString text;
    // The new-entry line is out of range here and gives an empty text, which is what EditItem puts
    // in the box for it.
    if (nIndex >= 0 && nIndex < GetItemCount())
        GetText(nIndex, text);
    return text;
}

int SECListBoxEditor::AddItem(LPCSTR lpszText)
{
    // The entry count is also the index of the empty line, which moves down by one.
    return InsertString(GetItemCount(), lpszText);
}

void SECListBoxEditor::DeleteItem(int nIndex)
{
    if (nIndex < 0 || nIndex >= GetItemCount())
        return;
    DeleteString(static_cast<UINT>(nIndex));
    int n = GetItemCount();
    // Selects the entry that moved up into the gap, or the new last one: deleting index 2 of three
    // entries selects 1.
    if (n > 0)
        SetCurSel(std::min(nIndex, n - 1));
    // Needed for the last entry deleted, when no SetCurSel has refreshed the buttons.
    UpdateButtons();
}

void SECListBoxEditor::MoveItem(int nIndex, int nBy)
{
    int nOther = nIndex + nBy;
    int n = GetItemCount();
    if (nIndex < 0 || nIndex >= n || nOther < 0 || nOther >= n)
        return;
    CString moved = GetItemText(nIndex);
    // With the entry taken out first, nOther is its final index in both directions. In A, B, C
    // moving index 0 by 1 gives B, A, C; by 2 it gives B, C, A, the ones between shifting up. Only
    // the text is carried over, not item data.
    DeleteString(static_cast<UINT>(nIndex));
    InsertString(nOther, moved);
    SetCurSel(nOther);
    UpdateButtons();
}

BOOL SECListBoxEditor::EditItem(int nIndex)
{
    if (!(m_dwFlags & LBE_EDIT) || nIndex < 0 || nIndex > GetItemCount() ||
        (nIndex == GetItemCount() && !HasBlankLine()))
        return FALSE;
    // There is one edit box, so an edit still open is kept and closed before the box is created
    // again.
    EndEdit(TRUE);
    // Selecting also scrolls the line into view, so the rectangle asked for next is a visible one.
    SetCurSel(nIndex);
    CRect rc;
    SendMessage(LB_GETITEMRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&rc));
    CRect rcClient;
    GetClientRect(&rcClient);
    rc.left = rcClient.left;
    rc.right = rcClient.right;
    rc.InflateRect(0, 2);
    m_nEditIndex = nIndex;
    if (!m_edit.Create(WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, rc, this, kEditId, GetItemText(nIndex)))
        return FALSE;
    m_edit.SetFont(GetFont());
    m_edit.SetSel(0, -1);
    m_edit.SetFocus();
    UpdateButtons();
    return TRUE;
}

void SECListBoxEditor::EndEdit(BOOL bCommit)
{
    if (!IsEditing() || m_bEnding)
        return;
    // Destroying the box while it has the focus sends EN_KILLFOCUS, which comes back here through
    // OnEditKillFocus; the flag stops that second call.
    m_bEnding = TRUE;
    CString text;
    m_edit.GetWindowText(text);
    m_edit.DestroyWindow();
    m_bEnding = FALSE;
    // The box is already gone, but m_nEditIndex must stay valid until Apply has used it.
    if (bCommit)
        Apply(m_nEditIndex, text);
    m_nEditIndex = -1;
    UpdateButtons();
}

void SECListBoxEditor::EndEditFromKey(BOOL bCommit)
{
    // Back to the list first: the edit box losing the focus must not end
    // the edit a second time with the other choice.
    m_bEnding = TRUE;
    SetFocus();
    m_bEnding = FALSE;
    EndEdit(bCommit);
}

void SECListBoxEditor::Apply(int nIndex, const CString &text)
{
    // Tested first because this index lies one past the entries. Inserting here puts the text
    // before the empty line, which stays last.
    if (nIndex == GetItemCount()) {
        // The new-entry line: a text makes an entry, nothing makes none.
        if (!text.IsEmpty())
            SetCurSel(InsertString(nIndex, text));
        return;
    }
    if (nIndex < 0 || nIndex > GetItemCount())
        return;
    // A list box can't change a string in place, so the entry is removed and put back with its new
    // text. An emptied entry stays deleted, whether or not LBE_DELETE is set.
    DeleteString(static_cast<UINT>(nIndex));
    if (text.IsEmpty()) {
        int n = GetItemCount();
        if (n > 0)
            SetCurSel(std::min(nIndex, n - 1));
        return;
    }
    SetCurSel(InsertString(nIndex, text));
}

// Delete, Up and Down check no option here, since their buttons exist only when it is set. An open
// edit is kept first, before entries shift under m_nEditIndex.
void SECListBoxEditor::OnHeaderCommand(int nID)
{
    int sel = GetCurSel();
    switch (nID) {
    case LBE_IDC_NEW:
        EditItem(GetItemCount());
        break;
    case LBE_IDC_DELETE:
        EndEdit(TRUE);
        DeleteItem(GetCurSel());
        break;
    case LBE_IDC_UP:
    case LBE_IDC_DOWN:
        EndEdit(TRUE);
        MoveItem(sel, nID == LBE_IDC_UP ? -1 : 1);
        break;
    default:
        break;
    }
}

void SECListBoxEditor::UpdateButtons()
{
    // Selection changes can come before the header has been created.
    if (!m_header.m_hWnd)
        return;
    BOOL bEnabled = IsWindowEnabled();
    int sel = GetCurSel();
    int n = GetItemCount();
    BOOL bEntry = sel >= 0 && sel < n;
    // In the order of kButtons. With three entries and index 2 selected, Down is off because 3 < 3
    // fails; on the empty line at index 3 only New can be on.
    BOOL states[] = {bEnabled && (m_dwFlags & LBE_EDIT) != 0, bEnabled && bEntry, bEnabled && bEntry && sel > 0,
                     bEnabled && bEntry && sel + 1 < n};
    for (size_t i = 0; i < sizeof states / sizeof states[0]; ++i)
        if (m_header.m_buttons[i].m_hWnd)
            m_header.m_buttons[i].EnableWindow(states[i]);
    m_header.m_label.EnableWindow(bEnabled);
}

BOOL SECListBoxEditor::OnEditingKey(UINT nChar, UINT, UINT)
{
    if (!(m_dwFlags & LBE_KEYS))
        return FALSE;
    int sel = GetCurSel();
    BOOL bCtrl = ::GetKeyState(VK_CONTROL) < 0;
    switch (nChar) {
    case VK_F2:
        // The selection may be the empty line, in which case F2 starts a new entry.
        return sel >= 0 && EditItem(sel);
    case VK_INSERT:
        return EditItem(GetItemCount());
    case VK_DELETE:
        if (!(m_dwFlags & LBE_DELETE) || sel < 0 || sel >= GetItemCount())
            return FALSE;
        DeleteItem(sel);
        return TRUE;
    case VK_UP:
    case VK_DOWN:
        if (!bCtrl || !(m_dwFlags & LBE_MOVE))
            return FALSE;
        // The key counts as handled even when the entry is already at the end, so the list doesn't
        // move the selection instead.
        MoveItem(sel, nChar == VK_UP ? -1 : 1);
        return TRUE;
    default:
        return FALSE;
    }
}

void SECListBoxEditor::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (!OnEditingKey(nChar, nRepCnt, nFlags)) {
        // The list handles the key first, as that may move the selection UpdateButtons reads.
        Default();
        UpdateButtons();
    }
}

void SECListBoxEditor::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    if ((m_dwFlags & (LBE_EDIT | LBE_DBLCLK)) == (LBE_EDIT | LBE_DBLCLK)) {
        LRESULT hit = SendMessage(LB_ITEMFROMPOINT, 0, MAKELPARAM(point.x, point.y));
        // The high word is nonzero for a point outside the client area; the low word is the index
        // of the nearest line.
        if (!HIWORD(hit) && EditItem(LOWORD(hit)))
            return;
    }
    CListBox::OnLButtonDblClk(nFlags, point);
}

void SECListBoxEditor::OnVScroll(UINT nSBCode, UINT nPos, CWnd *pScrollBar)
{
    // The edit box would stay where the entry was.
    EndEdit(TRUE);
    CListBox::OnVScroll(nSBCode, nPos, pScrollBar);
}

LRESULT SECListBoxEditor::OnSetText(WPARAM, LPARAM lParam)
{
    // The list's window text is the header's label. Text set before the header exists is kept
    // here, and CreateHeader uses it.
    m_strLabel = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
    if (m_header.m_label.m_hWnd)
        m_header.m_label.SetWindowText(m_strLabel);
    return TRUE;
}

LRESULT SECListBoxEditor::OnGetText(WPARAM wParam, LPARAM lParam)
{
    if (!wParam || !lParam)
        return 0;
    // wParam counts the terminating null: a label of 5 characters and a buffer of 4 give 3
    // characters and a return value of 3. Zero was turned away above because subtracting 1 would
    // wrap.
    size_t n = std::min(static_cast<size_t>(m_strLabel.GetLength()), static_cast<size_t>(wParam) - 1);
    memcpy(reinterpret_cast<char *>(lParam), static_cast<LPCSTR>(m_strLabel), n);
    reinterpret_cast<char *>(lParam)[n] = '\0';
    return static_cast<LRESULT>(n);
}

LRESULT SECListBoxEditor::OnGetTextLength(WPARAM, LPARAM)
{
    return m_strLabel.GetLength();
}

LRESULT SECListBoxEditor::OnSetCurSel(WPARAM, LPARAM)
{
    // A selection made by the program moves the buttons' states too.
    LRESULT r = Default();
    UpdateButtons();
    return r;
}

BOOL SECListBoxEditor::OnSelChange()
{
    UpdateButtons();
    return FALSE; // the dialog hears of it too
}

void SECListBoxEditor::OnDestroy()
{
    // The edit box goes with the list: nothing to keep any more.
    m_bEnding = TRUE;
    CListBox::OnDestroy();
}

LRESULT SECListBoxEditor::OnEnable(WPARAM wParam, LPARAM)
{
    // Disabling the list drops an open edit's text instead of keeping it.
    if (!wParam)
        EndEdit(FALSE);
    LRESULT r = Default();
    // The header is a sibling of the list, so Windows doesn't disable it along with the list;
    // UpdateButtons does that for its label and buttons.
    UpdateButtons();
    return r;
}

void SECListBoxEditor::OnEditKillFocus()
{
    // Does nothing when EndEdit or EndEditFromKey caused the focus change, since m_bEnding is set
    // then.
    EndEdit(TRUE);
}
