#include "tests/app/wizard/WizardTestSupport.h"

#include "engine/rules/RuleFiles.h"
#include "tests/support/GuiDriver.h"

namespace tov {

const char kWizardMigMod[] =
    "[Advanced Menu List]\r\n"
    "Menu1=System\r\n"
    "\r\n"
    "[Main Menu]\r\n"
    "Text=What to Move\r\n"
    "Line1=Desk\r\n"
    "Line2=Mail\r\n"
    "\r\n"
    "[Desk]\r\n"
    "Text=&Desktop settings\r\n"
    "On RuleSet=Desktop-AddOn\r\n"
    "Default=On\r\n"
    "Help1=Moves the wallpaper\r\n"
    "Help2=and the colours.\r\n"
    "\r\n"
    "[Mail]\r\n"
    "Text=&Mailboxes\r\n"
    "On RuleSet=Pst-AddOn\r\n"
    "\r\n"
    "[System Menu]\r\n"
    "Text=System Settings\r\n"
    "Line1=Sys\r\n"
    "\r\n"
    "[Sys]\r\n"
    "Text=System files\r\n"
    "On RuleSet=CompSys-AddOn\r\n"
    "Off RuleSet=CompNoSys-AddOn\r\n";

WizardRules::WizardRules(const std::string &migMod)
{
    WriteFileBytes(m_dir / "MigMod.ini", migMod);
    SetRulesFolder(m_dir.Path().c_str());
}

WizardRules::~WizardRules()
{
    // Runs before m_dir is destroyed, so the rules folder setting does not outlast the folder.
    SetRulesFolder(nullptr);
}

std::string WizardRules::RuleSetPath(const std::string &name) const
{
    return m_dir / (name + ".qdr");
}

// The list in force is saved before the body replaces it, and the destructor puts it back. Objects
// whose lives overlap must therefore end in the reverse order of their making.
WizardPorts::WizardPorts(const std::string &lptNumbers) : m_pPrevious(CParallelPortList::GetApplicationList())
{
    m_standIn.SetText("Ports", lptNumbers);
    CParallelPortList::SetApplicationList(&m_list);
}

WizardPorts::~WizardPorts()
{
    CParallelPortList::SetApplicationList(m_pPrevious);
}

WizButtons GetWizButtons(HWND hSheet)
{
    auto usable = [&](int id) {
        HWND h = ::GetDlgItem(hSheet, id);
        return h && ::IsWindowVisible(h) && ::IsWindowEnabled(h);
    };
    WizButtons b;
    b.back = usable(ID_WIZBACK);
    b.next = usable(ID_WIZNEXT);
    b.finish = usable(ID_WIZFINISH);
    b.cancel = usable(IDCANCEL);
    return b;
}

WizButtons Buttons(bool back, bool next, bool finish, bool cancel)
{
    WizButtons b;
    b.back = back;
    b.next = next;
    b.finish = finish;
    b.cancel = cancel;
    return b;
}

bool WaitButtons(CPropertySheet &sheet, const WizButtons &want)
{
    return PumpUntil([&] { return GetWizButtons(sheet.m_hWnd) == want; }, 5000);
}

bool WaitActive(CPropertySheet &sheet, CPropertyPage *pPage)
{
    // Being the active page does not prove that the page has a window yet, so both are waited for.
    return PumpUntil([&] { return sheet.GetActivePage() == pPage && pPage->m_hWnd; }, 5000);
}

namespace {
bool Press(CPropertySheet &sheet, int id, CPropertyPage *pExpected)
{
    HWND h = sheet.m_hWnd;
    // Pages post their button masks, so a button may still be disabled just after a page change. A
    // missing button counts as disabled, and the wait then ends in false.
    if (!PumpUntil([&] { return ::IsWindowEnabled(::GetDlgItem(h, id)) != FALSE; }, 5000))
        return false;
    ClickButton(h, id);
    return WaitActive(sheet, pExpected);
}
} // namespace

bool PressNext(CPropertySheet &sheet, CPropertyPage *pExpected)
{
    return Press(sheet, ID_WIZNEXT, pExpected);
}

bool PressBack(CPropertySheet &sheet, CPropertyPage *pExpected)
{
    return Press(sheet, ID_WIZBACK, pExpected);
}

void ClickControl(CPropertyPage *pPage, int nID)
{
    ClickControl(pPage->m_hWnd, nID);
}

void SelectInCombo(CPropertyPage *pPage, int nID, int index)
{
    SelectInCombo(pPage->m_hWnd, nID, index);
}

void TypeInto(CPropertyPage *pPage, int nID, const std::string &text)
{
    TypeInto(pPage->m_hWnd, nID, text);
}

std::string ControlText(CWnd *pWnd, int nID)
{
    return ControlText(pWnd->m_hWnd, nID);
}

std::vector<UINT> PageIds(CPropertySheet &sheet)
{
    std::vector<UINT> ids;
    for (int i = 0; i < sheet.GetPageCount(); ++i)
        ids.push_back(sheet.GetPage(i)->GetTemplateID());
    return ids;
}

bool ShowPage(CPropertySheet &sheet, CPropertyPage *pPage)
{
    sheet.SetActivePage(pPage);
    return WaitActive(sheet, pPage);
}

void AppendComputerPages(CWizard &w, int computer)
{
    w.m_oldOrNew.m_nChoice = computer;
    w.AppendOldOrNewPages();
}

void AppendRun(CWizard &w, int computer, int method)
{
    AppendComputerPages(w, computer);
    w.m_netQuery.m_nChoice = method;
    // The method's pages go in after the active page, so the method page must be up first. It can
    // be shown because AppendComputerPages has put it into the sheet.
    ShowPage(w, &w.m_netQuery);
    w.AppendMethodPages();
}

INT_PTR RunSheet(CPropertySheet &sheet, const std::function<void()> &steps)
{
    PostAction([&] {
        if (PumpUntil([&] { return sheet.m_hWnd && sheet.GetActivePage() && sheet.GetActivePage()->m_hWnd; }, 5000))
            steps();
        // A sheet that ended itself has no current page left.
        if (sheet.m_hWnd && ::IsWindow(sheet.m_hWnd) && sheet.SendMessage(PSM_GETCURRENTPAGEHWND))
            sheet.PressButton(PSBTN_CANCEL);
    });
    return sheet.DoModal();
}

} // namespace tov
