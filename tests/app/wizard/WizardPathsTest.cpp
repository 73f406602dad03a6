// Every input path of the wizard as the user walks it, from the welcome page
// to the first progress page: old and new computer, network, cable (one and
// several ports) and files, and undo. Each choice page starts with Next
// disabled; each checklist enables Next with its last box.
#include "app/wizard/WizardRes.h"
#include "tests/app/wizard/WizardTestSupport.h"
#include "tests/support/AboutTestApp.h"
#include "tests/support/FakeWizardHost.h"
#include "tests/support/GuiDriver.h"
#include "tests/support/MessageBoxCapture.h"

#include <gtest/gtest.h>

namespace {

using tov::Buttons;
using tov::WaitButtons;

// The rules are a member here, so they are in place before a test builds its wizard and outlive
// it.
class WizardPathsTest : public ::testing::Test {
protected:
    CAboutTestApp m_app;
    tov::FakeWizardHost m_host;
    tov::WizardRules m_rules;
    tov::MessageBoxCapture m_boxes;

    // A choice page: only Back until a radio button is clicked.
    static void Choose(CWizard &w, CWizChoicePage *page, int radio)
    {
        // Holds only for a page without an earlier choice, so each walk needs a new wizard.
        EXPECT_TRUE(WaitButtons(w, Buttons(true, false, false)));
        tov::ClickControl(page, radio);
        EXPECT_TRUE(WaitButtons(w, Buttons(true, true, false)));
    }
    // Asks for Next to be off before each click and on after the last: with three boxes that is
    // off three times, then on.
    static void CheckAll(CWizard &w, CWizChecklistPage *page)
    {
        for (int i = 0; i < page->m_nBoxes; ++i) {
            EXPECT_TRUE(WaitButtons(w, Buttons(true, false, false))) << i;
            // Relies on the checkbox ids being consecutive from IDC_WIZ_CHECK1.
            tov::ClickControl(page, IDC_WIZ_CHECK1 + i);
        }
        EXPECT_TRUE(WaitButtons(w, Buttons(true, true, false)));
    }
    // Welcome, the computer, its checklist (and the modifications on the old
    // computer), the method.
    static void WalkToMethod(CWizard &w, int computer, int methodRadio)
    {
        // The welcome page has nothing before it, so Back is off. A failed ASSERT in this helper
        // ends the walk but not the calling test, which goes on to its next check.
        EXPECT_TRUE(WaitButtons(w, Buttons(false, true, false)));
        ASSERT_TRUE(tov::PressNext(w, &w.m_oldOrNew));
        Choose(w, &w.m_oldOrNew, computer == 0 ? IDC_WIZ_OLD : IDC_WIZ_NEW);
        // The cast gives both branches the common base type. CheckAll then takes the number of
        // boxes from the page.
        CWizChecklistPage *list = computer == 0 ? static_cast<CWizChecklistPage *>(&w.m_oldBeforeTransfer)
                                                : &w.m_newBeforeTransfer;
        ASSERT_TRUE(tov::PressNext(w, list));
        CheckAll(w, list);
        // Only the old computer has the modifications page, and it asks for nothing, so Next is on
        // at once.
        if (computer == 0) {
            ASSERT_TRUE(tov::PressNext(w, &w.m_migrationMods));
            EXPECT_TRUE(WaitButtons(w, Buttons(true, true, false)));
        }
        ASSERT_TRUE(tov::PressNext(w, &w.m_netQuery));
        EXPECT_EQ(w.m_netQuery.GetHeaderBitmap(), static_cast<UINT>(computer == 0 ? IDB_WIZ_OLD_METHOD : IDB_WIZ_NEW_METHOD));
        // Stops with Next enabled but not pressed, so each test names the page it expects to
        // follow.
        Choose(w, &w.m_netQuery, methodRadio);
    }
    // The first progress page, ready to start.
    static void ExpectReady(CWizard &w, CTolvaWizPageProgress *page, const std::string &heading)
    {
        EXPECT_EQ(w.GetActivePage(), page);
        EXPECT_EQ(tov::ControlText(page, IDC_WIZ_HEADING), "Ready to Start - " + heading);
        // The heading is checked in both places because the sheet's title follows the page here.
        EXPECT_EQ(tov::WindowText(w.m_hWnd), "Tovanel: Ready to Start - " + heading);
        // The step waits for Next, and Back is still possible before it starts.
        EXPECT_TRUE(WaitButtons(w, Buttons(true, true, false)));
        EXPECT_TRUE(page->GetHeaderPicture().HasBitmap());
    }
    // The template ids behind the given page. The + 1 drops the page itself: at index 4 the first
    // five ids go. For a page not in the sheet the index is -1, nothing is dropped and the
    // comparison fails.
    std::vector<UINT> After(CWizard &w, CPropertyPage *page)
    {
        std::vector<UINT> ids = tov::PageIds(w);
        ids.erase(ids.begin(), ids.begin() + w.GetPageIndex(page) + 1);
        return ids;
    }
};

} // namespace

TEST_F(WizardPathsTest, OldComputerOverTheNetwork)
{
    CWizard w("Tovanel");
    tov::RunSheet(w, [&] {
        WalkToMethod(w, 0, IDC_WIZ_NETWORK);
        ASSERT_TRUE(tov::PressNext(w, &w.m_onMachine));
        // The whole rest of the run is appended when Next leaves the method page, not page by
        // page.
        EXPECT_EQ(After(w, &w.m_netQuery), (std::vector<UINT>{IDD_WIZ_ONMACHINE, IDD_WIZ_ON_PREPARE, IDD_WIZ_OLDREADY,
                                                              IDD_WIZ_ON_FILL, IDD_WIZ_ONDONE}));
        EXPECT_TRUE(WaitButtons(w, Buttons(true, false, false)));
        tov::TypeInto(&w.m_onMachine, IDC_WIZ_COMPUTER_NAME, "NEWPAL");
        ASSERT_TRUE(tov::PressNext(w, &w.m_onPrepare));
        EXPECT_STREQ(w.m_onMachine.m_strComputerName, "NEWPAL");
        // No computer was browsed for, so there is no address and the typed name is the target.
        EXPECT_STREQ(w.m_onMachine.GetConnectTarget(), "NEWPAL");
        ExpectReady(w, &w.m_onPrepare, "Prepare Migration");
    });
    EXPECT_EQ(m_boxes.Count(), 0u);
}

TEST_F(WizardPathsTest, BothComputersOverTheCable)
{
    struct Row {
        int computer;
        const char *ports;
        std::vector<std::string> names;
        // A position in the list and not a port number: 1 in "1,3" picks LPT3.
        int choose; // the port picked on the port page, -1 when there is none
    } rows[] = {
        {0, "1", {"LPT1"}, -1},
        {0, "1,3", {"LPT1", "LPT3"}, 1},
        {1, "2", {"LPT2"}, -1},
        {1, "1,2,3", {"LPT1", "LPT2", "LPT3"}, 2},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(testing::Message() << r.computer << " " << r.ports);
        tov::WizardPorts ports(r.ports);
        CWizard w("Tovanel");
        // The first page after the port is settled, reached straight from the method page when
        // there is one port.
        CTolvaWizPageProgress *first = r.computer == 0 ? static_cast<CTolvaWizPageProgress *>(&w.m_opPrepare)
                                                       : &w.m_npProgress;
        tov::RunSheet(w, [&] {
            WalkToMethod(w, r.computer, IDC_WIZ_PARALLEL);
            if (r.choose >= 0) {
                ASSERT_TRUE(tov::PressNext(w, &w.m_portQuery));
                EXPECT_EQ(w.m_portQuery.GetHeaderBitmap(),
                          static_cast<UINT>(r.computer == 0 ? IDB_WIZ_OLD_CABLE : IDB_WIZ_NEW_CABLE));
                HWND combo = ::GetDlgItem(w.m_portQuery.m_hWnd, IDC_WIZ_PORTS);
                std::vector<std::string> names;
                for (int i = 0; i < ::SendMessageA(combo, CB_GETCOUNT, 0, 0); ++i) {
                    // CB_GETLBTEXT takes no buffer size; the short port names fit.
                    char name[16] = "";
                    ::SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(name));
                    names.push_back(name);
                }
                EXPECT_EQ(names, r.names);
                // No port is selected beforehand, so the user has to pick one even when several
                // are listed.
                EXPECT_TRUE(WaitButtons(w, Buttons(true, false, false)));
                tov::SelectInCombo(&w.m_portQuery, IDC_WIZ_PORTS, r.choose);
            }
            // With one port there is nothing to choose: port 0.
            ASSERT_TRUE(tov::PressNext(w, first));
            // m_nPort is the position as well: with "2" alone it is 0, although the port is LPT2.
            EXPECT_EQ(w.m_portQuery.m_nPort, r.choose >= 0 ? r.choose : 0);
            ExpectReady(w, first, r.computer == 0 ? "Prepare Migration" : "Parallel Transfer");
        });
    }
}

TEST_F(WizardPathsTest, OldComputerWithFiles)
{
    // What the fake answers to Browse; no dialog is shown.
    m_host.promptAnswer = "D:\\Move\\new.qds";
    CWizard w("Tovanel");
    tov::RunSheet(w, [&] {
        WalkToMethod(w, 0, IDC_WIZ_FILES);
        ASSERT_TRUE(tov::PressNext(w, &w.m_ofSnapshot));
        EXPECT_TRUE(WaitButtons(w, Buttons(true, false, false)));
        tov::ClickControl(&w.m_ofSnapshot, IDC_WIZ_BROWSE_FILE);
        // Stops here if no prompt was recorded, since the next lines read the first entry.
        ASSERT_EQ(m_host.prompts.size(), 1u);
        EXPECT_EQ(m_host.prompts[0].kind, wizDocSnapshot);
        EXPECT_TRUE(m_host.prompts[0].open);
        EXPECT_EQ(tov::ControlText(&w.m_ofSnapshot, IDC_WIZ_FILE_NAME), "D:\\Move\\new.qds");
        ASSERT_TRUE(tov::PressNext(w, &w.m_ofPrepare));
        // The field is filled when Next leaves the page; until then the path is in the edit only.
        EXPECT_STREQ(w.m_ofSnapshot.m_strFileName, "D:\\Move\\new.qds");
        ExpectReady(w, &w.m_ofPrepare, "Prepare Migration");
    });
}

TEST_F(WizardPathsTest, NewComputerOverTheNetwork)
{
    CWizard w("Tovanel");
    tov::RunSheet(w, [&] {
        WalkToMethod(w, 1, IDC_WIZ_NETWORK);
        ASSERT_TRUE(tov::PressNext(w, &w.m_nnProgress));
        // The new computer is not asked for a name or shown a plan: one step, then the done page.
        EXPECT_EQ(After(w, &w.m_netQuery), (std::vector<UINT>{IDD_WIZ_NN_PROGRESS, IDD_WIZ_NDONE}));
        ExpectReady(w, &w.m_nnProgress, "Network Transfer");
        // Its running text has a control of its own, hidden until the step.
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(w.m_nnProgress.m_hWnd, IDC_WIZ_RUNNING_TEXT)));
    });
}

TEST_F(WizardPathsTest, NewComputerWithFiles)
{
    // Set before the wizard is built, with a space in it to show that the name goes into the path
    // unchanged.
    m_host.computerName = "Study PC";
    CWizard w("Tovanel");
    tov::RunSheet(w, [&] {
        WalkToMethod(w, 1, IDC_WIZ_FILES);
        ASSERT_TRUE(tov::PressNext(w, &w.m_nfSnapshot));
        // The default file name is never empty: Next at once.
        EXPECT_EQ(tov::ControlText(&w.m_nfSnapshot, IDC_WIZ_FILE_NAME), "C:\\Study PC Snapshot.qds");
        EXPECT_TRUE(WaitButtons(w, Buttons(true, true, false)));
        ASSERT_TRUE(tov::PressNext(w, &w.m_nfSnapshotProgress));
        // Nothing was typed or browsed, so the default name alone is enough to reach the step.
        ExpectReady(w, &w.m_nfSnapshotProgress, "Take Snapshot");
    });
}

TEST_F(WizardPathsTest, UndoOrANewMigration)
{
    // Makes the wizard put the undo question right after the welcome page, where the other walks
    // find m_oldOrNew.
    m_host.canUndo = true;
    for (int choice : {0, 1}) {
        SCOPED_TRACE(choice);
        CWizard w("Tovanel");
        tov::RunSheet(w, [&] {
            ASSERT_TRUE(tov::PressNext(w, &w.m_undoOrMigrate));
            Choose(w, &w.m_undoOrMigrate, choice == 0 ? IDC_WIZ_UNDO : IDC_WIZ_MIGRATE);
            if (choice == 0) {
                ASSERT_TRUE(tov::PressNext(w, &w.m_undoInProgress));
                // Undo has no computer, checklist or method to ask for and goes straight to its
                // progress page.
                ExpectReady(w, &w.m_undoInProgress, "Undo Migration");
            } else {
                ASSERT_TRUE(tov::PressNext(w, &w.m_oldOrNew));
                // From here a new migration is the usual walk, starting with no computer chosen.
                EXPECT_TRUE(WaitButtons(w, Buttons(true, false, false)));
            }
        });
    }
}
