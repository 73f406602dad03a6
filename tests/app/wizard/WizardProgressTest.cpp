// The wizard's progress pages at work, with the project's transfers faked:
// the old computer's prepare and fill by file (and the connection messages
// of the network and the cable), the new computer's snapshot, unload and
// undo, the network page's serving states as the old computer's
// connections and commands arrive, and the cable page's serving loop
// against a scripted line.
#include "app/wizard/WizardRes.h"
#include "channels/network/DataSocket.h"
#include "channels/parallel/PortCommand.h"
#include "tests/app/wizard/FakeTransfers.h"
#include "tests/app/wizard/WizardTestSupport.h"
#include "tests/support/AboutTestApp.h"
#include "tests/support/FakeWizardHost.h"
#include "tests/support/GuiDriver.h"
#include "tests/support/MessageBoxCapture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using tov::Buttons;
using tov::WaitButtons;

// The text is copied into a std::string, so EXPECT_EQ compares contents rather than pointers and
// prints both texts when they differ.
std::string Action(CWizPageProgress &page)
{
    return static_cast<LPCSTR>(page.GetActionText());
}

// Each test makes its CWizard as a local, so the wizard is destroyed before these members. The
// application, host, rules, message boxes and transfers it works against therefore outlive it.
class WizardProgressTest : public ::testing::Test {
protected:
    CAboutTestApp m_app;
    tov::FakeWizardHost m_host;
    tov::WizardRules m_rules;
    tov::MessageBoxCapture m_boxes;
    // Records the transfers in `calls` in the order they are made. Its flags (addMachine,
    // createJournals, fill, store, unload, undo, canUnload) choose each outcome, and a test may
    // change them between two presses of Next.
    tov::FakeTransfers m_transfers;

    // The run of a computer and a method, at one of its pages.
    static void ShowRunPage(CWizard &w, int computer, int method, CPropertyPage *page)
    {
        // The run is appended first because ShowPage can only reach a page that is in the sheet. A
        // failed ASSERT in here returns from this helper alone: the calling test goes on, with the
        // failure recorded.
        tov::AppendRun(w, computer, method);
        ASSERT_TRUE(tov::ShowPage(w, page));
    }
    // Next on a progress page: the step runs, and the page that follows.
    static bool RunStep(CWizard &w, CPropertyPage *expected) { return tov::PressNext(w, expected); }
};

} // namespace

TEST_F(WizardProgressTest, OldComputerByFilesPreparesThenFills)
{
    CWizard w("Tovanel");
    // Both paths come back in the recorded calls below, which shows that the pages take them from
    // the file pages rather than from a default.
    w.m_ofSnapshot.m_strFileName = "C:\\NEWBOX Snapshot.qds";
    w.m_ofVan.m_strFileName = "C:\\NEWBOX.qdv";
    // The steps run in this lambda while the sheet is up. An ASSERT that fails inside leaves the
    // lambda, not the test, so the checks after RunSheet are still made.
    tov::RunSheet(w, [&] {
        ShowRunPage(w, 0, 2, &w.m_ofPrepare);
        ASSERT_TRUE(RunStep(w, &w.m_oldReady));
        // CloseAll has to come first: the prepare step builds on an emptied project. The list is
        // compared whole, so an extra call or a changed order fails too.
        EXPECT_EQ(m_transfers.calls, (std::vector<std::string>{"CloseAll", "AddMachineFromFile C:\\NEWBOX Snapshot.qds",
                                                                "CreateFillTask other", "CreateJournals"}));
        EXPECT_EQ(Action(w.m_ofPrepare), "Step 2 (of 2): Build Moving Journals");
        // The base rule set and the add-ons of the modifications as chosen:
        // "Desktop" on, "System files" off.
        EXPECT_EQ(m_transfers.ruleSets,
                  (std::vector<std::string>{m_rules.RuleSetPath("Base"), m_rules.RuleSetPath("Desktop-AddOn"),
                                            m_rules.RuleSetPath("CompNoSys-AddOn")}));

        // Cleared so that the next list holds the fill's calls alone, without the four of the
        // prepare step.
        m_transfers.calls.clear();
        ASSERT_TRUE(tov::ShowPage(w, &w.m_ofFill));
        ASSERT_TRUE(RunStep(w, &w.m_ofDone));
        EXPECT_EQ(m_transfers.calls, (std::vector<std::string>{"FillVanToFile C:\\NEWBOX.qdv", "ReportFillResult"}));
    });
    EXPECT_EQ(m_boxes.Boxes().size(), 0u);
}

TEST_F(WizardProgressTest, AFailedStepStaysAndStartsOverWithAnEmptiedProject)
{
    CWizard w("Tovanel");
    tov::RunSheet(w, [&] {
        ShowRunPage(w, 0, 2, &w.m_ofPrepare);
        // No snapshot: the load told the user; the page stays and works again.
        m_transfers.addMachine = false;
        // The expected page is the page itself: a failed step must not let the sheet move on.
        ASSERT_TRUE(RunStep(w, &w.m_ofPrepare));
        // Waiting for the buttons makes sure the failed step has ended and the page can be worked
        // again before Next is pressed once more.
        EXPECT_TRUE(WaitButtons(w, Buttons(true, true, false)));
        EXPECT_EQ(Action(w.m_ofPrepare), "Step 1 (of 2): Add Computer");
        // The journals cannot be built: stays.
        m_transfers.addMachine = true;
        m_transfers.createJournals = false;
        ASSERT_TRUE(RunStep(w, &w.m_ofPrepare));
        m_transfers.createJournals = true;
        ASSERT_TRUE(RunStep(w, &w.m_oldReady));
        // Three runs were started: the failed load, the failed journals and the good one. Each
        // empties the project first, so nothing of a broken run is left for the one after it.
        EXPECT_EQ(std::count(m_transfers.calls.begin(), m_transfers.calls.end(), "CloseAll"), 3);
        EXPECT_EQ(m_transfers.calls.front(), "CloseAll");

        // A fill that fails reports nothing and stays.
        m_transfers.calls.clear();
        m_transfers.fill = false;
        ASSERT_TRUE(tov::ShowPage(w, &w.m_ofFill));
        ASSERT_TRUE(RunStep(w, &w.m_ofFill));
        // The call carries no path here because this test never set the van's file name.
        // ReportFillResult is missing because the fill failed.
        EXPECT_EQ(m_transfers.calls, std::vector<std::string>{"FillVanToFile"});
    });
    EXPECT_EQ(m_boxes.Boxes().size(), 0u);
}

TEST_F(WizardProgressTest, NoConnectionNoPortAndTheirMessages)
{
    // No network object and no port list in this program.
    struct Row {
        // `page` is a function instead of a pointer because every row makes its own CWizard, and
        // the page is a member of that wizard. Lambdas without captures convert to such a function
        // pointer.
        int method;
        CTolvaWizPageProgress *(*page)(CWizard &w);
        const char *message;
    } rows[] = {
        {0, [](CWizard &w) -> CTolvaWizPageProgress * { return &w.m_onPrepare; }, "Cannot connect to computer"},
        {0, [](CWizard &w) -> CTolvaWizPageProgress * { return &w.m_onFill; }, "Cannot connect to computer"},
        {1, [](CWizard &w) -> CTolvaWizPageProgress * { return &w.m_opPrepare; },
         "The parallel port is in use by another program"},
        {1, [](CWizard &w) -> CTolvaWizPageProgress * { return &w.m_opFill; },
         "The parallel port is in use by another program"},
    };
    for (const Row &row : rows) {
        CWizard w("Tovanel");
        CTolvaWizPageProgress *page = row.page(w);
        tov::RunSheet(w, [&] {
            ShowRunPage(w, 0, row.method, page);
            ASSERT_TRUE(RunStep(w, page));
            EXPECT_TRUE(WaitButtons(w, Buttons(true, true, false)));
            // The text stays at the step that failed, so the user can still see where it ended
            // after closing the message.
            EXPECT_EQ(Action(*page), "Connecting");
        });
        EXPECT_EQ(m_boxes.LastText(), row.message);
    }
    // One message for each of the four rows. No transfer was recorded, not even CloseAll: these
    // pages connect before they touch the project, so a failed connection leaves it as it was.
    EXPECT_EQ(m_boxes.Boxes().size(), 4u);
    EXPECT_TRUE(m_transfers.calls.empty());
}

TEST_F(WizardProgressTest, NewComputerByFilesAndUndo)
{
    {
        // The block ends this wizard before the undo part starts, which needs a new one made under
        // another host setting.
        CWizard w("Tovanel");
        w.m_nfSnapshot.m_strFileName = "C:\\NEWBOX Snapshot.qds";
        w.m_nfVan.m_strFileName = "C:\\OLDBOX.qdv";
        tov::RunSheet(w, [&] {
            ShowRunPage(w, 1, 2, &w.m_nfSnapshotProgress);
            ASSERT_TRUE(RunStep(w, &w.m_nfGoToOld));
            EXPECT_EQ(Action(w.m_nfSnapshotProgress), "Take snapshot");
            ASSERT_TRUE(tov::ShowPage(w, &w.m_nfUnload));
            m_transfers.unload = false;
            ASSERT_TRUE(RunStep(w, &w.m_nfUnload));
            m_transfers.unload = true;
            ASSERT_TRUE(RunStep(w, &w.m_nDone));
        });
        // Taking the snapshot does not empty the project, but each try at the unload does. The
        // failed try and the good one give two CloseAll and UnloadVanFromFile pairs, and the
        // result is reported once, after the good one.
        EXPECT_EQ(m_transfers.calls,
                  (std::vector<std::string>{"StoreThisComputerToFile C:\\NEWBOX Snapshot.qds", "CloseAll",
                                            "UnloadVanFromFile C:\\OLDBOX.qdv", "CloseAll",
                                            "UnloadVanFromFile C:\\OLDBOX.qdv", "ReportUnloadResult"}));
    }
    m_transfers.calls.clear();
    // Must be set before the wizard is constructed, since the constructor chooses the first pages
    // by it. Set later, the sheet would have no undo-or-migrate page to show.
    m_host.canUndo = true;
    CWizard w("Tovanel");
    tov::RunSheet(w, [&] {
        w.m_undoOrMigrate.m_nChoice = 0;
        // The page has to be active before the append, because the chosen run is put after the
        // active page.
        ASSERT_TRUE(tov::ShowPage(w, &w.m_undoOrMigrate));
        w.AppendUndoOrMigratePages();
        ASSERT_TRUE(tov::ShowPage(w, &w.m_undoInProgress));
        // No to the project's question: the page stays.
        m_transfers.undo = false;
        ASSERT_TRUE(RunStep(w, &w.m_undoInProgress));
        m_transfers.undo = true;
        ASSERT_TRUE(RunStep(w, &w.m_undoDone));
    });
    // Both tries empty the project before asking for the undo; the refused one ends without a
    // report.
    EXPECT_EQ(m_transfers.calls, (std::vector<std::string>{"CloseAll", "UndoMigration", "CloseAll", "UndoMigration",
                                                            "ReportUndoResult"}));
}

// ---- the new computer's network page

namespace {

// A socket that says when it is closed and deleted.
class TrackedSocket : public CDataSocket {
public:
    // The counters are references to ints outside the socket, so a test can read them after the
    // socket is gone. They must outlive every socket made with them.
    TrackedSocket(int &deleted, int &closed) : m_deleted(deleted), m_closed(closed) {}
    ~TrackedSocket() override { ++m_deleted; }
    void Close() override
    {
        // Counts explicit calls of Close. A Close made by the base class destructor would not be
        // counted, since this override is no longer reached by then.
        ++m_closed;
        CDataSocket::Close();
    }

private:
    int &m_deleted;
    int &m_closed;
};

// The network object holding the connection it made back to the old
// computer, as it does when it hands it to the page.
class TestNetwork : public CNetwork {
public:
    TestNetwork() : CNetwork(0, 0, 0) {}
    // Without this the network would hold no socket from the start, and the tests' checks that it
    // forgot the connection would pass without proving anything.
    void Hold(CDataSocket *pSocket) { m_pCommandSocket = pSocket; }
};

// The page with its data connections played here: a command's data
// connection opens (or not) and ends as the test says.
class TestNNPage : public CWizNNInProgress {
public:
    bool openData = true;
    // `dataOpened` counts the tries, also those that fail. The deleted and closed counts are kept
    // apart, because breaking off a transfer closes its socket while the end of the command
    // deletes it.
    int dataOpened = 0, dataDeleted = 0, dataClosed = 0, dataRefused = 0;
    std::vector<BOOL> dataEnds;
    CDataSocket *GetData() const { return m_pDataSocket; }

protected:
    // Returning FALSE leaves m_pDataSocket as it was, so the page sees a command whose data
    // connection never came.
    BOOL OpenCommandData() override
    {
        ++dataOpened;
        if (!openData)
            return FALSE;
        m_pDataSocket = new TrackedSocket(dataDeleted, dataClosed);
        return TRUE;
    }
    void RefuseCommandData() override { ++dataRefused; }
    // Notes whether the page called the command a success, then frees the socket. Deleting a null
    // pointer does nothing, so this also works when no data connection was opened. The pointer is
    // reset so that the next command starts without one.
    BOOL CloseCommandData(BOOL bSucceeded) override
    {
        dataEnds.push_back(bSucceeded);
        delete m_pDataSocket;
        m_pDataSocket = nullptr;
        return TRUE;
    }
};

const char kOldComputer[] = "10.77.14.1";

class NetworkPageTest : public WizardProgressTest {
protected:
    TestNetwork m_network;
    // One slot for each connection number given to Connect. Declared before m_page and so
    // destroyed after it: a socket that the page lets go late still has its counter.
    int m_deleted[4] = {}, m_closed[4] = {};
    TestNNPage m_page;

    // The page after the method page of the new computer's network run.
    void ShowPage(CWizard &w)
    {
        // The test's own page takes the place of the wizard's network page. The done page is added
        // behind it, since a completed move needs a page to go on to.
        w.RemovePagesAfterActive();
        w.AddPage(&m_page);
        w.AddPage(&w.m_nDone);
        ASSERT_TRUE(tov::ShowPage(w, &m_page));
    }
    // Next: the page waits.
    void StartWaiting(CWizard &w)
    {
        // Next leaves the same page active, as the step now waits for the other computer instead
        // of ending. The state check is what shows that the wait began.
        ASSERT_TRUE(tov::PressNext(w, &m_page));
        ASSERT_EQ(m_page.GetState(), CWizNNInProgress::stateWaitingFirst);
    }
    // The page shown, waiting, and the old computer's first connection.
    void FirstConnection(CWizard &w)
    {
        ShowPage(w);
        StartWaiting(w);
        Connect(0, kOldComputer);
    }
    // ... and the snapshot sent on it.
    void SnapshotTaken(CWizard &w)
    {
        FirstConnection(w);
        ASSERT_TRUE(m_page.OnCommand('T'));
    }
    // The wait ended, so that the sheet can be closed.
    void Leave()
    {
        // Some tests reach this with the wait already over, so EndWait is called for a running
        // wait alone.
        if (m_page.IsRunning())
            m_page.EndWait();
    }
    // The old computer's connection number i, from the peer.
    CDataSocket *Connect(int i, LPCSTR lpszPeer, LPCSTR lpszName = "OLDBOX")
    {
        // The network holds the socket before the page hears of it, in the order of a real
        // connection. If the page turns the connection away, the socket is deleted before this
        // returns. The pointer returned may then only be used when the page accepted it.
        CDataSocket *socket = new TrackedSocket(m_deleted[i], m_closed[i]);
        m_network.Hold(socket);
        m_page.OnPeerConnected(socket, lpszName, lpszPeer);
        return socket;
    }
};

} // namespace

TEST_F(NetworkPageTest, TheOldComputersPrepareAndFillOnTwoConnections)
{
    CWizard w("Tovanel");
    tov::RunSheet(w, [&] {
        ShowPage(w);
        StartWaiting(w);
        // Starting the wait registers the page with the network, and that is how later connections
        // find it.
        EXPECT_EQ(m_network.GetWizardPage(), &m_page);
        EXPECT_EQ(Action(m_page), "Waiting for Connection");
        EXPECT_TRUE(WaitButtons(w, Buttons(false, false, false, false)));
        // The project is emptied once, when the wait starts. The full list at the end shows that
        // the second connection does not empty it again.
        EXPECT_EQ(m_transfers.calls, std::vector<std::string>{"CloseAll"});

        CDataSocket *first = Connect(0, kOldComputer);
        EXPECT_EQ(m_page.GetState(), CWizNNInProgress::stateWaitingSnapshot);
        EXPECT_EQ(Action(m_page), "Waiting to take snapshot");
        EXPECT_EQ(m_page.GetCommandSocket(), first);

        EXPECT_TRUE(m_page.OnCommand('T'));
        EXPECT_EQ(m_page.GetState(), CWizNNInProgress::stateWaitingSecond);
        EXPECT_EQ(Action(m_page), "Waiting to unload van");
        // The page closed the first connection and the network forgot it.
        EXPECT_EQ(m_deleted[0], 1);
        EXPECT_EQ(m_network.GetCommandSocket(), nullptr);
        // The page stays registered between the two connections; otherwise the one that brings the
        // van would have no page to go to.
        EXPECT_EQ(m_network.GetWizardPage(), &m_page);
        EXPECT_TRUE(m_page.IsRunning());

        Connect(1, kOldComputer);
        EXPECT_EQ(m_page.GetState(), CWizNNInProgress::stateWaitingVan);
        EXPECT_EQ(Action(m_page), "Waiting to unload van");
        EXPECT_TRUE(m_page.OnCommand('U'));
        EXPECT_EQ(m_page.GetState(), CWizNNInProgress::stateComplete);
        EXPECT_EQ(Action(m_page), "Move complete");
        EXPECT_EQ(m_deleted[1], 1);
        EXPECT_EQ(m_network.GetWizardPage(), nullptr);
        // Next is pressed once the notification returned, never inside it.
        EXPECT_EQ(w.GetActivePage(), &m_page);
        // WaitActive lets the sheet's messages run, and the press of Next that was put off is
        // carried out there.
        EXPECT_TRUE(tov::WaitActive(w, &w.m_nDone));
    });
    EXPECT_EQ(m_transfers.calls, (std::vector<std::string>{"CloseAll", "StoreThisComputerToSocket",
                                                            "UnloadVanFromSocket", "ReportUnloadResult"}));
    // One entry for each command, 'T' and then 'U', both closed as successful. The two deletions
    // below match them, so no data socket is left over.
    EXPECT_EQ(m_page.dataEnds, (std::vector<BOOL>{TRUE, TRUE}));
    EXPECT_EQ(m_page.dataDeleted, 2);
    EXPECT_EQ(m_boxes.Boxes().size(), 0u);
}

TEST_F(NetworkPageTest, TheVanComesOnlyFromTheComputerThatTookTheSnapshot)
{
    CWizard w("Tovanel");
    tov::RunSheet(w, [&] {
        SnapshotTaken(w);
        // Another computer: sent away, the network free again, the page waits on.
        Connect(1, "10.77.14.9", "INTRUDER");
        // The socket sent away is deleted at once, and the network's pointer to it is cleared. If
        // it stayed set, it would point to a deleted socket.
        EXPECT_EQ(m_deleted[1], 1);
        EXPECT_EQ(m_network.GetCommandSocket(), nullptr);
        EXPECT_EQ(m_page.GetState(), CWizNNInProgress::stateWaitingSecond);
        EXPECT_EQ(m_page.GetCommandSocket(), nullptr);
        EXPECT_EQ(Action(m_page), "Waiting to unload van");
        // The same computer, its name written otherwise.
        CDataSocket *second = Connect(2, kOldComputer);
        EXPECT_EQ(m_page.GetState(), CWizNNInProgress::stateWaitingVan);
        EXPECT_EQ(m_page.GetCommandSocket(), second);
        // A connection while one is held is sent away too.
        Connect(3, kOldComputer);
        // Slot 3 is deleted while the socket from slot 2 stays the page's command socket: a late
        // caller must not push out the one being served.
        EXPECT_EQ(m_deleted[3], 1);
        EXPECT_EQ(m_page.GetCommandSocket(), second);
        Leave();
    });
}

TEST_F(NetworkPageTest, CommandsOutOfOrderEndTheWaitWithMoveFailed)
{
    struct Row {
        const char *what;
        bool afterSnapshot; // on the second connection
        BYTE command;
        bool openData, store;
    } rows[] = {
        {"'U' before the snapshot", false, 'U', true, true},
        {"an unknown command", false, 'X', true, true},
        {"a command that could not be read", false, 0, true, true},
        {"'T' without a data connection", false, 'T', false, true},
        {"'T' whose snapshot failed", false, 'T', true, false},
        {"'T' again on the second connection", true, 'T', true, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        CWizard w("Tovanel");
        tov::RunSheet(w, [&] {
            FirstConnection(w);
            if (row.afterSnapshot) {
                // This first 'T' has to succeed to bring the page to the second connection. That
                // is why the row's openData and store are set after it, not before.
                ASSERT_TRUE(m_page.OnCommand('T'));
                Connect(1, kOldComputer);
            }
            m_page.openData = row.openData;
            m_transfers.store = row.store;
            EXPECT_TRUE(m_page.OnCommand(row.command));
            EXPECT_EQ(Action(m_page), "Move failed");
            EXPECT_EQ(m_page.GetState(), CWizNNInProgress::stateIdle);
            EXPECT_EQ(m_page.GetCommandSocket(), nullptr);
            EXPECT_EQ(m_network.GetCommandSocket(), nullptr);
            EXPECT_EQ(m_network.GetWizardPage(), nullptr);
            // These ends are not counted as a failed move: the page stays and can wait again. A
            // van that could not be unloaded is different and leads to the failure page.
            EXPECT_FALSE(m_page.HasFailed());
            // Next waits again.
            EXPECT_TRUE(WaitButtons(w, Buttons(true, true, false)));
            StartWaiting(w);
            EXPECT_EQ(m_network.GetWizardPage(), &m_page);
            Leave();
        });
        // The next row needs a good data connection and a good store again for its own start.
        // Slots 0 and 1 are used by every row, so their counts go back to zero.
        m_page.openData = true;
        m_transfers.store = true;
        m_deleted[0] = m_deleted[1] = 0;
    }
    EXPECT_EQ(m_boxes.Boxes().size(), 0u);
}

TEST_F(NetworkPageTest, AFailedUnloadLeadsToTheFailurePage)
{
    CWizard w("Tovanel");
    tov::RunSheet(w, [&] {
        SnapshotTaken(w);
        Connect(1, kOldComputer);
        m_transfers.unload = false;
        ASSERT_TRUE(m_page.OnCommand('U'));
        EXPECT_EQ(Action(m_page), "Move failed");
        EXPECT_TRUE(m_page.HasFailed());
        EXPECT_TRUE(tov::WaitActive(w, &w.m_nFailed));
        // The failure page took the place of the done page, so a failed move cannot reach the page
        // that says it is done.
        EXPECT_EQ(tov::PageIds(w).back(), static_cast<UINT>(IDD_WIZ_NFAILED));
        EXPECT_EQ(w.GetPageIndex(&w.m_nDone), -1);
        // Left, the page forgets the failure.
        EXPECT_FALSE(m_page.HasFailed());
    });
    // The van's data connection was opened and then closed as failed, unlike a refused van, which
    // never opens one.
    EXPECT_EQ(m_page.dataEnds.back(), FALSE);
    EXPECT_EQ(std::count(m_transfers.calls.begin(), m_transfers.calls.end(), "ReportUnloadResult"), 0);
}

TEST_F(NetworkPageTest, AVanIsRefusedBeforeItComesWhileTheProjectHoldsAnUnloadTask)
{
    CWizard w("Tovanel");
    tov::RunSheet(w, [&] {
        SnapshotTaken(w);
        Connect(1, kOldComputer);
        m_transfers.canUnload = false;
        // The snapshot has already opened one data connection, so the count is compared with its
        // value before 'U' instead of with zero.
        const int opened = m_page.dataOpened;
        ASSERT_TRUE(m_page.OnCommand('U'));
        EXPECT_EQ(m_page.dataRefused, 1);
        EXPECT_EQ(m_page.dataOpened, opened) << "no data connection for a refused van";
        EXPECT_EQ(Action(m_page), "Move failed");
        EXPECT_TRUE(m_page.HasFailed());
        EXPECT_TRUE(tov::WaitActive(w, &w.m_nFailed));
    });
    EXPECT_EQ(std::count(m_transfers.calls.begin(), m_transfers.calls.end(), "UnloadVanFromSocket"), 0);
}

TEST_F(NetworkPageTest, TheOldComputerClosingReleasesTheConnectionAndThePageServesAgain)
{
    CWizard w("Tovanel");
    tov::RunSheet(w, [&] {
        ShowPage(w);
        StartWaiting(w);
        CDataSocket *first = Connect(0, kOldComputer);
        // The close as the socket reports it: the page's answer is taken
        // inside the socket's own notification.
        EXPECT_TRUE(first->NotifyClose());
        // Deleting the socket here would destroy the object whose NotifyClose has only just
        // returned to the caller. The deletion is left to the message loop, which PumpUntil runs
        // below for at most 5000 ms.
        EXPECT_EQ(m_deleted[0], 0);
        EXPECT_EQ(m_network.GetCommandSocket(), nullptr);
        EXPECT_EQ(m_network.GetWizardPage(), nullptr);
        EXPECT_EQ(m_page.GetState(), CWizNNInProgress::stateIdle);
        // A close by the other side while the page waits is not shown as "Move failed"; the text
        // of the last wait stays.
        EXPECT_EQ(Action(m_page), "Waiting to take snapshot");
        EXPECT_TRUE(tov::PumpUntil([&] { return m_deleted[0] == 1; }, 5000));
        EXPECT_TRUE(WaitButtons(w, Buttons(true, true, false)));
        // Served again.
        StartWaiting(w);
        Connect(1, kOldComputer);
        EXPECT_EQ(m_page.GetState(), CWizNNInProgress::stateWaitingSnapshot);
        ASSERT_TRUE(m_page.OnCommand('T'));
        EXPECT_EQ(m_page.GetState(), CWizNNInProgress::stateWaitingSecond);
        Leave();
    });
    EXPECT_EQ(m_boxes.Boxes().size(), 0u);
}

TEST_F(NetworkPageTest, ACloseDuringATransferClosesItsDataSocketAndTheEndCleansUp)
{
    CWizard w("Tovanel");
    tov::RunSheet(w, [&] {
        SnapshotTaken(w);
        CDataSocket *second = Connect(1, kOldComputer);
        // The fake calls this from inside a running transfer, so the page's command handling is
        // still on the stack when the close arrives. It is called for every transfer, hence the
        // test of the name.
        m_transfers.during = [&](const std::string &name) {
            if (name != "UnloadVanFromSocket")
                return;
            EXPECT_TRUE(m_page.OnClose(second));
            // Only the data socket: the transfer on the stack still uses the rest.
            EXPECT_EQ(m_page.dataClosed, 1);
            EXPECT_EQ(m_page.dataDeleted, 1); // the first one's
            EXPECT_EQ(m_deleted[1], 0);
            EXPECT_EQ(m_page.GetState(), CWizNNInProgress::stateWaitingVan);
            EXPECT_TRUE(m_page.IsRunning());
            // Stands for the broken line: the unload that is running now returns failure, and the
            // page cleans up on its normal way out.
            m_transfers.unload = false;
        };
        ASSERT_TRUE(m_page.OnCommand('U'));
        // With the command finished, nothing uses the connection any more and it is released. The
        // data sockets deleted are now two, the snapshot's and the van's.
        EXPECT_EQ(m_deleted[1], 1);
        EXPECT_EQ(m_page.dataDeleted, 2);
        EXPECT_EQ(m_network.GetCommandSocket(), nullptr);
        EXPECT_EQ(Action(m_page), "Move failed");
        EXPECT_TRUE(tov::WaitActive(w, &w.m_nFailed));
    });
}

TEST_F(NetworkPageTest, StopAsksNoWaitsOnYesEndsTheWait)
{
    CWizard w("Tovanel");
    tov::RunSheet(w, [&] {
        ShowPage(w);
        StartWaiting(w);
        // The answer is set before the click, because the question opens and is answered inside
        // ClickControl.
        m_boxes.Answer(IDNO);
        tov::ClickControl(&m_page, IDC_WIZ_STOP);
        EXPECT_EQ(m_page.GetState(), CWizNNInProgress::stateWaitingFirst);
        EXPECT_EQ(m_network.GetWizardPage(), &m_page);
        m_boxes.Answer(IDYES);
        tov::ClickControl(&m_page, IDC_WIZ_STOP);
        EXPECT_EQ(m_page.GetState(), CWizNNInProgress::stateIdle);
        EXPECT_EQ(m_network.GetWizardPage(), nullptr);
        EXPECT_EQ(Action(m_page), ""); // nothing had begun
        EXPECT_TRUE(WaitButtons(w, Buttons(true, true, false)));

        // During a transfer the Stop only clears the flag; the failed
        // transfer ends the wait.
        StartWaiting(w);
        Connect(0, kOldComputer);
        m_transfers.during = [&](const std::string &name) {
            if (name != "StoreThisComputerToSocket")
                return;
            m_boxes.Answer(IDYES);
            tov::ClickControl(&m_page, IDC_WIZ_STOP);
            // The transfer is still running, so the state does not change yet. Ending the wait
            // here would take the connection away from under it.
            EXPECT_FALSE(m_page.IsContinuing());
            EXPECT_EQ(m_page.GetState(), CWizNNInProgress::stateWaitingSnapshot);
            m_transfers.store = false;
        };
        ASSERT_TRUE(m_page.OnCommand('T'));
        EXPECT_EQ(Action(m_page), "Move failed");
        EXPECT_EQ(m_page.GetState(), CWizNNInProgress::stateIdle);
    });
    // Three clicks of Stop, answered No, Yes and Yes, each ask once.
    EXPECT_EQ(m_boxes.Count("Are you sure you want to stop this process?"), 3u);
}

// ---- the new computer's cable page

namespace {

// `length` is the size of the data sent with the command. With `received` false the caller was
// there but its command never arrived whole.
struct Step {
    BYTE code;
    UINT length;
    bool received = true;
};

// The old computer at the other end of the cable, as a script of commands.
// When the script is over the user presses Stop.
class ScriptedLine : public CWizCableLine {
public:
    ScriptedLine(CWizNPInProgress &page, std::vector<Step> script) : m_page(page), m_script(std::move(script)) {}

    BOOL WaitForCaller() override
    {
        // The page's text is logged at each wait, so the expected logs check what the user reads
        // as well as the order of commands and replies.
        log.push_back("wait: " + Action(m_page));
        // Without the Stop and the FALSE the serving loop would have no end, and ReceiveCommand
        // would read past the script.
        if (m_next >= m_script.size()) {
            m_page.Stop();
            return FALSE;
        }
        return TRUE;
    }
    BOOL ReceiveCommand(CPortCommand &command) override
    {
        // Relies on WaitForCaller having returned TRUE just before, which proves that m_next is
        // inside the script. A lost command uses up its step too.
        const Step &step = m_script[m_next++];
        if (!step.received)
            return log.push_back("lost"), FALSE;
        log.push_back(std::string(1, static_cast<char>(step.code)));
        command.m_bCode = step.code;
        // Gives the command its data length, by which the page accepts {'I', 12} and refuses {'T',
        // 3}.
        command.Allocate(step.length);
        return TRUE;
    }
    BOOL SendReply(BOOL bAccept) override { return log.push_back(bAccept ? "Y" : "N"), TRUE; }
    BOOL AnswerIdentify() override { return log.push_back("identity"), TRUE; }
    // No port is needed: the transfers that would use it are faked.
    CParallelPort *GetPort() override { return nullptr; }

    std::vector<std::string> log;

private:
    CWizNPInProgress &m_page;
    std::vector<Step> m_script;
    size_t m_next = 0;
};

} // namespace

TEST_F(WizardProgressTest, TheCableServingLoop)
{
    const Step I = {'I', 12}, T = {'T', 0}, U = {'U', 0};
    struct Row {
        const char *what;
        std::vector<Step> script;
        bool store, unload;
        BOOL result;
        // The page's state when the loop ends: 2 while waiting for the snapshot, 3 while waiting
        // for the van, 4 when complete. Script {T, T} accepts the first 'T' and moves to 3, then
        // answers the second with "N" and ends there.
        int state;
        std::vector<std::string> log;
        // A Stop leaves the text of the wait, while a refused, lost or failed command shows "Move
        // failed".
        std::string text;
        // Set by the failed unload alone; the other rows that end early leave the page ready to
        // serve again.
        bool failed;
        // Counts the tries, so a snapshot that was accepted and then failed is 1, and a refused
        // 'T' adds nothing.
        int stores;
    } rows[] = {
        {"identify, snapshot, van",
         {I, T, U},
         true,
         true,
         TRUE,
         4,
         {"wait: Waiting to take snapshot", "I", "Y", "identity", "wait: Waiting to take snapshot", "T", "Y",
          "wait: Waiting to unload van", "U", "Y"},
         "Move complete",
         false,
         1},
        {"identify between them", {T, I, U}, true, true, TRUE, 4,
         {"wait: Waiting to take snapshot", "T", "Y", "wait: Waiting to unload van", "I", "Y", "identity",
          "wait: Waiting to unload van", "U", "Y"},
         "Move complete", false, 1},
        {"the van before the snapshot", {U}, true, true, FALSE, 2, {"wait: Waiting to take snapshot", "U", "N"},
         "Move failed", false, 0},
        {"the snapshot twice", {T, T}, true, true, FALSE, 3,
         {"wait: Waiting to take snapshot", "T", "Y", "wait: Waiting to unload van", "T", "N"}, "Move failed", false,
         1},
        {"an unknown command", {{'E', 0}}, true, true, FALSE, 2, {"wait: Waiting to take snapshot", "E", "N"},
         "Move failed", false, 0},
        {"a snapshot command with data", {{'T', 3}}, true, true, FALSE, 2,
         {"wait: Waiting to take snapshot", "T", "N"}, "Move failed", false, 0},
        {"no command after the caller", {{'T', 0, false}}, true, true, FALSE, 2,
         {"wait: Waiting to take snapshot", "lost"}, "Move failed", false, 0},
        {"the snapshot failed", {T}, false, true, FALSE, 2, {"wait: Waiting to take snapshot", "T", "Y"},
         "Move failed", false, 1},
        {"stopped while waiting", {}, true, true, FALSE, 2, {"wait: Waiting to take snapshot"},
         "Waiting to take snapshot", false, 0},
        {"the unload failed", {T, U}, true, false, FALSE, 3,
         {"wait: Waiting to take snapshot", "T", "Y", "wait: Waiting to unload van", "U", "Y"}, "Move failed", true,
         1},
    };
    // One page serves all the rows, so each ServeLine also has to start over from the state the
    // row before left behind, such as 4 after a completed move.
    CWizard w("Tovanel");
    CWizNPInProgress &page = w.m_npProgress;
    tov::RunSheet(w, [&] {
        w.m_portQuery.m_nPort = 0;
        tov::AppendComputerPages(w, 1);
        w.AddPage(&page);
        ASSERT_TRUE(tov::ShowPage(w, &page));
        for (const Row &row : rows) {
            SCOPED_TRACE(row.what);
            m_transfers.calls.clear();
            m_transfers.store = row.store;
            m_transfers.unload = row.unload;
            // A script that runs out presses Stop on this shared page. The flag is cleared so that
            // the stop does not reach into the next row.
            page.ResetStop();
            ScriptedLine line(page, row.script);
            // The loop is called directly, not through Next, which would first have to open a real
            // port.
            EXPECT_EQ(page.ServeLine(line), row.result);
            EXPECT_EQ(page.GetState(), row.state);
            EXPECT_EQ(line.log, row.log);
            EXPECT_EQ(Action(page), row.text);
            EXPECT_EQ(page.HasFailed() != FALSE, row.failed);
            EXPECT_EQ(std::count(m_transfers.calls.begin(), m_transfers.calls.end(), "StoreThisComputerToPort"),
                      row.stores);
            EXPECT_EQ(std::count(m_transfers.calls.begin(), m_transfers.calls.end(), "ReportUnloadResult"),
                      row.state == 4 ? 1 : 0);
        }
    });
    EXPECT_EQ(m_boxes.Boxes().size(), 0u);
}

TEST_F(WizardProgressTest, TheCableRefusesAVanWhileTheProjectHoldsAnUnloadTask)
{
    const Step T = {'T', 0}, U = {'U', 0};
    CWizard w("Tovanel");
    CWizNPInProgress &page = w.m_npProgress;
    tov::RunSheet(w, [&] {
        w.m_portQuery.m_nPort = 0;
        tov::AppendComputerPages(w, 1);
        w.AddPage(&page);
        ASSERT_TRUE(tov::ShowPage(w, &page));
        m_transfers.canUnload = false;
        ScriptedLine line(page, {T, U});
        EXPECT_FALSE(page.ServeLine(line));
        // The snapshot is still taken; the refusal comes as "N" to the 'U' itself, before any van
        // data is sent. An unload that fails later has been answered "Y".
        EXPECT_EQ(line.log, (std::vector<std::string>{"wait: Waiting to take snapshot", "T", "Y",
                                                      "wait: Waiting to unload van", "U", "N"}));
        EXPECT_EQ(Action(page), "Move failed");
        EXPECT_TRUE(page.HasFailed());
    });
    EXPECT_EQ(std::count(m_transfers.calls.begin(), m_transfers.calls.end(), "UnloadVanFromPort"), 0);
}

TEST_F(WizardProgressTest, TheCablePageWithoutItsPortStays)
{
    CWizard w("Tovanel");
    tov::RunSheet(w, [&] {
        w.m_portQuery.m_nPort = 0;
        tov::AppendComputerPages(w, 1);
        w.AddPage(&w.m_npProgress);
        w.AddPage(&w.m_nDone);
        ASSERT_TRUE(tov::ShowPage(w, &w.m_npProgress));
        ASSERT_TRUE(RunStep(w, &w.m_npProgress));
        EXPECT_EQ(Action(w.m_npProgress), "Waiting for Connection");
        EXPECT_TRUE(WaitButtons(w, Buttons(true, true, false)));
    });
    EXPECT_EQ(m_boxes.LastText(), "The parallel port is in use by another program");
    // This page empties the project before it tries the port, unlike the old computer's cable
    // pages, which record no call when the port is in use.
    EXPECT_EQ(m_transfers.calls, std::vector<std::string>{"CloseAll"});
}
