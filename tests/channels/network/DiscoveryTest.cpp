// Discovery: the message's bytes, its sequence numbers, which received
// messages may be used, and both transports on this computer alone (the
// mailslot by its own name, datagrams on loopback).
#include <gtest/gtest.h>

#include "channels/network/Mailslot.h"
#include "channels/network/MsMessage.h"
#include "channels/network/Network.h"
#include "platform/framework/sockets/Sockets.h"
#include "tests/support/MessageBoxCapture.h"
#include "tests/support/ScriptedPeer.h"
#include "tests/support/SystemCallOverride.h"
#include "tests/support/TestSupport.h"

#include <string>
#include <vector>

namespace {

// Checks discovery messages as plain byte strings, from the builder up to what a callback
// receives. Message() runs the production builder and copies its result, so a test can compare a
// whole received message with an expected one; ConnectRequestOfPc1 pins that builder to literal
// bytes. Receiver is the callback handed to a CMailslot and records messages and sender addresses
// in order of arrival. The mailslot tests must call PollMailslot() to get anything, while the
// datagram tests pump window messages until the socket has delivered.
std::string Bytes(const MsMessage *m, DWORD size)
{
    return std::string(reinterpret_cast<const char *>(m), size);
}

// Every message with its sender address.
class Receiver : public CMsCallback {
public:
    void OnMessage(const MsMessage *pMessage, LPCSTR lpszSenderAddress) override
    {
        // Copied by the message's own length field, so the record holds after the callback
        // returns. A wrong dwLength would show up as a wrong string.
        messages.push_back(Bytes(pMessage, pMessage->dwLength));
        // The mailslot transport passes a null address, and a std::string must not be built from
        // null, so a marker text stands in for it.
        senders.push_back(lpszSenderAddress ? lpszSenderAddress : "(null)");
    }
    std::vector<std::string> messages;
    std::vector<std::string> senders;
};

// Expected or hand-sent message as bytes. The built block is copied before FreeMsMessage releases
// it, so callers own nothing but the string and may cut or alter it to make bad messages.
std::string Message(DWORD sequence, BYTE type, DWORD port, const std::string &name)
{
    DWORD size = 0;
    MsMessage *m = BuildMsMessage(sequence, type, port, name.c_str(), &size);
    std::string b = Bytes(m, size);
    FreeMsMessage(m);
    return b;
}

TEST(MsMessageTest, ConnectRequestOfPc1)
{
    DWORD size = 0;
    // Numbers are stored low byte first: the length 21 is 15000000, and port 29718 is 0x7416,
    // hence 16740000. The length is 4 + 4 + 4 + 1 + 4 = 17 fixed bytes, then "PC1" and its zero.
    MsMessage *m = BuildMsMessage(0x11223344, MsConnectToMe, 29718, "PC1", &size);
    EXPECT_EQ(21u, size);
    EXPECT_EQ("05000000"
              "15000000"
              "44332211"
              "02"
              "16740000"
              "50433100",
              tov::HexOf(Bytes(m, size)));
    FreeMsMessage(m);
    // A 15-character name makes the largest message the datagram path reads.
    EXPECT_EQ(static_cast<size_t>(MsMaximumDatagram), Message(1, MsWhoIsThere, 1, "ABCDEFGHIJKLMNO").size());
}

TEST(MsMessageTest, SequenceSkipsZero)
{
    // Zero is the send functions' result for "not sent", so no message may carry it as its
    // sequence. The step after 0xFFFFFFFF therefore gives 1, not 0.
    EXPECT_EQ(1u, NextMsSequence(0xFFFFFFFF));
    EXPECT_EQ(1u, NextMsSequence(0));
    EXPECT_EQ(0x80000000u, NextMsSequence(0x7FFFFFFF));
}

TEST(MsMessageTest, OnlyWholeTerminatedMessagesAreUsable)
{
    // 21 bytes long: the magic starts at 0, the length at 4, the name at 17, and the closing zero
    // is at 20. The cases below each alter one of these places.
    const std::string good = Message(7, MsConnectToMe, 5000, "PC1");
    std::string longer = good;
    longer[4] = 22; // the length says one more byte than came
    std::string unterminated = good;
    unterminated.back() = 'X';
    std::string foreign = good;
    foreign[0] = 6;
    // 18 bytes, the smallest usable message: the fixed part and the name's zero. Cutting it to 17
    // takes away that zero, so there is no name left at all.
    const std::string emptyName = Message(7, MsWhoIsThere, 5000, "");
    struct {
        const char *what;
        std::string bytes;
        bool usable;
    } cases[] = {
        {"a good message", good, true},
        {"an empty name", emptyName, true},
        {"17 bytes", emptyName.substr(0, 17), false},
        {"nothing", "", false},
        {"a length field above the bytes", longer, false},
        {"a length field below the bytes", good + "Z", false},
        {"a name without its zero", unterminated, false},
        {"another magic", foreign, false},
    };
    for (auto &c : cases)
        EXPECT_EQ(c.usable, IsUsableMsMessage(c.bytes.data(), static_cast<DWORD>(c.bytes.size()))) << c.what;
    // A zero inside the name ends it there: still a name inside the message.
    std::string early = good;
    // Index 18 is the 'C' of "PC1", so the name reads as "P". The last byte is still zero and the
    // length still matches, which is what the check asks for.
    early[18] = 0;
    EXPECT_TRUE(IsUsableMsMessage(early.data(), static_cast<DWORD>(early.size())));
}

BOOL WINAPI NamePc1(LPSTR lpBuffer, LPDWORD nSize)
{
    // Follows the system call's convention: the text is zero-terminated, but the count given back
    // leaves the zero out.
    strcpy(lpBuffer, "PC1");
    *nSize = 3;
    return TRUE;
}

BOOL WINAPI NoName(LPSTR, LPDWORD)
{
    return FALSE;
}

int WINAPI NoSockets(WORD, LPWSADATA)
{
    return WSASYSNOTREADY;
}

TEST(MsMessageTest, TheSenderIsThisComputersNameReadOnce)
{
    {
        // The override has a block of its own so that it ends before the next one replaces the
        // same system call.
        tov::SystemCallOverride name(&CSystemCalls::GetComputerNameA, &NamePc1);
        CMailslot slot;
        EXPECT_STREQ("PC1", slot.GetSenderName());
    }
    tov::SystemCallOverride name(&CSystemCalls::GetComputerNameA, &NoName);
    CMailslot slot;
    EXPECT_STREQ("", slot.GetSenderName());
}

TEST(NetworkSetUp, ASocketLibraryThatDoesNotStartIsReported)
{
    tov::MessageBoxCapture boxes;
    // Must be in place before Initialize(), which is where the failing start turns into FALSE and
    // one message box.
    tov::SystemCallOverride startup(&CSystemCalls::WSAStartup, &NoSockets);
    CNetwork network(tov::FreeUdpPort());
    EXPECT_FALSE(network.Initialize());
    ASSERT_EQ(1u, boxes.Count());
    EXPECT_EQ("Windows socket init error", boxes.LastText());
}

// ----- the mailslot

class MailslotTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(slot.OpenMailslot(name.c_str(), &receiver)); }

    // Writes raw bytes into the mailslot as another program would.
    void Write(const std::string &bytes)
    {
        HANDLE h = CreateFileA(("\\\\.\\mailslot\\" + name).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        // An ASSERT in a helper leaves the helper and not the test that called it, so the write
        // below is skipped but the test runs on.
        ASSERT_NE(INVALID_HANDLE_VALUE, h);
        DWORD written = 0;
        EXPECT_TRUE(WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
        CloseHandle(h);
    }

    std::string name = tov::UniqueName("tovmls");
    // Declared before slot, which holds a pointer to it. Members are destroyed in reverse order,
    // so the slot goes first.
    Receiver receiver;
    CMailslot slot;
};

TEST_F(MailslotTest, SendsToItselfAndPollsEveryTwoSeconds)
{
    EXPECT_EQ(CMailslot::modeMailslot, slot.GetMode());
    EXPECT_EQ(2000u, slot.GetPollInterval());
    // Puts the counter just before its wrap: the first send uses 0xFFFFFFFF, and the second skips
    // 0 and uses 1.
    slot.SetLastSequence(0xFFFFFFFE);
    EXPECT_EQ(0xFFFFFFFFu, slot.SendConnectRequest(".", 4321));
    EXPECT_EQ(1u, slot.SendWhoIsThere(".", 4322));
    slot.PollMailslot();
    ASSERT_EQ(2u, receiver.messages.size());
    EXPECT_EQ(Message(0xFFFFFFFF, MsConnectToMe, 4321, slot.GetSenderName().operator LPCSTR()), receiver.messages[0]);
    EXPECT_EQ(Message(1, MsWhoIsThere, 4322, slot.GetSenderName().operator LPCSTR()), receiver.messages[1]);
    EXPECT_EQ("(null)", receiver.senders[0]);
    // A computer without this mailslot: not sent.
    EXPECT_EQ(0u, slot.SendConnectRequest("NO-SUCH-PC-N14", 1));
}

TEST_F(MailslotTest, BadMessagesAreDroppedAndEndThePollOnly)
{
    // 17 fixed bytes + 260 + the zero = 278, the longest message the mailslot accepts. One more
    // character makes the 279 bytes written next.
    const std::string longest = Message(1, MsConnectToMe, 1, std::string(260, 'n'));
    ASSERT_EQ(278u, longest.size());
    Write(longest);
    Write(Message(2, MsConnectToMe, 1, std::string(261, 'n'))); // 279 bytes: never one of ours
    Write(Message(3, MsConnectToMe, 1, "PC3"));
    Write(Message(4, MsConnectToMe, 1, "").substr(0, 17));
    Write(Message(5, MsConnectToMe, 1, "PC5"));
    // Delivers the 278-byte message, then meets the one of 279 and stops, leaving the other three
    // messages queued.
    slot.PollMailslot();
    ASSERT_EQ(1u, receiver.messages.size());
    EXPECT_EQ(longest, receiver.messages[0]);
    // The long message was taken out: reading goes on at the next tick.
    slot.PollMailslot();
    ASSERT_EQ(2u, receiver.messages.size());
    EXPECT_EQ(Message(3, MsConnectToMe, 1, "PC3"), receiver.messages[1]);
    // The poll before this one delivered message 3 and ended at the 17-byte fragment, so message 5
    // needs a third poll.
    slot.PollMailslot();
    ASSERT_EQ(3u, receiver.messages.size());
    EXPECT_EQ(Message(5, MsConnectToMe, 1, "PC5"), receiver.messages[2]);
}

TEST_F(MailslotTest, AMailslotThatCannotBeMadeIsReported)
{
    tov::MessageBoxCapture boxes;
    CMailslot second;
    // The fixture's slot already holds this name, and Windows refuses a second mailslot of the
    // same name.
    EXPECT_FALSE(second.OpenMailslot(name.c_str(), &receiver));
    ASSERT_EQ(1u, boxes.Count());
    EXPECT_EQ("Cannot allocate required resource. Please wait a minute and try again.", boxes.LastText());
}

// ----- datagrams

class DatagramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(AfxSocketInit());
        port = tov::FreeUdpPort();
        ASSERT_TRUE(slot.OpenBroadcast(port, &receiver));
        // Bound to loopback, so the address the receiver is told is predictable: 127.0.0.1.
        ASSERT_TRUE(sender.Create(0, SOCK_DGRAM, AFX_SOCKET_ALL_EVENTS, "127.0.0.1"));
    }
    void Send(const std::string &b)
    {
        ASSERT_EQ(static_cast<int>(b.size()), sender.SendTo(b.data(), static_cast<int>(b.size()), port, "127.0.0.1"));
    }

    UINT port = 0;
    Receiver receiver;
    CMailslot slot;
    CAsyncSocket sender;
};

TEST_F(DatagramTest, OnlyUsableDatagramsReachTheReceiver)
{
    const std::string good = Message(9, MsWhoIsThere, 7000, "PC1");
    std::string unterminated = good;
    unterminated.back() = 'X';
    std::string wrongLength = good;
    // The length field claims 30 while the message has 21 bytes.
    wrongLength[4] = 30;
    Send(good.substr(0, 17));
    Send(unterminated);
    Send(wrongLength);
    Send(Message(10, MsWhoIsThere, 7000, "ABCDEFGHIJKLMNOP")); // 34 bytes: does not fit
    Send(good);
    const std::string longest = Message(11, MsWhoIsThere, 7000, "ABCDEFGHIJKLMNO");
    Send(longest);
    ASSERT_TRUE(tov::PumpUntil([&] { return receiver.messages.size() >= 2; }));
    // Keeps pumping after the two expected messages, so that a bad datagram let through late would
    // still be counted.
    tov::PumpUntil([] { return false; }, 100);
    ASSERT_EQ(2u, receiver.messages.size());
    EXPECT_EQ(good, receiver.messages[0]);
    EXPECT_EQ(longest, receiver.messages[1]);
    EXPECT_EQ("127.0.0.1", receiver.senders[0]);
    // No polling in this mode: datagrams arrive through the socket's own notifications.
    EXPECT_EQ(0u, slot.GetPollInterval());
}

TEST_F(DatagramTest, SendsToTheTargetOrWhatStandsForEveryComputer)
{
    Receiver other;
    CMailslot peer;
    const UINT peerPort = tov::FreeUdpPort();
    ASSERT_TRUE(peer.OpenBroadcast(peerPort, &other));
    // Without this the two slots would not meet, as slot and peer are bound to different ports on
    // the same computer.
    slot.SetDestinationPort(peerPort);
    const DWORD first = slot.SendConnectRequest("127.0.0.1", 4000);
    EXPECT_NE(0u, first);
    slot.SetBroadcastAddress("127.0.0.1"); // never the real network in a test
    // "*" goes to the broadcast address set above. The first sequence number isn't known
    // beforehand, so the second is checked as its successor.
    EXPECT_EQ(NextMsSequence(first), slot.SendWhoIsThere("*", 4001));
    ASSERT_TRUE(tov::PumpUntil([&] { return other.messages.size() == 2; }));
    EXPECT_EQ(Message(first, MsConnectToMe, 4000, slot.GetSenderName().operator LPCSTR()), other.messages[0]);
    // Offset 12 is the type byte, after three 4-byte fields.
    EXPECT_EQ(MsWhoIsThere, other.messages[1][12]);
    // A name that resolves to nothing: not sent.
    EXPECT_EQ(0u, slot.SendConnectRequest("no.such.host.invalid", 4000));
}

TEST_F(DatagramTest, ABroadcastSocketThatCannotBeMadeIsReported)
{
    tov::MessageBoxCapture boxes;
    CMailslot second;
    EXPECT_FALSE(second.OpenBroadcast(port, &receiver)); // the port is taken
    EXPECT_EQ(1u, boxes.Count());
    EXPECT_EQ("Cannot allocate required resource. Please wait a minute and try again.", boxes.LastText());
    // After a failed open a send must report 0 instead of using a socket that isn't there.
    EXPECT_EQ(0u, second.SendWhoIsThere("127.0.0.1", 1));
}

} // namespace
