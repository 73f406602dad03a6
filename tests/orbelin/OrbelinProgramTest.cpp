// The real Orbelin.exe, copied into the test's program folder (where its lock
// list lies) and driven through its windows from the test: the three
// courses of a start, the page's buttons and what OK, Apply and Cancel do
// to the live entries and the records, and the window state a second run
// finds. Its application object is also run in the test itself.
#include "tests/orbelin/OrbelinFixture.h"

#include <shlobj.h>
#include <shlwapi.h>

#include <array>

#include "orbelin/OrbelinRecords.h"
#include "orbelin/OrbelinRes.h"
#include "orbelin/window/StartMgrApp.h"
#include "platform/framework/window/FrameworkWnd.h"
#include "tests/orbelin/OrbelinRun.h"
#include "tests/support/GuiDriver.h"
#include "tests/support/RemoteGui.h"

namespace {

using orbtest::Buttons;
using orbtest::OrbelinRun;
using orbtest::OrbelinTest;

const HKEY HKLM = HKEY_LOCAL_MACHINE;
const HKEY HKCU = HKEY_CURRENT_USER;
const char kRun[] = ORBELIN_SOURCE_RUN;
const char kRunServices[] = ORBELIN_SOURCE_RUN_SERVICES;
const char kStateKey[] = "Software\\Bexolt\\Orbelin\\State";

// Returns "(none)" when the value cannot be read, so that a missing value and a stored empty
// string compare differently.
std::string ReadState(const char *key)
{
    char text[256] = "";
    DWORD size = sizeof text;
    if (SHGetValueA(HKCU, kStateKey, key, nullptr, text, &size) != ERROR_SUCCESS)
        return "(none)";
    return text;
}

void WriteState(const char *key, const char *text)
{
    SHSetValueA(HKCU, kStateKey, key, REG_SZ, text, static_cast<DWORD>(strlen(text) + 1));
}

// "10111": Enable, Disable, Remove, Properties, Run Now.
std::string Show(const Buttons &b)
{
    std::string text;
    for (bool on : b)
        text += on ? '1' : '0';
    return text;
}

class OrbelinProgramTest : public OrbelinTest {
protected:
    // The base must run first: it creates m_programFolder, from which Exe() builds the path to
    // copy to.
    void SetUp() override
    {
        OrbelinTest::SetUp();
        ASSERT_TRUE(CopyFileA((tov::ProgramFolder() + "\\Orbelin\\Orbelin.exe").c_str(), Exe().c_str(), FALSE));
    }

    std::string Exe() const { return *m_programFolder / "Orbelin.exe"; }

    // GetLive leaves the preset text alone when the value is missing, so "(none)" stands for no
    // live entry.
    static std::string Live(HKEY root, const char *key, const char *name)
    {
        std::string data = "(none)";
        GetLive(root, key, name, &data);
        return data;
    }
    static std::string Shortcut(int csidl, const char *name) { return Folder(csidl) + "\\" + name; }
};

// Puts one entry into each of the six sources, runs the program with the switch and expects a
// record for every one. The switch must work with a slash or a dash, in any case, and before or
// after /Startup, which on its own would bring up the welcome window.
TEST_F(OrbelinProgramTest, ExitImmediatelyRecordsEverySourceAndShowsNothing)
{
    const char *const switches[] = {"/ExitImmediately", "-exitimmediately", "/EXITIMMEDIATELY /Startup",
                                    "/Startup -ExitImmediately"};
    for (const char *s : switches) {
        SCOPED_TRACE(s);
        // Each round needs empty locations, or the records left by the previous spelling would
        // satisfy the checks below.
        Clear();
        SetLive(HKLM, kRun, "MachineRun", "C:\\apps\\mr.exe");
        SetLive(HKLM, kRunServices, "MachineServices", "C:\\apps\\ms.exe");
        SetLive(HKCU, kRun, "UserRun", "C:\\apps\\ur.exe");
        SetLive(HKCU, kRunServices, "UserServices", "C:\\apps\\us.exe");
        MakeShortcut(Shortcut(CSIDL_STARTUP, "Group.lnk"), "C:\\apps\\sg.exe", "", "Group");
        MakeShortcut(Shortcut(CSIDL_COMMON_STARTUP, "Common.lnk"), "C:\\apps\\cs.exe", "", "Common");

        OrbelinRun orbelin(Exe());
        ASSERT_TRUE(orbelin.Start(s));
        // Starts at -1 so that the expected 0 must have come from WaitForExit.
        int windows = -1;
        EXPECT_EQ(0, orbelin.Program().WaitForExit(30000, &windows));
        EXPECT_EQ(0, windows);
        // Records of the user's Startup folder belong under HKCU, those of the common one under
        // HKLM.
        struct {
            HKEY root;
            const char *key, *item;
        } records[] = {{HKLM, kRun, "MachineRun"},          {HKLM, kRunServices, "MachineServices"},
                       {HKCU, kRun, "UserRun"},             {HKCU, kRunServices, "UserServices"},
                       {HKCU, ORBELIN_SOURCE_STARTUP, "Group.lnk"}, {HKLM, ORBELIN_SOURCE_COMMON_STARTUP, "Common.lnk"}};
        for (const auto &r : records) {
            orbtest::Record record = ReadRecord(r.root, r.key, r.item);
            EXPECT_TRUE(record.exists) << r.item;
            // Flags of 1 mark an entry as enabled; a disabled one has 0, as the tests below show.
            EXPECT_EQ(1u, record.flags) << r.item;
        }
    }
}

TEST_F(OrbelinProgramTest, NoItemsShowsThereIsNoStartupInfo)
{
    OrbelinRun orbelin(Exe());
    ASSERT_TRUE(orbelin.Start(""));
    HWND box = orbelin.Program().WaitForWindow("Orbelin");
    ASSERT_NE(nullptr, box);
    EXPECT_TRUE(tov::HasChildText(box, kNoStartupInfo));
    // The property sheet has the same title, so the missing Apply button is what tells this
    // message box from it.
    EXPECT_EQ(nullptr, GetDlgItem(box, ID_APPLY_NOW));
    EXPECT_EQ(nullptr, GetDlgItem(box, IDCANCEL)); // OK only
    tov::ClickRemote(box, IDOK);
    int windows = -1;
    EXPECT_EQ(0, orbelin.Program().WaitForExit(30000, &windows));
    EXPECT_EQ(0, windows);
}

// An entry whose file is not found has no icon; notepad's has one.
TEST_F(OrbelinProgramTest, MixedSelectionEnablesOnlyTheDisabledItem)
{
    // Alpha exists only as a live value and Beta only as a record with flags 0. The program has to
    // merge both into one list, Alpha as enabled and Beta as disabled.
    SetLive(HKLM, kRun, "Alpha", "C:\\nothere\\alpha.exe /quiet");
    WriteRecord(HKLM, kRun, "Beta", "notepad.exe", "Beta's notes", 0);
    OrbelinRun sheet(Exe());
    ASSERT_TRUE(sheet.OpenSheet());
    EXPECT_EQ(std::vector<std::string>{"Machine Run"}, sheet.Tabs());
    tov::RemoteListView list = sheet.List();
    ASSERT_EQ((std::vector<std::string>{"Alpha", "Beta"}), list.Names());
    // Alpha has no description of its own, so its name is shown in that column.
    EXPECT_EQ("Alpha", list.Text(0, 1));
    EXPECT_EQ("Enabled", list.Text(0, 2));
    EXPECT_EQ("Beta's notes", list.Text(1, 1));
    EXPECT_EQ("Disabled", list.Text(1, 2));
    EXPECT_EQ(I_IMAGENONE, list.Image(0));
    EXPECT_GE(list.Image(1), 0);
    EXPECT_TRUE(sheet.WaitButtons({false, false, false, false, false})) << Show(sheet.Current());

    sheet.Select({1});
    EXPECT_TRUE(sheet.WaitButtons({true, false, true, true, true})) << Show(sheet.Current());
    // Enable is on because Beta is disabled, Disable because Alpha is enabled. Properties goes off
    // as soon as two rows are selected.
    sheet.Select({0, 1});
    EXPECT_TRUE(sheet.WaitButtons({true, true, true, false, true})) << Show(sheet.Current());
    // Selecting rows is not a change; Apply becomes available only after the Enable below.
    EXPECT_FALSE(sheet.IsApplyAvailable());
    sheet.Click(IDC_ENABLE);
    EXPECT_EQ("Enabled", list.Text(0, 2));
    EXPECT_EQ("Enabled", list.Text(1, 2));
    // Both want to be enabled now.
    EXPECT_TRUE(sheet.WaitButtons({false, true, true, false, true})) << Show(sheet.Current());
    EXPECT_TRUE(sheet.IsApplyAvailable());

    // OK carries the change out: Beta's command line is copied from its record to the live key and
    // its flags become 1. Alpha was enabled already, so its live value keeps its text, arguments
    // included.
    EXPECT_EQ(0, sheet.Close(PSBTN_OK));
    EXPECT_EQ("notepad.exe", Live(HKLM, kRun, "Beta"));
    EXPECT_EQ(1u, ReadRecord(HKLM, kRun, "Beta").flags);
    EXPECT_EQ("C:\\nothere\\alpha.exe /quiet", Live(HKLM, kRun, "Alpha"));
    EXPECT_EQ(1u, ReadRecord(HKLM, kRun, "Alpha").flags);
}

TEST_F(OrbelinProgramTest, DisableTakesEffectOnOkOnly)
{
    // Cancel leaves the live value and flags 1; OK deletes the live value and sets the flags to 0.
    struct {
        int button;
        const char *live;
        DWORD flags;
    } rows[] = {{PSBTN_CANCEL, "C:\\apps\\gamma.exe", 1}, {PSBTN_OK, "(none)", 0}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.button);
        Clear();
        SetLive(HKCU, kRun, "Gamma", "C:\\apps\\gamma.exe");
        OrbelinRun sheet(Exe());
        ASSERT_TRUE(sheet.OpenSheet());
        // Sources without entries get no page, so User Run is the sole tab.
        EXPECT_EQ(std::vector<std::string>{"User Run"}, sheet.Tabs());
        sheet.Select({0});
        EXPECT_TRUE(sheet.WaitButtons({false, true, true, true, true})) << Show(sheet.Current());
        sheet.Click(IDC_DISABLE);
        EXPECT_EQ("Disabled", sheet.List().Text(0, 2));
        EXPECT_TRUE(sheet.WaitButtons({true, false, true, true, true})) << Show(sheet.Current());
        // Nothing happened yet.
        EXPECT_EQ("C:\\apps\\gamma.exe", Live(HKCU, kRun, "Gamma"));

        EXPECT_EQ(0, sheet.Close(r.button));
        EXPECT_EQ(r.live, Live(HKCU, kRun, "Gamma"));
        orbtest::Record record = ReadRecord(HKCU, kRun, "Gamma");
        // The record is there even after Cancel, because starting the program already recorded the
        // live entry. It keeps the command line in both rounds, which is what makes it possible to
        // enable a disabled entry again.
        EXPECT_TRUE(record.exists);
        EXPECT_EQ(r.flags, record.flags);
        EXPECT_EQ("C:\\apps\\gamma.exe", record.commandLine);
    }
}

// The first round applies the removal and then cancels, the second cancels straight away. A second
// start then shows what really remained.
TEST_F(OrbelinProgramTest, RemoveTakesEffectOnApplyAndTheRowStaysGone)
{
    for (bool apply : {true, false}) {
        SCOPED_TRACE(apply);
        Clear();
        SetLive(HKLM, kRun, "Delta", "C:\\apps\\delta.exe");
        SetLive(HKLM, kRun, "Epsilon", "C:\\apps\\epsilon.exe");
        {
            // The inner scope ends this run's object before the next run is started below.
            OrbelinRun sheet(Exe());
            ASSERT_TRUE(sheet.OpenSheet());
            sheet.Select({0});
            EXPECT_TRUE(sheet.WaitButtons({false, true, true, true, true})) << Show(sheet.Current());
            sheet.Click(IDC_REMOVE);
            EXPECT_EQ(std::vector<std::string>{"Epsilon"}, sheet.List().Names());
            // Nothing selected any more.
            EXPECT_TRUE(sheet.WaitButtons({false, false, false, false, false})) << Show(sheet.Current());
            EXPECT_TRUE(sheet.IsApplyAvailable());
            // Remove has so far taken away just the row; the live value goes with Apply.
            EXPECT_EQ("C:\\apps\\delta.exe", Live(HKLM, kRun, "Delta"));
            if (apply) {
                sheet.Press(PSBTN_APPLYNOW);
                EXPECT_EQ("(none)", Live(HKLM, kRun, "Delta"));
                EXPECT_FALSE(ReadRecord(HKLM, kRun, "Delta").exists);
                EXPECT_EQ(std::vector<std::string>{"Epsilon"}, sheet.List().Names());
                EXPECT_FALSE(sheet.IsApplyAvailable());
            }
            // Cancel drops pending changes but does not bring back a removal that was already
            // applied.
            EXPECT_EQ(0, sheet.Close(PSBTN_CANCEL));
        }
        EXPECT_EQ("C:\\apps\\epsilon.exe", Live(HKLM, kRun, "Epsilon"));
        // The next start lists what is still there.
        OrbelinRun again(Exe());
        ASSERT_TRUE(again.OpenSheet());
        // After an applied removal Epsilon remains alone; after a plain Cancel, Delta is listed
        // again as well.
        EXPECT_EQ(apply ? std::vector<std::string>{"Epsilon"} : (std::vector<std::string>{"Delta", "Epsilon"}),
                  again.List().Names());
        EXPECT_EQ(0, again.Close());
    }
}

// The command comes to the page whatever state the Remove button is in.
TEST_F(OrbelinProgramTest, RemoveLeavesLockedItems)
{
    // The section is the page's title followed by " - Locked", with one entry name per line. It
    // has to be written before the program starts.
    WriteLockList("[Machine Run - Locked]\r\nZeta\r\n");
    SetLive(HKLM, kRun, "Eta", "C:\\apps\\eta.exe");
    SetLive(HKLM, kRun, "Zeta", "C:\\apps\\zeta.exe");
    OrbelinRun sheet(Exe());
    ASSERT_TRUE(sheet.OpenSheet());
    sheet.Select({1});
    // A locked entry can be neither enabled, disabled nor removed, but its properties and Run Now
    // stay available.
    EXPECT_TRUE(sheet.WaitButtons({false, false, false, true, true})) << Show(sheet.Current());
    // One locked row is enough to turn Enable, Disable and Remove off for the whole selection,
    // although Eta alone could be changed.
    sheet.Select({0, 1});
    EXPECT_TRUE(sheet.WaitButtons({false, false, false, false, true})) << Show(sheet.Current());
    // Of the two selected rows just Eta is removed; the page must check the lock for each row and
    // not rely on the button's state.
    sheet.Click(IDC_REMOVE);
    EXPECT_EQ(std::vector<std::string>{"Zeta"}, sheet.List().Names());
    EXPECT_EQ(0, sheet.Close(PSBTN_OK));
    EXPECT_EQ("(none)", Live(HKLM, kRun, "Eta"));
    EXPECT_FALSE(ReadRecord(HKLM, kRun, "Eta").exists);
    EXPECT_EQ("C:\\apps\\zeta.exe", Live(HKLM, kRun, "Zeta"));
    EXPECT_TRUE(ReadRecord(HKLM, kRun, "Zeta").exists);
}

// Enabled or not, the selected entries start at once; a disabled shortcut
// starts from its copy aside.
TEST_F(OrbelinProgramTest, RunNowStartsTheSelectedEntries)
{
    std::string probe = tov::TestBinPath("RunProbe.exe");
    // Each entry hands the probe a different path, so the file that appears tells which entry was
    // started.
    std::string xi = *m_programFolder / "xi.txt", pi = *m_programFolder / "pi.txt", rho = *m_programFolder / "rho.txt",
                omicron = *m_programFolder / "omicron.txt";
    SetLive(HKLM, kRun, "Xi", probe + " " + xi);
    WriteRecord(HKLM, kRun, "Pi", (probe + " " + pi).c_str(), "Pi", 0);
    SetLive(HKLM, kRun, "Rho", probe + " " + rho);
    MakeShortcut(Shortcut(CSIDL_STARTUP, "Omicron.lnk"), probe, omicron, "Omicron");
    OrbelinRun sheet(Exe());
    ASSERT_TRUE(sheet.OpenSheet());
    ASSERT_EQ((std::vector<std::string>{"Pi", "Rho", "Xi"}), sheet.List().Names());
    // The rows are in name order, so 0 and 2 are Pi, which is disabled, and Xi, which is enabled.
    // Rho between them stays unselected.
    sheet.Select({0, 2});
    EXPECT_TRUE(sheet.WaitButtons({true, true, true, false, true})) << Show(sheet.Current());
    sheet.Click(IDC_RUN_NOW);
    // The entries run as processes of their own, so their files appear some time after the click
    // and have to be waited for.
    EXPECT_TRUE(tov::PumpUntil([&] { return tov::FileExists(xi) && tov::FileExists(pi); }, 20000));
    // Checked after the other two files have appeared, when a wrongly started Rho would probably
    // have left its file too.
    EXPECT_FALSE(tov::FileExists(rho));

    // The shortcut, disabled (its copy aside) and run.
    ASSERT_EQ((std::vector<std::string>{"Machine Run", "Startup Group"}), sheet.Tabs());
    sheet.SelectPage(1);
    ASSERT_EQ(std::vector<std::string>{"Omicron.lnk"}, sheet.List().Names());
    sheet.Select({0});
    sheet.Click(IDC_DISABLE);
    sheet.Press(PSBTN_APPLYNOW);
    // Applying the disable takes the shortcut out of the Startup folder, so the Run Now below
    // cannot be using the original.
    EXPECT_FALSE(tov::FileExists(Shortcut(CSIDL_STARTUP, "Omicron.lnk")));
    sheet.Select({0});
    EXPECT_TRUE(sheet.WaitButtons({true, false, true, true, true})) << Show(sheet.Current());
    sheet.Click(IDC_RUN_NOW);
    EXPECT_TRUE(tov::PumpUntil([&] { return tov::FileExists(omicron); }, 20000));
    // Nothing was changed by running.
    EXPECT_FALSE(sheet.IsApplyAvailable());
    EXPECT_EQ(0, sheet.Close(PSBTN_CANCEL));
}

// Clearing the box and pressing OK deletes Orbelin's own start entry and ends the program without
// a sheet. OK with the box still checked, and Escape, keep the entry and go on to the sheet. The
// last row clears the box when there is no entry to delete, which must end just as quietly.
TEST_F(OrbelinProgramTest, StartupWelcomesAndCanTurnOrbelinsStartOff)
{
    enum Answer { kClearedOk, kCheckedOk, kEscape };
    struct {
        const char *switches;
        bool orbelinEntry;
        Answer answer;
        bool sheet;
        bool runValueStays;
    } rows[] = {
        {"/Startup", true, kClearedOk, false, false},  {"-STARTUP", true, kClearedOk, false, false},
        {"/startup", true, kCheckedOk, true, true},    {"/Startup", true, kEscape, true, true},
        {"/Startup", false, kClearedOk, false, false},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << r.switches << " " << r.orbelinEntry << " " << r.answer);
        Clear();
        // The value the program would have for its own start; compared in full below, so a
        // rewritten command line would fail as well.
        std::string runValue = Exe() + " /Startup";
        if (r.orbelinEntry)
            SetLive(HKLM, kRun, ORBELIN_AUTOSTART_VALUE, runValue);
        // A moved entry the migration disabled.
        WriteRecord(HKLM, kRun, "Theta", "C:\\apps\\theta.exe", "Theta", kOrbelinFlagDisabledByMigration);

        OrbelinRun orbelin(Exe());
        ASSERT_TRUE(orbelin.Start(r.switches));
        HWND welcome = orbelin.Program().WaitForWindow("Orbelin", IDC_DISPLAY_AT_START);
        ASSERT_NE(nullptr, welcome);
        // The box starts out checked in every row, even in the last one, where no start entry
        // exists.
        EXPECT_EQ(BST_CHECKED, tov::SendTo(GetDlgItem(welcome, IDC_DISPLAY_AT_START), BM_GETCHECK));
        EXPECT_TRUE(tov::HasChildText(welcome, "Welcome to Orbelin!"));
        // BM_SETCHECK sends no click notification, so this relies on the program reading the box
        // when OK arrives.
        if (r.answer == kClearedOk)
            tov::SendTo(GetDlgItem(welcome, IDC_DISPLAY_AT_START), BM_SETCHECK, BST_UNCHECKED);
        // Escape in a dialog arrives as the IDCANCEL command, so that command is sent in its
        // place.
        tov::SendTo(welcome, WM_COMMAND, r.answer == kEscape ? IDCANCEL : IDOK);
        if (r.sheet) {
            ASSERT_TRUE(orbelin.WaitForSheet());
            orbelin.Press(PSBTN_CANCEL);
        }
        int windows = -1;
        EXPECT_EQ(0, orbelin.Program().WaitForExit(30000, &windows));
        if (!r.sheet) {
            EXPECT_EQ(0, windows) << "no window after the welcome";
        }
        EXPECT_EQ(r.runValueStays ? runValue : std::string("(none)"), Live(HKLM, kRun, ORBELIN_AUTOSTART_VALUE));
        // Live value and record must agree: turning the start off deletes both, since a remaining
        // record would list the entry as a disabled one.
        EXPECT_EQ(r.runValueStays, ReadRecord(HKLM, kRun, ORBELIN_AUTOSTART_VALUE).exists);
        // Neither the welcome nor a cancelled sheet may change the mark the migration left on
        // another entry.
        EXPECT_EQ(kOrbelinFlagDisabledByMigration, ReadRecord(HKLM, kRun, "Theta").flags);
    }
}

// Distances of a control to the sheet's edges: left, top, right, bottom.
std::array<LONG, 4> Margins(HWND hSheet, HWND hControl)
{
    // Both rectangles are in screen coordinates, and each difference is positive while the control
    // lies inside. With the sheet's right edge at 850 and the control's at 800, the third value is
    // 50.
    RECT sheet, control;
    GetWindowRect(hSheet, &sheet);
    GetWindowRect(hControl, &control);
    return {control.left - sheet.left, control.top - sheet.top, sheet.right - control.right,
            sheet.bottom - control.bottom};
}

TEST_F(OrbelinProgramTest, SizePositionPageAndColumnWidthsComeBackOnTheNextRun)
{
    SetLive(HKLM, kRun, "Iota", "C:\\apps\\iota.exe");
    SetLive(HKCU, kRun, "Kappa", "C:\\apps\\kappa.exe");
    // 760 wide and 520 high. The width must exceed that of a freshly opened sheet, or the resizing
    // below would not test growth; this is checked first.
    const RECT placed = {90, 80, 850, 600};
    std::array<LONG, 4> listMargins, buttonMargins;
    {
        OrbelinRun sheet(Exe());
        ASSERT_TRUE(sheet.OpenSheet());
        EXPECT_EQ((std::vector<std::string>{"Machine Run", "User Run"}), sheet.Tabs());
        HWND hList = sheet.List().Handle(), hEnable = GetDlgItem(sheet.Page(), IDC_ENABLE);
        listMargins = Margins(sheet.Handle(), hList);
        buttonMargins = Margins(sheet.Handle(), hEnable);
        RECT before, area;
        GetWindowRect(sheet.Handle(), &before);
        EXPECT_LT(before.right - before.left, placed.right - placed.left);
        // Nothing stored yet: the middle of the screen.
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
        // Compares twice the centres to avoid halving, and a difference of 1 allows for rounding.
        // In a work area from 0 to 1024, a sheet 501 wide starts at 261 and ends at 762: the sums
        // are 1023 and 1024.
        EXPECT_LE(abs((before.left + before.right) - (area.left + area.right)), 1);
        EXPECT_LE(abs((before.top + before.bottom) - (area.top + area.bottom)), 1);
        SetWindowPos(sheet.Handle(), nullptr, placed.left, placed.top, placed.right - placed.left, placed.bottom - placed.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        // The list keeps its distance to the four edges, the buttons theirs
        // to the top and the right.
        EXPECT_EQ(listMargins, Margins(sheet.Handle(), hList));
        std::array<LONG, 4> now = Margins(sheet.Handle(), hEnable);
        // Index 1 is the top and 2 the right. The other two distances grow with the sheet, because
        // the buttons move without being stretched.
        EXPECT_EQ(buttonMargins[1], now[1]);
        EXPECT_EQ(buttonMargins[2], now[2]);
        // Changes the first page's name column alone, before switching, so that the next run can
        // show that widths are kept per page.
        tov::SendTo(hList, LVM_SETCOLUMNWIDTH, 0, 200);
        sheet.SelectPage(1);
        EXPECT_EQ(1, sheet.ActiveTab());
        // A page first shown now fills the grown sheet too.
        EXPECT_EQ(listMargins, Margins(sheet.Handle(), sheet.List().Handle()));
        // Window state is stored even on Cancel, which discards changes to entries but not to the
        // layout.
        EXPECT_EQ(0, sheet.Close(PSBTN_CANCEL));
    }
    // The active page's index comes first, then left, top, right and bottom of the placed
    // rectangle.
    EXPECT_EQ("1;90,80,850,600,1,0", ReadState("StartUp position"));
    EXPECT_EQ("200", ReadState("Machine Run Name width"));
    // The second page was shown but its column never resized, so no width is stored for it.
    EXPECT_EQ("(none)", ReadState("User Run Name width"));

    OrbelinRun sheet(Exe());
    ASSERT_TRUE(sheet.OpenSheet());
    RECT rc;
    GetWindowRect(sheet.Handle(), &rc);
    EXPECT_TRUE(EqualRect(&rc, &placed)) << rc.left << "," << rc.top << "," << rc.right << "," << rc.bottom;
    EXPECT_EQ(1, sheet.ActiveTab());
    EXPECT_EQ(listMargins, Margins(sheet.Handle(), sheet.List().Handle()));
    // With nothing stored, this page's name column has its default width of 128, while the first
    // page gets its 200 back below.
    EXPECT_EQ(128, sheet.List().ColumnWidth(0));
    sheet.SelectPage(0);
    EXPECT_EQ(listMargins, Margins(sheet.Handle(), sheet.List().Handle()));
    EXPECT_EQ(200, sheet.List().ColumnWidth(0));
    EXPECT_EQ(256, sheet.List().ColumnWidth(1));
    EXPECT_EQ(0, sheet.Close(PSBTN_CANCEL));
}

TEST_F(OrbelinProgramTest, StoredPageThisRunDoesNotHaveIsIgnored)
{
    SetLive(HKLM, kRun, "Lambda", "C:\\apps\\lambda.exe");
    SetLive(HKCU, kRun, "Mu", "C:\\apps\\mu.exe");
    // This run has two pages, 0 and 1, so index 7 names none of them; the rectangle is valid.
    WriteState("StartUp position", "7;90,80,850,600,1,0");
    OrbelinRun sheet(Exe());
    ASSERT_TRUE(sheet.OpenSheet());
    RECT rc;
    GetWindowRect(sheet.Handle(), &rc);
    // A bad page index must not discard the rest of the stored text: the position still applies,
    // and the page falls back to the first.
    EXPECT_EQ(90, rc.left);
    EXPECT_EQ(850, rc.right);
    EXPECT_EQ(0, sheet.ActiveTab());
    // Confirms that the first page is really the one showing its list, not merely the one whose
    // tab is marked.
    EXPECT_EQ(sheet.Page(), GetParent(sheet.List().Handle()));
    EXPECT_EQ(0, sheet.Close(PSBTN_CANCEL));
    // Closing replaces the unusable 7 with the page actually shown and keeps the rectangle.
    EXPECT_EQ("0;90,80,850,600,1,0", ReadState("StartUp position"));
}

// The application object in the test's own process: once the sheet has
// ended, nothing finds it as the main window.
TEST_F(OrbelinProgramTest, TheMainWindowIsClearedWhenTheSheetEnds)
{
    // One entry is needed, as an empty list would bring up the message box instead of the sheet.
    SetLive(HKLM, kRun, "Nu", "C:\\apps\\nu.exe");
    CStartMgrApp app;
    // The test takes the place of the framework's entry point here, so it makes the start calls
    // itself and in their usual order: AfxWinInit, InitApplication, InitInstance and finally
    // ExitInstance. The empty command line asks for the plain sheet.
    AfxWinInit(GetModuleHandleA(nullptr), nullptr, const_cast<LPSTR>(""), SW_SHOW);
    ASSERT_TRUE(app.InitApplication());
    bool mainWasSheet = false;
    // Must be posted before InitInstance, which does not return until the sheet has closed. The
    // action runs while the sheet is up, notes whether it is the main window and then cancels it.
    tov::PostAction([&] {
        HWND hSheet = tov::FindThreadWindow("Orbelin", false);
        CWnd *pMain = AfxGetMainWnd();
        mainWasSheet = hSheet && pMain && pMain->m_hWnd == hSheet;
        if (hSheet)
            ::SendMessageA(hSheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    });
    // False tells the framework that there is no message loop to enter: the program's work is over
    // once the sheet has closed.
    EXPECT_FALSE(app.InitInstance());
    // Also fails if the action never ran or found no sheet, so the null check that follows cannot
    // pass merely because no main window was ever set.
    EXPECT_TRUE(mainWasSheet);
    EXPECT_EQ(nullptr, app.m_pMainWnd);
    app.ExitInstance();
}

} // namespace
