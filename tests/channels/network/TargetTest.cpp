// The target's answers to discovery on this computer alone: who-is-there
// answers (once per message, never from itself, only while available), the
// availability answer of a connect request (busy, refused by the user, or
// no answer at all while hidden), and the command server reading one
// command at a time.
#include <gtest/gtest.h>

#include "channels/network/MsMessage.h"
#include "channels/network/NetCmdDataCallback.h"
#include "channels/network/SocketArchive.h"
#include "engine/archive/ArcArchive.h"
#include "tests/support/GuiDriver.h"
#include "tests/support/MessageBoxCapture.h"
#include "tests/support/NetworkFixture.h"
#include "tests/support/ScriptedPeer.h"

#include <string>
#include <vector>

namespace {

// Reads whatever a connection that came back brings, until it closes.
class AnswerReader : public CNetCallback {
public:
    // Takes at most 256 bytes for each notification. Winsock notifies again after a receive that
    // leaves data waiting, so a longer answer is gathered over several calls. A result of zero or
    // less appends nothing.
    BOOL OnReceive(CDataSocket *pSocket) override
    {
        char buf[256];
        int n = pSocket->CAsyncSocket::Receive(buf, sizeof buf);
        if (n > 0)
            bytes.append(buf, n);
        return TRUE;
    }
    // The tests wait for this count, not for bytes, because the end of the connection is what
    // shows that an answer is complete.
    BOOL OnClose(CDataSocket *) override
    {
        ++closes;
        return TRUE;
    }
    std::string bytes;
    int closes = 0;
};

// Counts the messages it handles, so that a test knows when one that gets
// no answer was handled.
class CountingNetwork : public CNetwork {
public:
    using CNetwork::CNetwork;
    // The count rises after the base handler returns, so a test that sees it change knows that
    // everything done inside the handler, prompts included, is over.
    void OnMessage(const MsMessage *pMessage, LPCSTR lpszSenderAddress) override
    {
        CNetwork::OnMessage(pMessage, lpszSenderAddress);
        ++handled;
    }
    int handled = 0;
};

// Each message goes out by UDP from sender to the network's port and carries the listener's port,
// to which the network connects with its answer. Everything runs on one thread, so nothing is
// handled until a test pumps messages.
class Target : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(AfxSocketInit());
        back.callback = &reader;
        ASSERT_TRUE(back.Listen());
        port = tov::FreeUdpPort();
        network.reset(new CountingNetwork(port, 0, 0));
        network->SetHost(&host);
        ASSERT_TRUE(network->Initialize());
        ASSERT_TRUE(sender.Create(0, SOCK_DGRAM, AFX_SOCKET_ALL_EVENTS, "127.0.0.1"));
    }

    // An answerPort of 0 stands for the listener's own port; tests of bad ports pass another
    // number.
    void Send(DWORD sequence, BYTE type, const std::string &name, DWORD answerPort = 0)
    {
        DWORD size = 0;
        MsMessage *m = BuildMsMessage(sequence, type, answerPort ? answerPort : back.Port(), name.c_str(), &size);
        EXPECT_EQ(static_cast<int>(size), sender.SendTo(m, static_cast<int>(size), port, "127.0.0.1"));
        FreeMsMessage(m);
    }

    // Sends a message and waits until it was handled.
    void SendAndWait(DWORD sequence, BYTE type, const std::string &name, DWORD answerPort = 0)
    {
        // Taken before sending and compared with greater-than, so messages handled earlier cannot
        // end the wait.
        const int before = network->handled;
        Send(sequence, type, name, answerPort);
        EXPECT_TRUE(tov::PumpUntil([&] { return network->handled > before; }));
    }

    // The expected bytes are the sequence in memory order, one length byte and the name without a
    // terminator. For 0x01020304 and "NEW-PC" that is 04 03 02 01 06 and six letters, 11 bytes in
    // all.
    static std::string WhoIsThereAnswer(DWORD sequence, const std::string &name)
    {
        return std::string(reinterpret_cast<const char *>(&sequence), 4) + static_cast<char>(name.size()) + name;
    }

    tov::NetworkApp app{"TargetTest"};
    // Declared before the network, which is given its address: members are destroyed in reverse
    // order, so the network goes first.
    tov::FakeNetworkHost host;
    tov::LoopbackListener back;
    AnswerReader reader;
    UINT port = 0;
    std::unique_ptr<CountingNetwork> network;
    CAsyncSocket sender;
};

TEST_F(Target, AnswersWhoIsThereOnceWithItsRecordName)
{
    Send(0x01020304, MsWhoIsThere, "OLD-PC");
    ASSERT_TRUE(tov::PumpUntil([&] { return reader.closes == 1; }));
    EXPECT_EQ(WhoIsThereAnswer(0x01020304, "NEW-PC"), reader.bytes);
    // Answering who-is-there must not leave a command connection behind.
    EXPECT_EQ(nullptr, network->GetCommandSocket());
    // The same message again is a repeat; the same sequence from another
    // sender is not.
    reader.bytes.clear();
    Send(0x01020304, MsWhoIsThere, "OLD-PC");
    // Sent after the repeat, so its answer shows that the network went on handling messages
    // instead of merely being slow.
    Send(0x01020305, MsWhoIsThere, "OLD-PC");
    ASSERT_TRUE(tov::PumpUntil([&] { return reader.closes == 2; }));
    // Gives a wrong extra answer 100 ms to show up before the connections are counted.
    tov::PumpUntil([] { return false; }, 100);
    // One connection for 0x01020304 and one for 0x01020305; an answered repeat would make it
    // three.
    EXPECT_EQ(2, back.accepted);
    EXPECT_EQ(WhoIsThereAnswer(0x01020305, "NEW-PC"), reader.bytes);
}

TEST_F(Target, DoesNotAnswerWhoIsThereWhenItShouldNot)
{
    struct {
        const char *what;
        std::function<void()> set, reset;
        std::string sender;
    } cases[] = {
        {"its own broadcast", [] {}, [] {}, ""},
        {"a menu open", [&] { host.menuOpen = TRUE; }, [&] { host.menuOpen = FALSE; }, "OLD-PC"},
        {"the main window disabled", [&] { EnableWindow(app.Main(), FALSE); },
         [&] { EnableWindow(app.Main(), TRUE); }, "OLD-PC"},
        {"the main window hidden", [&] { ShowWindow(app.Main(), SW_HIDE); },
         [&] { ShowWindow(app.Main(), SW_SHOW); }, "OLD-PC"},
    };
    CString own = network->GetDiscovery().GetSenderName();
    // The name comes back in lower case, so recognizing its own broadcast must not depend on case.
    own.MakeLower();
    cases[0].sender = static_cast<LPCSTR>(own);
    DWORD sequence = 100;
    for (auto &c : cases) {
        c.set();
        // Each case needs a new sequence: a reused one would be dropped as a repeat, and the
        // silence would prove nothing about the state under test.
        SendAndWait(++sequence, MsWhoIsThere, c.sender);
        c.reset();
        EXPECT_EQ(0, back.accepted) << c.what;
    }
    // The counterpart to the silent cases: with every state reset, the same kind of message, now
    // with sequence 105, is answered.
    SendAndWait(++sequence, MsWhoIsThere, "OLD-PC");
    EXPECT_TRUE(tov::PumpUntil([&] { return back.accepted == 1; }));
}

TEST_F(Target, AConnectRequestIsAnsweredBusyOrNotAtAll)
{
    tov::MessageBoxCapture boxes(IDNO);
    struct {
        const char *what;
        std::function<void()> set, reset;
        bool answers;
        size_t prompts;
    } cases[] = {
        {"the user refuses", [] {}, [] {}, true, 1},
        {"a modal window is open", [&] { EnableWindow(app.Main(), FALSE); }, [&] { EnableWindow(app.Main(), TRUE); },
         true, 0},
        {"a menu is open", [&] { host.menuOpen = TRUE; }, [&] { host.menuOpen = FALSE; }, true, 0},
        {"hidden, and no page waits", [&] { ShowWindow(app.Main(), SW_HIDE); },
         [&] { ShowWindow(app.Main(), SW_SHOW); }, false, 0},
    };
    DWORD sequence = 200;
    for (auto &c : cases) {
        boxes.Clear();
        reader.bytes.clear();
        reader.closes = 0;
        const int before = back.accepted;
        // Reset for each case, because the silent case waits for a count above zero.
        network->handled = 0;
        c.set();
        Send(++sequence, MsConnectToMe, "OLD-PC");
        if (c.answers) {
            ASSERT_TRUE(tov::PumpUntil([&] { return reader.closes == 1; })) << c.what;
            // The refusal is the sequence and a zero byte. For the first case, sequence 201, that
            // is C9 00 00 00 00; the explicit length of 4 keeps the zeros inside the string.
            EXPECT_EQ(std::string(reinterpret_cast<const char *>(&sequence), 4) + '\0', reader.bytes) << c.what;
        } else {
            EXPECT_TRUE(tov::PumpUntil([&] { return network->handled > 0 && reader.closes == 0; })) << c.what;
            // A handled message alone does not rule out a connection still on its way, so wait a
            // little before comparing.
            tov::PumpUntil([] { return false; }, 100);
            EXPECT_EQ(before, back.accepted) << c.what;
        }
        c.reset();
        // Only the first case may ask the user; the busy and hidden states are decided without a
        // box.
        EXPECT_EQ(c.prompts, boxes.Count()) << c.what;
        EXPECT_EQ(nullptr, network->GetCommandSocket()) << c.what;
    }
}

TEST_F(Target, ThePromptNamesTheCallingComputerAndItsAddress)
{
    tov::MessageBoxCapture boxes(IDNO);
    Send(300, MsConnectToMe, "OLD-PC");
    ASSERT_TRUE(tov::PumpUntil([&] { return reader.closes == 1; }));
    ASSERT_EQ(1u, boxes.Count());
    EXPECT_NE(std::string::npos, boxes.LastText().find("OLD-PC (address 127.0.0.1)")) << boxes.LastText();
    // Compared for equality, so any added flag, such as another default button, fails here.
    EXPECT_EQ(static_cast<UINT>(MB_YESNO | MB_ICONQUESTION), boxes.Boxes()[0].type);
}

// Looks for the serving dialog from inside whatever loop runs; a dialog
// that stays is stopped, twice.
bool g_served = false;
// A timer procedure is dispatched by any message loop on the thread, a dialog's modal loop
// included, where the test's own wait could not look. It gets no context argument, hence the
// global flag. Cancelling the dialog keeps a failing run from hanging in it.
void CALLBACK LookForServingDialog(HWND, UINT, UINT_PTR, DWORD)
{
    if (HWND dialog = tov::FindThreadWindow("Network Connection", false)) {
        g_served = true;
        tov::ClickButton(dialog, IDCANCEL);
    }
}

TEST_F(Target, ACallerThatGaveUpDuringThePromptIsNotServed)
{
    tov::MessageBoxCapture boxes;
    // The connection back already stands when the question appears. Dropping it and pumping for
    // 300 ms lets the close arrive before the answer, so the IDYES comes too late.
    boxes.AnswerBy([&](const std::string &) {
        // The other computer stops while the user reads the question.
        back.last.reset();
        tov::PumpUntil([] { return false; }, 300);
        return IDYES;
    });
    g_served = false;
    // Without a window the id passed in is ignored, and only the returned one can stop the timer.
    const UINT_PTR timer = SetTimer(nullptr, 0, 10, &LookForServingDialog);
    Send(500, MsConnectToMe, "OLD-PC");
    EXPECT_TRUE(tov::PumpUntil([&] { return network->handled > 0; }));
    KillTimer(nullptr, timer);
    EXPECT_FALSE(g_served);
    EXPECT_EQ(1u, boxes.Count());
    EXPECT_EQ(nullptr, network->GetCommandSocket());
}

TEST_F(Target, PortsOutsideTheRangeAreNotConnectedTo)
{
    tov::MessageBoxCapture boxes(IDNO);
    // A port cut to 16 bits would be the listener's own and would connect. With port 5000, for
    // example, the message carries 70536.
    SendAndWait(400, MsConnectToMe, "OLD-PC", 0x10000 + back.Port());
    SendAndWait(401, MsWhoIsThere, "OLD-PC", 0x10000 + back.Port());
    tov::PumpUntil([] { return false; }, 100);
    EXPECT_EQ(0, back.accepted);
    // The bad port is turned down before the user is asked anything.
    EXPECT_EQ(0u, boxes.Count());
}

// ----- the command server

class Server : public CNetCmdDataCallback {
public:
    explicit Server(CDataSocket *pCommand) { m_pCommandSocket = pCommand; }
    // The command is recorded on entry and depth spans the whole call, so a command served inside
    // another shows both as a depth of 2 and as an early letter in commands.
    BOOL OnCommand(BYTE bCommand) override
    {
        ++depth;
        deepest = std::max(deepest, depth);
        commands += static_cast<char>(bCommand);
        if (during)
            during(bCommand);
        --depth;
        return TRUE;
    }
    int depth = 0, deepest = 0;
    std::string commands;
    std::function<void(BYTE)> during;
};

TEST(CommandServer, ACommandThatArrivesWhileOneIsServedComesAfterIt)
{
    ASSERT_TRUE(AfxSocketInit());
    tov::SocketPair pair;
    ASSERT_TRUE(pair.Ok());
    Server server(pair.server.get());
    pair.server->SetCallback(&server);
    server.during = [&](BYTE b) {
        // Without this, serving 'B' would send a further 'B', and so on without end.
        if (b != 'A')
            return;
        // A transfer that keeps messages flowing, while the next byte comes.
        pair.client->Send("B", 1);
        tov::PumpUntil([] { return false; }, 200);
        // 'B' has had 200 ms to arrive by now, yet must not have been served.
        EXPECT_EQ("A", server.commands);
    };
    pair.client->Send("A", 1);
    ASSERT_TRUE(tov::PumpUntil([&] { return server.commands.size() == 2; }));
    EXPECT_EQ("AB", server.commands);
    EXPECT_EQ(1, server.deepest);
    // Other sockets' bytes are not commands.
    EXPECT_FALSE(server.OnReceive(pair.client.get()));
}

TEST(CommandServer, DataConnectionsGoBackToThePeerAndAFailedOneIsReleased)
{
    ASSERT_TRUE(AfxSocketInit());
    tov::SocketPair pair;
    ASSERT_TRUE(pair.Ok());
    struct Opener : Server {
        using Server::Server;
        void SetPeer(LPCSTR p) { m_strPeer = p; }
    } server(pair.server.get());
    server.SetPeer("127.0.0.1");
    tov::LoopbackListener data;
    ASSERT_TRUE(data.Listen());
    // Works on one thread because the four port bytes are already queued when OpenDataConnection
    // reads them, and its one-byte answer waits in the socket. The initial 'x' keeps a missing
    // answer from passing for 0 or 1.
    auto request = [&](DWORD p) {
        pair.client->Send(&p, 4);
        const BOOL opened = server.OpenDataConnection();
        char answer = 'x';
        EXPECT_EQ(1, pair.client->Receive(&answer, 1));
        return std::make_pair(opened, answer);
    };
    // Nobody listens at the port: answered 0, and nothing is left behind.
    CListenSocket gone;
    ASSERT_TRUE(gone.CreateAndListen(0, 1));
    // Read before closing: the system chose this port, and once the listener is closed nobody
    // answers there.
    const DWORD deadPort = static_cast<DWORD>(gone.GetPort());
    gone.Close();
    EXPECT_EQ(std::make_pair(FALSE, '\0'), request(deadPort));
    EXPECT_EQ(nullptr, server.GetDataSocket());
    EXPECT_EQ(std::make_pair(FALSE, '\0'), request(0x10000 + data.Port()));
    EXPECT_EQ(std::make_pair(TRUE, '\1'), request(data.Port()));
    ASSERT_TRUE(server.GetDataSocket());
    // The accept is reported through a message, so it needs pumping even though the connection is
    // already open.
    EXPECT_TRUE(tov::PumpUntil([&] { return data.accepted == 1; }));
    // A second one while the first stands is refused.
    EXPECT_EQ(std::make_pair(FALSE, '\0'), request(data.Port()));
    // The end of a transfer: 'C' is answered 1; another byte gives FALSE.
    pair.client->Send("C", 1);
    EXPECT_TRUE(server.CloseDataConnection(TRUE));
    char answer = 0;
    EXPECT_EQ(1, pair.client->Receive(&answer, 1));
    EXPECT_EQ(1, answer);
    // Opening succeeds again only if the close released the earlier socket. The same check follows
    // the 'X' case, where the close itself returns FALSE.
    EXPECT_EQ(std::make_pair(TRUE, '\1'), request(data.Port()));
    pair.client->Send("X", 1);
    EXPECT_FALSE(server.CloseDataConnection(TRUE));
    EXPECT_EQ(std::make_pair(TRUE, '\1'), request(data.Port()));
    EXPECT_TRUE(server.CloseDataConnection(FALSE)); // a failed transfer reads nothing
    EXPECT_EQ(nullptr, server.GetDataSocket());
}

} // namespace
