// The network between two computers: two test computers, each in a network
// namespace and a host name of its own, joined by a veth pair
// (tools/netpair test runs one side in each). The target waits as the new
// computer's wizard page does; the initiator finds it in the network list
// by broadcast, takes its snapshot over one command connection and sends it
// the van over a second, as the old computer's wizard does. The two sides
// meet through files in a folder of the build tree (TOV_NET_DIR): the
// target's "ready" once it listens, each side's "done" at its end.
#include <gtest/gtest.h>

#include "channels/network/BrowseNetworkDialog.h"
#include "channels/network/NetCmdDataCallback.h"
#include "channels/network/NetworkRes.h"
#include "tests/support/GuiDriver.h"
#include "tests/support/MessageBoxCapture.h"
#include "tests/support/NetworkFixture.h"
#include "tests/support/SampleArchive.h"

#include <stdlib.h>

#include <string>

namespace {

const DWORD kSnapshotCount = 20000;
const DWORD kVanCount = 300000;

std::string Env(const char *name)
{
    const char *v = getenv(name);
    return v ? v : "";
}

std::string Shared(const std::string &name)
{
    return Env("TOV_NET_DIR") + "\\" + name;
}

// The new computer's network page, as far as the network sees it: it
// registers with the network, serves 'T' on the first command connection
// and 'U' on the second, and closes each command connection after its
// transfer.
class CServingPage : public CNetServingPage, public CNetCmdDataCallback {
public:
    explicit CServingPage(CNetwork &network) : m_network(network) { m_network.SetWizardPage(this); }
    ~CServingPage() override { CloseCommandConnection(); }

    void OnPeerConnected(CDataSocket *pCommandSocket, LPCSTR lpszPeerName, LPCSTR lpszPeer) override
    {
        m_pCommandSocket = pCommandSocket;
        m_strPeer = lpszPeer;
        peerName = lpszPeerName;
        m_pCommandSocket->SetCallback(this);
        ++connections;
    }
    BOOL OnCommand(BYTE bCommand) override
    {
        commands += static_cast<char>(bCommand);
        if ((bCommand == 'T' || bCommand == 'U') && OpenDataConnection()) {
            BOOL ok = bCommand == 'T' ? tov::CSampleArchive(kSnapshotCount).StoreToSocket(m_pDataSocket)
                                      : tov::CSampleArchive(kVanCount).LoadFromSocket(m_pDataSocket);
            ok = CloseDataConnection(ok) && ok;
            transferred += ok ? 1 : 0;
        }
        CloseCommandConnection();
        if (commands.size() == 2)
            m_network.SetWizardPage(nullptr);
        return TRUE;
    }
    void CloseCommandConnection()
    {
        if (!m_pCommandSocket)
            return;
        m_network.ForgetCommandSocket(m_pCommandSocket);
        delete m_pCommandSocket;
        m_pCommandSocket = nullptr;
    }

    std::string peerName, commands;
    int connections = 0, transferred = 0;

private:
    CNetwork &m_network;
};

class Pair : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (Env("TOV_NET_DIR").empty())
            GTEST_SKIP() << "runs on a pair of computers (tools/netpair test)";
        ASSERT_TRUE(network.Initialize());
    }

    tov::NetworkApp app{"PairTest"};
    tov::FakeNetworkHost host;
    CNetwork network; // the settings' broadcast port: each computer has its own network
};

TEST_F(Pair, TargetServesTheOldComputer)
{
    host.name = network.GetDiscovery().GetSenderName().operator LPCSTR();
    network.SetHost(&host);
    CServingPage page(network);
    ASSERT_TRUE(tov::WriteFileBytes(Shared("ready"), host.name));
    EXPECT_TRUE(tov::PumpUntil([&] { return page.commands.size() == 2; }, 120000)) << page.commands;
    EXPECT_EQ("TU", page.commands);
    EXPECT_EQ(2, page.connections);
    EXPECT_EQ(2, page.transferred);
    std::string initiator;
    ASSERT_TRUE(tov::ReadFileBytes(Shared("initiator"), &initiator));
    EXPECT_EQ(initiator, page.peerName) << "the sender of the connect requests";
    tov::WriteFileBytes(Shared("target-done"), "");
}

TEST_F(Pair, InitiatorFindsAndUsesTheNewComputer)
{
    std::string target;
    ASSERT_TRUE(tov::ReadFileBytes(Shared("ready"), &target));
    ASSERT_NE(target, std::string(network.GetDiscovery().GetSenderName())) << "two computers of one name";
    ASSERT_TRUE(tov::WriteFileBytes(Shared("initiator"), network.GetDiscovery().GetSenderName().operator LPCSTR()));
    tov::MessageBoxCapture boxes;

    // The network list: the target once (this computer's own broadcast
    // comes back to it and is not answered).
    CBrowseNetworkDialog list;
    std::vector<std::string> names;
    ASSERT_EQ(IDOK, tov::ChooseFirstInNetworkList(list, &names));
    EXPECT_EQ(std::vector<std::string>{target}, names);
    EXPECT_EQ(target, std::string(list.m_strName));
    const std::string address(list.m_strAddress);
    EXPECT_EQ(Env("TOV_NET_PEER"), address);

    // Prepare: the snapshot over the first command connection.
    ASSERT_TRUE(network.ConnectToComputer(list.m_strName, address.c_str()));
    CDataSocket *data = network.OpenDataConnection('T');
    ASSERT_TRUE(data);
    const BOOL loaded = tov::CSampleArchive(kSnapshotCount).LoadFromSocket(data);
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(network.CloseDataConnection(data, loaded));
    network.Disconnect();

    // Fill: the van over a second one.
    ASSERT_TRUE(network.ConnectToComputer(list.m_strName, address.c_str()));
    data = network.OpenDataConnection('U');
    ASSERT_TRUE(data);
    const DWORD start = GetTickCount();
    const BOOL sent = tov::CSampleArchive(kVanCount).StoreToSocket(data);
    const ULONGLONG bytes = data->GetTotalBytes();
    EXPECT_TRUE(sent);
    EXPECT_TRUE(network.CloseDataConnection(data, sent));
    network.Disconnect();
    printf("van of %u KB sent in %u ms\n", static_cast<unsigned>(bytes >> 10),
           static_cast<unsigned>(GetTickCount() - start));
    EXPECT_EQ(0u, boxes.Count()) << boxes.LastText();
}

} // namespace
