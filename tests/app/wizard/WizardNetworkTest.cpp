// The new computer's network page on real sockets: the scripted peer plays
// the old computer on loopback, byte by byte (connect-to-me, the command
// connections this computer makes back, 'T' and 'U' with their data
// connections and end-of-transfer handshakes). The project's transfers are
// faked but move real archives over the data connections.
#include "app/wizard/WizardRes.h"
#include "channels/network/DataSocket.h"
#include "channels/network/NetworkRes.h"
#include "tests/app/wizard/FakeTransfers.h"
#include "tests/app/wizard/WizardTestSupport.h"
#include "tests/support/AboutTestApp.h"
#include "tests/support/FakeWizardHost.h"
#include "tests/support/GuiDriver.h"
#include "tests/support/MessageBoxCapture.h"
#include "tests/support/NetworkFixture.h"
#include "tests/support/SampleArchive.h"
#include "tests/support/ScriptedPeer.h"

#include <gtest/gtest.h>

namespace {

// The old computer asks for this one (sequence s, its command port on
// listener L) and takes the connection this computer makes back.
std::string AskAndConnect(const std::string &socket, int sequence)
{
    // The same number goes into the request and into the expected answer, which ties the
    // connection made back to its request.
    const std::string seq = std::to_string(sequence);
    return "udp-send u 127.0.0.1 %UDP% 05000000 u32:24 u32:" + seq + " 02 $CMDPORT 'OLD-PC' 00\n" +
           "accept " + socket + " cmdl\n" + "expect " + socket + " u32:" + seq + " 01\n";
}

// Run puts this before its scripts. Port 0 lets the system choose a free port, whose number lands
// in CMDPORT, and both sockets are open before the wait, so the request can be sent as soon as the
// event is set.
const char kListen[] = "listen cmdl 127.0.0.1 0 CMDPORT\nudp u 127.0.0.1 0\nwait %GO%\n";

class WizardNetworkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp keeps the test's body from running.
        ASSERT_TRUE(m_network.Ready());
        // Names between percent signs are replaced before the peer starts, while names with a
        // dollar sign get their values as the script runs.
        m_values = {{"UDP", std::to_string(m_network.Port())}, {"GO", m_peer.Event("go")}, {"GO2", m_peer.Event("go2")}, {"GO3", m_peer.Event("go3")},
                    {"READY", m_peer.Event("ready")},
                    {"VAN", m_peer.File("van.bin")}};
        // The van is the sample of 800 and the snapshot the one of 500, so one cannot pass for the
        // other.
        m_van = tov::StoredBytes(*std::make_unique<tov::CSampleArchive>(800));
        ASSERT_TRUE(tov::WriteFileBytes(m_peer.File("van.bin"), m_van));
        m_transfers.during = [this](const std::string &name) {
            CDataSocket *socket = m_transfers.channels.empty()
                                      ? nullptr
                                      : static_cast<CDataSocket *>(const_cast<void *>(m_transfers.channels.back()));
            // The outcome of the real transfer becomes the fake's own result, so a broken data
            // connection also fails the transfer that the page sees.
            if (name == "StoreThisComputerToSocket")
                m_transfers.store = tov::CSampleArchive(500).StoreToSocket(socket);
            else if (name == "UnloadVanFromSocket")
                m_transfers.unload = tov::CSampleArchive(800).LoadFromSocket(socket);
        };
    }
    // The values are filled in at the time of the call; an entry added to m_values later does not
    // reach a script already started.
    bool Run(const std::string &script) { return m_peer.Start(tov::FillScript(kListen + script, m_values)); }
    // The page waits, then the peer goes on.
    void StartWaiting(CWizard &w, const char *go = "go")
    {
        // The same page is expected after Next, because it waits while the message loop goes on.
        // If an ASSERT fails here, only this helper returns; the event stays unset and the peer
        // remains at its wait.
        ASSERT_TRUE(tov::PressNext(w, &w.m_nnProgress));
        // The request may come only once the page is registered with the network, so the event is
        // set after this check.
        ASSERT_EQ(m_network->GetWizardPage(), &w.m_nnProgress);
        m_peer.SetEvent(go);
    }

    CAboutTestApp m_app;
    tov::FakeWizardHost m_host;
    tov::WizardRules m_rules;
    tov::MessageBoxCapture m_boxes;
    tov::FakeTransfers m_transfers;
    tov::FakeNetworkHost m_networkHost;
    // Takes the address of m_networkHost and is therefore declared after it: the host is built
    // first and destroyed last.
    tov::LoopbackNetwork m_network{&m_networkHost};
    tov::ScriptedPeer m_peer;
    std::map<std::string, std::string> m_values;
    std::string m_van;
};

} // namespace

TEST_F(WizardNetworkTest, TheSnapshotOnTheFirstConnectionTheVanOnTheSecond)
{
    // Each command names a data port on which the peer listens, and this computer connects to it
    // and confirms with 01. After the 'C' and a second 01 this computer closes the command
    // connection, so the van needs a new request. GO2 holds that request back until the test has
    // seen the page waiting for it.
    ASSERT_TRUE(Run(AskAndConnect("cmd", 77) + R"(
listen dl 127.0.0.1 0 DPORT
send cmd 'T' $DPORT
accept data dl
expect cmd 01
send cmd 'C'
read-all data SNAP
expect cmd 01
save SNAP snapshot
expect-close cmd
wait %GO2%
)" + AskAndConnect("cmd2", 78) +
                    R"(
listen dl2 127.0.0.1 0 DPORT2
send cmd2 'U' $DPORT2
accept data2 dl2
expect cmd2 01
send data2 file:%VAN%
send cmd2 'C'
expect cmd2 01
expect-close data2
expect-close cmd2
)"));
    CWizard w("Tovanel");
    CWizNNInProgress &page = w.m_nnProgress;
    tov::RunSheet(w, [&] {
        tov::AppendRun(w, 1, 0);
        ASSERT_TRUE(tov::ShowPage(w, &page));
        StartWaiting(w);
        EXPECT_TRUE(tov::PumpUntil([&] { return page.GetState() == CWizNNInProgress::stateWaitingSecond; }, 20000));
        EXPECT_EQ(static_cast<LPCSTR>(page.GetActionText()), std::string("Waiting to unload van"));
        EXPECT_EQ(page.GetSnapshotPeer(), "127.0.0.1");
        // Between the two connections no command socket is needed, yet the page still counts as
        // running.
        EXPECT_TRUE(page.IsRunning());
        m_peer.SetEvent("go2");
        EXPECT_TRUE(tov::PumpUntil([&] { return w.GetActivePage() == &w.m_nDone; }, 20000));
        EXPECT_EQ(page.GetState(), CWizNNInProgress::stateComplete);
        EXPECT_EQ(static_cast<LPCSTR>(page.GetActionText()), std::string("Move complete"));
    });
    // The snapshot file is read only after the script has ended, when the peer has surely saved
    // it.
    ASSERT_TRUE(m_peer.Finish()) << m_peer.Result();
    EXPECT_EQ(tov::StoredBytes(*std::make_unique<tov::CSampleArchive>(500)), m_peer.Saved("snapshot"));
    EXPECT_EQ(m_transfers.calls, (std::vector<std::string>{"CloseAll", "StoreThisComputerToSocket",
                                                            "UnloadVanFromSocket", "ReportUnloadResult"}));
    EXPECT_EQ(m_network->GetCommandSocket(), nullptr);
    // The page is a member of w and goes away with it, so the network must not keep its address.
    EXPECT_EQ(m_network->GetWizardPage(), nullptr);
    EXPECT_EQ(m_boxes.Boxes().size(), 0u);
}

TEST_F(WizardNetworkTest, AfterTheOldComputerHungUpThePageServesAgain)
{
    // The peer hangs up without sending any command. GO3 keeps the second connection open until
    // the test has seen the page connected; closed at once, that state could pass unnoticed.
    ASSERT_TRUE(Run(AskAndConnect("cmd", 77) + "close cmd\nwait %GO2%\n" + AskAndConnect("cmd2", 78) +
                    "wait %GO3%\nclose cmd2\n"));
    CWizard w("Tovanel");
    CWizNNInProgress &page = w.m_nnProgress;
    tov::RunSheet(w, [&] {
        tov::AppendRun(w, 1, 0);
        ASSERT_TRUE(tov::ShowPage(w, &page));
        StartWaiting(w);
        // Connected, then closed by the old computer: the wait ends without
        // a message and the network is free for the next connection.
        EXPECT_TRUE(tov::PumpUntil([&] { return page.GetSnapshotPeer() == "127.0.0.1" &&
                                                page.GetState() == CWizNNInProgress::stateIdle; },
                                   20000));
        // The socket has a wait of its own, because it need not be gone at the moment the page
        // turns idle.
        EXPECT_TRUE(tov::PumpUntil([&] { return m_network->GetCommandSocket() == nullptr; }, 5000));
        EXPECT_EQ(static_cast<LPCSTR>(page.GetActionText()), std::string("Waiting to take snapshot"));
        EXPECT_TRUE(tov::WaitButtons(w, tov::Buttons(true, true, false)));
        // Next is pressed again, since the page does not go back to waiting by itself after the
        // hang-up.
        StartWaiting(w, "go2");
        EXPECT_TRUE(tov::PumpUntil([&] { return page.GetState() == CWizNNInProgress::stateWaitingSnapshot; }, 20000));
        m_peer.SetEvent("go3");
        EXPECT_TRUE(tov::PumpUntil([&] { return page.GetState() == CWizNNInProgress::stateIdle; }, 20000));
    });
    ASSERT_TRUE(m_peer.Finish()) << m_peer.Result();
    EXPECT_EQ(m_boxes.Boxes().size(), 0u);
    // One CloseAll for each start of the page, and no transfer, as no command arrived.
    EXPECT_EQ(m_transfers.calls, (std::vector<std::string>{"CloseAll", "CloseAll"}));
}

// ---- the old computer

namespace {

// The new computer: takes the request that arrives, connects back from
// 127.0.0.1 and says it is available (connection n, message MSGn).
std::string ConnectBack(int n)
{
    const std::string s = std::to_string(n);
    // The ranges exclude their end: bytes 8 to 11 of the request are its sequence number, bytes 13
    // to 16 the command port. In AskAndConnect's layout three values of 4 bytes and a single byte
    // come first, so the port starts at 3 * 4 + 1 = 13. The 5 bytes read at the end are the
    // command letter, [0:1], and the data port, [1:5].
    return "udp-recv u MSG" + s + " 20000\nconnect cmd" + s + " 127.0.0.1 127.0.0.1 $MSG" + s + "[13:17]\nsend cmd" + s +
           " $MSG" + s + "[8:12] 01\nread cmd" + s + " 5 REQ" + s + "\n";
}

} // namespace

TEST_F(WizardNetworkTest, TheOldComputerPreparesAndFillsOnTwoConnections)
{
    const std::string snapshot = tov::StoredBytes(*std::make_unique<tov::CSampleArchive>(500));
    ASSERT_TRUE(tov::WriteFileBytes(m_peer.File("snap.bin"), snapshot));
    // These entries have to be in place before FillScript runs below.
    m_values["SNAP"] = m_peer.File("snap.bin");
    m_values["PEERUDP"] = std::to_string(m_network.PeerPort());
    // The peer needs the van's exact length. The data connection stays open until the closing
    // exchange on the command connection is over, so reading to its end would block both sides.
    m_values["VANSIZE"] = std::to_string(m_van.size());
    // Replaces the function set in SetUp, since the directions are reversed here: this computer
    // loads the snapshot and stores the van.
    m_transfers.during = [this](const std::string &name) {
        CDataSocket *socket = m_transfers.channels.empty()
                                  ? nullptr
                                  : static_cast<CDataSocket *>(const_cast<void *>(m_transfers.channels.back()));
        // With fill set to false no byte of the van is written, and the peer's third part sees its
        // data connection close without any data expected.
        if (name == "AddMachineFromSocket")
            m_transfers.addMachine = tov::CSampleArchive(500).LoadFromSocket(socket) != FALSE;
        else if (name == "FillVanToSocket" && m_transfers.fill)
            m_transfers.fill = tov::CSampleArchive(800).StoreToSocket(socket);
    };
    // The prepare ('T'), a fill ('U'), a fill whose van fails, and a fill
    // whose data connection the new computer could not make.
    ASSERT_TRUE(m_peer.Start(tov::FillScript("udp u 127.0.0.1 %PEERUDP%\nsignal %READY%\n" + ConnectBack(1) + R"(
match REQ1[0:1] 'T'
connect data1 127.0.0.1 127.0.0.1 $REQ1[1:5]
send cmd1 01
send data1 file:%SNAP%
expect cmd1 'C'
send cmd1 01
close data1
expect-close cmd1
)" + ConnectBack(2) + R"(
match REQ2[0:1] 'U'
connect data2 127.0.0.1 127.0.0.1 $REQ2[1:5]
send cmd2 01
read data2 %VANSIZE% VAN
save VAN van
expect cmd2 'C'
send cmd2 01
expect-close data2
expect-close cmd2
)" + ConnectBack(3) + R"(
connect data3 127.0.0.1 127.0.0.1 $REQ3[1:5]
send cmd3 01
expect-close data3
expect-close cmd3
)" + ConnectBack(4) + R"(
send cmd4 00
expect-close cmd4
)",
                                             m_values)));
    // Signalled after the peer has opened its UDP socket. A datagram sent before that would be
    // lost, as nothing delivers it later.
    ASSERT_TRUE(m_peer.WaitEvent("ready"));
    CWizard w("Tovanel");
    tov::RunSheet(w, [&] {
        tov::AppendRun(w, 0, 0);
        // The page for choosing the machine is skipped, so the name and address it would supply
        // are set directly.
        w.m_onMachine.m_strComputerName = "NEWBOX";
        w.m_onMachine.m_strBrowsedAddress = "127.0.0.1";
        ASSERT_TRUE(tov::ShowPage(w, &w.m_onPrepare));
        ASSERT_TRUE(tov::PressNext(w, &w.m_oldReady));
        // The prepare gave up its connection; each fill makes a new one.
        EXPECT_EQ(m_network->GetCommandSocket(), nullptr);
        ASSERT_TRUE(tov::ShowPage(w, &w.m_onFill));
        ASSERT_TRUE(tov::PressNext(w, &w.m_onDone));
        // The van began and failed: "Migration Canceled" in place of the rest.
        m_transfers.fill = false;
        ASSERT_TRUE(tov::ShowPage(w, &w.m_onFill));
        ASSERT_TRUE(tov::PressNext(w, &w.m_onFailed));
        EXPECT_EQ(w.GetPageIndex(&w.m_onDone), -1);
        // No data connection: the page stays with "Fill Moving Van failed".
        ASSERT_TRUE(tov::ShowPage(w, &w.m_onFill));
        // Arranged before Next is pressed, because the connection's window appears during the step
        // and PressNext does not return until it has been stopped.
        tov::StopConnectionWhenShown("Target is busy. Press Stop.");
        // Unlike the run before, this one failed before a van was begun, so the sheet stays on the
        // page and the fill can be tried again.
        ASSERT_TRUE(tov::PressNext(w, &w.m_onFill));
        EXPECT_EQ(m_boxes.LastText(), "Fill Moving Van failed");
        EXPECT_TRUE(tov::WaitButtons(w, tov::Buttons(true, true, false)));
    });
    ASSERT_TRUE(m_peer.Finish()) << m_peer.Result();
    // Compared inside EXPECT_TRUE, so a mismatch does not print the whole van.
    EXPECT_TRUE(m_peer.Saved("van") == m_van);
    // Three fills but only two calls of FillVanToSocket: the last one was answered 00 instead of
    // 01 and did not reach the transfer.
    EXPECT_EQ(m_transfers.calls,
              (std::vector<std::string>{"CloseAll", "AddMachineFromSocket", "CreateFillTask other", "CreateJournals",
                                        "FillVanToSocket", "ReportFillResult", "FillVanToSocket"}));
    EXPECT_EQ(m_network->GetCommandSocket(), nullptr);
}
