// The in-place list editor: the header it puts above the list, editing an
// entry in place (Enter, Escape, losing the focus, emptying it), the
// new-entry line, deleting and moving, and which options allow what.
#include "platform/framework/window/FrameworkWnd.h"
#include "platform/toolkit/SECListBoxEditor.h"
#include "tests/support/GuiDriver.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The list box in dialog 100 that the editor takes over; kOther is a second control there that can
// take the focus away.
const UINT kList = 101;
const UINT kOther = 102;
// LBE_NOBLANK is left out, so an editor opened with kAll has the empty new-entry line at its end.
const DWORD kAll = LBE_EDIT | LBE_DELETE | LBE_MOVE | LBE_KEYS | LBE_BUTTONS | LBE_DBLCLK;

// Each test gets a fresh dialog and editor. TearDown destroys the dialog's window while both C++
// objects still exist, since the members are destroyed later.
class EditorTest : public ::testing::Test {
protected:
    CDialog m_dlg;
    SECListBoxEditor m_editor;

    void TearDown() override
    {
        if (m_dlg.m_hWnd)
            m_dlg.DestroyWindow();
    }

    // The dialog with the entries in its list, then the editor over it.
    void Open(std::vector<std::string> entries, DWORD dwFlags)
    {
        // A failed ASSERT in a helper leaves the helper but not the test that called it; the
        // failure is still recorded.
        ASSERT_TRUE(m_dlg.Create(100));
        for (const std::string &e : entries)
            ::SendDlgItemMessageA(m_dlg.m_hWnd, kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(e.c_str()));
        // The list is filled before Initialize, so the tests also cover that the editor keeps
        // entries already there.
        ASSERT_TRUE(m_editor.Initialize(&m_dlg, kList, dwFlags));
        m_editor.SetFocus();
    }

    // Counts with GetItemCount and not GetCount, so the new-entry line is left out of the result.
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> v;
        for (int i = 0; i < m_editor.GetItemCount(); ++i)
            v.push_back(static_cast<LPCSTR>(m_editor.GetItemText(i)));
        return v;
    }

    // Sends the key straight to the window and waits for it to be handled. No character message
    // follows, so text is put in with SetWindowText instead.
    void Key(HWND h, UINT vk) { ::SendMessageA(h, WM_KEYDOWN, vk, 1); }

    // Edits entry i in place, types the text and ends with the key.
    void EditAndEnd(int i, const char *text, UINT vk)
    {
        ASSERT_TRUE(m_editor.EditItem(i));
        ASSERT_TRUE(m_editor.IsEditing());
        m_editor.GetEditControl().SetWindowText(text);
        Key(m_editor.GetEditControl().m_hWnd, vk);
        EXPECT_FALSE(m_editor.IsEditing());
    }

    // A button the options left out has no window; it counts as disabled here, and the null
    // pointer is not followed.
    BOOL ButtonEnabled(int id) { return m_editor.GetHeaderButton(id) && m_editor.GetHeaderButton(id)->IsWindowEnabled(); }
};

} // namespace

TEST_F(EditorTest, TakesTheListsPlaceUnderAHeaderWithTheLabel)
{
    // Opened by hand and not through Open, because the list's rectangle has to be read before the
    // editor takes its place.
    ASSERT_TRUE(m_dlg.Create(100));
    CRect before;
    ::GetWindowRect(::GetDlgItem(m_dlg.m_hWnd, kList), &before);
    ASSERT_TRUE(m_editor.Initialize(&m_dlg, kList, kAll));
    m_editor.SetWindowText("&Names");

    CRect after;
    m_editor.GetWindowRect(&after);
    EXPECT_EQ(after.bottom, before.bottom);
    EXPECT_EQ(after.left, before.left);
    EXPECT_GT(after.top, before.top) << "the header sits where the list began";

    CString label;
    m_editor.GetWindowText(label);
    EXPECT_STREQ(label, "&Names");
    EXPECT_STREQ(m_editor.GetLabel(), "&Names");
    // The label's static shows it, inside the header above the list.
    HWND hStatic = ::FindWindowExA(::GetParent(m_editor.GetHeaderButton(LBE_IDC_NEW)->m_hWnd), nullptr, "Static", nullptr);
    ASSERT_TRUE(hStatic);
    EXPECT_EQ(tov::WindowText(hStatic), "&Names");
    CRect header;
    ::GetWindowRect(::GetParent(hStatic), &header);
    // The header must start where the list began and end where the list now begins, so the two
    // together fill the old rectangle with no gap.
    EXPECT_EQ(header.top, before.top);
    EXPECT_EQ(header.bottom, after.top);

    // The empty last line is there and is no entry.
    EXPECT_EQ(m_editor.GetCount(), 1);
    EXPECT_EQ(m_editor.GetItemCount(), 0);
}

TEST_F(EditorTest, ButtonsAndBlankLineFollowTheOptions)
{
    // Each row holds the flags and what they must lead to. LBE_EDIT | LBE_BUTTONS, for instance,
    // gives the blank line and the New button but no Delete or move buttons, and the last row
    // shows that the blank line does not depend on LBE_EDIT.
    struct Row {
        DWORD flags;
        bool blank, newButton, deleteButton, moveButtons;
    } rows[] = {
        {kAll, true, true, true, true},
        {LBE_NOBLANK, false, false, false, false},
        {LBE_EDIT | LBE_BUTTONS, true, true, false, false},
        {LBE_DELETE | LBE_BUTTONS | LBE_NOBLANK, false, false, true, false},
        {LBE_MOVE | LBE_DELETE, true, false, false, false}, // no buttons without LBE_BUTTONS
    };
    for (const Row &r : rows) {
        // Each row needs its own dialog and editor, because an editor is bound to one list with
        // one set of flags.
        CDialog dlg;
        SECListBoxEditor editor;
        ASSERT_TRUE(dlg.Create(100));
        ::SendDlgItemMessageA(dlg.m_hWnd, kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("one"));
        ASSERT_TRUE(editor.Initialize(&dlg, kList, r.flags));
        // The list holds the one entry "one", so the count is 2 with the blank line and 1 without.
        EXPECT_EQ(editor.GetCount(), r.blank ? 2 : 1) << r.flags;
        EXPECT_EQ(editor.GetItemCount(), 1) << r.flags;
        EXPECT_EQ(editor.GetHeaderButton(LBE_IDC_NEW) != nullptr, r.newButton) << r.flags;
        EXPECT_EQ(editor.GetHeaderButton(LBE_IDC_DELETE) != nullptr, r.deleteButton) << r.flags;
        EXPECT_EQ(editor.GetHeaderButton(LBE_IDC_UP) != nullptr, r.moveButtons) << r.flags;
        EXPECT_EQ(editor.GetHeaderButton(LBE_IDC_DOWN) != nullptr, r.moveButtons) << r.flags;
        dlg.DestroyWindow();
    }
}

TEST_F(EditorTest, EditingAnEntryInPlace)
{
    Open({"alpha", "beta", "gamma"}, kAll);

    EditAndEnd(1, "BETA", VK_RETURN);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"alpha", "BETA", "gamma"}));
    EXPECT_EQ(m_editor.GetCurSel(), 1);
    EXPECT_EQ(::GetFocus(), m_editor.m_hWnd) << "the focus is back in the list";

    EditAndEnd(0, "dropped", VK_ESCAPE);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"alpha", "BETA", "gamma"}));

    // Emptied: the entry goes, the next one is selected.
    EditAndEnd(1, "", VK_RETURN);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"alpha", "gamma"}));
    // With entry 1 of three gone, "gamma" has moved up from 2 to 1, so the selected index stays
    // the same but names another entry.
    EXPECT_EQ(m_editor.GetCurSel(), 1);

    // The focus moving on keeps the text.
    ASSERT_TRUE(m_editor.EditItem(0));
    m_editor.GetEditControl().SetWindowText("first");
    ::SetFocus(::GetDlgItem(m_dlg.m_hWnd, kOther));
    // SetFocus tells the losing window before it returns, so the edit must have ended by now
    // without any messages being pumped.
    EXPECT_FALSE(m_editor.IsEditing());
    EXPECT_EQ(Entries(), (std::vector<std::string>{"first", "gamma"}));

    // F2 edits the selected entry, a double click the one under the mouse.
    m_editor.SetFocus();
    m_editor.SetCurSel(1);
    Key(m_editor.m_hWnd, VK_F2);
    ASSERT_TRUE(m_editor.IsEditing());
    EXPECT_EQ(tov::WindowText(m_editor.GetEditControl().m_hWnd), "gamma");
    // FALSE drops the edit, while TRUE further down stores it; there the text was not changed, so
    // the entries stay as they were.
    m_editor.EndEdit(FALSE);
    CRect item;
    m_editor.SendMessage(LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
    // The point lies 2 pixels inside the first entry's rectangle, while entry 1 is still selected,
    // so opening "first" shows that the mouse position decides.
    m_editor.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(item.left + 2, item.top + 2));
    ASSERT_TRUE(m_editor.IsEditing());
    EXPECT_EQ(tov::WindowText(m_editor.GetEditControl().m_hWnd), "first");
    m_editor.EndEdit(TRUE);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"first", "gamma"}));
}

TEST_F(EditorTest, TheEmptyLastLineTakesNewEntries)
{
    Open({"one"}, kAll);

    // Insert goes to the new-entry line.
    Key(m_editor.m_hWnd, VK_INSERT);
    ASSERT_TRUE(m_editor.IsEditing());
    EXPECT_EQ(tov::WindowText(m_editor.GetEditControl().m_hWnd), "");
    m_editor.GetEditControl().SetWindowText("two");
    Key(m_editor.GetEditControl().m_hWnd, VK_RETURN);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(m_editor.GetCount(), 3) << "a new empty last line";
    // The new entry took index 1, where the blank line was, and is selected; the new blank line is
    // at 2.
    EXPECT_EQ(m_editor.GetCurSel(), 1);

    // Nothing typed makes no entry; the New button does what Insert does.
    tov::ClickButton(::GetParent(m_editor.GetHeaderButton(LBE_IDC_NEW)->m_hWnd), LBE_IDC_NEW);
    ASSERT_TRUE(m_editor.IsEditing());
    // Ending with no text must leave the count at 3, two entries and one blank line, so an empty
    // entry is not added.
    Key(m_editor.GetEditControl().m_hWnd, VK_RETURN);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(m_editor.GetCount(), 3);

    // Without the line there is nowhere to add.
    CDialog dlg;
    SECListBoxEditor editor;
    ASSERT_TRUE(dlg.Create(100));
    ASSERT_TRUE(editor.Initialize(&dlg, kList, kAll | LBE_NOBLANK));
    // The list is empty and has no blank line, so index 0 names nothing and EditItem must refuse.
    EXPECT_FALSE(editor.EditItem(0));
    EXPECT_EQ(editor.GetCount(), 0);
    dlg.DestroyWindow();
}

TEST_F(EditorTest, DeletingAndMoving)
{
    Open({"a", "b", "c"}, kAll);
    // The header is the parent of its buttons, and the button clicks below are sent to it.
    HWND hHeader = ::GetParent(m_editor.GetHeaderButton(LBE_IDC_UP)->m_hWnd);

    // The buttons follow the selection, the program's and the user's.
    EXPECT_FALSE(ButtonEnabled(LBE_IDC_DELETE));
    // A list box sends no selection notice when the program sets the selection, so the editor has
    // to update its buttons for this call itself.
    m_editor.SetCurSel(0);
    EXPECT_TRUE(ButtonEnabled(LBE_IDC_DELETE));
    // Moves the selection from 0 to 1, where an entry lies above, so Up becomes available; Home
    // then takes it back to 0, where only Down makes sense.
    m_editor.SendMessage(WM_KEYDOWN, VK_DOWN, 1); // the list box's own key moves the selection
    EXPECT_TRUE(ButtonEnabled(LBE_IDC_UP));
    m_editor.SendMessage(WM_KEYDOWN, VK_HOME, 1);
    EXPECT_FALSE(ButtonEnabled(LBE_IDC_UP));
    EXPECT_TRUE(ButtonEnabled(LBE_IDC_DOWN));

    // "a" moves from 0 to 1 and the selection goes with it, so a second click carries the same
    // entry on to 2.
    tov::ClickButton(hHeader, LBE_IDC_DOWN);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(m_editor.GetCurSel(), 1);
    tov::ClickButton(hHeader, LBE_IDC_DOWN);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"b", "c", "a"}));
    EXPECT_FALSE(ButtonEnabled(LBE_IDC_DOWN)) << "the last entry does not go below the new-entry line";
    tov::ClickButton(hHeader, LBE_IDC_DOWN);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"b", "c", "a"}));

    // Ctrl+Up moves, Up alone only selects.
    BYTE keys[256];
    ::GetKeyboardState(keys);
    // The high bit marks a key as held down. SetKeyboardState changes this thread's table, so the
    // editor sees Ctrl as pressed without a real key press.
    keys[VK_CONTROL] = 0x80;
    ::SetKeyboardState(keys);
    Key(m_editor.m_hWnd, VK_UP);
    // Ctrl is released again, or the next Up would move the entry and not just the selection.
    keys[VK_CONTROL] = 0;
    ::SetKeyboardState(keys);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"b", "a", "c"}));
    Key(m_editor.m_hWnd, VK_UP);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(m_editor.GetCurSel(), 0);

    // Delete removes the selected entry; on the new-entry line it does nothing.
    Key(m_editor.m_hWnd, VK_DELETE);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"a", "c"}));
    // "b" at 0 is gone and "a" has taken its place, so the selection stays at 0.
    EXPECT_EQ(m_editor.GetCurSel(), 0);
    // With two entries left, index 2 is the new-entry line. Neither the Delete key nor the Delete
    // button may remove it.
    m_editor.SetCurSel(2);
    Key(m_editor.m_hWnd, VK_DELETE);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(m_editor.GetCount(), 3);
    tov::ClickButton(hHeader, LBE_IDC_DELETE);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"a", "c"}));
}

TEST_F(EditorTest, WhatTheOptionsLeaveOutDoesNothing)
{
    // LBE_NOBLANK alone allows no editing, deleting or moving, so the keys, the double click and
    // the direct call to EditItem must all do nothing.
    Open({"a", "b"}, LBE_NOBLANK);
    m_editor.SetCurSel(0);
    for (UINT vk : {VK_F2, VK_INSERT, VK_DELETE})
        Key(m_editor.m_hWnd, vk);
    EXPECT_FALSE(m_editor.IsEditing());
    EXPECT_FALSE(m_editor.EditItem(0));
    CRect item;
    m_editor.SendMessage(LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
    m_editor.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(item.left + 2, item.top + 2));
    EXPECT_FALSE(m_editor.IsEditing());
    EXPECT_EQ(Entries(), (std::vector<std::string>{"a", "b"}));
    // The list box still handles its own keys.
    Key(m_editor.m_hWnd, VK_DOWN);
    EXPECT_EQ(m_editor.GetCurSel(), 1);
}

TEST_F(EditorTest, DisablingEndsAnEditAndGreysTheHeader)
{
    Open({"a"}, kAll);
    m_editor.SetCurSel(0);
    ASSERT_TRUE(ButtonEnabled(LBE_IDC_DELETE));
    ASSERT_TRUE(m_editor.EditItem(0));
    m_editor.GetEditControl().SetWindowText("changed");
    // Disabling drops the typed text, unlike losing the focus, which keeps it: the entry is still
    // "a" and not "changed".
    m_editor.EnableWindow(FALSE);
    EXPECT_FALSE(m_editor.IsEditing());
    EXPECT_EQ(Entries(), (std::vector<std::string>{"a"}));
    for (int id : {LBE_IDC_NEW, LBE_IDC_DELETE, LBE_IDC_UP, LBE_IDC_DOWN})
        EXPECT_FALSE(ButtonEnabled(id)) << id;
    m_editor.EnableWindow(TRUE);
    EXPECT_TRUE(ButtonEnabled(LBE_IDC_NEW));
    // The entry is still selected after enabling, so Delete comes back together with New.
    EXPECT_TRUE(ButtonEnabled(LBE_IDC_DELETE));
}
