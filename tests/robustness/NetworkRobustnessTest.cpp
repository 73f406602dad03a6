// Damaged input from the other computer over the network, sent by the
// scripted peer: discovery datagrams, the command frames the target reads,
// the answers the initiator and the network list read, and the computer
// snapshot over the data connection. Cut, changed and oversized input ends
// without a crash, within the time-outs, with at most one message (and, for
// a snapshot that does not load, exactly one).
#include "tests/robustness/RobustnessHarness.h"
#include "tests/robustness/SampleComputer.h"

#include "channels/network/BrowseNetworkDialog.h"
#include "channels/network/MsMessage.h"
#include "channels/network/NetworkRes.h"
#include "tests/support/GuiDriver.h"
#include "tests/support/NetworkFixture.h"
#include "tests/support/SampleArchive.h"
#include "tests/support/ScriptedPeer.h"

#include <map>
#include <string>
#include <vector>

namespace {

using robustness::FrameMutants;
using robustness::Mutant;
using robustness::Mutants;

std::string U32(DWORD v)
{
    return std::string(reinterpret_cast<const char *>(&v), 4);
}

std::string Message(DWORD sequence, BYTE type, DWORD port, const char *name)
{
    DWORD size = 0;
    MsMessage *m = BuildMsMessage(sequence, type, port, name, &size);
    std::string b(reinterpret_cast<const char *>(m), size);
    FreeMsMessage(m);
    return b;
}

// A port field of a damaged message or frame that names a port other than
// the peer's own is moved out of range: this computer must refuse it, and a
// test never connects to whatever else listens on loopback.
void KeepPortAt(std::string &bytes, size_t at, DWORD port)
{
    if (bytes.size() < at + 4)
        return;
    DWORD said = 0;
    memcpy(&said, bytes.data() + at, 4);
    if (said != port && said >= 1 && said <= 0xFFFF) {
        const DWORD refused = 0x10000 | said;
        memcpy(&bytes[at], &refused, 4);
    }
}

class NetworkInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(network.Ready());
        timeOut = CDataSocket::GetDefaultTimeOut();
        endTimeOut = CNetwork::GetEndOfTransferTimeOut();
        CDataSocket::SetDefaultTimeOut(kTimeOut);
        CNetwork::SetEndOfTransferTimeOut(kTimeOut);
        values = {{"UDP", std::to_string(network.Port())}, {"PEERUDP", std::to_string(network.PeerPort())}};
    }
    void TearDown() override
    {
        CDataSocket::SetDefaultTimeOut(timeOut);
        CNetwork::SetEndOfTransferTimeOut(endTimeOut);
    }

    // Presses Stop on the connection dialog (when it is still there) once
    // the peer has ended and what it sent was read. A dialog that should end
    // by itself gets the time to: on a busy machine the answer may be read
    // well after the peer is gone.
    static void StopAfter(tov::ScriptedPeer &peer, bool endsByItself = false)
    {
        tov::PostAction([&peer, endsByItself] {
            peer.Finish(10000);
            auto open = [] {
                HWND dialog = tov::FindThreadWindow("Establishing Connection", false);
                return dialog && CWnd::FromHandlePermanent(dialog)->ContinueModal() ? dialog : nullptr;
            };
            tov::PumpUntil([&] { return endsByItself && !open(); }, endsByItself ? 10000 : 50);
            if (HWND dialog = open())
                tov::ClickButton(dialog, IDCANCEL);
        });
    }

    static constexpr DWORD kTimeOut = 300;
    tov::NetworkApp app{"NetworkInput"};
    tov::FakeNetworkHost host;
    tov::LoopbackNetwork network{&host};
    std::map<std::string, std::string> values;
    DWORD timeOut = 0, endTimeOut = 0;
};

// ----- discovery datagrams, as the target reads them

TEST_F(NetworkInput, DiscoveryDatagrams)
{
    // The prompt of every connect request that may be used is answered No.
    tov::MessageBoxCapture boxes(IDNO);
    tov::ScriptedPeer peer;
    const DWORD probeBase = 0x70000000;
    CListenSocket portProbe;
    ASSERT_TRUE(portProbe.CreateAndListen(0, 1));
    const DWORD answerPort = static_cast<DWORD>(portProbe.GetPort());
    portProbe.Close(); // the peer listens there
    std::vector<Mutant> mutants;
    for (BYTE type : {BYTE(MsConnectToMe), BYTE(MsWhoIsThere)}) {
        const std::string good = Message(0x12345678 + type, type, answerPort, "OLD-PC");
        for (Mutant &m : Mutants(good, 40 + type, 150, 40))
            mutants.push_back(m);
        mutants.push_back({"oversized", good + std::string(30, 'x')});
        mutants.push_back({"a kilobyte", good + std::string(1000, 'x')});
    }
    std::string script = "listen l 127.0.0.1 " + std::to_string(answerPort) + " LPORT\nudp u 127.0.0.1 0\n";
    for (size_t i = 0; i < mutants.size(); ++i) {
        KeepPortAt(mutants[i].bytes, 13, answerPort);
        ASSERT_TRUE(tov::WriteFileBytes(peer.File("case" + std::to_string(i)), mutants[i].bytes));
        // A who-is-there that must be answered follows each case: once it
        // is, the case was handled.
        const DWORD probe = probeBase + static_cast<DWORD>(i);
        ASSERT_TRUE(tov::WriteFileBytes(peer.File("probe" + std::to_string(i)),
                                        Message(probe, MsWhoIsThere, answerPort, "PROBE")));
        script += "udp-send u 127.0.0.1 %UDP% file:" + peer.File("case" + std::to_string(i)) + "\n";
        script += "udp-send u 127.0.0.1 %UDP% file:" + peer.File("probe" + std::to_string(i)) + "\n";
        script += "accept-until l u32:" + std::to_string(probe) + " 5000\n";
    }
    const DWORD start = GetTickCount();
    ASSERT_TRUE(peer.Start(tov::FillScript(script, values)));
    EXPECT_TRUE(peer.Finish(120000)) << peer.Result();
    for (const auto &box : boxes.Boxes())
        EXPECT_EQ(static_cast<UINT>(MB_YESNO | MB_ICONQUESTION), box.type) << box.text;
    EXPECT_EQ(nullptr, network->GetCommandSocket());
    robustness::g_totals.cases += mutants.size();
    printf("discovery datagrams: %u cases, %u prompts, %u ms\n", static_cast<unsigned>(mutants.size()),
           static_cast<unsigned>(boxes.Count()), static_cast<unsigned>(GetTickCount() - start));
}

// ----- command frames, as the target's serving dialog reads them

TEST_F(NetworkInput, CommandFrames)
{
    // The prompt is answered Yes; the stop question ('E') No.
    tov::MessageBoxCapture boxes;
    boxes.AnswerBy([](const std::string &text) {
        return text.find("asks to connect") != std::string::npos ? IDYES : IDNO;
    });
    host.store = [](CDataSocket *s) { return tov::CSampleArchive(50).StoreToSocket(s); };
    host.unload = [](CDataSocket *s) { return tov::CSampleArchive(50).LoadFromSocket(s); };
    DWORD sequence = 1000;
    size_t cases = 0;
    for (char command : {'T', 'U'}) {
        std::vector<Mutant> frames = FrameMutants(std::string(1, command) + U32(0));
        frames.push_back({"the right frame and more", std::string(1, command) + U32(0) + std::string(300, 'j')});
        frames.push_back({"port 0", std::string(1, command) + U32(0xFFFF0000)});
        frames.push_back({"a stray end byte", "C"});
        frames.push_back({"stop", "E"});
        for (Mutant &frame : frames) {
            tov::ScriptedPeer peer;
            values["SEQ"] = std::to_string(++sequence);
            // The frame's port is the peer's data port, unless the mutant
            // changed it: then it is out of range.
            std::string script = R"(
listen cmdl 127.0.0.1 0 CMDPORT
listen dl 127.0.0.1 0 DPORT
udp u 127.0.0.1 0
udp-send u 127.0.0.1 %UDP% 05000000 u32:24 u32:%SEQ% 02 $CMDPORT 'OLD-PC' 00
accept cmd cmdl
expect cmd u32:%SEQ% 01
)";
            const bool request = frame.bytes.size() >= 1 && (frame.bytes[0] == 'T' || frame.bytes[0] == 'U');
            DWORD port = 0;
            if (frame.bytes.size() >= 5)
                memcpy(&port, frame.bytes.data() + 1, 4);
            const bool toPeer = request && frame.bytes.size() >= 5 && port == 0;
            const bool refused = request && !toPeer;
            if (toPeer) {
                // The data port goes in where the frame had 0.
                ASSERT_TRUE(tov::WriteFileBytes(peer.File("rest"), frame.bytes.substr(5)));
                script += std::string("send cmd '") + frame.bytes[0] + "' $DPORT file:" + peer.File("rest") + "\n";
                script += "accept data dl\nexpect cmd 01\n";
                // More bytes after the frame may be read as the end byte.
                script += frame.bytes[0] == 'T' ? "send cmd 'C'\nread-all data SNAP\ntry expect cmd 01\n"
                                                : "close data\n";
            } else if (!frame.bytes.empty()) {
                KeepPortAt(frame.bytes, 1, 0);
                ASSERT_TRUE(tov::WriteFileBytes(peer.File("frame"), frame.bytes));
                script += "send cmd file:" + peer.File("frame") + "\n";
                if (refused)
                    script += "expect cmd 00\n"; // cut frames after the time-out
            }
            script += "close cmd\n";
            boxes.Clear();
            const DWORD start = GetTickCount();
            ASSERT_TRUE(peer.Start(tov::FillScript(script, values)));
            EXPECT_TRUE(peer.Finish(20000)) << frame.what << ": " << peer.Result();
            EXPECT_TRUE(tov::PumpUntil([&] { return network->GetCommandSocket() == nullptr; })) << frame.what;
            EXPECT_LT(GetTickCount() - start, 5000u) << frame.what;
            size_t messages = 0;
            for (const auto &box : boxes.Boxes())
                messages += (box.type & MB_TYPEMASK) == MB_OK ? 1 : 0;
            // A 'U' whose van never comes shows "Connection closed
            // prematurely"; nothing else shows anything but the questions.
            EXPECT_LE(messages, 1u) << frame.what << ": " << boxes.LastText();
            ++cases;
        }
    }
    robustness::g_totals.cases += cases;
    printf("command frames: %u cases\n", static_cast<unsigned>(cases));
}

// ----- answers, as the initiator reads them

TEST_F(NetworkInput, AvailabilityAnswers)
{
    const std::string good = "\x01";
    std::vector<Mutant> answers = FrameMutants("SSSS" + good);
    answers.push_back({"and more", "SSSS" + good + std::string(100, 'm')});
    for (const Mutant &answer : answers) {
        tov::ScriptedPeer peer;
        ASSERT_TRUE(tov::WriteFileBytes(peer.File("rest"), answer.bytes.size() > 4 ? answer.bytes.substr(4) : ""));
        // The sequence is the request's unless the mutant changed it.
        const bool ownSequence = answer.bytes.compare(0, std::min<size_t>(4, answer.bytes.size()), "SSSS", 0,
                                                      std::min<size_t>(4, answer.bytes.size())) == 0;
        std::string send = ownSequence ? "$MSG[8:" + std::to_string(8 + std::min<size_t>(4, answer.bytes.size())) + "]"
                                       : "u32:99";
        if (answer.bytes.empty())
            send.clear();
        const std::string script = R"(
udp u 127.0.0.1 %PEERUDP%
signal %READY%
udp-recv u MSG
connect cmd 127.0.0.1 127.0.0.1 $MSG[13:17]
)" + (send.empty() ? std::string() : "send cmd " + send + " file:" + peer.File("rest") + "\n") +
                                   "close cmd\n";
        values["READY"] = peer.Event("ready");
        ASSERT_TRUE(peer.Start(tov::FillScript(script, values)));
        ASSERT_TRUE(peer.WaitEvent("ready"));
        tov::MessageBoxCapture boxes;
        const bool expected = ownSequence && answer.bytes.size() >= 5 && answer.bytes[4] != 0;
        StopAfter(peer, expected);
        const bool connected = network->ConnectToComputer("Peer", "127.0.0.1") != FALSE;
        EXPECT_EQ(expected, connected) << answer.what;
        EXPECT_EQ(0u, boxes.Count()) << answer.what << ": " << boxes.LastText();
        network->Disconnect();
        peer.Finish(10000);
    }
    robustness::g_totals.cases += answers.size();
}

TEST_F(NetworkInput, DataAndEndOfTransferAnswers)
{
    struct {
        const char *what;
        const char *dataAnswer;
        const char *endAnswer;
        bool opens, ends;
    } cases[] = {
        {"the command connection closes", "", "", false, false},
        {"refused", "00", "", false, false},
        {"an odd yes", "02", "02", true, true},
        {"yes and more", "01 6d6d6d6d", "00 6d6d", true, true},
        {"no end answer", "01", "", true, false},
    };
    for (auto &c : cases) {
        tov::ScriptedPeer peer;
        std::string script = R"(
udp u 127.0.0.1 %PEERUDP%
signal %READY%
udp-recv u MSG
connect cmd 127.0.0.1 127.0.0.1 $MSG[13:17]
send cmd $MSG[8:12] 01
read cmd 5 REQ
connect data 127.0.0.1 127.0.0.1 $REQ[1:5]
)";
        script += *c.dataAnswer ? "send cmd " + std::string(c.dataAnswer) + "\n" : "close cmd\n";
        if (c.opens)
            script += "expect data 'x'\nexpect cmd 'C'\n" +
                      (*c.endAnswer ? "try send cmd " + std::string(c.endAnswer) + "\n" : std::string()) +
                      "close cmd\n";
        values["READY"] = peer.Event("ready");
        ASSERT_TRUE(peer.Start(tov::FillScript(script, values)));
        ASSERT_TRUE(peer.WaitEvent("ready"));
        tov::MessageBoxCapture boxes;
        ASSERT_TRUE(network->ConnectToComputer("Peer", "127.0.0.1")) << c.what;
        if (!c.opens)
            StopAfter(peer);
        CDataSocket *data = network->OpenDataConnection('U');
        EXPECT_EQ(c.opens, data != nullptr) << c.what;
        if (data) {
            data->Send("x", 1);
            EXPECT_EQ(c.ends, network->CloseDataConnection(data, TRUE) != FALSE) << c.what;
        }
        network->Disconnect();
        EXPECT_TRUE(peer.Finish(10000)) << c.what << ": " << peer.Result();
        EXPECT_EQ(0u, boxes.Count()) << c.what;
    }
    robustness::g_totals.cases += sizeof cases / sizeof cases[0];
}

TEST_F(NetworkInput, NetworkListAnswers)
{
    const std::string good = "SSSS" + std::string("\x06", 1) + "PEER-1";
    std::vector<Mutant> answers = Mutants(good, 77, 100);
    answers.push_back({"a 255-byte name", "SSSS" + std::string("\xFE\xFF\x00", 3) + std::string(255, 'n')});
    answers.push_back({"a 256-byte name", "SSSS" + std::string("\xFE\x00\x01", 3) + std::string(256, 'n')});
    answers.push_back({"a 4 GB name", "SSSS" + std::string("\xFF\xFF\xFF\xFF\xFF", 5) + "n"});
    answers.push_back({"no name yet", "SSSS"});
    tov::ScriptedPeer peer;
    std::string script = R"(
udp u 127.0.0.1 %PEERUDP%
signal %READY%
udp-recv u MSG
)";
    for (size_t i = 0; i < answers.size(); ++i) {
        std::string bytes = answers[i].bytes;
        const bool ownSequence = bytes.size() >= 4 && bytes.compare(0, 4, "SSSS") == 0;
        ASSERT_TRUE(tov::WriteFileBytes(peer.File("a" + std::to_string(i)), ownSequence ? bytes.substr(4) : bytes));
        script += "connect a 127.0.0.1 127.0.0.1 $MSG[13:17]\n";
        script += std::string("try send a ") + (ownSequence ? "$MSG[8:12] " : "") + "file:" +
                  peer.File("a" + std::to_string(i)) + "\nclose a\n";
    }
    script += "connect a 127.0.0.1 127.0.0.1 $MSG[13:17]\nsend a $MSG[8:12] u8:4 'LAST'\nclose a\n";
    values["READY"] = peer.Event("ready");
    ASSERT_TRUE(peer.Start(tov::FillScript(script, values)));
    ASSERT_TRUE(peer.WaitEvent("ready"));
    tov::MessageBoxCapture boxes;
    CBrowseNetworkDialog dialog;
    int entries = 0;
    bool last = false;
    tov::PostAction([&] {
        HWND h = tov::FindThreadWindow("Network List", false);
        ASSERT_TRUE(h);
        HWND list = GetDlgItem(h, IDC_NET_LIST);
        EXPECT_TRUE(tov::PumpUntil(
            [&] {
                return SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                    reinterpret_cast<LPARAM>("LAST")) != LB_ERR;
            },
            60000));
        last = true;
        entries = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
        tov::ClickButton(h, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
    EXPECT_TRUE(peer.Finish(30000)) << peer.Result();
    EXPECT_TRUE(last);
    EXPECT_GE(entries, 1);
    EXPECT_EQ(0u, boxes.Count()) << boxes.LastText();
    robustness::g_totals.cases += answers.size();
}

// ----- the computer snapshot over the data connection

TEST_F(NetworkInput, SnapshotOverTheDataConnection)
{
    // Plain, so that the damage reaches the snapshot's reader; the tree
    // types stay for the loads.
    robustness::SampleComputer sample;
    std::string plain;
    {
        CMachine m;
        sample.Build(m);
        CMachineArcHelper helper(&m);
        helper.m_bCompress = FALSE;
        plain = tov::StoredBytes(helper);
    }
    ASSERT_GT(plain.size(), 9u);
    std::vector<Mutant> mutants = Mutants(plain, 91, 100, 40);
    tov::ScriptedPeer peer;
    ASSERT_TRUE(tov::WriteFileBytes(peer.File("case0"), plain));
    for (size_t i = 0; i < mutants.size(); ++i)
        ASSERT_TRUE(tov::WriteFileBytes(peer.File("case" + std::to_string(i + 1)), mutants[i].bytes));
    // One command connection; each round one data connection. A load that
    // succeeded is followed by 'C' (43), which the peer answers.
    values["ROUNDS"] = std::to_string(mutants.size() + 1);
    values["CASE"] = peer.File("case");
    values["READY"] = peer.Event("ready");
    ASSERT_TRUE(peer.Start(tov::FillScript(R"(
udp u 127.0.0.1 %PEERUDP%
signal %READY%
udp-recv u MSG
connect cmd 127.0.0.1 127.0.0.1 $MSG[13:17]
send cmd $MSG[8:12] 01
repeat %ROUNDS%
read cmd 1 FIRST
when FIRST 43 send cmd 01
when FIRST 43 read cmd 1 FIRST
match FIRST 'T'
read cmd 4 PORT
connect data 127.0.0.1 127.0.0.1 $PORT
send cmd 01
try send data file:%CASE%{i}
close data
end
read-upto cmd 1 LAST
when LAST 43 send cmd 01
expect-close cmd
)",
                                values)));
    ASSERT_TRUE(peer.WaitEvent("ready"));
    ASSERT_TRUE(network->ConnectToComputer("Peer", "127.0.0.1"));
    const DWORD start = GetTickCount();
    robustness::RunAll("snapshot over the network", plain, mutants, [&](const std::string &) {
        CDataSocket *data = network->OpenDataConnection('T');
        if (!data)
            return false;
        CMachine *m = new CMachine;
        const BOOL ok = m->LoadFromSocket(data);
        delete m; // a half-read computer too
        network->CloseDataConnection(data, ok);
        return ok != FALSE;
    });
    printf("%u ms\n", static_cast<unsigned>(GetTickCount() - start));
    network->Disconnect();
    EXPECT_TRUE(peer.Finish(30000)) << peer.Result();
}

TEST(NetworkInputTotals, Report)
{
    printf("network cases run: %u\n", static_cast<unsigned>(robustness::g_totals.cases));
}

} // namespace
