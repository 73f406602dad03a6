// Archives over the cable between two threads, the serving loop and the
// calling side with a project of the test's own, and the cases where the
// transfer must end with one message and no wrong data.
#include "tests/channels/parallel/CableFixture.h"
#include "tests/channels/parallel/PortTestSupport.h"

#include "channels/parallel/ParallelPortList.h"
#include "channels/parallel/PortCall.h"
#include "channels/parallel/PortCommand.h"
#include "channels/parallel/PortServer.h"
#include "engine/archive/ValidateFile.h"
#include "engine/archive/NotFile.h"
#include "tests/support/CableWire.h"
#include "tests/support/MessageBoxCapture.h"

#include <string.h>

using cabletest::BlobArcHelper;
using cabletest::LoadTransfer;
using cabletest::StoreTransfer;
using cabletest::CableLink;
using cabletest::MixedData;

namespace {

TEST_F(CableLink, ArchivesBothWays)
{
    Connect();
    tov::MessageBoxCapture boxes;
    const std::string there = MixedData(300000, 5), back = MixedData(70000, 6);
    std::string farGot;
    RunFar([&](CParallelPort &p) {
        BlobArcHelper out(there);
        Check(out.StoreToPort(&p), "storing");
        BlobArcHelper in;
        Check(in.LoadFromPort(&p), "loading");
        farGot = in.payload;
    });
    BlobArcHelper in;
    EXPECT_TRUE(in.LoadFromPort(&nearPort));
    BlobArcHelper out(back);
    EXPECT_TRUE(out.StoreToPort(&nearPort));
    JoinFar();
    EXPECT_TRUE(in.payload == there);
    EXPECT_TRUE(farGot == back);
    EXPECT_EQ(0u, boxes.Count());
    EXPECT_EQ(0, timeouts.asked);
}

TEST_F(CableLink, TheWritersLastFlushBlocksAreTakenToo)
{
    // The payload is complete before the writer's last block, which holds
    // only flush bytes; the writer still waits for its reply.
    for (const std::string &last : {tov::RepeatedFlushBlock(), tov::CutFlushBlock()}) {
        const std::string payload = tov::PayloadEndingInBlock(
            last, [](size_t n) { return MixedData(n, 9); },
            [](const std::string &p, CFile *channel) { return BlobArcHelper(p).StoreToCable(channel); });
        ASSERT_FALSE(payload.empty()) << last.size();
        Connect();
        nearPort.SetTimeout(2000);
        farPort.SetTimeout(2000);
        tov::MessageBoxCapture boxes;
        std::atomic<bool> stored{false};
        RunFar([&](CParallelPort &p) { stored = BlobArcHelper(payload).StoreToPort(&p) != FALSE; });
        BlobArcHelper in;
        EXPECT_TRUE(in.LoadFromPort(&nearPort)) << last.size();
        JoinFar();
        EXPECT_TRUE(stored) << "the writer waited for the reply to its last block of " << last.size();
        EXPECT_TRUE(in.payload == payload);
        EXPECT_EQ(0, timeouts.asked);
        EXPECT_EQ(0u, boxes.Count());
    }
}

TEST_F(CableLink, AFrozenPeerEndsBothSidesWithOneMessageEach)
{
    Connect();
    nearPort.SetTimeout(500);
    farPort.SetTimeout(500);
    CableFaults faults = {};
    faults.bFreeze = TRUE;
    faults.dwFreezeAfter = 20000;
    cable.End(0).SetFaults(faults);
    tov::MessageBoxCapture boxes;
    std::atomic<bool> stored{true};
    RunFar([&](CParallelPort &p) { stored = BlobArcHelper(MixedData(100000, 4)).StoreToPort(&p) != FALSE; });
    BlobArcHelper in;
    EXPECT_FALSE(in.LoadFromPort(&nearPort));
    JoinFar();
    EXPECT_FALSE(stored);
    EXPECT_EQ(2u, boxes.Count("Parallel port connection timed out"));
    EXPECT_EQ(2u, boxes.Count());
}

// ---- the serving loop and the calling side

// The project as the cable server sees it.
class TestHost : public CPortServerHost {
public:
    BOOL StoreThisComputer(CParallelPort *pPort) override { return BlobArcHelper(snapshot).StoreToPort(pPort); }
    BOOL CanUnloadVan() override { return !unloadTaskExists; }
    BOOL UnloadVanFromPort(CParallelPort *pPort) override
    {
        ++unloads;
        BlobArcHelper in;
        BOOL ok = in.LoadFromPort(pPort);
        van = in.payload;
        return ok;
    }
    void ReportUnloadResult() override { ++reports; }

    std::string snapshot, van;
    bool unloadTaskExists = false;
    int unloads = 0, reports = 0;
};


// The near end as the application's LPT1 (through the list and the
// stand-in library), the far end a served port on its own thread.
class ServedCable : public CableLink {
protected:
    ServedCable()
    {
        settings.SetText("Ports", "1");
        list.EnumeratePorts();
        m_prev = SetCurrentProgress(&nearSink);
    }
    ~ServedCable() override { SetCurrentProgress(m_prev); }

    cabletest::AppScope app;
    cabletest::StandInSettings settings;
    cabletest::FakeSpooler spooler;
    CParallelPortList list;
    TestHost host;
    std::atomic<int> served{-1};

private:
    CProgressBase *m_prev;
};

TEST_F(ServedCable, SnapshotVanRefusalsAndTheEnd)
{
    ASSERT_EQ(1, list.GetPortCount());
    list.GetPort(0)->SetTimeout(TestTimeout);
    tov::MessageBoxCapture boxes;
    host.snapshot = MixedData(50000, 11);
    RunFar([&](CParallelPort &p) { served = CPortServer(&p, host).Serve(&farSink); });

    LoadTransfer snapshot;
    EXPECT_TRUE(CPortCall(list, 0).Run(CPortCommand::SendSnapshot, snapshot));
    EXPECT_TRUE(snapshot.helper.payload == host.snapshot);

    const std::string van = MixedData(80000, 12);
    StoreTransfer fill(van);
    EXPECT_TRUE(CPortCall(list, 0).Run(CPortCommand::UnloadVan, fill));
    EXPECT_EQ(0u, boxes.Count());

    // A second unload while the first one's task exists is refused.
    host.unloadTaskExists = true;
    CPortCall refused(list, 0);
    EXPECT_FALSE(refused.Run(CPortCommand::UnloadVan, fill));
    EXPECT_EQ(CPortCall::resultNotConnected, refused.GetResult());

    // An identify of the wrong length is refused, and the server goes on.
    CParallelPort *port = list.OpenPort(0);
    ASSERT_TRUE(port);
    ASSERT_TRUE(port->SyncAsCaller());
    EXPECT_FALSE(port->SendCommand(CPortCommand::Identify, "short", 5));
    port->Close();

    // An unknown command ends the loop.
    CPortCall unknown(list, 0);
    EXPECT_FALSE(unknown.Run(0x45, fill));
    JoinFar();
    EXPECT_EQ(CPortServer::endInvalidCommand, served);
    // The one unload that was accepted (the server's thread has ended).
    EXPECT_EQ(1, host.unloads);
    EXPECT_EQ(1, host.reports);
    EXPECT_TRUE(host.van == van);
    EXPECT_EQ(2u, boxes.Count("Cannot connect to remote computer"));
    EXPECT_EQ(1u, boxes.Count("Invalid command: 45"));
    EXPECT_EQ(3u, boxes.Count());
    EXPECT_EQ(0, list.GetUserCount());
    // Each call stopped the spooler and started it again.
    EXPECT_EQ(spooler.Count("stop"), spooler.Count("start"));
    EXPECT_EQ(5, spooler.Count("stop"));
}

TEST_F(ServedCable, NoCommandAndAStopEndTheLoop)
{
    tov::MessageBoxCapture boxes;
    farPort.SetTimeout(300);
    RunFar([&](CParallelPort &p) { served = CPortServer(&p, host).Serve(&farSink); });
    CParallelPort *port = list.OpenPort(0);
    ASSERT_TRUE(port);
    ASSERT_TRUE(port->SyncAsCaller());
    // ...and no command follows.
    JoinFar();
    port->Close();
    EXPECT_EQ(CPortServer::endNoCommand, served);
    EXPECT_EQ(1u, boxes.Count("Timeout waiting for command"));

    // A Stop while the server waits for a caller: no message.
    farSink.Stop();
    RunFar([&](CParallelPort &p) { served = CPortServer(&p, host).Serve(&farSink); });
    JoinFar();
    EXPECT_EQ(CPortServer::endStopped, served);
    EXPECT_EQ(1u, boxes.Count());
}

TEST_F(ServedCable, CallingWithoutAFreePort)
{
    tov::MessageBoxCapture boxes;
    ASSERT_TRUE(list.OpenPort(0));
    StoreTransfer fill("x");
    CPortCall call(list, 0);
    EXPECT_FALSE(call.Run(CPortCommand::UnloadVan, fill));
    EXPECT_EQ(CPortCall::resultNoPort, call.GetResult());
    ASSERT_EQ(1u, boxes.Count());
    EXPECT_EQ("The parallel port is in use by another program", boxes.LastText());
    list.GetPort(0)->Close();
}

} // namespace
