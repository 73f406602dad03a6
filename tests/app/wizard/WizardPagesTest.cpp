// The wizard's pages one by one: choices changed on the way back, pages made
// again, the parallel choice without ports, the new computer's name, the
// file-name pages and the skipped snapshot, the migration modifications and
// their sheet, the moving plan, the done and canceled pages, the title, and
// the tasks' reports while the wizard runs.
#include "app/controlcenter/CenterPromptHost.h"
#include "app/wizard/WizardRes.h"
#include "engine/tasks/UnloadVanTask.h"
#include "engine/rules/RuleSetRef.h"
#include "tests/app/wizard/WizardTestSupport.h"
#include "tests/support/AboutTestApp.h"
#include "tests/support/FakeWizardHost.h"
#include "tests/support/GuiDriver.h"
#include "tests/support/MessageBoxCapture.h"

#include <gtest/gtest.h>

namespace {

using tov::Buttons;
using tov::WaitButtons;
typedef std::vector<UINT> Ids;

// Each test gets a fresh fixture, so the fake host's counters and recorded calls start anew per
// test. Rows looped inside one test share the same host, which is why some loops clear its lists
// first.
class WizardPagesTest : public ::testing::Test {
protected:
    CAboutTestApp m_app;
    tov::FakeWizardHost m_host;
    tov::MessageBoxCapture m_boxes;

    // The assertion returns from this helper only: a page that can't be shown is recorded as a
    // failure, but the calling step goes on.
    static void GoTo(CWizard &w, CPropertyPage *page) { ASSERT_TRUE(tov::ShowPage(w, page)); }
    // As the tests below use it, computer 0 is the old and 1 the new one, and method 0 is the
    // network, 1 the cable and 2 files. It puts the run's pages in place without walking through
    // the choices.
    static void AppendRun(CWizard &w, int computer, int method) { tov::AppendRun(w, computer, method); }
    // Reads the tick from the item data, where nonzero counts as ticked, and appends it to the
    // text, so one comparison covers order, wording and state: "&Mailboxes [ ]".
    static std::vector<std::string> ListItems(HWND hList)
    {
        std::vector<std::string> items;
        // An LB_ERR answer of -1 gives an empty list rather than a loop.
        int n = static_cast<int>(::SendMessageA(hList, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            // LB_GETTEXT takes no buffer size, so a line must fit in 255 characters and its
            // terminating null.
            char text[256] = "";
            ::SendMessageA(hList, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            std::string s = text;
            s += ::SendMessageA(hList, LB_GETITEMDATA, static_cast<WPARAM>(i), 0) ? " [x]" : " [ ]";
            items.push_back(s);
        }
        return items;
    }
};

} // namespace

// Walks the same stretch of the sheet twice with one choice and then with the other, telling page
// objects, which live as long as the wizard, from their windows, which come and go.
TEST_F(WizardPagesTest, ChoosingAgainReplacesTheRunAndPagesAreMadeAgain)
{
    tov::WizardRules rules;
    CWizard w("Tovanel");
    // The steps run while the sheet is up. A failed ASSERT leaves the lambda only, and the code
    // after RunSheet still runs.
    tov::RunSheet(w, [&] {
        ASSERT_TRUE(tov::PressNext(w, &w.m_oldOrNew));
        tov::ClickControl(&w.m_oldOrNew, IDC_WIZ_OLD);
        ASSERT_TRUE(tov::PressNext(w, &w.m_oldBeforeTransfer));
        for (int id : {IDC_WIZ_CHECK1, IDC_WIZ_CHECK2, IDC_WIZ_CHECK3})
            tov::ClickControl(&w.m_oldBeforeTransfer, id);
        HWND firstWindow = w.m_oldBeforeTransfer.m_hWnd;

        // Back and Next with the same choice: the pages go and come back,
        // made again from what they kept.
        ASSERT_TRUE(tov::PressBack(w, &w.m_oldOrNew));
        ASSERT_TRUE(tov::PressNext(w, &w.m_oldBeforeTransfer));
        // A different handle means a new window, so the ticks read next come from what the page
        // object kept and not from surviving controls.
        EXPECT_NE(w.m_oldBeforeTransfer.m_hWnd, firstWindow);
        for (int id : {IDC_WIZ_CHECK1, IDC_WIZ_CHECK2, IDC_WIZ_CHECK3})
            EXPECT_EQ(::IsDlgButtonChecked(w.m_oldBeforeTransfer.m_hWnd, id), static_cast<UINT>(BST_CHECKED)) << id;
        EXPECT_TRUE(WaitButtons(w, Buttons(true, true, false)));
        ASSERT_TRUE(tov::PressNext(w, &w.m_migrationMods));
        ASSERT_TRUE(tov::PressNext(w, &w.m_netQuery));

        // Back to the computer and the other choice: the new computer's pages only.
        ASSERT_TRUE(tov::PressBack(w, &w.m_migrationMods));
        ASSERT_TRUE(tov::PressBack(w, &w.m_oldBeforeTransfer));
        ASSERT_TRUE(tov::PressBack(w, &w.m_oldOrNew));
        // The earlier choice is still shown on return, so the next click is a real change from old
        // to new.
        EXPECT_EQ(::IsDlgButtonChecked(w.m_oldOrNew.m_hWnd, IDC_WIZ_OLD), static_cast<UINT>(BST_CHECKED));
        tov::ClickControl(&w.m_oldOrNew, IDC_WIZ_NEW);
        ASSERT_TRUE(tov::PressNext(w, &w.m_newBeforeTransfer));
        // The extra parentheses keep the commas of the braced list inside one macro argument. The
        // old computer's checklist and modifications must be gone from the sheet, not just passed
        // over.
        EXPECT_EQ(tov::PageIds(w), (Ids{IDD_WIZ_WELCOME, IDD_WIZ_OLDORNEW, IDD_WIZ_NEWBEFORE, IDD_WIZ_NETQUERY}));
        // The page objects are still members of the wizard; a null handle shows that their windows
        // were destroyed on removal.
        EXPECT_EQ(w.m_oldBeforeTransfer.m_hWnd, nullptr);
        EXPECT_EQ(w.m_migrationMods.m_hWnd, nullptr);
        // Its checklist has two boxes, both needed.
        tov::ClickControl(&w.m_newBeforeTransfer, IDC_WIZ_CHECK2);
        // The second box is ticked first, to show that Next waits for both boxes and not for the
        // one lowest on the page.
        EXPECT_TRUE(WaitButtons(w, Buttons(true, false, false)));
        tov::ClickControl(&w.m_newBeforeTransfer, IDC_WIZ_CHECK1);
        EXPECT_TRUE(WaitButtons(w, Buttons(true, true, false)));
        // A second click unticks the box, and Next must go off again.
        tov::ClickControl(&w.m_newBeforeTransfer, IDC_WIZ_CHECK1);
        EXPECT_TRUE(WaitButtons(w, Buttons(true, false, false)));
    });
}

TEST_F(WizardPagesTest, TheCableIsOfferedOnlyWithAPort)
{
    tov::WizardRules rules;
    for (size_t ports : {0u, 2u}) {
        SCOPED_TRACE(ports);
        // Declared ahead of the wizard, so the list is in place when the wizard is built and is
        // destroyed after it.
        tov::WizardPorts list(ports ? "1,3" : "");
        CWizard w("Tovanel");
        tov::RunSheet(w, [&] {
            // Adds the new computer's pages directly, so the method page can be shown without
            // ticking a checklist.
            tov::AppendComputerPages(w, 1);
            GoTo(w, &w.m_netQuery);
            HWND parallel = ::GetDlgItem(w.m_netQuery.m_hWnd, IDC_WIZ_PARALLEL);
            // With 0 ports the button must be off and say so in its label; with 2 it is on and
            // carries its own text, ampersand included.
            EXPECT_EQ(::IsWindowEnabled(parallel) != FALSE, ports > 0);
            EXPECT_EQ(tov::WindowText(parallel), ports ? "Through the &Parallel Port" : "Parallel Port Unavailable");
            // The header follows the computer alone and is the same in both rounds.
            EXPECT_EQ(w.m_netQuery.GetHeaderBitmap(), static_cast<UINT>(IDB_WIZ_NEW_METHOD));
        });
    }
}

TEST_F(WizardPagesTest, TheNewComputerIsTypedOrPickedFromTheNetwork)
{
    tov::WizardRules rules;
    // What the fake's network list answers with. The test later empties the name to stand for
    // Cancel.
    m_host.browseName = "NEWPAL";
    m_host.browseAddress = "10.0.0.7";
    CWizard w("Tovanel");
    tov::RunSheet(w, [&] {
        AppendRun(w, 0, 0);
        GoTo(w, &w.m_onMachine);
        EXPECT_EQ(w.m_onMachine.GetHeaderBitmap(), static_cast<UINT>(IDB_WIZ_OLD_NETWORK));
        EXPECT_TRUE(WaitButtons(w, Buttons(true, false, false)));
        // Picked: the name shows, the address it answered from is the target.
        tov::ClickControl(&w.m_onMachine, IDC_WIZ_BROWSE_NETWORK);
        EXPECT_EQ(m_host.browses, 1);
        EXPECT_EQ(tov::ControlText(&w.m_onMachine, IDC_WIZ_COMPUTER_NAME), "NEWPAL");
        // The name in the edit and the connect target differ here: a browsed address takes
        // precedence over the shown name.
        EXPECT_STREQ(w.m_onMachine.GetConnectTarget(), "10.0.0.7");
        EXPECT_TRUE(WaitButtons(w, Buttons(true, true, false)));
        // Typing drops the address: the typed name is the target.
        tov::TypeInto(&w.m_onMachine, IDC_WIZ_COMPUTER_NAME, "2");
        // The typed "2" is added to "NEWPAL". Any edit must clear the address, or the wizard would
        // connect to the computer picked earlier while showing another name.
        EXPECT_STREQ(w.m_onMachine.m_strBrowsedAddress, "");
        EXPECT_STREQ(w.m_onMachine.GetConnectTarget(), "NEWPAL2");
        // A list closed with Cancel changes nothing; an empty name disables Next.
        m_host.browseName.clear();
        tov::ClickControl(&w.m_onMachine, IDC_WIZ_BROWSE_NETWORK);
        EXPECT_EQ(tov::ControlText(&w.m_onMachine, IDC_WIZ_COMPUTER_NAME), "NEWPAL2");
        ::SetDlgItemTextA(w.m_onMachine.m_hWnd, IDC_WIZ_COMPUTER_NAME, "");
        // Emptying the edit from code must turn Next off just as deleting by hand would.
        EXPECT_TRUE(WaitButtons(w, Buttons(true, false, false)));

        // A page made again keeps a picked computer's address.
        m_host.browseName = "NEWPAL";
        tov::ClickControl(&w.m_onMachine, IDC_WIZ_BROWSE_NETWORK);
        HWND first = w.m_onMachine.m_hWnd;
        // Going back to the method page and pressing Next appends the run's pages again, so
        // m_onMachine gets a new window while its object keeps the name and the address.
        GoTo(w, &w.m_netQuery);
        tov::ClickControl(&w.m_netQuery, IDC_WIZ_NETWORK);
        ASSERT_TRUE(tov::PressNext(w, &w.m_onMachine));
        EXPECT_NE(w.m_onMachine.m_hWnd, first);
        // Filling the new edit with the kept name must not count as typing, since that would drop
        // the address and make "NEWPAL" the target.
        EXPECT_STREQ(w.m_onMachine.GetConnectTarget(), "10.0.0.7");
        EXPECT_TRUE(WaitButtons(w, Buttons(true, true, false)));
    });
}

TEST_F(WizardPagesTest, FilePagesPromptWithTheirTemplatesAndNeedAName)
{
    tov::WizardRules rules;
    struct Row {
        int computer;
        // A function and not a pointer, because each row builds its own wizard and the page is a
        // member of it.
        std::function<CWizFileNamePage *(CWizard &)> page;
        WizDocKind kind;
        BOOL open;
    } rows[] = {
        {0, [](CWizard &w) { return &w.m_ofSnapshot; }, wizDocSnapshot, TRUE},
        {0, [](CWizard &w) { return &w.m_ofVan; }, wizDocVan, FALSE},
        {1, [](CWizard &w) { return &w.m_nfVan; }, wizDocVan, TRUE},
    };
    for (const Row &r : rows) {
        CWizard w("Tovanel");
        CWizFileNamePage *page = r.page(w);
        SCOPED_TRACE(page->GetTemplateID());
        // The host is shared by the rows; without this the count of two prompts below would hold
        // for the first row only.
        m_host.prompts.clear();
        tov::RunSheet(w, [&] {
            AppendRun(w, r.computer, 2);
            GoTo(w, page);
            EXPECT_TRUE(WaitButtons(w, Buttons(true, false, false)));
            // Cancel in the prompt leaves the name empty.
            m_host.promptAnswer.clear();
            tov::ClickControl(page, IDC_WIZ_BROWSE_FILE);
            EXPECT_EQ(tov::ControlText(page, IDC_WIZ_FILE_NAME), "");
            tov::TypeInto(page, IDC_WIZ_FILE_NAME, "typed");
            EXPECT_TRUE(WaitButtons(w, Buttons(true, true, false)));
            m_host.promptAnswer = "D:\\chosen.file";
            tov::ClickControl(page, IDC_WIZ_BROWSE_FILE);
            // The chosen path replaces "typed" as a whole and is not added to it.
            EXPECT_EQ(tov::ControlText(page, IDC_WIZ_FILE_NAME), "D:\\chosen.file");
            ASSERT_EQ(m_host.prompts.size(), 2u);
            // The second prompt opens while "typed" stands in the edit and must still get an empty
            // start, unlike the prompt of m_nfSnapshot.
            for (const auto &p : m_host.prompts) {
                EXPECT_EQ(p.kind, r.kind);
                EXPECT_EQ(p.open, r.open);
                EXPECT_EQ(p.start, ""); // these prompts start from an empty name
            }
            ::SetDlgItemTextA(page->m_hWnd, IDC_WIZ_FILE_NAME, "");
            EXPECT_TRUE(WaitButtons(w, Buttons(true, false, false)));
        });
    }
}

TEST_F(WizardPagesTest, ASkippedSnapshotJumpsToGoToOldComputerAndBack)
{
    tov::WizardRules rules;
    m_host.promptAnswer = "D:\\mine.qds";
    CWizard w("Tovanel");
    tov::RunSheet(w, [&] {
        AppendRun(w, 1, 2);
        GoTo(w, &w.m_nfSnapshot);
        EXPECT_EQ(w.m_nfSnapshot.GetHeaderBitmap(), static_cast<UINT>(IDB_WIZ_NEW_FILES));
        // This handle is used to the end of the test: going on from this page and back leaves its
        // window in place, unlike a new choice on the method page.
        HWND page = w.m_nfSnapshot.m_hWnd;
        // The save prompt starts from the name in the edit.
        tov::ClickControl(&w.m_nfSnapshot, IDC_WIZ_BROWSE_FILE);
        ASSERT_EQ(m_host.prompts.size(), 1u);
        EXPECT_EQ(m_host.prompts[0].kind, wizDocSnapshot);
        EXPECT_FALSE(m_host.prompts[0].open);
        // The default name is built from the computer's name, here NEWBOX.
        EXPECT_EQ(m_host.prompts[0].start, "C:\\NEWBOX Snapshot.qds");
        EXPECT_EQ(tov::ControlText(&w.m_nfSnapshot, IDC_WIZ_FILE_NAME), "D:\\mine.qds");

        // Skip: the name and Browse go off, Next stays.
        tov::ClickControl(&w.m_nfSnapshot, IDC_WIZ_SKIP_SNAPSHOT);
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(page, IDC_WIZ_FILE_NAME)));
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(page, IDC_WIZ_BROWSE_FILE)));
        // Next no longer depends on the file name once the snapshot is skipped.
        EXPECT_TRUE(WaitButtons(w, Buttons(true, true, false)));
        ASSERT_TRUE(tov::PressNext(w, &w.m_nfGoToOld));
        EXPECT_EQ(w.m_nfSnapshot.m_nSkip, 1);
        // A null handle shows that the progress page was never made, so no snapshot step could
        // have started on the way.
        EXPECT_EQ(w.m_nfSnapshotProgress.m_hWnd, nullptr); // passed over
        ASSERT_TRUE(tov::PressBack(w, &w.m_nfSnapshot));
        // The skip must survive the way back, with the edit still off.
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(page, IDC_WIZ_FILE_NAME)));

        // Taking the snapshot again: an empty name disables Next, and Next
        // leads to the snapshot step; Back from "Go to Old Computer" then
        // goes to the page before it.
        tov::ClickControl(&w.m_nfSnapshot, IDC_WIZ_TAKE_SNAPSHOT);
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(page, IDC_WIZ_FILE_NAME)));
        ::SetDlgItemTextA(page, IDC_WIZ_FILE_NAME, "");
        EXPECT_TRUE(WaitButtons(w, Buttons(true, false, false)));
        tov::TypeInto(&w.m_nfSnapshot, IDC_WIZ_FILE_NAME, "D:\\again.qds");
        ASSERT_TRUE(tov::PressNext(w, &w.m_nfSnapshotProgress));
        // The page's field takes the edit's text when Next leaves the page.
        EXPECT_STREQ(w.m_nfSnapshot.m_strFileName, "D:\\again.qds");
        // Jumps over the snapshot step without running it, so only the order of pages is tried
        // here.
        GoTo(w, &w.m_nfGoToOld);
        ASSERT_TRUE(tov::PressBack(w, &w.m_nfSnapshotProgress));
        GoTo(w, &w.m_nfGoToOld);
        ASSERT_TRUE(tov::PressNext(w, &w.m_nfVan));
    });
}

TEST_F(WizardPagesTest, ModificationsOfTheMainPageAndTheAdvancedSheetFeedTheReference)
{
    // A row is one form of the menu list and the add-ons that must come out of it, in order.
    struct Row {
        const char *listLine; // "Main" in the advanced menu list too, or not
        std::vector<std::string> addOns;
    } rows[] = {
        // "Main" collects first, then the list's menus.
        {"", {"Desktop-AddOn", "Pst-AddOn", "CompSys-AddOn"}},
        // "Main" in the list collects in its place, once.
        {"Menu2=Main\r\n", {"CompSys-AddOn", "Desktop-AddOn", "Pst-AddOn"}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.listLine);
        std::string migMod = tov::kWizardMigMod;
        // The offset of 2 steps past the first line end, so the new line lands at the end of the
        // section before [Main Menu] and the blank line stays. The text must contain this exact
        // sequence. An empty listLine changes nothing.
        migMod.insert(migMod.find("\r\n\r\n[Main Menu]") + 2, r.listLine);
        tov::WizardRules rules(migMod);
        CWizard w("Tovanel");
        // Whether the list names "Main" is known once the wizard is built, before a page is shown.
        EXPECT_EQ(w.m_migrationMods.m_pListMain != nullptr, *r.listLine != 0);
        tov::RunSheet(w, [&] {
            tov::AppendComputerPages(w, 0);
            GoTo(w, &w.m_migrationMods);
            HWND page = w.m_migrationMods.m_hWnd;
            HWND list = ::GetDlgItem(page, IDC_MIGMOD_LIST);
            // The starting state: Desktop on, Mailboxes off.
            EXPECT_EQ(ListItems(list), (std::vector<std::string>{"&Desktop settings [x]", "&Mailboxes [ ]"}));
            // The selected line's help; a line without help shows none.
            ::SendMessageA(list, LB_SETCURSEL, 0, 0);
            ::SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_MIGMOD_LIST, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
            // LB_SETCURSEL sends no LBN_SELCHANGE of its own, so the test sends the notification
            // itself before it reads the help.
            EXPECT_EQ(tov::ControlText(&w.m_migrationMods, IDC_MIGMOD_HELP), "Moves the wallpaper and the colours.");
            ::SendMessageA(list, LB_SETCURSEL, 1, 0);
            ::SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_MIGMOD_LIST, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
            EXPECT_EQ(tov::ControlText(&w.m_migrationMods, IDC_MIGMOD_HELP), "");
            // Mailboxes is ticked on the page before the sheet opens, so the sheet has to pick up
            // an unsaved change.
            tov::ClickCheckListBox(list, 1);

            // Advanced: every menu of the list; the page's own choices are
            // there on the list's "Main", and come back from it.
            std::vector<std::string> tabs;
            // Queued ahead of the click on Advanced, because that click does not return until the
            // sheet closes. The action runs in the sheet's own message loop, finds it by title and
            // ends it with OK.
            tov::PostAction([&] {
                HWND hSheet = nullptr;
                ASSERT_TRUE(tov::PumpUntil(
                    [&] { return (hSheet = tov::FindThreadWindow("Migration Modifications", false)) != nullptr; }, 5000));
                // FromHandlePermanent gives the sheet's own C++ object or null, never a temporary
                // wrapper, so the cast can tell whether it is a property sheet.
                auto *sheet = dynamic_cast<CPropertySheet *>(CWnd::FromHandlePermanent(hSheet));
                ASSERT_NE(sheet, nullptr);
                ASSERT_TRUE(tov::PumpUntil([&] { return sheet->GetActivePage() && sheet->GetActivePage()->m_hWnd; }));
                tabs = tov::TabTexts(hSheet);
                HWND sysList = ::GetDlgItem(sheet->GetActivePage()->m_hWnd, IDC_MIGMOD_LIST);
                // This click decides between two add-ons: with it the run collects CompSys-AddOn,
                // without it CompNoSys-AddOn, as the test without the sheet shows.
                tov::ClickCheckListBox(sysList, 0);
                // Only the row with "Main" in the list has a second page, which must show the
                // Mailboxes tick made on the wizard's page.
                if (sheet->GetPageCount() > 1) {
                    sheet->SetActivePage(1);
                    ASSERT_TRUE(tov::PumpUntil([&] { return sheet->GetActivePage() == sheet->GetPage(1); }));
                    HWND mainList = ::GetDlgItem(sheet->GetPage(1)->m_hWnd, IDC_MIGMOD_LIST);
                    EXPECT_EQ(ListItems(mainList),
                              (std::vector<std::string>{"&Desktop settings [x]", "&Mailboxes [x]"}));
                }
                sheet->PressButton(PSBTN_OK);
            });
            tov::ClickControl(&w.m_migrationMods, IDC_WIZ_ADVANCED);
            std::vector<std::string> wantTabs = {"System Settings"};
            if (*r.listLine)
                wantTabs.push_back("What to Move");
            // Filled by the queued action during the click above. An empty list here would mean
            // that the sheet never came up.
            EXPECT_EQ(tabs, wantTabs);
            // The sheet's OK must leave the page's own ticks as they were.
            EXPECT_EQ(ListItems(list), (std::vector<std::string>{"&Desktop settings [x]", "&Mailboxes [x]"}));
            ASSERT_TRUE(tov::PressNext(w, &w.m_netQuery));

            CRuleSetRef ref;
            ref.SetBase(rules.RuleSetPath("Base").c_str());
            // Runs after Next has left the page. The order of the result matters: in the second
            // row Desktop and Pst follow CompSys, because "Main" stands last in the menu list, and
            // they may not appear twice.
            EXPECT_TRUE(w.m_migrationMods.ApplyModifications(ref));
            std::vector<std::string> addOns;
            for (const CString &path : ref.GetAddOns())
                addOns.push_back(static_cast<LPCSTR>(path));
            std::vector<std::string> want;
            for (const std::string &name : r.addOns)
                want.push_back(rules.RuleSetPath(name));
            EXPECT_EQ(addOns, want);
        });
    }
}

TEST_F(WizardPagesTest, ChecksTakeEffectWithoutTheAdvancedSheet)
{
    tov::WizardRules rules;
    CWizard w("Tovanel");
    tov::RunSheet(w, [&] {
        tov::AppendComputerPages(w, 0);
        GoTo(w, &w.m_migrationMods);
        // Desktop off, Mailboxes on.
        HWND list = ::GetDlgItem(w.m_migrationMods.m_hWnd, IDC_MIGMOD_LIST);
        // Each click flips a line: Desktop goes from on to off and Mailboxes from off to on.
        tov::ClickCheckListBox(list, 0);
        tov::ClickCheckListBox(list, 1);
        ASSERT_TRUE(tov::PressNext(w, &w.m_netQuery));
    });
    CRuleSetRef ref;
    // The sheet is gone by now, so the answer has to come from what the page stored when Next left
    // it.
    EXPECT_TRUE(w.m_migrationMods.ApplyModifications(ref));
    ASSERT_EQ(ref.GetAddOns().size(), 2u);
    EXPECT_STREQ(ref.GetAddOns()[0], rules.RuleSetPath("Pst-AddOn").c_str());
    // The system settings were never opened, yet their unticked line still adds a rule set of its
    // own.
    EXPECT_STREQ(ref.GetAddOns()[1], rules.RuleSetPath("CompNoSys-AddOn").c_str());
}

TEST_F(WizardPagesTest, WithoutMigModIniThePageIsEmpty)
{
    // The file is deleted before the wizard is built, so the wizard finds none from the start.
    tov::WizardRules rules("");
    ::DeleteFileA((rules.m_dir / "MigMod.ini").c_str());
    CWizard w("Tovanel");
    tov::RunSheet(w, [&] {
        tov::AppendComputerPages(w, 0);
        GoTo(w, &w.m_migrationMods);
        EXPECT_EQ(::SendDlgItemMessageA(w.m_migrationMods.m_hWnd, IDC_MIGMOD_LIST, LB_GETCOUNT, 0, 0), 0);
        EXPECT_TRUE(WaitButtons(w, Buttons(true, true, false)));
    });
    CRuleSetRef ref;
    // A missing file is no failure: the call succeeds and adds nothing.
    EXPECT_TRUE(w.m_migrationMods.ApplyModifications(ref));
    EXPECT_TRUE(ref.GetAddOns().empty());
}

TEST_F(WizardPagesTest, TheMovingPlanCountsFilesSettingsAndBytes)
{
    tov::WizardRules rules;
    // The second value is the size in bytes and the third the leaf count that the page shows as
    // files; the 40 must not be counted in.
    m_host.disk = {true, 3 * 1024 * 1024, 1234567, 40};
    // The settings are the last two values together: 100 + 20 = 120.
    m_host.registry = {true, 2048, 100, 20};
    struct Row {
        int method;
        UINT header;
    } rows[] = {{0, IDB_WIZ_OLD_NETWORK}, {1, IDB_WIZ_OLD_CABLE}, {2, IDB_WIZ_OLD_FILES}};
    // The cable row needs a port; a single one leaves nothing to choose.
    tov::WizardPorts ports("2");
    for (const Row &r : rows) {
        SCOPED_TRACE(r.method);
        CWizard w("Tovanel");
        tov::RunSheet(w, [&] {
            AppendRun(w, 0, r.method);
            GoTo(w, &w.m_oldReady);
            EXPECT_EQ(w.m_oldReady.GetHeaderBitmap(), r.header);
            EXPECT_TRUE(w.m_oldReady.GetHeaderPicture().HasBitmap());
            // Files are the disk's leaves, settings the registry's keys and values.
            EXPECT_EQ(tov::ControlText(&w.m_oldReady, IDC_WIZ_FILES_TOTAL), "1,234,567");
            EXPECT_EQ(tov::ControlText(&w.m_oldReady, IDC_WIZ_SETTINGS_TOTAL), "120");
            CString size;
            // The expected text comes from the same formatter, for 3,145,728 + 2,048 = 3,147,776
            // bytes, so the test checks the sum and not the format.
            FormatSize(size, 3 * 1024 * 1024 + 2048);
            EXPECT_EQ(tov::ControlText(&w.m_oldReady, IDC_WIZ_DATA_TOTAL), static_cast<LPCSTR>(size));
            EXPECT_TRUE(WaitButtons(w, Buttons(true, true, false)));
        });
    }
    // No fill task yet: zeros.
    m_host.disk.present = m_host.registry.present = false;
    // The counts are still set in the fake, so the zeros can only come from the missing tasks. A
    // new wizard is used because the earlier ones have closed.
    CWizard w("Tovanel");
    tov::RunSheet(w, [&] {
        AppendRun(w, 0, 2);
        GoTo(w, &w.m_oldReady);
        EXPECT_EQ(tov::ControlText(&w.m_oldReady, IDC_WIZ_FILES_TOTAL), "0");
        EXPECT_EQ(tov::ControlText(&w.m_oldReady, IDC_WIZ_SETTINGS_TOTAL), "0");
    });
}

TEST_F(WizardPagesTest, DonePagesFinishAndRestartOnlyWhenAsked)
{
    tov::WizardRules rules;
    // All four pairs of run kind and restart box; exits lists the restart calls expected, none
    // when the box is cleared.
    struct Row {
        bool undo;
        bool uncheck;
        std::vector<UINT> exits;
    } rows[] = {{false, false, {EWX_REBOOT}}, {false, true, {}}, {true, false, {EWX_REBOOT}}, {true, true, {}}};
    for (const Row &r : rows) {
        SCOPED_TRACE(testing::Message() << r.undo << r.uncheck);
        m_host.exits.clear();
        // Set before the wizard is built, as the undo page depends on it.
        m_host.canUndo = r.undo;
        CWizard w("Tovanel");
        CWizRestartPage *done = r.undo ? static_cast<CWizRestartPage *>(&w.m_undoDone) : &w.m_nDone;
        INT_PTR result = tov::RunSheet(w, [&] {
            if (r.undo) {
                // Choice 0 is undo. It is written into the page directly, and
                // AppendUndoOrMigratePages adds the pages that follow from it.
                w.m_undoOrMigrate.m_nChoice = 0;
                GoTo(w, &w.m_undoOrMigrate);
                w.AppendUndoOrMigratePages();
            } else {
                AppendRun(w, 1, 0);
            }
            GoTo(w, done);
            // The four flags stand for Back, Next, Finish and Cancel.
            EXPECT_TRUE(WaitButtons(w, Buttons(false, false, true, false)));
            EXPECT_EQ(::IsDlgButtonChecked(done->m_hWnd, IDC_WIZ_REBOOT), static_cast<UINT>(BST_CHECKED));
            if (r.uncheck)
                tov::ClickControl(done, IDC_WIZ_REBOOT);
            tov::ClickButton(w.m_hWnd, ID_WIZFINISH);
        });
        EXPECT_EQ(result, ID_WIZFINISH);
        // Comparing the whole list also catches a second restart call.
        EXPECT_EQ(m_host.exits, r.exits);
    }
}

TEST_F(WizardPagesTest, CanceledAndDonePagesOfferOnlyFinish)
{
    tov::WizardRules rules;
    CWizard w("Tovanel");
    tov::RunSheet(w, [&] {
        AppendRun(w, 0, 0);
        // A late failure replaces the rest of the run by the canceled page.
        GoTo(w, &w.m_onFill);
        // Removing first matters: AddPage appends at the end, so the canceled page directly
        // follows the fill page only when the rest is gone.
        w.RemovePagesAfterActive();
        w.AddPage(&w.m_onFailed);
        EXPECT_EQ(w.GetPageIndex(&w.m_onFailed), w.GetPageIndex(&w.m_onFill) + 1);
        GoTo(w, &w.m_onFailed);
        EXPECT_EQ(tov::ControlText(&w.m_onFailed, IDC_WIZ_HEADING), "Migration Canceled");
        EXPECT_TRUE(WaitButtons(w, Buttons(false, false, true, false)));
        // The casts give the list one element type, since the pages are of different classes.
        for (CTolvaWizPage *page : {static_cast<CTolvaWizPage *>(&w.m_onDone), static_cast<CTolvaWizPage *>(&w.m_ofDone),
                                    static_cast<CTolvaWizPage *>(&w.m_nFailed)}) {
            w.AddPage(page);
            GoTo(w, page);
            EXPECT_TRUE(WaitButtons(w, Buttons(false, false, true, false))) << page->GetTemplateID();
        }
        // Back on a page of the run, Cancel works again.
        GoTo(w, &w.m_oldReady);
        // The page lies before m_onFill, so the removal left it in the sheet. Leaving a final page
        // must restore Back, Next and Cancel.
        EXPECT_TRUE(WaitButtons(w, Buttons(true, true, false, true)));
    });
}

TEST_F(WizardPagesTest, AsTheProgramTheTitleStaysFromTheControlCenterItFollowsThePages)
{
    tov::WizardRules rules;
    for (bool wizardMode : {true, false}) {
        SCOPED_TRACE(wizardMode);
        // Set before construction, since the next check reads the mode before the sheet is shown.
        m_host.wizardMode = wizardMode;
        CWizard w("Tovanel");
        EXPECT_EQ(w.IsAppWindow() != FALSE, wizardMode);
        std::vector<std::string> titles;
        tov::RunSheet(w, [&] {
            titles.push_back(tov::WindowText(w.m_hWnd));
            ASSERT_TRUE(tov::PressNext(w, &w.m_oldOrNew));
            titles.push_back(tov::WindowText(w.m_hWnd));
            // As a program the sheet has WS_EX_APPWINDOW, which gives it a taskbar button of its
            // own; opened from the control center it does not.
            EXPECT_EQ((w.GetExStyle() & WS_EX_APPWINDOW) != 0, wizardMode);
        });
        std::vector<std::string> want = {"Tovanel", "Tovanel"};
        if (!wizardMode)
            want = {"Welcome to Tovanel", "Tovanel: Which Computer?"};
        EXPECT_EQ(titles, want);
    }
}

TEST_F(WizardPagesTest, WhileItRunsTheTasksReportNeitherSuccessNorTheRestartQuestion)
{
    tov::WizardRules rules;
    CCenterPromptHost prompts;
    // The prompt host is global. The previous one is kept and put back at the end, or the tasks
    // would be left with a pointer to a dead local.
    CUIPromptHost *previous = SetUIPromptHost(&prompts);
    CWizard w("Tovanel");
    EXPECT_FALSE(prompts.IsWizardRunning());
    bool running = false, noticeShown = false;
    tov::RunSheet(w, [&] {
        running = prompts.IsWizardRunning() != FALSE;
        // A notice (also "Tovanel") that did show would be closed at once
        // and noted.
        tov::PostAction([&] {
            // Looks at top-level windows of this thread only and leaves out the wizard, whose
            // title may be the same.
            for (HWND h = ::GetTopWindow(nullptr); h; h = ::GetWindow(h, GW_HWNDNEXT))
                if (h != w.m_hWnd && ::GetWindowThreadProcessId(h, nullptr) == ::GetCurrentThreadId() &&
                    tov::WindowText(h) == "Tovanel") {
                    noticeShown = true;
                    tov::ClickButton(h, IDOK);
                }
        });
        // One task reports as an unload and one, by its tag, as an undo, so both reports are
        // tried.
        CUnloadVanTask unload, undo(TASK_TAG_UNDO);
        unload.ReportUnloadResult();
        undo.ReportUndoResult();
        // With no notice up, nothing else would run the queued action, and noticeShown would stay
        // false without a look.
        tov::PumpPending();
    });
    EXPECT_TRUE(running);
    EXPECT_FALSE(noticeShown);
    EXPECT_EQ(m_boxes.Count(), 0u) << m_boxes.LastText();
    // The state must end with the sheet, so that later reports can show again.
    EXPECT_FALSE(prompts.IsWizardRunning());
    SetUIPromptHost(previous);
}
