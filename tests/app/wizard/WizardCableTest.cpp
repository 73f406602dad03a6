// The wizard's cable pages over a cable in memory: the page on this
// thread, through the application's LPT1, the other computer on a thread of
// its own at the cable's far end. The project's transfers are faked, but
// they move real archives over the port, so every command, reply and
// identify exchange is the cable's own.
#include "app/wizard/WizardRes.h"
#include "channels/parallel/PortCommand.h"
#include "channels/parallel/PortServer.h"
#include "tests/app/wizard/FakeTransfers.h"
#include "tests/app/wizard/WizardTestSupport.h"
#include "tests/channels/parallel/CableFixture.h"
#include "tests/channels/parallel/PortTestSupport.h"
#include "tests/support/AboutTestApp.h"
#include "tests/support/FakeWizardHost.h"
#include "tests/support/GuiDriver.h"
#include "tests/support/MessageBoxCapture.h"

#include <gtest/gtest.h>

namespace {

using cabletest::BlobArcHelper;
using cabletest::MixedData;

// The new computer as the Control Center's cable server serves it.
class FarComputer : public CPortServerHost {
public:
    // Uses the same helper that reads at the other end, so the payloads can be compared byte for
    // byte.
    BOOL StoreThisComputer(CParallelPort *pPort) override { return BlobArcHelper(snapshot).StoreToPort(pPort); }
    // This host refuses no van, so a refusal would have to come from the server itself.
    BOOL CanUnloadVan() override { return TRUE; }
    BOOL UnloadVanFromPort(CParallelPort *pPort) override
    {
        BlobArcHelper in;
        BOOL ok = in.LoadFromPort(pPort);
        // Kept even when the load failed: the number of entries is the number of vans begun, and a
        // damaged one shows in its contents.
        vans.push_back(in.payload);
        return ok;
    }
    void ReportUnloadResult() override {}

    // Made with other arguments than the fixture's sent, so a transfer of the wrong data shows up
    // in the comparison.
    std::string snapshot = MixedData(30000, 21);
    std::vector<std::string> vans;
};

class WizardCableTest : public ::testing::Test, public cabletest::CablePair {
protected:
    WizardCableTest()
    {
        m_ports.m_list.EnumeratePorts();
        // A missing port only leaves m_port null here. GoogleTest's ASSERT macros cannot be used
        // in a constructor, so each test begins by checking the pointer.
        m_port = m_ports.m_list.GetPort(0);
        if (m_port)
            m_port->SetTimeout(TestTimeout);
        // The transfers of the project move archives on the port they are given.
        m_transfers.during = [this](const std::string &name) {
            // The last entry in channels is the channel of the transfer now running. The list
            // holds untyped const pointers, and the cast back is right only because the cable
            // pages hand over a CParallelPort.
            CParallelPort *port = m_transfers.channels.empty()
                                      ? nullptr
                                      : static_cast<CParallelPort *>(const_cast<void *>(m_transfers.channels.back()));
            // These two calls receive. The load's result is not used; the tests compare the
            // payload instead.
            if (name == "AddMachineFromPort" || name == "UnloadVanFromPort") {
                BlobArcHelper in;
                in.LoadFromPort(port);
                received.push_back(in.payload);
            } else if (name == "FillVanToPort" || name == "StoreThisComputerToPort") {
                // Sends without looking at the result the fake is set to give, so a van whose fill
                // is set to fail still crosses the cable whole.
                BlobArcHelper(sent).StoreToPort(port);
            }
        };
    }

    CAboutTestApp m_app;
    tov::FakeWizardHost m_host;
    tov::WizardRules m_rules;
    tov::MessageBoxCapture m_boxes;
    tov::FakeTransfers m_transfers;
    cabletest::FakeSpooler m_spooler;
    tov::WizardPorts m_ports{"1"};
    CParallelPort *m_port = nullptr;
    std::string sent = MixedData(40000, 22);
    std::vector<std::string> received;
};

} // namespace

TEST_F(WizardCableTest, TheOldComputerPreparesAndFillsOverTheCable)
{
    ASSERT_TRUE(m_port);
    FarComputer server;
    std::atomic<int> served{-1};
    // The far thread works on server and served by reference, so it has to be joined before they
    // go out of scope.
    RunFar([&](CParallelPort &p) { served = CPortServer(&p, server).Serve(&farSink); });
    CWizard w("Tovanel");
    tov::RunSheet(w, [&] {
        // The first number picks the computer, 0 for the old and 1 for the new; the second picks
        // the connection, 0 for the network and 1 for the cable.
        tov::AppendRun(w, 0, 1);
        // One port: no port page.
        EXPECT_EQ(tov::PageIds(w).back(), static_cast<UINT>(IDD_WIZ_ONDONE));
        ASSERT_TRUE(tov::ShowPage(w, &w.m_opPrepare));
        ASSERT_TRUE(tov::PressNext(w, &w.m_oldReady));
        ASSERT_EQ(received.size(), 1u);
        EXPECT_TRUE(received[0] == server.snapshot);
        ASSERT_TRUE(tov::ShowPage(w, &w.m_opFill));
        ASSERT_TRUE(tov::PressNext(w, &w.m_onDone));
        // A van transfer that began and failed: "Migration Canceled" follows.
        m_transfers.fill = false;
        ASSERT_TRUE(tov::ShowPage(w, &w.m_opFill));
        ASSERT_TRUE(tov::PressNext(w, &w.m_onFailed));
        EXPECT_EQ(tov::PageIds(w).back(), static_cast<UINT>(IDD_WIZ_ONFAILED));
        // The closing page has left the run, since GetPageIndex gives -1 for a page the sheet does
        // not hold.
        EXPECT_EQ(w.GetPageIndex(&w.m_onDone), -1);
    });
    // Stop comes before the join: the server is still waiting for another caller, and the join
    // would wait for it in turn.
    farSink.Stop();
    JoinFar();
    // The stop ended its wait for the next caller.
    EXPECT_EQ(served, CPortServer::endNoCaller);
    ASSERT_EQ(server.vans.size(), 2u);
    EXPECT_TRUE(server.vans[0] == sent && server.vans[1] == sent);
    // The second fill adds a single call: no task or journals are made again, and no result is
    // reported for the failed van.
    EXPECT_EQ(m_transfers.calls,
              (std::vector<std::string>{"CloseAll", "AddMachineFromPort", "CreateFillTask other", "CreateJournals",
                                        "FillVanToPort", "ReportFillResult", "FillVanToPort"}));
    EXPECT_EQ(m_boxes.Boxes().size(), 0u);
    EXPECT_EQ(m_ports.m_list.GetUserCount(), 0);
}

TEST_F(WizardCableTest, TheNewComputerServesTheSnapshotThenTheVan)
{
    ASSERT_TRUE(m_port);
    const std::string van = MixedData(50000, 23);
    // Plays the calling computer. Connect opens the first command; the second needs a SyncAsCaller
    // before it.
    RunFar([&](CParallelPort &p) {
        Check(p.Connect() != FALSE, "connect");
        Check(p.SendCommand(CPortCommand::SendSnapshot, nullptr, 0) != FALSE, "T");
        BlobArcHelper in;
        Check(in.LoadFromPort(&p) != FALSE, "snapshot");
        Check(in.payload == sent, "the snapshot's bytes");
        Check(p.SyncAsCaller() != FALSE, "sync");
        Check(p.SendCommand(CPortCommand::UnloadVan, nullptr, 0) != FALSE, "U");
        Check(BlobArcHelper(van).StoreToPort(&p) != FALSE, "van");
    });
    CWizard w("Tovanel");
    tov::RunSheet(w, [&] {
        tov::AppendRun(w, 1, 1);
        ASSERT_TRUE(tov::ShowPage(w, &w.m_npProgress));
        // One press of Next covers both commands. The closing page comes only after the van, not
        // after the snapshot.
        ASSERT_TRUE(tov::PressNext(w, &w.m_nDone));
        EXPECT_EQ(static_cast<LPCSTR>(w.m_npProgress.GetActionText()), std::string("Move complete"));
        // The first far thread has to be finished before RunFar is used again below.
        JoinFar();
        // Only the van arrives on this side; the snapshot went out from here and was compared at
        // the far end.
        ASSERT_EQ(received.size(), 1u);
        EXPECT_TRUE(received[0] == van);

        // The van before the snapshot: refused, and the page stays.
        std::atomic<bool> refused{false};
        // The && keeps a failed sync from passing as a refusal: refused is true only if the sync
        // worked and the command was then turned down.
        RunFar([&](CParallelPort &p) {
            refused = p.SyncAsCaller() && !p.SendCommand(CPortCommand::UnloadVan, nullptr, 0);
        });
        // The page begins anew, so the snapshot served in its first run does not count for this
        // one.
        ASSERT_TRUE(tov::ShowPage(w, &w.m_npProgress));
        ASSERT_TRUE(tov::PressNext(w, &w.m_npProgress));
        JoinFar();
        EXPECT_TRUE(refused);
        EXPECT_EQ(static_cast<LPCSTR>(w.m_npProgress.GetActionText()), std::string("Move failed"));
        EXPECT_TRUE(tov::WaitButtons(w, tov::Buttons(true, true, false)));
    });
    // The refused van leaves only the second CloseAll behind; nothing was stored or unloaded in
    // that run.
    EXPECT_EQ(m_transfers.calls, (std::vector<std::string>{"CloseAll", "StoreThisComputerToPort", "UnloadVanFromPort",
                                                            "ReportUnloadResult", "CloseAll"}));
    EXPECT_EQ(m_boxes.Boxes().size(), 0u);
    EXPECT_EQ(m_ports.m_list.GetUserCount(), 0);
}
