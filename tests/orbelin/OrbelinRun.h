// One run of the real Orbelin.exe, and its sheet as a test sees it from
// outside: tabs, the active page's list and buttons, the sheet's buttons.
// Header-only, for the program's tests and tools/screenshots' driver.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <array>
#include <string>
#include <vector>

#include "orbelin/OrbelinRes.h"
#include "tests/support/RemoteGui.h"
#include "tests/support/TestSupport.h"

namespace orbtest {

// The five buttons' states, in the page's order: Enable, Disable, Remove,
// Properties, Run Now.
typedef std::array<bool, 5> Buttons;
const int kButtonIds[] = {IDC_ENABLE, IDC_DISABLE, IDC_REMOVE, IDC_PROPERTIES, IDC_RUN_NOW};

// The sheet's Apply button: only the sheet has one.
const int kSheetApplyButton = 0x3021;

class OrbelinRun {
public:
    explicit OrbelinRun(const std::string &exe) : m_exe(exe) {}

    bool Start(const std::string &switches) { return m_program.Start("\"" + m_exe + "\" " + switches); }
    // Starts Orbelin and waits for the sheet (the window with an Apply button).
    bool OpenSheet(const std::string &switches = "") { return Start(switches) && WaitForSheet(); }
    bool WaitForSheet()
    {
        m_hSheet = m_program.WaitForWindow("Orbelin", kSheetApplyButton);
        return m_hSheet != nullptr;
    }
    tov::RemoteProgram &Program() { return m_program; }

    HWND Handle() const { return m_hSheet; }
    HWND Page() const { return reinterpret_cast<HWND>(tov::SendTo(m_hSheet, PSM_GETCURRENTPAGEHWND)); }
    HWND Tab() const { return reinterpret_cast<HWND>(tov::SendTo(m_hSheet, PSM_GETTABCONTROL)); }
    tov::RemoteListView List() const { return tov::RemoteListView(m_program.Process(), GetDlgItem(Page(), IDC_ITEM_LIST)); }
    std::vector<std::string> Tabs() const { return tov::RemoteTabTexts(m_program.Process(), Tab()); }
    int ActiveTab() const { return static_cast<int>(tov::SendTo(Tab(), TCM_GETCURSEL)); }
    void SelectPage(int index) { tov::SendTo(m_hSheet, PSM_SETCURSEL, static_cast<WPARAM>(index)); }
    bool IsApplyAvailable() const { return IsWindowEnabled(GetDlgItem(m_hSheet, kSheetApplyButton)) != FALSE; }

    // Selects rows, as a click would, and lets the loop idle.
    void Select(const std::vector<int> &rows)
    {
        List().Select(rows);
        tov::NudgeIdle(m_hSheet);
    }
    // A button of the page, clicked or not (a command is a command).
    void Click(int id)
    {
        tov::ClickRemote(Page(), id);
        tov::NudgeIdle(m_hSheet);
    }
    // The buttons come to these states at an idle moment.
    bool WaitButtons(const Buttons &expected)
    {
        return tov::PumpUntil([&] { return Current() == expected; }, 10000);
    }
    Buttons Current() const
    {
        Buttons now;
        for (size_t i = 0; i < now.size(); ++i)
            now[i] = IsWindowEnabled(GetDlgItem(Page(), kButtonIds[i])) != FALSE;
        return now;
    }
    // As a click would: the button's work, then the loop looks again.
    void Press(int button)
    {
        tov::SendTo(m_hSheet, PSM_PRESSBUTTON, static_cast<WPARAM>(button));
        tov::NudgeIdle(m_hSheet);
    }
    // Presses the button that ends the sheet; the program's exit code.
    int Close(int button = PSBTN_CANCEL)
    {
        Press(button);
        return m_program.WaitForExit();
    }

private:
    std::string m_exe;
    tov::RemoteProgram m_program;
    HWND m_hSheet = nullptr;
};

} // namespace orbtest
