// The new computer's network page on real sockets: the scripted peer plays
// the old computer on loopback, byte by byte (connect-to-me, the command
// connections this computer makes back, 'T' and 'U' with their data
// connections and end-of-transfer handshakes). The project's transfers are
// faked but move real archives over the data connections.
#include "app/wizard/WizardRes.h"
#include "channels/network/DataSocket.h"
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
    const std::string seq = std::to_string(sequence);
    return "udp-send u 127.0.0.1 %UDP% 05000000 u32:24 u32:" + seq + " 02 $CMDPORT 'OLD-PC' 00\n" +
           "accept " + socket + " cmdl\n" + "expect " + socket + " u32:" + seq + " 01\n";
}

const char kListen[] = "listen cmdl 127.0.0.1 0 CMDPORT\nudp u 127.0.0.1 0\nwait %GO%\n";

class WizardNetworkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_network.Ready());
        m_values = {{"UDP", std::to_string(m_network.Port())}, {"GO", m_peer.Event("go")}, {"GO2", m_peer.Event("go2")},
                    {"VAN", m_peer.File("van.bin")}};
        m_van = tov::StoredBytes(*std::make_unique<tov::CSampleArchive>(800));
        ASSERT_TRUE(tov::WriteFileBytes(m_peer.File("van.bin"), m_van));
        m_transfers.during = [this](const std::string &name) {
            CDataSocket *socket = m_transfers.channels.empty()
                                      ? nullptr
                                      : static_cast<CDataSocket *>(const_cast<void *>(m_transfers.channels.back()));
            if (name == "StoreThisComputerToSocket")
                m_transfers.store = tov::CSampleArchive(500).StoreToSocket(socket);
            else if (name == "UnloadVanFromSocket")
                m_transfers.unload = tov::CSampleArchive(800).LoadFromSocket(socket);
        };
    }
    bool Run(const std::string &script) { return m_peer.Start(tov::FillScript(kListen + script, m_values)); }
    // The page waits, then the peer goes on.
    void StartWaiting(CWizard &w, const char *go = "go")
    {
        ASSERT_TRUE(tov::PressNext(w, &w.m_nnProgress));
        ASSERT_EQ(m_network->GetWizardPage(), &w.m_nnProgress);
        m_peer.SetEvent(go);
    }

    CAboutTestApp m_app;
    tov::FakeWizardHost m_host;
    tov::WizardRules m_rules;
    tov::MessageBoxCapture m_boxes;
    tov::FakeTransfers m_transfers;
    tov::FakeNetworkHost m_networkHost;
    tov::LoopbackNetwork m_network{&m_networkHost};
    tov::ScriptedPeer m_peer;
    std::map<std::string, std::string> m_values;
    std::string m_van;
};

} // namespace

TEST_F(WizardNetworkTest, TheSnapshotOnTheFirstConnectionTheVanOnTheSecond)
{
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
        EXPECT_TRUE(tov::PumpUntil([&] { return w.GetActivePage() == &w.m_nDone; }, 20000));
        EXPECT_EQ(page.GetState(), CWizNNInProgress::stateComplete);
        EXPECT_EQ(static_cast<LPCSTR>(page.GetActionText()), std::string("Move complete"));
    });
    ASSERT_TRUE(m_peer.Finish()) << m_peer.Result();
    EXPECT_EQ(tov::StoredBytes(*std::make_unique<tov::CSampleArchive>(500)), m_peer.Saved("snapshot"));
    EXPECT_EQ(m_transfers.calls, (std::vector<std::string>{"CloseAll", "StoreThisComputerToSocket",
                                                            "UnloadVanFromSocket", "ReportUnloadResult"}));
    EXPECT_EQ(m_network->GetCommandSocket(), nullptr);
    EXPECT_EQ(m_network->GetWizardPage(), nullptr);
    EXPECT_EQ(m_boxes.Boxes().size(), 0u);
}

TEST_F(WizardNetworkTest, AfterTheOldComputerHungUpThePageServesAgain)
{
    ASSERT_TRUE(Run(AskAndConnect("cmd", 77) + "close cmd\nwait %GO2%\n" + AskAndConnect("cmd2", 78) +
                    "close cmd2\n"));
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
        EXPECT_TRUE(tov::PumpUntil([&] { return m_network->GetCommandSocket() == nullptr; }, 5000));
        EXPECT_EQ(static_cast<LPCSTR>(page.GetActionText()), std::string("Waiting to take snapshot"));
        EXPECT_TRUE(tov::WaitButtons(w, tov::Buttons(true, true, false)));
        StartWaiting(w, "go2");
        EXPECT_TRUE(tov::PumpUntil([&] { return page.GetState() == CWizNNInProgress::stateWaitingSnapshot; }, 20000));
        EXPECT_TRUE(tov::PumpUntil([&] { return page.GetState() == CWizNNInProgress::stateIdle; }, 20000));
    });
    ASSERT_TRUE(m_peer.Finish()) << m_peer.Result();
    EXPECT_EQ(m_boxes.Boxes().size(), 0u);
    EXPECT_EQ(m_transfers.calls, (std::vector<std::string>{"CloseAll", "CloseAll"}));
}
