// The network's sockets and the archive layer over them, on loopback: byte
// counts, the close reaching whichever callback is bound, the listener's
// port, the socket file, and what a transfer over a socket reports.
#include <gtest/gtest.h>

#include "channels/network/DataSocketFile.h"
#include "engine/tasks/services/ProgressBase.h"
#include "tests/support/GuiDriver.h"
#include "tests/support/MessageBoxCapture.h"
#include "tests/support/NetworkFixture.h"
#include "tests/support/SampleArchive.h"

#include <string>

namespace {

class CloseRecorder : public CNetCallback {
public:
    explicit CloseRecorder(BOOL handles) : m_handles(handles) {}
    BOOL OnClose(CDataSocket *) override
    {
        ++closes;
        return m_handles;
    }
    BOOL OnReceive(CDataSocket *) override
    {
        ++receives;
        return TRUE;
    }
    int closes = 0;
    int receives = 0;

private:
    BOOL m_handles;
};

class DataSockets : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(AfxSocketInit()); }
};

TEST_F(DataSockets, CountBothWaysAndNotWhatFailed)
{
    tov::SocketPair pair;
    ASSERT_TRUE(pair.Ok());
    EXPECT_EQ(0u, pair.client->GetTotalBytes());
    ASSERT_EQ(4, pair.client->Send("abcd", 4));
    ASSERT_EQ(6, pair.server->Send("123456", 6));
    char buf[16];
    int got = 0;
    while (got < 6)
        got += pair.client->Receive(buf, sizeof buf);
    EXPECT_EQ(10u, pair.client->GetTotalBytes());

    pair.client->SetTimeOut(100);
    EXPECT_EQ(SOCKET_ERROR, pair.client->Receive(buf, sizeof buf)); // timed out
    EXPECT_EQ(10u, pair.client->GetTotalBytes());
    pair.client->Close();
    EXPECT_EQ(SOCKET_ERROR, pair.client->Send("x", 1));
    EXPECT_EQ(10u, pair.client->GetTotalBytes());
}

TEST_F(DataSockets, ACloseReachesTheCallbackThatHandlesIt)
{
    // No callback: nothing is remembered, and a later callback hears nothing.
    {
        tov::SocketPair pair;
        ASSERT_TRUE(pair.Ok());
        pair.client->Close();
        tov::PumpUntil([] { return false; }, 200);
        EXPECT_FALSE(pair.server->NotifyClose());
        CloseRecorder late(TRUE);
        pair.server->SetCallback(&late);
        EXPECT_EQ(0, late.closes);
    }
    // A close the first callback handled is told again to the next one.
    {
        CloseRecorder first(TRUE), second(TRUE), declines(FALSE);
        tov::SocketPair pair(nullptr, &first);
        ASSERT_TRUE(pair.Ok());
        pair.client->Close();
        ASSERT_TRUE(tov::PumpUntil([&] { return first.closes == 1; }));
        pair.server->SetCallback(&second);
        EXPECT_EQ(1, second.closes);
        pair.server->SetCallback(&declines);
        EXPECT_EQ(1, declines.closes);
        CloseRecorder after(TRUE);
        pair.server->SetCallback(&after); // the decline cleared the flag
        EXPECT_EQ(0, after.closes);
    }
}

TEST_F(DataSockets, AListenerOnPortZeroKnowsItsPort)
{
    CListenSocket listen;
    ASSERT_TRUE(listen.CreateAndListen(0, 1));
    EXPECT_NE(0, listen.GetPort());
    CListenSocket same;
    EXPECT_FALSE(same.CreateAndListen(static_cast<UINT>(listen.GetPort()), 1));
    CDataSocket client;
    EXPECT_TRUE(client.CreateAndConnect(0, "127.0.0.1", static_cast<UINT>(listen.GetPort())));
    EXPECT_EQ(inet_addr("127.0.0.1"), client.GetPeerAddress());
}

TEST_F(DataSockets, TheStopOfTheCurrentProgressEndsAWait)
{
    tov::SocketPair pair;
    ASSERT_TRUE(pair.Ok());
    CProgressBase progress;
    CProgressBase *previous = SetCurrentProgress(&progress);
    tov::PostAction([&] { progress.Stop(); });
    char buf[4];
    EXPECT_EQ(SOCKET_ERROR, pair.server->Receive(buf, sizeof buf));
    EXPECT_EQ(WSAEINTR, WSAGetLastError());
    EXPECT_TRUE(pair.server->WasStoppedByUser());
    SetCurrentProgress(previous);
    // The file turns it into the user exception: the user was asked already.
    CDataSocketFile file(pair.server.get());
    progress.Stop();
    SetCurrentProgress(&progress);
    bool user = false;
    try {
        file.Read(buf, sizeof buf);
    } catch (CUserException *e) {
        user = true;
        e->Delete();
    } catch (CException *e) {
        e->Delete();
    }
    SetCurrentProgress(previous);
    EXPECT_TRUE(user);
}

TEST_F(DataSockets, AbortingTheSocketFileClosesIt)
{
    tov::SocketPair pair;
    ASSERT_TRUE(pair.Ok());
    CDataSocketFile file(pair.client.get());
    file.Write("abc", 3);
    EXPECT_EQ(3u, file.GetPosition64());
    file.Abort();
    EXPECT_EQ(nullptr, file.GetSocket());
    EXPECT_EQ(0u, file.GetPosition64());
    EXPECT_NE(INVALID_SOCKET, pair.client->m_hSocket); // the socket is its owner's
}

TEST_F(DataSockets, ATransfersFileGathersItsWritesIntoLargeSends)
{
    tov::SocketPair pair;
    ASSERT_TRUE(pair.Ok());
    // What arrived at the other end so far.
    auto arrived = [&] {
        std::string got;
        char buf[8192];
        for (int n; (n = pair.server->CAsyncSocket::Receive(buf, sizeof buf)) > 0;)
            got.append(buf, n);
        return got.size();
    };
    const std::string block(4096, 'b');
    {
        CDataSocketFile file(pair.client.get(), TRUE);
        for (int i = 0; i < 10; ++i)
            file.Write(block.data(), 4096);
        EXPECT_EQ(40960u, file.GetPosition64());
        tov::PumpUntil([] { return false; }, 100);
        EXPECT_EQ(0u, arrived());
        file.Flush();
        EXPECT_TRUE(tov::PumpUntil([&] { return pair.client->GetTotalBytes() == 40960; }));
        // The reader keeps up, so that no send waits for long.
        const int blocks = CDataSocketFile::GatherSize / 4096 + 1;
        for (int i = 0; i < blocks; ++i) {
            file.Write(block.data(), 4096); // the last but one fills the gathering and goes
            arrived();
        }
        EXPECT_EQ(40960u + CDataSocketFile::GatherSize, pair.client->GetTotalBytes());
        EXPECT_EQ(40960u + blocks * 4096u, file.GetPosition64());
        file.Close(); // the last block goes with the close
        EXPECT_EQ(40960u + blocks * 4096u, pair.client->GetTotalBytes());
    }
    const ULONGLONG sent = pair.client->GetTotalBytes();
    {
        CDataSocketFile file(pair.client.get(), TRUE);
        file.Write(block.data(), 4096);
        file.Abort(); // an aborted transfer sends nothing more
        EXPECT_EQ(sent, pair.client->GetTotalBytes());
    }
}

// ----- transfers over a socket

TEST_F(DataSockets, AnArchiveGoesOverASocketAndCountsItsBytes)
{
    tov::SocketPair pair;
    ASSERT_TRUE(pair.Ok());
    tov::MessageBoxCapture boxes;
    ASSERT_TRUE(tov::CSampleArchive(20000).StoreToSocket(pair.client.get()));
    tov::CSampleArchive in(20000);
    ASSERT_TRUE(in.LoadFromSocket(pair.server.get()));
    EXPECT_EQ(0u, boxes.Count()) << boxes.LastText();
    // The count the archive layer read came from the socket mid-way.
    EXPECT_GT(in.m_nCountedHalfWay, 9u);
    EXPECT_LT(in.m_nCountedHalfWay, pair.server->GetTotalBytes());
    EXPECT_EQ(pair.server->GetTotalBytes(), pair.client->GetTotalBytes());
    // Null sockets are a failed open.
    EXPECT_FALSE(tov::CSampleArchive(1).StoreToSocket(nullptr));
    EXPECT_EQ(nullptr, tov::CSampleArchive(1).OpenLoadSocket(nullptr));
}

TEST_F(DataSockets, ALoadOverASocketReportsTheWayTheConnectionEnded)
{
    struct {
        const char *what;
        std::function<void(tov::SocketPair &)> end;
        std::string message;
    } cases[] = {
        {"the peer went after the header", [](tov::SocketPair &p) { p.client->Close(); },
         "Connection closed prematurely"},
        {"the peer went silent", [](tov::SocketPair &p) { p.server->SetTimeOut(200); },
         "Unexpected network error: 10060"},
    };
    for (auto &c : cases) {
        tov::SocketPair pair;
        ASSERT_TRUE(pair.Ok());
        // A header and a part of the body.
        tov::CSampleArchive out(3);
        CArcArchive *ar = out.OpenStoreSocket(pair.client.get());
        ASSERT_TRUE(ar);
        *ar << static_cast<DWORD>(0);
        ar->Flush();
        ar->GetFile()->Flush();
        c.end(pair);
        tov::MessageBoxCapture boxes;
        EXPECT_FALSE(tov::CSampleArchive(3).LoadFromSocket(pair.server.get())) << c.what;
        EXPECT_EQ(1u, boxes.Count()) << c.what;
        EXPECT_EQ(c.message, boxes.LastText()) << c.what;
        out.CloseArchive(ar, TRUE);
    }
}

} // namespace
