// Driving the migration wizard from a test (or the screenshot program): a
// rules folder with a MigMod.ini of the test's own, the sheet's buttons as
// the user sees them, Next and Back pressed as the user presses them, and a
// modal run with the test's steps inside it.
#pragma once

#include "app/wizard/Wizard.h"
#include "channels/parallel/ParallelPortList.h"
#include "tests/support/PortStandIn.h"
#include "tests/support/TestSupport.h"

#include <functional>
#include <string>
#include <vector>

namespace tov {

// Menus "Main" (Desktop on, Mail off) and "System" (one line, off).
extern const char kWizardMigMod[];

// A rules folder named for the rules while the object lives.
class WizardRules {
public:
    explicit WizardRules(const std::string &migMod = kWizardMigMod);
    ~WizardRules();
    std::string RuleSetPath(const std::string &name) const;

    TempDir m_dir;
};

// The application's parallel ports while the object lives: the stand-in
// port library finds the LPT numbers given ("1,3"; "" for none).
class WizardPorts {
public:
    explicit WizardPorts(const std::string &lptNumbers);
    ~WizardPorts();

    PortStandIn m_standIn;
    CParallelPortList m_list;
    CParallelPortList *m_pPrevious;
};

struct WizButtons {
    bool back = false, next = false, finish = false, cancel = false;
    bool operator==(const WizButtons &o) const
    {
        return back == o.back && next == o.next && finish == o.finish && cancel == o.cancel;
    }
};
// Visible and enabled.
WizButtons GetWizButtons(HWND hSheet);
// Pumps until the buttons are these (the pages post their masks).
bool WaitButtons(CPropertySheet &sheet, const WizButtons &want);
WizButtons Buttons(bool back, bool next, bool finish, bool cancel = true);
bool WaitActive(CPropertySheet &sheet, CPropertyPage *pPage);
// The user's click on Next or Back: waits until the button works, clicks
// it, and waits for the expected page.
bool PressNext(CPropertySheet &sheet, CPropertyPage *pExpected);
bool PressBack(CPropertySheet &sheet, CPropertyPage *pExpected);
// A click on a page's button, radio button or check box.
void ClickControl(CPropertyPage *pPage, int nID);
// The user's choice in a drop-down list.
void SelectInCombo(CPropertyPage *pPage, int nID, int index);
// Text typed at the end of an edit control, one character at a time.
void TypeInto(CPropertyPage *pPage, int nID, const std::string &text);
std::string ControlText(CWnd *pWnd, int nID);
// The template ids of the sheet's pages, in order.
std::vector<UINT> PageIds(CPropertySheet &sheet);

// Straight to a page (past the pages before it); true when it is up.
bool ShowPage(CPropertySheet &sheet, CPropertyPage *pPage);
// The wizard with the pages of a computer (0 old, 1 new) after the active
// page, as the choice of the computer would append them.
void AppendComputerPages(CWizard &w, int computer);
// The wizard with the run of a computer and a method after its method page
// (the method page active), as the choices would append them.
void AppendRun(CWizard &w, int computer, int method);

// Runs the sheet modally, with steps run once it is up; a sheet still open
// afterwards is cancelled. The sheet's result.
INT_PTR RunSheet(CPropertySheet &sheet, const std::function<void()> &steps);

} // namespace tov
