// The wizard's page sequence: the runs of every computer and transfer
// method with 0 to 3 parallel ports, the values that have no run, and the
// sheet's append operations (no windows needed: the sheet is not running).
#include "app/wizard/WizardRes.h"
#include "app/wizard/WizardSequence.h"
#include "tests/app/wizard/WizardTestSupport.h"
#include "tests/support/AboutTestApp.h"
#include "tests/support/FakeWizardHost.h"
#include "tests/support/MessageBoxCapture.h"

#include <gtest/gtest.h>

namespace {

typedef std::vector<UINT> Ids;

} // namespace

TEST(WizardSequenceTest, RunOfEveryComputerMethodAndPortCount)
{
    const Ids oldNetwork = {IDD_WIZ_ONMACHINE, IDD_WIZ_ON_PREPARE, IDD_WIZ_OLDREADY, IDD_WIZ_ON_FILL, IDD_WIZ_ONDONE};
    const Ids oldCable = {IDD_WIZ_PPORTQUERY, IDD_WIZ_OP_PREPARE, IDD_WIZ_OLDREADY, IDD_WIZ_OP_FILL, IDD_WIZ_ONDONE};
    const Ids oldFiles = {IDD_WIZ_OFSNAPSHOT, IDD_WIZ_OF_PREPARE, IDD_WIZ_OLDREADY,
                          IDD_WIZ_OFVAN,      IDD_WIZ_OF_FILL,    IDD_WIZ_OFDONE};
    const Ids newNetwork = {IDD_WIZ_NN_PROGRESS, IDD_WIZ_NDONE};
    const Ids newCable = {IDD_WIZ_PPORTQUERY, IDD_WIZ_NP_PROGRESS, IDD_WIZ_NDONE};
    const Ids newFiles = {IDD_WIZ_NFSNAPSHOT, IDD_WIZ_NF_SNAPSHOT, IDD_WIZ_NFGOTOOLD,
                          IDD_WIZ_NFVAN,      IDD_WIZ_NF_UNLOAD,   IDD_WIZ_NDONE};
    // Takes the list by value, so the original stays whole for the other rows. It drops the first
    // page, which is IDD_WIZ_PPORTQUERY in both cable lists it is used on.
    auto withoutPortPage = [](Ids ids) {
        ids.erase(ids.begin());
        return ids;
    };
    struct Row {
        int computer, method, ports;
        Ids pages;
        // TRUE just for the cable with exactly one port, where there is nothing to choose and the
        // port page is left out. With 0 ports the page stays in the run, as it does with 2 or 3.
        BOOL portZero;
    } rows[] = {
        {0, 0, 0, oldNetwork, FALSE}, {0, 0, 1, oldNetwork, FALSE}, {0, 0, 2, oldNetwork, FALSE},
        {0, 1, 0, oldCable, FALSE},   {0, 1, 1, withoutPortPage(oldCable), TRUE},
        {0, 1, 2, oldCable, FALSE},   {0, 1, 3, oldCable, FALSE},
        {0, 2, 1, oldFiles, FALSE},   {0, 2, 3, oldFiles, FALSE},
        {1, 0, 1, newNetwork, FALSE}, {1, 0, 3, newNetwork, FALSE},
        {1, 1, 0, newCable, FALSE},   {1, 1, 1, withoutPortPage(newCable), TRUE},
        {1, 1, 2, newCable, FALSE},   {1, 1, 3, newCable, FALSE},
        {1, 2, 0, newFiles, FALSE},   {1, 2, 1, newFiles, FALSE},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(testing::Message() << r.computer << "/" << r.method << "/" << r.ports);
        // Both results start with values no run gives, 4242 and 77. A GetMethodRun that appended
        // to the list or left the flag untouched would fail here.
        Ids pages = {4242};
        BOOL portZero = 77;
        EXPECT_TRUE(GetMethodRun(r.computer, r.method, r.ports, pages, &portZero));
        EXPECT_EQ(pages, r.pages);
        EXPECT_EQ(portZero, r.portZero);
    }
}

TEST(WizardSequenceTest, ValuesWithoutARunGiveNoPages)
{
    // Computers are 0 and 1, methods 0 to 2; the pairs break one limit or both. The port count is
    // 1, so {7, 1} also shows that the cable's port flag is not set when the computer is wrong.
    const int bad[][2] = {{-1, 0}, {2, 0}, {7, 1}, {0, -1}, {0, 3}, {1, 3}, {1, -1}, {-1, -1}};
    for (const auto &b : bad) {
        SCOPED_TRACE(testing::Message() << b[0] << "/" << b[1]);
        Ids pages = {4242};
        BOOL portZero = 77;
        EXPECT_FALSE(GetMethodRun(b[0], b[1], 1, pages, &portZero));
        EXPECT_TRUE(pages.empty());
        EXPECT_FALSE(portZero);
    }
}

class WizardAppendTest : public ::testing::Test {
protected:
    CAboutTestApp m_app;
    tov::FakeWizardHost m_host;
    tov::WizardRules m_rules;
    tov::MessageBoxCapture m_boxes;
    // A port list with a single port, the case in which the cable's run has no port page.
    tov::WizardPorts m_ports{"1"};
};

TEST_F(WizardAppendTest, FirstPagesAndTheChoicesRuns)
{
    {
        CWizard wizard("Tovanel");
        EXPECT_EQ(tov::PageIds(wizard), (Ids{IDD_WIZ_WELCOME, IDD_WIZ_OLDORNEW}));
        EXPECT_TRUE(wizard.IsWizard());
        EXPECT_FALSE(wizard.IsAppWindow());
        // This computer's snapshot: "C:\" name " Snapshot" extension.
        EXPECT_STREQ(wizard.m_nfSnapshot.m_strFileName, "C:\\NEWBOX Snapshot.qds");

        // Old computer, then new: each choice's run replaces the one before.
        wizard.SetActivePage(1);
        wizard.m_oldOrNew.m_nChoice = 0;
        wizard.AppendOldOrNewPages();
        EXPECT_EQ(tov::PageIds(wizard),
                  (Ids{IDD_WIZ_WELCOME, IDD_WIZ_OLDORNEW, IDD_WIZ_OLDBEFORE, IDD_WIZ_MIGMODS, IDD_WIZ_NETQUERY}));
        wizard.m_oldOrNew.m_nChoice = 1;
        wizard.AppendOldOrNewPages();
        EXPECT_EQ(tov::PageIds(wizard), (Ids{IDD_WIZ_WELCOME, IDD_WIZ_OLDORNEW, IDD_WIZ_NEWBEFORE, IDD_WIZ_NETQUERY}));

        // The method's run goes after the method page.
        wizard.SetActivePage(3);
        wizard.m_netQuery.m_nChoice = 2;
        wizard.AppendMethodPages();
        // The four pages up to the method page plus the six of the new computer's run by files.
        EXPECT_EQ(tov::PageIds(wizard).size(), 10u);
        EXPECT_EQ(tov::PageIds(wizard).back(), static_cast<UINT>(IDD_WIZ_NDONE));
        EXPECT_EQ(m_ports.m_list.GetPortCount(), 0); // the ports matter only for the cable
        EXPECT_EQ(m_boxes.Count(), 0u);
    }

    // An undo van: undo or a new migration.
    m_host.canUndo = true;
    // A second wizard is needed because the undo page is chosen in the constructor, after canUndo
    // was set above.
    CWizard wizard("Tovanel");
    EXPECT_EQ(tov::PageIds(wizard), (Ids{IDD_WIZ_WELCOME, IDD_WIZ_UNDOORMIGRATE}));
    wizard.SetActivePage(1);
    wizard.m_undoOrMigrate.m_nChoice = 0;
    wizard.AppendUndoOrMigratePages();
    EXPECT_EQ(tov::PageIds(wizard),
              (Ids{IDD_WIZ_WELCOME, IDD_WIZ_UNDOORMIGRATE, IDD_WIZ_UNDO_PROGRESS, IDD_WIZ_UNDODONE}));
    wizard.m_undoOrMigrate.m_nChoice = 1;
    wizard.AppendUndoOrMigratePages();
    EXPECT_EQ(tov::PageIds(wizard), (Ids{IDD_WIZ_WELCOME, IDD_WIZ_UNDOORMIGRATE, IDD_WIZ_OLDORNEW}));
}

TEST_F(WizardAppendTest, OnePortIsChosenWithoutAPage)
{
    CWizard wizard("Tovanel");
    wizard.m_oldOrNew.m_nChoice = 1;
    wizard.m_netQuery.m_nChoice = 1;
    // No valid port number, so the 0 found below must have been written by the append.
    wizard.m_portQuery.m_nPort = -5;
    wizard.SetActivePage(1);
    // The choices are read from the page objects, which works although the method page itself is
    // not in the sheet here.
    wizard.AppendMethodPages();
    EXPECT_EQ(tov::PageIds(wizard), (Ids{IDD_WIZ_WELCOME, IDD_WIZ_OLDORNEW, IDD_WIZ_NP_PROGRESS, IDD_WIZ_NDONE}));
    EXPECT_EQ(wizard.m_portQuery.m_nPort, 0);
    // The list is filled by the cable's append; after a choice of files it still counts 0 ports.
    EXPECT_EQ(m_ports.m_list.GetPortCount(), 1);
}

TEST_F(WizardAppendTest, AnImpossibleChoiceIsAnInternalErrorAndAppendsNothing)
{
    CWizard wizard("Tovanel");
    wizard.SetActivePage(1);
    const int bad[][2] = {{-1, 0}, {2, 1}, {0, -1}, {1, 3}};
    for (const auto &b : bad) {
        wizard.m_oldOrNew.m_nChoice = b[0];
        wizard.m_netQuery.m_nChoice = b[1];
        wizard.AppendMethodPages();
        // The sheet keeps its two first pages after each bad pair, so one failed append does not
        // disturb the next.
        EXPECT_EQ(tov::PageIds(wizard), (Ids{IDD_WIZ_WELCOME, IDD_WIZ_OLDORNEW}));
    }
    // One message for each bad pair. This is an ASSERT because the loop below reads boxes 0 to 3,
    // which must exist.
    ASSERT_EQ(m_boxes.Count(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(m_boxes.Text(i), "Internal Error");
}
