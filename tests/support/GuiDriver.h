// Driving windows from a test: an action queued here runs from the message
// loop that is running at the time (a modal dialog's or sheet's loop, or
// PumpUntil), so a test can act inside DoModal and then check what it did.
// Header-only.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace tov {

namespace gui_detail {
inline std::deque<std::function<void()>> &Actions()
{
    static std::deque<std::function<void()>> actions;
    return actions;
}
inline void CALLBACK RunAction(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(nullptr, id);
    if (Actions().empty())
        return;
    std::function<void()> f = std::move(Actions().front());
    Actions().pop_front();
    f();
}
} // namespace gui_detail

// Runs f from the next pass of whatever loop pumps this thread's messages.
inline void PostAction(std::function<void()> f)
{
    gui_detail::Actions().push_back(std::move(f));
    SetTimer(nullptr, 0, 0, &gui_detail::RunAction);
}

// The visible top-level window of this thread with the given caption, or
// null. A modal dialog is shown only when its loop first goes idle, so an
// action that runs before that finds it with visibleOnly false.
inline HWND FindThreadWindow(const std::string &caption, bool visibleOnly = true)
{
    HWND found = nullptr;
    for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT)) {
        char text[256] = "";
        if (GetWindowThreadProcessId(h, nullptr) != GetCurrentThreadId() || (visibleOnly && !IsWindowVisible(h)))
            continue;
        GetWindowTextA(h, text, sizeof text);
        if (caption == text) {
            found = h;
            break;
        }
    }
    return found;
}

// A click on a dialog's button as the dialog manager reports it.
inline void ClickButton(HWND hDlg, int id)
{
    SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(hDlg, id)));
}

// A child's rectangle in its parent's client coordinates.
inline RECT ChildRect(HWND hParent, HWND hChild)
{
    RECT r = {};
    GetWindowRect(hChild, &r);
    MapWindowPoints(nullptr, hParent, reinterpret_cast<POINT *>(&r), 2);
    return r;
}

inline std::string WindowText(HWND h)
{
    char text[1024] = "";
    GetWindowTextA(h, text, sizeof text);
    return text;
}

// The text of a dialog's control.
inline std::string ControlText(HWND hDlg, int id)
{
    return WindowText(GetDlgItem(hDlg, id));
}

// A click on a dialog's button, radio button or check box as the button
// takes it (it checks an automatic radio button before it reports).
inline void ClickControl(HWND hDlg, int id)
{
    SendMessageA(GetDlgItem(hDlg, id), BM_CLICK, 0, 0);
}

// The user's choice in a drop-down list.
inline void SelectInCombo(HWND hDlg, int id, int index)
{
    HWND h = GetDlgItem(hDlg, id);
    SendMessageA(h, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(h));
}

// Text typed at the end of an edit control, one character at a time.
inline void TypeInto(HWND hDlg, int id, const std::string &text)
{
    HWND h = GetDlgItem(hDlg, id);
    int end = GetWindowTextLengthA(h);
    SendMessageA(h, EM_SETSEL, static_cast<WPARAM>(end), end);
    for (char c : text)
        SendMessageA(h, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(c)), 1);
}

// A dialog's control is visible, or enabled.
inline bool ControlShown(HWND hDlg, int id)
{
    return IsWindowVisible(GetDlgItem(hDlg, id)) != FALSE;
}
inline bool ControlEnabled(HWND hDlg, int id)
{
    return IsWindowEnabled(GetDlgItem(hDlg, id)) != FALSE;
}

// A click at a point of a window's client area as the mouse gives it
// (WM_LBUTTONDBLCLK: the second click of a double-click).
inline void ClickAt(HWND h, POINT pt, UINT down = WM_LBUTTONDOWN)
{
    SendMessageA(h, down, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    SendMessageA(h, WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
}

// A click on the check box of a check list's line: the box stands at the
// start of the line.
inline void ClickCheckListBox(HWND hList, int index)
{
    RECT item = {};
    SendMessageA(hList, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    ClickAt(hList, {item.left + 8, (item.top + item.bottom) / 2});
}

// The texts of a property sheet's tabs, in order.
inline std::vector<std::string> TabTexts(HWND hSheet)
{
    std::vector<std::string> texts;
    HWND tab = reinterpret_cast<HWND>(SendMessageA(hSheet, PSM_GETTABCONTROL, 0, 0));
    int n = static_cast<int>(SendMessageA(tab, TCM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        char text[128] = "";
        TCITEMA item = {};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        SendMessageA(tab, TCM_GETITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        texts.push_back(text);
    }
    return texts;
}

} // namespace tov
