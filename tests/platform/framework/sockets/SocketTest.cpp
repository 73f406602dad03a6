// The framework's sockets on loopback: events as messages, blocking calls
// that keep messages flowing, which events a blocking call takes and which
// reach the handlers afterwards, one socket's handlers never nesting, the
// time-out, cancelling, deleting a socket while it waits, and the socket
// file.
#include <gtest/gtest.h>

#include "platform/framework/Framework.h"
#include "platform/framework/sockets/Sockets.h"
#include "tests/support/FrameworkExceptions.h"
#include "tests/support/GuiDriver.h"
#include "tests/support/TestSupport.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <memory>
#include <string>

namespace {

// A blocking socket that records its events and can run code in them.
class Probe : public CSocket {
public:
    // The counter goes up before the hook runs, so a hook can read receives to tell which event it
    // is in: the first run sees 1. The base handler comes last.
    void OnReceive(int nErrorCode) override
    {
        ++receives;
        if (onReceive)
            onReceive();
        CSocket::OnReceive(nErrorCode);
    }
    void OnClose(int nErrorCode) override
    {
        ++closes;
        if (onClose)
            onClose();
        CSocket::OnClose(nErrorCode);
    }
    void OnAccept(int nErrorCode) override
    {
        ++accepts;
        CSocket::OnAccept(nErrorCode);
    }

    int receives = 0;
    int closes = 0;
    int accepts = 0;
    // Both hooks start empty and are tested before use, because calling an empty std::function
    // throws std::bad_function_call.
    std::function<void()> onReceive;
    std::function<void()> onClose;
};

// The cause and system error of the file exception f raises, or -1, -1.
template <class F>
std::pair<int, LONG> FileError(F f)
{
    // CFileException derives from CException, so its handler has to stand first; the other way
    // round it would not be reached and the result would be -1, -1. The exceptions arrive as
    // pointers, and the catcher deletes them after copying what it needs.
    try {
        f();
    } catch (CFileException *e) {
        std::pair<int, LONG> r(e->m_cause, e->m_lOsError);
        e->Delete();
        return r;
    } catch (CException *e) {
        e->Delete();
    }
    return {-1, -1};
}

class Sockets : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Port 0 lets the system pick a free port, which GetSockName then reads back, so the tests
        // depend on no fixed number. A failed ASSERT here keeps the test body from running.
        ASSERT_TRUE(AfxSocketInit());
        ASSERT_TRUE(listener.Create(0, SOCK_STREAM, "127.0.0.1"));
        ASSERT_TRUE(listener.Listen(5));
        CString address;
        ASSERT_TRUE(listener.GetSockName(address, port));
        EXPECT_NE(0u, port);
    }

    // A connected pair: client -> server.
    void Connect(CSocket &client, CSocket &server)
    {
        // Both ends run on one thread: the connection completes in the listener's backlog, so
        // Connect can return before Accept is called. A failed ASSERT leaves only this helper, and
        // the calling test goes on.
        ASSERT_TRUE(client.Create());
        ASSERT_TRUE(client.Connect("127.0.0.1", port)) << WSAGetLastError();
        ASSERT_TRUE(listener.Accept(server)) << WSAGetLastError();
    }

    static void Send(CSocket &s, const std::string &bytes)
    {
        ASSERT_EQ(static_cast<int>(bytes.size()), s.Send(bytes.data(), static_cast<int>(bytes.size())));
    }

    Probe listener;
    UINT port = 0;
};

TEST_F(Sockets, BlockingReceiveKeepsMessagesFlowingAndTakesItsOwnEvents)
{
    Probe client, server;
    Connect(client, server);
    bool ran = false;
    // Nothing has been sent when Receive is called. The bytes leave only when this action runs,
    // which has to happen inside the wait, and ran records that it did.
    tov::PostAction([&] {
        ran = true;
        Send(client, "hello");
    });
    char buf[16] = "garbage";
    ASSERT_EQ(5, server.Receive(buf, sizeof buf));
    EXPECT_TRUE(ran);
    // Receive adds no terminator, so the length is given: the five bytes overwrite the start of
    // "garbage" and leave "helloge" in the buffer.
    EXPECT_EQ("hello", std::string(buf, 5));
    // The data woke the call; nothing is left for the handler.
    tov::PumpUntil([] { return false; }, 200);
    EXPECT_EQ(0, server.receives);
}

TEST_F(Sockets, ACloseSeenByABlockingCallReachesTheHandlerAfterIt)
{
    Probe client, server;
    Connect(client, server);
    int closesDuringCall = -1;
    tov::PostAction([&] { client.Close(); });
    server.onClose = [] {};
    char buf[4];
    EXPECT_EQ(0, server.Receive(buf, sizeof buf));
    // Copied straight after Receive returns and before any more pumping. It has to be 0 here and
    // reach 1 only in the pump that follows; the starting -1 cannot be mistaken for either.
    closesDuringCall = server.closes;
    EXPECT_TRUE(tov::PumpUntil([&] { return server.closes == 1; }));
    EXPECT_EQ(0, closesDuringCall);
}

TEST_F(Sockets, OneSocketsHandlerNeverNestsOtherSocketsArrive)
{
    Probe aClient, aServer, bClient, bServer, cClient, cServer;
    Connect(aClient, aServer);
    Connect(bClient, bServer);
    Connect(cClient, cServer);
    int depth = 0, deepest = 0;
    bool cDuringA = false;
    // The first byte brings depth to 1, and the handler then waits on b while a second byte for a
    // arrives. Were that event delivered during the wait, depth would reach 2 and deepest would
    // show it. Held back until the handler returns, it runs at depth 1 again.
    aServer.onReceive = [&] {
        ++depth;
        deepest = std::max(deepest, depth);
        char one;
        // The qualified call takes the byte with the plain asynchronous read and skips the
        // blocking version. Reading is also what lets Winsock post the next read event for this
        // socket.
        aServer.CAsyncSocket::Receive(&one, 1);
        // Only the first event does this part. Repeated on the second, it would send a another
        // byte and raise a third event.
        if (aServer.receives == 1) {
            // More for a, and news for c, while a's handler waits on b.
            Send(aClient, "2");
            Send(cClient, "x");
            tov::PostAction([&] { Send(bClient, "b"); });
            char b;
            EXPECT_EQ(1, bServer.Receive(&b, 1));
            // Read while a's handler is still active, so a true value means that c's handler ran
            // inside the wait on b.
            cDuringA = cServer.receives > 0;
        }
        --depth;
    };
    Send(aClient, "1");
    EXPECT_TRUE(tov::PumpUntil([&] { return aServer.receives == 2; }));
    EXPECT_EQ(1, deepest);
    EXPECT_TRUE(cDuringA);
}

TEST_F(Sockets, AWaitEndsAfterTheTimeOutAndWhenCancelled)
{
    Probe client, server;
    Connect(client, server);
    char buf[4];
    server.SetTimeOut(300);
    const DWORD start = GetTickCount();
    EXPECT_EQ(SOCKET_ERROR, server.Receive(buf, sizeof buf));
    EXPECT_EQ(WSAETIMEDOUT, WSAGetLastError());
    // The bound is 50 below the time-out because GetTickCount advances in coarse steps. The
    // unsigned subtraction stays right even if the counter wraps between the two readings.
    EXPECT_GE(GetTickCount() - start, 250u);

    server.SetTimeOut(0);
    // The cancel is posted so that it runs while Receive waits. WSAEINTR instead of WSAETIMEDOUT
    // tells this ending from the one above.
    tov::PostAction([&] { server.CancelBlockingCall(); });
    EXPECT_EQ(SOCKET_ERROR, server.Receive(buf, sizeof buf));
    EXPECT_EQ(WSAEINTR, WSAGetLastError());
    // The socket still works afterwards.
    Send(client, "ok");
    EXPECT_EQ(2, server.Receive(buf, sizeof buf));
}

TEST_F(Sockets, ASocketClosedOrDeletedWhileItWaitsEndsTheWait)
{
    Probe client, server;
    Connect(client, server);
    char buf[4];
    tov::PostAction([&] { server.Close(); });
    EXPECT_EQ(SOCKET_ERROR, server.Receive(buf, sizeof buf));
    EXPECT_EQ(WSAENOTSOCK, WSAGetLastError());

    // On the heap, so that the posted action can delete it in the middle of its own Receive. The
    // pointer dangles once that call returns and must not be used or deleted again.
    auto *doomed = new Probe;
    Probe other;
    Connect(other, *doomed);
    tov::PostAction([&] { delete doomed; });
    EXPECT_EQ(SOCKET_ERROR, doomed->Receive(buf, sizeof buf)); // returns without touching the object
    EXPECT_EQ(WSAENOTSOCK, WSAGetLastError());
}

TEST_F(Sockets, AReadEventWhoseDataAWaitTookIsDropped)
{
    Probe client, server;
    Connect(client, server);
    Send(client, "abc");
    // Wait for the data to be there, without pumping the event.
    fd_set set;
    FD_ZERO(&set);
    FD_SET(server.m_hSocket, &set);
    timeval tv = {5, 0};
    // Winsock ignores the first argument. A result of 1 means the bytes have arrived, so the
    // Receive below can take them at once while their event has not been handled yet; tv limits
    // the wait to five seconds.
    ASSERT_EQ(1, select(0, &set, nullptr, nullptr, &tv));
    char buf[8];
    ASSERT_EQ(3, server.Receive(buf, sizeof buf));
    tov::PumpUntil([] { return false; }, 200);
    EXPECT_EQ(0, server.receives);
}

TEST_F(Sockets, DataSentAtOnceReachesTheAcceptedSocket)
{
    Probe client, server;
    ASSERT_TRUE(client.Create());
    ASSERT_TRUE(client.Connect("127.0.0.1", port));
    Send(client, "early");
    // Accepted only once the data is there already.
    ASSERT_TRUE(tov::PumpUntil([&] { return listener.accepts > 0; }));
    ASSERT_TRUE(listener.Accept(server));
    // The bytes came in before the accept, yet the accepted socket still has to get a read event
    // for them; without one this wait runs out.
    EXPECT_TRUE(tov::PumpUntil([&] { return server.receives > 0; }));
    char buf[8];
    EXPECT_EQ(5, server.CAsyncSocket::Receive(buf, sizeof buf));
}

TEST_F(Sockets, ConnectFailsWhenNobodyListens)
{
    CSocket probe;
    ASSERT_TRUE(probe.Create(0, SOCK_STREAM, "127.0.0.1"));
    CString address;
    UINT freePort = 0;
    probe.GetSockName(address, freePort);
    probe.Close(); // bound and released: nobody listens there
    CSocket client;
    ASSERT_TRUE(client.Create());
    EXPECT_FALSE(client.Connect("127.0.0.1", freePort));
    EXPECT_EQ(WSAECONNREFUSED, WSAGetLastError());
    // The top-level domain "invalid" is reserved and does not resolve, so this fails at the name
    // look-up, before the port matters.
    EXPECT_FALSE(client.Connect("no.such.host.invalid", 1));
}

TEST_F(Sockets, DatagramsCarryTheirSender)
{
    Probe a, b;
    ASSERT_TRUE(a.Create(0, SOCK_DGRAM, "127.0.0.1"));
    ASSERT_TRUE(b.Create(0, SOCK_DGRAM, "127.0.0.1"));
    CString address;
    UINT bPort = 0, aPort = 0;
    b.GetSockName(address, bPort);
    a.GetSockName(address, aPort);
    ASSERT_EQ(3, a.SendTo("xyz", 3, bPort, "127.0.0.1"));
    ASSERT_TRUE(tov::PumpUntil([&] { return b.receives > 0; }));
    char buf[8];
    CString from;
    UINT fromPort = 0;
    EXPECT_EQ(3, b.ReceiveFrom(buf, sizeof buf, from, fromPort));
    EXPECT_STREQ("127.0.0.1", from);
    // a was bound when it was created, so its port is known before the send and can be compared
    // with the one the datagram reports.
    EXPECT_EQ(aPort, fromPort);
}

// ----- the socket file

TEST_F(Sockets, SocketFileReadsAsTheModeSaysAndLeavesTheSocketOpen)
{
    Probe client, server;
    Connect(client, server);
    Send(client, "abcdef");
    {
        CSocketFile compatible(&server);
        char buf[16];
        // Wait until all six are there, then ask for more than came.
        ASSERT_TRUE(tov::PumpUntil([&] { return server.receives > 0; }));
        // Sixteen bytes are asked for and six are there: in this mode Read returns the short count
        // and does not wait for the rest.
        EXPECT_EQ(6u, compatible.Read(buf, sizeof buf));
    }
    {
        // With FALSE, Read goes on until the count is full. Four bytes are asked for and come in
        // two sends, "12" and "34", so one Read has to wait twice.
        CSocketFile whole(&server, FALSE);
        tov::PostAction([&] { Send(client, "12"); });
        tov::PostAction([&] { Send(client, "34"); });
        char buf[4];
        EXPECT_EQ(4u, whole.Read(buf, sizeof buf));
        EXPECT_EQ("1234", std::string(buf, 4));
        // The peer's close ends a read short.
        tov::PostAction([&] { Send(client, "5"); client.Close(); });
        EXPECT_EQ(1u, whole.Read(buf, sizeof buf));
        whole.Close();
        EXPECT_EQ(nullptr, whole.GetSocket());
    }
    EXPECT_NE(INVALID_SOCKET, server.m_hSocket);
}

TEST_F(Sockets, SocketFileRaisesSocketErrorsAndRefusesFileOperations)
{
    Probe client, server;
    Connect(client, server);
    CSocketFile file(&server);
    server.SetTimeOut(200);
    char buf[4];
    using Error = std::pair<int, LONG>;
    // If Read returned normally, FileError would give -1, -1 and the comparison would fail, so
    // this checks both that it throws and what it carries.
    EXPECT_EQ(Error(CFileException::generic, WSAETIMEDOUT), FileError([&] { file.Read(buf, sizeof buf); }));
    EXPECT_TRUE(tov::Raises<CNotSupportedException>([&] { file.Seek(0, CFile::begin); }));
    EXPECT_TRUE(tov::Raises<CNotSupportedException>([&] { file.GetLength(); }));
    EXPECT_TRUE(tov::Raises<CNotSupportedException>([&] { file.SetLength(0); }));
    EXPECT_EQ(0u, file.GetPosition());
    server.Close();
    EXPECT_EQ(Error(CFileException::generic, WSAENOTSOCK), FileError([&] { file.Write("x", 1); }));
}

TEST_F(Sockets, AnArchiveTravelsOverASocketFile)
{
    Probe client, server;
    Connect(client, server);
    {
        // The archive is closed before the file it writes to goes out of scope, so buffered data
        // still has somewhere to go. All 4 + 1 + 2 * 3000 = 6005 bytes are sent before anything
        // reads them, so they have to fit in the socket buffers; a much larger count could leave
        // the send waiting for a reader that comes later.
        CSocketFile out(&client);
        CArchive ar(&out, CArchive::store);
        ar << static_cast<DWORD>(0x12345678) << static_cast<BYTE>(7);
        for (int i = 0; i < 3000; ++i)
            ar << static_cast<WORD>(i);
        ar.Close();
    }
    CSocketFile in(&server);
    CArchive ar(&in, CArchive::load);
    DWORD dw = 0;
    BYTE b = 0;
    ar >> dw >> b;
    EXPECT_EQ(0x12345678u, dw);
    EXPECT_EQ(7, b);
    for (int i = 0; i < 3000; ++i) {
        WORD w = 0;
        ar >> w;
        // Comparing each word with its index makes a lost, repeated or shifted byte fail at the
        // first place it shows.
        ASSERT_EQ(i, w);
    }
    ar.Close();
}

} // namespace
