// The network's protocol against the scripted peer, a program of its own
// that plays the other computer byte by byte on loopback: this computer as
// the target serving 'T' and 'U' (and stopping, timing out, refusing bad
// requests), as the initiator (busy answers, connections from the wrong
// address, the answer before the connection, a failed transfer, a silent
// end), and the network list.
#include <gtest/gtest.h>

#include "channels/network/BrowseNetworkDialog.h"
#include "channels/network/NetworkRes.h"
#include "platform/framework/AfxMemFile.h"
#include "tests/support/GuiDriver.h"
#include "tests/support/MessageBoxCapture.h"
#include "tests/support/NetworkFixture.h"
#include "tests/support/SampleArchive.h"
#include "tests/support/ScriptedPeer.h"

#include <map>
#include <string>

namespace {

// A port where nobody listens.
UINT DeadPort()
{
    // Port 0 lets the system pick a free port. It is read before Close(), and once the listener is
    // gone a connect to it is refused.
    CListenSocket gone;
    gone.CreateAndListen(0, 1);
    UINT port = static_cast<UINT>(gone.GetPort());
    gone.Close();
    return port;
}

// Ends the modal windows of a test that hangs, so that it fails instead.
class Watchdog {
public:
    // A timer without a window fires through whatever message loop the thread is running,
    // including a modal dialog's, which is what lets it reach a test stuck in DoModal.
    explicit Watchdog(DWORD ms) { s_id = SetTimer(nullptr, 0, ms, &Watchdog::Fire); }
    ~Watchdog() { KillTimer(nullptr, s_id); }
    static bool Fired() { return s_fired; }

private:
    static void CALLBACK Fire(HWND, UINT, UINT_PTR, DWORD)
    {
        s_fired = true;
        // The window is looked up again before each click, because the click before may have
        // closed it or left another with the same caption.
        for (const char *caption : {"Network Connection", "Establishing Connection", "Network List"})
            for (int i = 0; i < 3; ++i)
                if (HWND h = tov::FindThreadWindow(caption, false))
                    tov::ClickButton(h, IDCANCEL);
    }
    // Static because the timer callback gets no object pointer. Two watchdogs at once would
    // overwrite each other's id.
    static UINT_PTR s_id;
    static bool s_fired;
};
UINT_PTR Watchdog::s_id = 0;
bool Watchdog::s_fired = false;

class Peer : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(network.Ready());
        // Fills the %NAME% places of the scripts: the two discovery ports, so that both ends can
        // share one computer, and the events by which script and test wait for each other.
        values = {{"UDP", std::to_string(network.Port())}, {"PEERUDP", std::to_string(network.PeerPort())},
                  {"READY", peer.Event("ready")}, {"GO", peer.Event("go")}};
    }
    void TearDown() override { EXPECT_FALSE(Watchdog::Fired()) << "a window had to be closed"; }

    // The places are filled here, once, so a test must set its own values before it calls Run.
    bool Run(const std::string &script) { return peer.Start(tov::FillScript(script, values)); }

    tov::NetworkApp app{"PeerTest"};
    tov::FakeNetworkHost host;
    // Takes the host's address, so host has to be declared above it and is destroyed after it.
    tov::LoopbackNetwork network{&host};
    tov::ScriptedPeer peer;
    std::map<std::string, std::string> values;
    Watchdog watchdog{60000};
};

// ----- this computer serves (the target)

// The old computer asks for this one, which connects back and says it is
// available once the user agreed.
const char *const kAskAndConnect = R"(
listen cmdl 127.0.0.1 0 CMDPORT
udp u 127.0.0.1 0
udp-send u 127.0.0.1 %UDP% 05000000 u32:24 u32:%SEQ% 02 $CMDPORT 'OLD-PC' 00
accept cmd cmdl
save cmd.from from
expect cmd u32:%SEQ% 01
)";

// Base for the tests in which the peer sends the connect request and this computer connects back.
// The host's store and unload are replaced by sample archives. A test that changes vanCount must
// call MakeVan() again before Run, or the file the peer sends won't match what the unload expects.
class Serving : public Peer {
protected:
    void SetUp() override
    {
        Peer::SetUp();
        host.store = [](CDataSocket *s) { return tov::CSampleArchive(500).StoreToSocket(s); };
        host.unload = [this](CDataSocket *s) {
            tov::CSampleArchive van(vanCount);
            // Runs before the load blocks, so an action posted here is carried out while the
            // transfer waits for data.
            if (duringUnload)
                duringUnload();
            return van.LoadFromSocket(s);
        };
        MakeVan();
        values["VAN"] = peer.File("van.bin");
        values["HALF"] = peer.File("half.bin");
        values["DEAD"] = std::to_string(DeadPort());
        // The sequence number in the peer's request, which this computer must repeat in its answer
        // before the byte 01 for "available".
        values["SEQ"] = "77";
    }
    // The van the peer sends, and its first half.
    void MakeVan()
    {
        // Dereferencing the unique_ptr gives an lvalue from a temporary; the archive lives until
        // the end of this statement.
        van = tov::StoredBytes(*std::make_unique<tov::CSampleArchive>(vanCount));
        ASSERT_TRUE(tov::WriteFileBytes(peer.File("van.bin"), van));
        ASSERT_TRUE(tov::WriteFileBytes(peer.File("half.bin"), van.substr(0, van.size() / 2)));
    }

    DWORD vanCount = 800;
    std::string van;
    std::function<void()> duringUnload;
};

TEST_F(Serving, SendsItsSnapshotAndUnloadsTheVanOfTheOldComputer)
{
    tov::MessageBoxCapture boxes(IDYES);
    // A transfer runs in steps: the command letter and the port where the peer listens, a
    // connection back to that port, 01 on the command connection, the data, 'C' from the peer, and
    // a closing 01. Both transfers go over the same command connection, with a new data connection
    // for each.
    ASSERT_TRUE(Run(std::string(kAskAndConnect) + R"(
listen dl 127.0.0.1 0 DPORT
send cmd 'T' $DPORT
accept data dl
save data.from datafrom
expect cmd 01
send cmd 'C'
read-all data SNAP
expect cmd 01
save SNAP snapshot
listen dl2 127.0.0.1 0 DPORT2
send cmd 'U' $DPORT2
accept data2 dl2
expect cmd 01
send data2 file:%VAN%
send cmd 'C'
expect cmd 01
expect-close data2
close cmd
)"));
    ASSERT_TRUE(peer.Finish()) << peer.Result();
    // The peer has closed its end, but this side drops its socket only while messages are pumped,
    // so the test waits for that.
    EXPECT_TRUE(tov::PumpUntil([&] { return network->GetCommandSocket() == nullptr; }));
    EXPECT_EQ(1, host.stores);
    EXPECT_EQ(1, host.unloads);
    // One report for two transfers: it belongs to the unload that succeeded, not to the store.
    EXPECT_EQ(1, host.reports);
    EXPECT_EQ("127.0.0.1", peer.Saved("from"));
    EXPECT_EQ("127.0.0.1", peer.Saved("datafrom"));
    const std::string snapshot = peer.Saved("snapshot");
    EXPECT_EQ(tov::StoredBytes(*std::make_unique<tov::CSampleArchive>(500)), snapshot);
    // The user is asked once per command connection, not once per command.
    ASSERT_EQ(1u, boxes.Count());
    EXPECT_NE(std::string::npos, boxes.Text(0).find("OLD-PC (address 127.0.0.1)")) << boxes.Text(0);
}

TEST_F(Serving, BadDataRequestsAreAnsweredZeroAndTheNextOneWorks)
{
    tov::MessageBoxCapture boxes(IDYES);
    // Three bad requests: a port where nobody listens, a number above 65535 that can't be a port,
    // and a request cut off after one of its four port bytes by the close. The first two get the
    // answer 00, and none of them may start a store.
    ASSERT_TRUE(Run(std::string(kAskAndConnect) + R"(
send cmd 'T' u32:%DEAD%
expect cmd 00
send cmd 'T' u32:70000
expect cmd 00
send cmd 'T'
send cmd 00
close cmd
)"));
    ASSERT_TRUE(peer.Finish()) << peer.Result();
    EXPECT_EQ(0, host.stores);

    // A refused connect left nothing behind: the same connection's next
    // request is served.
    tov::ScriptedPeer again;
    values["SEQ"] = "78"; // a new request: the last one is not answered twice
    // The refused and the accepted request share one command connection. If the refusal left a
    // byte unread or a socket open, the second 'T' would not get its 01.
    ASSERT_TRUE(again.Start(tov::FillScript(std::string(kAskAndConnect) + R"(
send cmd 'T' u32:%DEAD%
expect cmd 00
listen dl 127.0.0.1 0 DPORT
send cmd 'T' $DPORT
accept data dl
expect cmd 01
send cmd 'C'
read-all data SNAP
expect cmd 01
close cmd
)",
                                 values)));
    ASSERT_TRUE(again.Finish()) << again.Result();
    EXPECT_EQ(1, host.stores);
}

// A van offered while the project has an unload task: the target says no
// before the data connection (it never connects back, the user is told to
// delete the task), and the connection stays in step for what comes next.
TEST_F(Serving, ASecondUnloadIsRefusedBeforeItsDataConnection)
{
    tov::MessageBoxCapture boxes(IDYES);
    host.canUnload = FALSE;
    // The peer does listen on DPORT, so the 500 ms wait shows that no connection was tried. The
    // 'T' after it proves that the refusal consumed the whole 'U' request.
    ASSERT_TRUE(Run(std::string(kAskAndConnect) + R"(
listen dl 127.0.0.1 0 DPORT
send cmd 'U' $DPORT
expect cmd 00
try accept data dl 500
listen dl2 127.0.0.1 0 DPORT2
send cmd 'T' $DPORT2
accept data2 dl2
expect cmd 01
send cmd 'C'
read-all data2 SNAP
expect cmd 01
close cmd
)"));
    ASSERT_TRUE(peer.Finish()) << peer.Result();
    // The text left by the failed "try accept" step; without it a connection that did arrive would
    // go unnoticed.
    EXPECT_NE(std::string::npos, peer.Result().find("no connection came")) << peer.Result();
    EXPECT_EQ(1, host.unloadQuestions);
    EXPECT_EQ(0, host.unloads);
    EXPECT_EQ(0, host.reports);
    EXPECT_EQ(1, host.stores) << "the next command is served";
}

TEST_F(Serving, UnavailableItAnswersBusy)
{
    // A disabled main window, as under a modal dialog, makes this computer count as unavailable.
    EnableWindow(app.Main(), FALSE);
    // The answer still carries the request's sequence, 78, but with 00 where an available computer
    // sends 01, and the connection is then closed. The length 24 is 17 fixed bytes, "OLD-PC" and
    // its zero.
    ASSERT_TRUE(Run(R"(
listen cmdl 127.0.0.1 0 CMDPORT
udp u 127.0.0.1 0
udp-send u 127.0.0.1 %UDP% 05000000 u32:24 u32:78 02 $CMDPORT 'OLD-PC' 00
accept cmd cmdl
expect cmd u32:78 00
expect-close cmd
)"));
    ASSERT_TRUE(peer.Finish()) << peer.Result();
    EnableWindow(app.Main(), TRUE);
}

TEST_F(Serving, StopEndsTheTransferAtOnceAndASecondStopTheConnection)
{
    tov::MessageBoxCapture boxes(IDYES);
    // Set before MakeVan() and Run, because both the file and the expected archive are made from
    // this count.
    vanCount = 100000;
    MakeVan();
    bool dialogStayed = false;
    // Two nested actions give the order: the first Stop is pressed during the transfer, the second
    // after the peer has seen its data connection close. The script sends half a van, so the
    // transfer can't end by itself before the Stop.
    duringUnload = [&] {
        // The user presses Stop while the van comes in and says yes; once the
        // transfer has ended, the dialog is still there for a second Stop.
        tov::PostAction([&] {
            HWND dialog = tov::FindThreadWindow("Network Connection", false);
            ASSERT_TRUE(dialog);
            tov::ClickButton(dialog, IDCANCEL);
            // dialog is captured by value, as the outer action has returned by the time this one
            // runs.
            tov::PostAction([&, dialog] {
                ASSERT_TRUE(peer.WaitEvent("closed"));
                // Read before the second click, since that click is what ends the dialog.
                dialogStayed = CWnd::FromHandlePermanent(dialog)->ContinueModal() != FALSE;
                tov::ClickButton(dialog, IDCANCEL);
            });
        });
    };
    values["CLOSED"] = peer.Event("closed");
    ASSERT_TRUE(Run(std::string(kAskAndConnect) + R"(
listen dl2 127.0.0.1 0 DPORT2
send cmd 'U' $DPORT2
accept data2 dl2
expect cmd 01
send data2 file:%HALF%
expect-close data2
signal %CLOSED%
expect-close cmd
)"));
    ASSERT_TRUE(peer.Finish()) << peer.Result();
    EXPECT_TRUE(dialogStayed);
    EXPECT_EQ(1, host.unloads);
    // No report, although the unload was called: a stopped van must not count as received.
    EXPECT_EQ(0, host.reports);
    // The prompt, the stop question, and no failure message: the user stopped.
    ASSERT_EQ(2u, boxes.Count());
    EXPECT_EQ("Are you sure you want to stop this process?", boxes.Text(1));
}

TEST_F(Serving, AVanThatStopsComingEndsAfterTheTimeOut)
{
    tov::MessageBoxCapture boxes(IDYES);
    const DWORD timeOut = CDataSocket::GetDefaultTimeOut();
    // The default is shared by the whole process, so the old value is kept for restoring. 500 ms
    // is well inside the 5000 ms the peer allows for the close.
    CDataSocket::SetDefaultTimeOut(500);
    ASSERT_TRUE(Run(std::string(kAskAndConnect) + R"(
listen dl2 127.0.0.1 0 DPORT2
send cmd 'U' $DPORT2
accept data2 dl2
expect cmd 01
send data2 file:%HALF%
expect-close data2 5000
close cmd
)"));
    // The result is kept and the time-out put back first, because a failing ASSERT would return
    // before the restore.
    const bool finished = peer.Finish();
    CDataSocket::SetDefaultTimeOut(timeOut);
    ASSERT_TRUE(finished) << peer.Result();
    EXPECT_EQ(0, host.reports);
    ASSERT_EQ(2u, boxes.Count());
    // 10060 is WSAETIMEDOUT. The first box was the connect prompt.
    EXPECT_EQ("Unexpected network error: 10060", boxes.Text(1));
}

// ----- this computer acts (the initiator)

class Initiating : public Peer {
protected:
    // Prepares both directions: the snapshot goes into a file for the peer to send, and the van
    // stays in memory for comparison with what the peer received.
    void SetUp() override
    {
        Peer::SetUp();
        snapshot = tov::StoredBytes(*std::make_unique<tov::CSampleArchive>(500));
        van = tov::StoredBytes(*std::make_unique<tov::CSampleArchive>(800));
        ASSERT_TRUE(tov::WriteFileBytes(peer.File("snapshot.bin"), snapshot));
        values["SNAP"] = peer.File("snapshot.bin");
        // The peer reads the van by its size, because the data connection stays open until the
        // peer has answered 'C'; waiting for its close instead would block both ends.
        values["VANSIZE"] = std::to_string(van.size());
    }

    std::string snapshot, van;
};

// The target waits for the request and connects back from 127.0.0.1.
const char *const kAnswerRequest = R"(
udp u 127.0.0.1 %PEERUDP%
signal %READY%
udp-recv u MSG
save MSG msg
)";

TEST_F(Initiating, TakesTheSnapshotAndSendsTheVan)
{
    // In the request, bytes 8 to 11 are the sequence, which the peer sends back, and bytes 13 to
    // 16 the port it connects to. A data request is 5 bytes, the letter and then the port. Here
    // the initiator listens and the peer connects, for the command connection as well as for the
    // data.
    ASSERT_TRUE(Run(std::string(kAnswerRequest) + R"(
connect cmd 127.0.0.1 127.0.0.1 $MSG[13:17]
send cmd $MSG[8:12] 01
read cmd 5 REQ
save REQ request
match REQ[0:1] 'T'
connect data 127.0.0.1 127.0.0.1 $REQ[1:5]
send cmd 01
send data file:%SNAP%
expect cmd 'C'
send cmd 01
close data
read cmd 5 REQ2
match REQ2[0:1] 'U'
connect data2 127.0.0.1 127.0.0.1 $REQ2[1:5]
send cmd 01
read data2 %VANSIZE% VAN
save VAN van
expect cmd 'C'
send cmd 01
expect-close data2
expect-close cmd
)"));
    // The request is a single datagram, so it must not be sent before the peer's socket is bound.
    ASSERT_TRUE(peer.WaitEvent("ready"));
    tov::MessageBoxCapture boxes;
    ASSERT_TRUE(network->ConnectToComputer("Peer PC", "127.0.0.1"));
    ASSERT_TRUE(network->GetCommandSocket());
    EXPECT_FALSE(network->ConnectToComputer("Peer PC", "127.0.0.1")) << "one command connection at a time";

    CDataSocket *data = network->OpenDataConnection('T');
    ASSERT_TRUE(data);
    tov::CSampleArchive in(500);
    const BOOL loaded = in.LoadFromSocket(data);
    EXPECT_TRUE(loaded);
    EXPECT_GT(in.m_nCountedHalfWay, 9u);
    // The transfer's result decides the ending: after a success 'C' is sent and its 01 awaited,
    // after a failure the connection is just closed.
    EXPECT_TRUE(network->CloseDataConnection(data, loaded));

    data = network->OpenDataConnection('U');
    ASSERT_TRUE(data);
    const BOOL sent = tov::CSampleArchive(800).StoreToSocket(data);
    EXPECT_TRUE(sent);
    EXPECT_TRUE(network->CloseDataConnection(data, sent));
    network->Disconnect();
    ASSERT_TRUE(peer.Finish()) << peer.Result();
    EXPECT_EQ(0u, boxes.Count()) << boxes.LastText();

    // The request: magic, length, sequence, type 2, the listening port, the name.
    const std::string msg = peer.Saved("msg");
    const std::string name = network->GetDiscovery().GetSenderName().operator LPCSTR();
    // 18 is the 17 fixed bytes and the name's zero.
    ASSERT_EQ(18 + name.size(), msg.size());
    // The length is given because the bytes contain zeros, at which a plain C string would end.
    EXPECT_EQ(tov::HexOf(std::string("\x05\0\0\0", 4)), tov::HexOf(msg.substr(0, 4)));
    EXPECT_EQ(static_cast<char>(msg.size()), msg[4]);
    EXPECT_EQ(network->GetDiscovery().GetLastSequence(), *reinterpret_cast<const DWORD *>(msg.data() + 8));
    EXPECT_EQ(MsConnectToMe, msg[12]);
    EXPECT_EQ(name + '\0', msg.substr(17));
    EXPECT_EQ('T', peer.Saved("request")[0]);
    EXPECT_EQ(van, peer.Saved("van"));
}

TEST_F(Initiating, ABusyOrForeignAnswerKeepsTheDialogUntilStop)
{
    // Both answers must look the same to the user: the busy text stays until Stop, and no command
    // socket is left.
    struct {
        const char *what;
        const char *answer;
    } cases[] = {
        {"busy", "send cmd $MSG[8:12] 00"},
        {"another request's sequence", "send cmd u32:12345 01"},
    };
    for (auto &c : cases) {
        tov::ScriptedPeer target;
        // Events belong to one peer, so READY has to name the new peer's before the script is
        // filled.
        values["READY"] = target.Event("ready");
        const std::string script = std::string(kAnswerRequest) + "connect cmd 127.0.0.1 127.0.0.1 $MSG[13:17]\n" +
                                   c.answer + "\nexpect-close cmd\n";
        ASSERT_TRUE(target.Start(tov::FillScript(script, values)));
        ASSERT_TRUE(target.WaitEvent("ready"));
        // Arranged beforehand, because ConnectToComputer doesn't return while its dialog is up.
        tov::StopConnectionWhenShown("Target is busy. Press Stop.");
        EXPECT_FALSE(network->ConnectToComputer("Peer PC", "127.0.0.1")) << c.what;
        EXPECT_EQ(nullptr, network->GetCommandSocket());
        EXPECT_TRUE(target.Finish()) << c.what << ": " << target.Result();
    }
}

TEST_F(Initiating, ConnectionsFromAnotherAddressAreClosedAndListeningGoesOn)
{
    ASSERT_TRUE(Run(std::string(kAnswerRequest) + R"(
connect stranger 127.0.0.2 127.0.0.1 $MSG[13:17]
expect-close stranger
connect cmd 127.0.0.1 127.0.0.1 $MSG[13:17]
send cmd $MSG[8:12] 01
read cmd 5 REQ
connect stranger2 127.0.0.2 127.0.0.1 $REQ[1:5]
expect-close stranger2
send cmd 01
connect data 127.0.0.1 127.0.0.1 $REQ[1:5]
expect-close data
expect-close cmd
)"));
    ASSERT_TRUE(peer.WaitEvent("ready"));
    ASSERT_TRUE(network->ConnectToComputer("Peer PC", "127.0.0.1"));
    CDataSocket *data = network->OpenDataConnection('T');
    ASSERT_TRUE(data);
    // Shows that the socket handed out is the peer's and not the stranger's, which came first.
    EXPECT_EQ(inet_addr("127.0.0.1"), data->GetPeerAddress());
    EXPECT_TRUE(network->CloseDataConnection(data, FALSE)); // a failed transfer: no 'C'
    network->Disconnect();
    ASSERT_TRUE(peer.Finish()) << peer.Result();
}

TEST_F(Initiating, TheAnswerBeforeTheConnectionEndsNothingYet)
{
    values["ANSWERED"] = peer.Event("answered");
    // The script holds the data connection back until GO, which leaves a time in which the 01 has
    // come but the connection has not.
    ASSERT_TRUE(Run(std::string(kAnswerRequest) + R"(
connect cmd 127.0.0.1 127.0.0.1 $MSG[13:17]
send cmd $MSG[8:12] 01
read cmd 5 REQ
send cmd 01
signal %ANSWERED%
wait %GO%
connect data 127.0.0.1 127.0.0.1 $REQ[1:5]
expect-close data
expect-close cmd
)"));
    ASSERT_TRUE(peer.WaitEvent("ready"));
    ASSERT_TRUE(network->ConnectToComputer("Peer PC", "127.0.0.1"));
    bool openAfterAnswer = false;
    tov::PostAction([&] {
        if (!peer.WaitEvent("answered"))
            return;
        // The action may run before the dialog is made: wait for it, then let the answer be read.
        tov::PumpUntil([] { return tov::FindThreadWindow("Establishing Connection", false) != nullptr; });
        // Pumps for 200 ms so that the dialog gets to read the 01; checking at once could pass
        // merely because the answer was still unread.
        tov::PumpUntil([] { return false; }, 200);
        HWND dialog = tov::FindThreadWindow("Establishing Connection", false);
        // The dialog must still be running here: the 01 alone is not enough to end it.
        openAfterAnswer = dialog && CWnd::FromHandlePermanent(dialog)->ContinueModal();
        // Set after the check, so the data connection can't arrive and close the dialog first.
        peer.SetEvent("go");
    });
    CDataSocket *data = network->OpenDataConnection('U');
    EXPECT_TRUE(openAfterAnswer);
    ASSERT_TRUE(data);
    EXPECT_TRUE(network->CloseDataConnection(data, FALSE));
    network->Disconnect();
    ASSERT_TRUE(peer.Finish()) << peer.Result();
}

TEST_F(Initiating, ARefusedDataConnectionClosesTheCommandConnection)
{
    ASSERT_TRUE(Run(std::string(kAnswerRequest) + R"(
connect cmd 127.0.0.1 127.0.0.1 $MSG[13:17]
send cmd $MSG[8:12] 01
read cmd 5 REQ
send cmd 00
expect-close cmd
)"));
    ASSERT_TRUE(peer.WaitEvent("ready"));
    ASSERT_TRUE(network->ConnectToComputer("Peer PC", "127.0.0.1"));
    tov::StopConnectionWhenShown("Target is busy. Press Stop.");
    EXPECT_EQ(nullptr, network->OpenDataConnection('T'));
    // Finish() comes before Disconnect() on purpose: the script waits for the command connection
    // to close, so this shows that the refusal closed it.
    ASSERT_TRUE(peer.Finish()) << peer.Result();
    network->Disconnect();
}

TEST_F(Initiating, ASilentEndOfTransferEndsAfterItsTimeOut)
{
    const DWORD timeOut = CNetwork::GetEndOfTransferTimeOut();
    CNetwork::SetEndOfTransferTimeOut(500);
    // The peer takes the 'C' but never sends the closing 01, so the wait can end only by its
    // time-out.
    ASSERT_TRUE(Run(std::string(kAnswerRequest) + R"(
connect cmd 127.0.0.1 127.0.0.1 $MSG[13:17]
send cmd $MSG[8:12] 01
read cmd 5 REQ
connect data 127.0.0.1 127.0.0.1 $REQ[1:5]
send cmd 01
expect cmd 'C'
expect-close data
expect-close cmd
)"));
    ASSERT_TRUE(peer.WaitEvent("ready"));
    ASSERT_TRUE(network->ConnectToComputer("Peer PC", "127.0.0.1"));
    CDataSocket *data = network->OpenDataConnection('U');
    ASSERT_TRUE(data);
    const DWORD start = GetTickCount();
    EXPECT_FALSE(network->CloseDataConnection(data, TRUE));
    // 400 and not 500, as GetTickCount advances in coarse steps and may show less than the time
    // waited.
    EXPECT_GE(GetTickCount() - start, 400u);
    network->Disconnect();
    CNetwork::SetEndOfTransferTimeOut(timeOut);
    ASSERT_TRUE(peer.Finish()) << peer.Result();
}

// ----- the network list

TEST_F(Peer, TheListShowsEachComputerOnceWithTheAddressItAnsweredFrom)
{
    values["DONE"] = peer.Event("done");
    values["LONGNAME"] = peer.File("long.bin");
    ASSERT_TRUE(tov::WriteFileBytes(peer.File("long.bin"), std::string(256, 'L')));
    ASSERT_TRUE(Run(std::string(kAnswerRequest) + R"(
match MSG[12:13] 03
connect a1 127.0.0.2 127.0.0.1 $MSG[13:17]
send a1 $MSG[8:12] u8:5 'PEER1'
close a1
connect a2 127.0.0.1 127.0.0.1 $MSG[13:17]
send a2 $MSG[8:12] u8:5 'peer1'
close a2
connect a3 127.0.0.1 127.0.0.1 $MSG[13:17]
send a3 u32:1 u8:5 'OTHER'
close a3
connect a4 127.0.0.3 127.0.0.1 $MSG[13:17]
send a4 $MSG[8:12] fe0001 file:%LONGNAME%
close a4
connect a5 127.0.0.1 127.0.0.1 $MSG[13:17]
send a5 $MSG[8:12] u8:0
close a5
connect a6 127.0.0.1 127.0.0.1 $MSG[13:17]
send a6 $MSG[8:12] u8:5 'PEER2'
close a6
signal %DONE%
)"));
    ASSERT_TRUE(peer.WaitEvent("ready"));
    CBrowseNetworkDialog dialog;
    std::vector<std::string> entries;
    bool okDisabled = false;
    tov::PostAction([&] {
        HWND h = tov::FindThreadWindow("Network List", false);
        ASSERT_TRUE(h);
        // Read before the answers are waited for: with nothing to choose, OK has to be disabled.
        okDisabled = !IsWindowEnabled(GetDlgItem(h, IDOK));
        ASSERT_TRUE(peer.WaitEvent("done"));
        HWND list = GetDlgItem(h, IDC_NET_LIST);
        // Two entries alone would not do: with no answer pending, the rejected ones have been
        // dealt with too and can't add a line later.
        tov::PumpUntil([&] { return SendMessageA(list, LB_GETCOUNT, 0, 0) == 2 && dialog.GetPendingCount() == 0; });
        for (int i = 0; i < SendMessageA(list, LB_GETCOUNT, 0, 0); ++i) {
            char text[64] = "";
            SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
            entries.push_back(text);
        }
        // A double-click on the first entry takes it.
        SendMessageA(list, LB_SETCURSEL, 0, 0);
        // Setting the selection by message sends no notification to the dialog, so the
        // double-click is sent to it by hand.
        SendMessageA(h, WM_COMMAND, MAKEWPARAM(IDC_NET_LIST, LBN_DBLCLK), reinterpret_cast<LPARAM>(list));
    });
    EXPECT_EQ(IDOK, dialog.DoModal());
    ASSERT_TRUE(peer.Finish()) << peer.Result();
    EXPECT_TRUE(okDisabled);
    // The outer parentheses keep the macro from splitting the list at its commas.
    EXPECT_EQ((std::vector<std::string>{"PEER1", "PEER2"}), entries);
    EXPECT_EQ("PEER1", std::string(dialog.m_strName));
    EXPECT_EQ("127.0.0.2", std::string(dialog.m_strAddress));
    // The query went to every computer (here: loopback) with the list's port.
    EXPECT_EQ(dialog.GetSequence(), *reinterpret_cast<const DWORD *>(peer.Saved("msg").data() + 8));
}

} // namespace
