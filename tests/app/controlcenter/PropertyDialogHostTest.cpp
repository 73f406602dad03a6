// The project items' Properties commands reach their dialogs through the
// window host: each item opens its own dialog, a computer's new friendly
// name is taken and shown only when the user changed it with OK, and Help
// asks for the dialog's topic.
#include "app/controlcenter/CenterDialogsRes.h"
#include "app/controlcenter/MachinePropDialog.h"
#include "app/controlcenter/PropertyDialogHost.h"
#include "tests/app/controlcenter/CenterDialogsTest.h"
#include "tests/engine/tasks/TaskFixtures.h"
#include "tests/support/SystemCallOverride.h"

#include "platform/framework/FrameworkRes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace tasktest;

namespace {

// The host with the windows left out.
class TestHost : public CPropertyDialogHost {
public:
    // Installs itself as the window host for as long as it lives, and the destructor puts the
    // earlier host back. The ShowProperties calls below therefore need a TestHost in scope.
    TestHost() { m_prev = SetUIWindowHost(this); }
    ~TestHost() override { SetUIWindowHost(m_prev); }
    void ActivateDocument(CDocument *) override {}
    void CloseDocument(CDocument *) override {}
    void OpenSnapshotWindow(CNVTree *, CTreeBranch *, CTreeRoot *, CUIRoot *, LPCSTR) override {}
    // Keeps the items in the order they were updated, so a test can check both which item was
    // redrawn and how often.
    void UpdateItem(CUIRoot *pItem) override { updated.push_back(pItem); }

    std::vector<CUIRoot *> updated;

private:
    CUIWindowHost *m_prev;
};

// This thread's dialog window, or null.
HWND FindThreadDialog()
{
    // Walks the top-level windows from the top of the Z order, so the uppermost match wins. The
    // thread check skips dialogs of other programs, and #32770 is the window class of system
    // dialogs. A class name too long for the buffer is cut to 15 characters and cannot match by
    // accident.
    for (HWND h = ::GetTopWindow(nullptr); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        char name[16] = "";
        ::GetClassNameA(h, name, sizeof name);
        if (::GetWindowThreadProcessId(h, nullptr) == ::GetCurrentThreadId() && std::string(name) == "#32770")
            return h;
    }
    return nullptr;
}

// The caption of the dialog that the command runs (closed with OK).
std::string DialogOf(const std::function<void()> &command)
{
    std::string caption;
    // Queued before the command runs, because a modal dialog keeps command() from returning until
    // something closes it.
    tov::PostAction([&] {
        HWND h = nullptr;
        // When no dialog turns up in time, the caption stays empty and the caller's comparison
        // fails.
        if (!tov::PumpUntil([&] { return (h = FindThreadDialog()) != nullptr; }, 5000))
            return;
        caption = tov::WindowText(h);
        tov::ClickButton(h, IDOK);
    });
    command();
    return caption;
}

} // namespace

TEST(PropertyDialogHost, EachItemOpensItsOwnDialog)
{
    TestHost host;
    Disk().LoadTitles();
    ComputerBuilder oldPc("Old", "alice", 1), newPc("New", "bob", 2);
    oldPc.Root(Disk(), "Disk").Top(1, "C:\\", "Drive C Root Directory").Items({"C:\\Docs\\a.txt=5"});
    newPc.Root(Disk(), "Disk").Top(1, "C:\\", "Drive C Root Directory");
    Migration m(oldPc.Build(), newPc.Build());
    CChangeList *journal = m.Journal(TREETYPE_DISK, 1, 1);
    CTreeRoot *root = m.Old()->FindTreeRoot(TREETYPE_DISK);
    CTaskItemRoot *items = m.Root(TREETYPE_DISK);
    // A root and its GetFull() part lead to the same caption, while GetItems() leads to the
    // categories; the journal's items follow the same pattern.
    struct Row {
        const char *caption;
        std::function<void()> command;
    } rows[] = {
        {"Disk Properties", [&] { root->ShowProperties(); }},
        {"Disk Properties", [&] { root->GetFull().ShowProperties(); }},
        {"Disk Categories", [&] { root->GetItems().ShowProperties(); }},
        {"Drive C Root Directory Properties", [&] { root->FindBranchById(1)->ShowProperties(); }},
        {"Disk Moving Journal Properties", [&] { items->ShowProperties(); }},
        {"Disk Moving Journal Properties", [&] { items->GetFull().ShowProperties(); }},
        {"Disk Categories", [&] { items->GetItems().ShowProperties(); }},
        {"Drive C Root Directory Moving Journal Properties", [&] { journal->ShowProperties(); }},
    };
    for (const Row &row : rows)
        EXPECT_EQ(DialogOf(row.command), row.caption);
}

TEST(PropertyDialogHost, AComputerTakesTheFriendlyNameChangedWithOk)
{
    TestHost host;
    CMachine machine;
    machine.SetName("Study");
    // The rows share one machine, so their order matters. The first turns Study into Old Study PC
    // and updates the row, Cancel then drops Something else, and the last confirms the name
    // already held, which must cause no update.
    struct Row {
        const char *typed;
        int button;
        const char *name;
        bool shown;
    } rows[] = {
        {"Old Study PC", IDOK, "Old Study PC", true},
        {"Something else", IDCANCEL, "Old Study PC", false},
        {"Old Study PC", IDOK, "Old Study PC", false},
    };
    for (const Row &row : rows) {
        // Without this, the update from the first row would still be listed when the later rows
        // expect none.
        host.updated.clear();
        tov::WhenDialogUp("Computer Properties", [&](HWND h) {
            ::SetDlgItemTextA(h, IDC_COMPUTER_FRIENDLY_NAME, row.typed);
            tov::ClickButton(h, row.button);
        });
        machine.ShowProperties();
        EXPECT_STREQ(machine.GetName(), row.name) << row.typed;
        EXPECT_EQ(host.updated, row.shown ? std::vector<CUIRoot *>{&machine} : std::vector<CUIRoot *>{});
    }
}

namespace {

// Global because RecordHelp is passed as a plain function pointer and cannot capture a local.
std::vector<std::pair<ULONG_PTR, UINT>> g_help;

BOOL WINAPI RecordHelp(HWND, LPCSTR, UINT uCommand, ULONG_PTR dwData)
{
    g_help.push_back({dwData, uCommand});
    return TRUE;
}

} // namespace

TEST(PropertyDialogHost, HelpAsksForTheDialogsTopic)
{
    CAboutTestApp app("CenterDialogsTest");
    // Sends the WinHelpA call to RecordHelp, so the request is noted and no help viewer opens.
    tov::SystemCallOverride<BOOL(WINAPI *)(HWND, LPCSTR, UINT, ULONG_PTR)> help(&CSystemCalls::WinHelpA,
                                                                             &RecordHelp);
    g_help.clear();
    CMachine machine;
    CString name = "Study";
    // Help leaves the dialog open, so Cancel is still needed to let RunMachinePropDialog return.
    tov::WhenDialogUp("Computer Properties", [&](HWND h) {
        tov::ClickControl(h, ID_HELP);
        tov::ClickButton(h, IDCANCEL);
    });
    RunMachinePropDialog(&machine, name);
    // Comparing the whole list also proves that one click makes exactly one request.
    EXPECT_EQ(g_help, (std::vector<std::pair<ULONG_PTR, UINT>>{{HID_BASE_RESOURCE + IDD_COMPUTER_PROPERTIES,
                                                                 HELP_CONTEXT}}));
}
