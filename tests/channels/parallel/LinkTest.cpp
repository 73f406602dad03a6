// The link protocol between two threads over an in-memory cable: nibbles
// and their encoding, bytes both ways with turnarounds, integers, the
// receiver's repeat request, blocks that a glitched nibble spoils, the
// identify exchange and framed commands.
#include "tests/channels/parallel/CableFixture.h"

#include "channels/parallel/ParallelPortFile.h"
#include "channels/parallel/PortCommand.h"
#include "channels/parallel/PortIdentity.h"
#include "engine/archive/ValidateFile.h"
#include "tests/support/SystemCallOverride.h"

#include <string.h>

using cabletest::CableLink;

namespace {

// Bit 3 of a nibble travels on D4, because D3 carries the flag that tells the two forms apart, and
// bits 0-2 stay where they are. For n = 13 the low form is 16 + 5 = 0x15 and the high form 0x1D;
// shifted left by three, 0x1D reads back as 13.
TEST(PortLines, NibblesAndStatusBytes)
{
    for (BYTE n = 0; n < 16; ++n) {
        BYTE low = CParallelPort::NibbleToData(n, FALSE);
        BYTE high = CParallelPort::NibbleToData(n, TRUE);
        EXPECT_EQ(((n & 8) << 1) | (n & 7), low) << int(n);
        EXPECT_EQ(low | 0x08, high) << int(n);
        // What the other end reads: D0-D4 on S3-S7 (after the inversion is undone).
        EXPECT_EQ(n, CParallelPort::StatusToNibble(static_cast<BYTE>((high & 0x1F) << 3))) << int(n);
    }
    EXPECT_TRUE(CParallelPort::LinesEqual(0x47, 0x40)) << "bits 0-2 are ignored";
    // 0xC0 and 0x40 differ in bit 7, which does count; the pair above differs only in the ignored
    // bits.
    EXPECT_FALSE(CParallelPort::LinesEqual(0xC0, 0x40));
}

TEST_F(CableLink, SynchronisationInEitherOrder)
{
    // The server first (the usual case) is Connect; here the caller starts first.
    std::atomic<bool> waited{false};
    RunFar([&](CParallelPort &p) {
        Sleep(50); // the caller is already repeating its first answer
        waited = p.WaitForCaller() != FALSE;
    });
    ASSERT_TRUE(nearPort.SyncAsCaller());
    // The join comes before the check on waited, since the far thread may still be finishing its
    // half when SyncAsCaller returns.
    JoinFar();
    EXPECT_TRUE(waited);
    // A second synchronisation, with the lines as the first one left them.
    Connect();
}

// The two ends are mirror images: each send on one side needs its receive on the other at the same
// point, or both wait until the time-out. The first part changes direction after every byte, the
// second only between runs of 256.
TEST_F(CableLink, EveryByteBothWaysWithTurnarounds)
{
    Connect();
    std::atomic<int> farErrors{0};
    RunFar([&](CParallelPort &p) {
        for (int b = 0; b < 256; ++b) {
            BYTE echo = 0;
            // The echo is the complement, so 0x0F must come back as 0xF0. It differs from the sent
            // byte in every bit, and an end that read its own byte again would be noticed.
            if (!p.SendByte(static_cast<BYTE>(b)) || !p.ReceiveByte(echo) || echo != static_cast<BYTE>(~b))
                ++farErrors;
        }
        // A run in one direction, then the other.
        for (int b = 0; b < 256; ++b)
            farErrors += !p.SendByte(static_cast<BYTE>(b));
        BYTE back[256];
        if (!p.ReceiveBytes(back, sizeof back))
            ++farErrors;
        for (int b = 0; b < 256; ++b)
            farErrors += back[b] != static_cast<BYTE>(255 - b);
    });
    for (int b = 0; b < 256; ++b) {
        BYTE got = 0;
        ASSERT_TRUE(nearPort.ReceiveByte(got)) << b;
        ASSERT_EQ(b, got);
        ASSERT_TRUE(nearPort.SendByte(static_cast<BYTE>(~got)));
    }
    BYTE run[256];
    ASSERT_TRUE(nearPort.ReceiveBytes(run, sizeof run));
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(b, run[b]);
    for (int b = 0; b < 256; ++b)
        ASSERT_TRUE(nearPort.SendByte(static_cast<BYTE>(255 - b)));
    JoinFar();
    EXPECT_EQ(0, farErrors);
    // Correct data alone is not enough here: a repeat on a cable without faults would mean that an
    // end misread a nibble and recovered unseen.
    EXPECT_EQ(0u, farPort.GetStatistics().dwRepeats + nearPort.GetStatistics().dwRepeats);
}

TEST_F(CableLink, IntegersAsTheyGoOnTheWire)
{
    // Up to 252 a value is its own single byte. From 253 to 65535 the prefix 254 precedes two
    // bytes, and above that 255 precedes four, low byte first: 65536 is 0x00010000 and goes out as
    // 255, 0, 0, 1, 0. The cases sit on both sides of each limit.
    static const struct {
        DWORD value;
        std::vector<BYTE> wire;
    } cases[] = {
        {0, {0}},
        {252, {252}},
        {253, {254, 253, 0}},
        {254, {254, 254, 0}},
        {65535, {254, 0xFF, 0xFF}},
        {65536, {255, 0, 0, 1, 0}},
        {0xFFFFFFFF, {255, 0xFF, 0xFF, 0xFF, 0xFF}},
    };
    Connect();
    RunFar([&](CParallelPort &p) {
        for (const auto &c : cases) {
            // Each value goes out twice: the near end takes the first copy as raw bytes to see the
            // encoding and the second through ReceiveInt to see it decoded.
            Check(p.SendInt(c.value) && p.SendInt(c.value), "sending an integer");
        }
        // A single 253 is the value 253 (no writer sends it).
        Check(p.SendByte(253), "sending 253");
    });
    for (const auto &c : cases) {
        std::vector<BYTE> wire(c.wire.size());
        ASSERT_TRUE(nearPort.ReceiveBytes(wire.data(), static_cast<UINT>(wire.size())));
        EXPECT_EQ(c.wire, wire) << c.value;
        // No case has this value, so a ReceiveInt that reported success without storing anything
        // would fail the comparison.
        DWORD value = 0xDEADBEEF;
        ASSERT_TRUE(nearPort.ReceiveInt(value));
        EXPECT_EQ(c.value, value);
    }
    DWORD value = 0;
    ASSERT_TRUE(nearPort.ReceiveInt(value));
    EXPECT_EQ(253u, value);
}

// One false sample disagrees with the one after it, so the receiver asks for the nibble again
// instead of accepting it. The data must arrive whole, with one fault on the cable and one repeat
// counted by the sender.
TEST_F(CableLink, GlitchedFirstSampleIsRepeatedNotTaken)
{
    Connect();
    // Faults are set only after Connect, so that the synchronisation is not the part that gets
    // spoilt.
    CableFaults faults = {};
    faults.dwGlitchFirstSample = 7;
    cable.End(0).SetFaults(faults);
    const std::string data = "nibble by nibble";
    RunFar([&](CParallelPort &p) { Check(p.SendBytes(data.data(), static_cast<UINT>(data.size())), "sending"); });
    std::string got(data.size(), '\0');
    ASSERT_TRUE(nearPort.ReceiveBytes(&got[0], static_cast<UINT>(got.size())));
    JoinFar();
    EXPECT_EQ(data, got);
    EXPECT_EQ(1u, cable.End(0).GetFaultCount());
    EXPECT_EQ(1u, farPort.GetStatistics().dwRepeats) << "the sender sent the spoilt nibble again";
}

// Here both samples are wrong in the same way, so the nibble check has nothing to object to and
// the bad byte gets through. Only the check on the whole block finds it, and the writer then sends
// the data again as two smaller blocks.
TEST_F(CableLink, GlitchedPairIsCaughtByTheBlockAndResentInHalves)
{
    Connect();
    // Type 2, four length bytes, then the data: nibble 41 lies in byte 15.
    CableFaults faults = {};
    // Two nibbles make a byte, so this is byte 20 of the stream; less the five bytes in front of
    // the data, that is data byte 15.
    faults.dwGlitchPair = 41;
    cable.End(0).SetFaults(faults);
    const std::string data = cabletest::MixedData(1000, 3);
    ULONGLONG sent = 0;
    RunFar([&](CParallelPort &p) {
        CValidateFile blocks(new CParallelPortFile(&p));
        try {
            blocks.Write(data.data(), static_cast<UINT>(data.size()));
        } catch (CException *e) {
            Check(false, "the writer failed");
            e->Delete();
        }
        // The inner file counts what crosses the cable, framing and replies included, not just the
        // 1000 data bytes. It has to be asked here, because blocks ends with this function.
        sent = static_cast<CAccumFile *>(blocks.GetInnerFile())->GetPosition64();
    });
    std::string got;
    CValidateFile blocks(new CParallelPortFile(&nearPort));
    try {
        char buf[4096];
        // The data arrives as two blocks, so one Read need not return all of it. The loop stops by
        // size, because the far end sends nothing after the last block.
        while (got.size() < data.size())
            got.append(buf, blocks.Read(buf, sizeof buf));
    } catch (CException *e) {
        ADD_FAILURE() << "the reader failed";
        e->Delete();
    }
    JoinFar();
    EXPECT_EQ(data, got);
    // The first block costs 1 + 4 + 1000 + 4 = 1009 bytes and each half 509, which with the three
    // reply bytes makes 2030. Any further resend would raise the sum.
    EXPECT_EQ(2u, cable.End(0).GetFaultCount()) << "one nibble read wrong twice alike";
    // The whole block once, then its halves of 500 bytes; three replies.
    EXPECT_EQ((1u + 4 + 1000 + 4) + 2 * (1 + 4 + 500 + 4) + 3, sent);
}

// The reader offers room for 100 bytes while the peer sends ten and then waits for a reply. Read
// must return with what has come, or the two ends would wait for each other.
TEST_F(CableLink, ReadTakesWhatThePeerHasBegunAndNoMore)
{
    Connect();
    const std::string data = "ten bytes!";
    RunFar([&](CParallelPort &p) {
        BYTE reply = 0;
        Check(p.SendBytes(data.data(), 10) && p.ReceiveByte(reply) && reply == 'k', "ten bytes, then the reply");
    });
    CParallelPortFile file(&nearPort);
    char buf[100];
    UINT got = 0;
    try {
        // A read that waited for all 100 bytes would time out here.
        while (got < 10) {
            UINT n = file.Read(buf + got, sizeof buf - got);
            // A read of zero bytes would leave got unchanged and the loop running for ever, so it
            // ends the test.
            ASSERT_GE(n, 1u);
            got += n;
        }
    } catch (CException *e) {
        e->Delete();
        FAIL() << "a read waited for more than was sent";
    }
    EXPECT_EQ(data, std::string(buf, got));
    EXPECT_EQ(10u, file.GetPosition64());
    ASSERT_TRUE(nearPort.SendByte('k'));
    JoinFar();
    // No question means that no read got its bytes only by outlasting a time-out.
    EXPECT_EQ(0, timeouts.asked);
}

// Port instructions that are counted and answer like a port with nothing
// plugged in.
int g_instructions = 0;
BYTE WINAPI CountedIn(WORD)
{
    ++g_instructions;
    return 0x80;
}
void WINAPI CountedOut(WORD, BYTE)
{
    ++g_instructions;
}

// With both port calls replaced, an access to the lines shows up in the counter. The replacements
// are declared before the port and so outlive it, which keeps its destructor away from real
// hardware too.
TEST(ParallelPortFile, ReadingNothingTouchesNoLine)
{
    tov::SystemCallOverride<decltype(CSystemCalls::PortIn)> in(&CSystemCalls::PortIn, CountedIn);
    tov::SystemCallOverride<decltype(CSystemCalls::PortOut)> out(&CSystemCalls::PortOut, CountedOut);
    g_instructions = 0;
    CParallelPort port("LPT1", 0x378, nullptr);
    CParallelPortFile file(&port);
    char buf[4] = "xyz";
    EXPECT_EQ(0u, file.Read(buf, 0));
    EXPECT_EQ(0, g_instructions);
    EXPECT_EQ(0u, file.GetPosition64());
    // After Close the link is forgotten; the port itself stays as it was.
    file.Close();
    EXPECT_EQ(nullptr, file.GetPort());
    // A closed file reads as an empty one: it returns 0 without raising anything, even though
    // three bytes are asked for.
    EXPECT_EQ(0u, file.Read(buf, 3));
    EXPECT_EQ(0, g_instructions);
}

// Tag and protocol must agree, while the program version may differ. The far end plays the server:
// it takes the command, accepts it, sends its own record and then reads the caller's verdict, 'y'
// or 'n'.
TEST_F(CableLink, IdentityMatchRules)
{
    static const struct {
        const char *name;
        DWORD tag, program, protocol;
        bool match;
    } cases[] = {
        {"the same", CPortIdentity::Tag, CPortIdentity::ProgramVersion, CPortIdentity::ProtocolVersion, true},
        {"another program version", CPortIdentity::Tag, 0x01000000, CPortIdentity::ProtocolVersion, true},
        {"another protocol", CPortIdentity::Tag, CPortIdentity::ProgramVersion, 2, false},
        {"another tag", 0x41424344, CPortIdentity::ProgramVersion, CPortIdentity::ProtocolVersion, false},
    };
    for (const auto &c : cases) {
        Connect();
        BYTE answer = 0;
        std::vector<BYTE> theirs;
        RunFar([&](CParallelPort &p) {
            CPortCommand command;
            BYTE record[CPortIdentity::RecordSize];
            CPortIdentity(c.tag, c.program, c.protocol).Store(record);
            bool ok = p.ReceiveCommand(command);
            // The bytes are copied out because command, which holds them, ends with this function.
            if (ok && command.m_pData)
                theirs.assign(command.m_pData, command.m_pData + command.m_nLength);
            Check(ok && p.SendReply(TRUE) && p.SendBytes(record, sizeof record) && p.ReceiveByte(answer),
                  "answering the identify");
        });
        // -1 does not count as FALSE, so in the cases that must not match, a verdict that was
        // never stored would fail the test. The call itself still succeeds there: a mismatch is a
        // result, not a failure of the link.
        BOOL match = -1;
        EXPECT_TRUE(nearPort.ExchangeIdentity(match)) << c.name;
        JoinFar();
        EXPECT_EQ(c.match, match != FALSE) << c.name;
        EXPECT_EQ(c.match ? 'y' : 'n', answer) << c.name;
        // The caller's record: "QDLK" first character most significant, little-endian.
        const std::vector<BYTE> mine = {'K', 'L', 'D', 'Q', 0x33, 0x02, 0x20, 0x02, 3, 0, 0, 0};
        EXPECT_EQ(mine, theirs) << c.name;
    }
}

// Connect synchronises, identifies and then synchronises once more, so the server has to wait for
// the caller twice. Afterwards the near end must be the receiving one.
TEST_F(CableLink, ConnectAgainstTheServersAnswer)
{
    std::atomic<bool> agreed{false}, synced{false};
    RunFar([&](CParallelPort &p) {
        CPortCommand command;
        BOOL a = FALSE;
        // The chain stops at the first step that fails, and agreed then stays false.
        if (p.WaitForCaller() && p.ReceiveCommand(command) && command.m_bCode == 'I' && command.IsWellFormed() &&
            p.SendReply(TRUE) && p.AnswerIdentify(a))
            agreed = a != FALSE;
        synced = p.WaitForCaller() != FALSE;
    });
    EXPECT_TRUE(nearPort.Connect());
    JoinFar();
    EXPECT_TRUE(agreed);
    EXPECT_TRUE(synced);
    EXPECT_EQ(CParallelPort::stateReceiving, nearPort.GetLineState());

    // A server that refuses the identify: no match, no connection.
    RunFar([&](CParallelPort &p) {
        CPortCommand command;
        Check(p.WaitForCaller() && p.ReceiveCommand(command) && p.SendReply(FALSE), "refusing the identify");
    });
    // This time the far end does not wait for a second synchronisation: after a refusal the caller
    // must give up by itself.
    EXPECT_FALSE(nearPort.Connect());
    JoinFar();
}

// 'I' needs exactly 12 bytes of data, 'T' and 'U' none, and 'E' is refused at both lengths tried.
// A malformed frame is still received to its end: the 40 bytes after 'U' must leave the wire, or
// the next command would be read out of them.
TEST_F(CableLink, CommandsKeepTheirDataOnlyWhenWellFormed)
{
    static const struct {
        BYTE code;
        UINT length;
        bool wellFormed;
    } cases[] = {
        {'I', 12, true}, {'I', 11, false}, {'I', 0, false}, {'T', 0, true}, {'T', 3, false},
        {'U', 0, true},  {'U', 40, false}, {'E', 0, false}, {'E', 5, false},
    };
    Connect();
    // 64 bytes cover the longest case, 40. The array is filled before the far thread starts and
    // only read afterwards, so both threads can use it without a lock.
    std::vector<BYTE> data(64);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<BYTE>(i * 7);
    RunFar([&](CParallelPort &p) {
        for (const auto &c : cases) {
            CPortCommand command;
            const std::string name = std::string(1, char(c.code)) + " " + std::to_string(c.length);
            Check(p.ReceiveCommand(command), "receiving " + name);
            Check(command.m_bCode == c.code && command.m_nLength == c.length, "the frame of " + name);
            Check(c.wellFormed == (command.IsWellFormed() != FALSE), "the verdict on " + name);
            if (command.IsWellFormed() && c.length)
                Check(command.m_bOwnsData && memcmp(command.m_pData, data.data(), c.length) == 0, "the data of " + name);
            else
                Check(command.m_pData == nullptr, "nothing allocated for " + name);
            Check(p.SendReply(command.IsWellFormed()), "answering " + name);
        }
    });
    for (const auto &c : cases) {
        CPortCommand command(c.code, data.data(), c.length);
        ASSERT_TRUE(nearPort.TransmitCommand(command));
        // The far end replies with its own verdict, so m_bAccepted shows on the calling side what
        // IsWellFormed said on the other.
        EXPECT_EQ(c.wellFormed, command.m_bAccepted != FALSE) << c.code << c.length;
    }
    JoinFar();
}

// The length comes from the peer and must not decide an allocation before the command is known to
// be well formed. The receiver goes on waiting for the announced data until the short time-out
// asks, once, and the default answer closes.
TEST_F(CableLink, AHugeAnnouncedLengthAllocatesNothing)
{
    Connect();
    nearPort.SetTimeout(300);
    farPort.SetTimeout(300);
    RunFar([&](CParallelPort &p) {
        // 'I' announcing 2^31 bytes, then silence.
        Check(p.SendByte('I') && p.SendInt(0x80000000u) && p.SendBytes("abc", 3), "sending the start of the frame");
    });
    CPortCommand command;
    EXPECT_FALSE(nearPort.ReceiveCommand(command)) << "the rest never came";
    JoinFar();
    EXPECT_EQ(nullptr, command.m_pData);
    EXPECT_EQ(1, timeouts.asked);
}

} // namespace
