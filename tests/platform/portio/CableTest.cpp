// The simulated cable: which wire drives which line, the faults a test can
// put on an end's reads, and the cable file that two computers map.
#include "platform/portio/CableWires.h"
#include "platform/portio/MappedCable.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

struct Ends {
    Ends()
    {
        a.Attach(&wires, 0);
        b.Attach(&wires, 1);
    }
    CableWires wires = {{0, 0}};
    CCableEnd a, b;
};

TEST(CableEnd, EachDataLineDrivesThePeersStatusLine)
{
    Ends e;
    for (int v = 0; v < 256; ++v) {
        // D0-D4 reach S3-S7, bit 7 inverted as a port's hardware reads it;
        // D5-D7 and S0-S2 are not wired.
        const BYTE expected = static_cast<BYTE>(((v & 0x1F) << 3) ^ 0x80);
        e.a.WriteData(static_cast<BYTE>(v));
        EXPECT_EQ(expected, e.b.ReadStatus()) << v;
        EXPECT_EQ(v, e.a.ReadData());
        e.b.WriteData(static_cast<BYTE>(v));
        EXPECT_EQ(expected, e.a.ReadStatus()) << v;
    }
    CCableEnd loose;
    EXPECT_EQ(0x80, loose.ReadStatus()) << "an end on no cable reads its lines low";
}

// The peer sends nibble after nibble as a sender does (nibble with the
// strobe low, then high); the end reads each sample once.
struct Samples {
    BYTE first, second;
};
std::vector<Samples> SendNibbles(Ends &e, int count)
{
    std::vector<Samples> samples;
    for (int n = 0; n < count; ++n) {
        BYTE data = static_cast<BYTE>(n & 7);
        e.a.WriteData(data);
        BYTE first = e.b.ReadStatus();
        e.a.WriteData(data | 0x08);
        BYTE second = e.b.ReadStatus();
        samples.push_back({first, second});
    }
    return samples;
}

TEST(CableEnd, GlitchesSpoilTheSamplesOfOneNibble)
{
    static const struct {
        const char *name;
        DWORD first, pair;
        bool firstWrong, secondWrong;
    } cases[] = {
        {"first sample", 3, 0, true, false},
        {"pair", 0, 3, true, true},
    };
    for (const auto &c : cases) {
        Ends e;
        e.a.WriteData(0x08);
        e.b.ReadStatus();
        CableFaults f = {};
        f.dwGlitchFirstSample = c.first;
        f.dwGlitchPair = c.pair;
        e.b.SetFaults(f);
        std::vector<Samples> s = SendNibbles(e, 5);
        for (int n = 0; n < 5; ++n) {
            const BYTE right = static_cast<BYTE>(((n & 7) << 3) ^ 0x80);
            const bool spoilt = n == 2;
            EXPECT_EQ(right ^ (spoilt && c.firstWrong ? 0x08 : 0), s[n].first) << c.name << n;
            EXPECT_EQ((right | 0x40) ^ (spoilt && c.secondWrong ? 0x08 : 0), s[n].second) << c.name << n;
        }
        EXPECT_EQ(5u, e.b.GetNibbleCount());
        EXPECT_EQ(c.secondWrong ? 2u : 1u, e.b.GetFaultCount()) << c.name;
    }
}

TEST(CableEnd, AFrozenPeerKeepsItsLastLines)
{
    Ends e;
    e.a.WriteData(0x08);
    e.b.ReadStatus();
    CableFaults f = {};
    f.bFreeze = TRUE;
    f.dwFreezeAfter = 2;
    e.b.SetFaults(f);
    std::vector<Samples> s = SendNibbles(e, 4);
    EXPECT_EQ((1 << 3) ^ 0x80, s[1].first) << "the second nibble's first sample still arrives";
    for (int n = 1; n < 4; ++n)
        EXPECT_EQ(s[1].first, s[n].second) << n;
    e.a.WriteData(0x1F);
    EXPECT_EQ(s[1].first, e.b.ReadStatus());
}

TEST(CableEnd, NoiseFlipsNibbleLinesAtTheSetRate)
{
    Ends e;
    e.a.WriteData(0x08);
    CableFaults f = {};
    f.dwNoisePerMillion = 100000; // one read in ten
    f.dwNoiseSeed = 7;
    e.b.SetFaults(f);
    const BYTE right = 0x40 ^ 0x80;
    std::vector<BYTE> reads;
    for (int i = 0; i < 20000; ++i) {
        BYTE s = e.b.ReadStatus();
        reads.push_back(s);
        BYTE flipped = s ^ right;
        // At most one line, and never the strobe or the unwired bits.
        EXPECT_TRUE(flipped == 0 || flipped == 0x08 || flipped == 0x10 || flipped == 0x20 || flipped == 0x80) << i;
    }
    EXPECT_GT(e.b.GetFaultCount(), 1600u);
    EXPECT_LT(e.b.GetFaultCount(), 2400u);
    // The same seed, the same noise.
    e.b.SetFaults(f);
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(reads[i], e.b.ReadStatus()) << i;
}

TEST(MappedCable, TwoMappingsOfOneFileAreOneCable)
{
    tov::TempDir dir;
    const std::string path = dir / "wires.cable";
    CMappedCable one, two;
    ASSERT_TRUE(one.Open(path.c_str()));
    ASSERT_TRUE(two.Open(path.c_str()));
    CCableEnd a, b;
    a.Attach(one.GetWires(), 0);
    b.Attach(two.GetWires(), 1);
    a.WriteData(0x15);
    EXPECT_EQ(((0x15 << 3) ^ 0x80) & 0xFF, b.ReadStatus());
    b.WriteData(0x0A);
    EXPECT_EQ((0x0A << 3) ^ 0x80, a.ReadStatus());
    two.Close();
    // The file keeps the lines for whoever maps it next.
    ASSERT_TRUE(two.Open(path.c_str()));
    EXPECT_EQ(0x15, static_cast<BYTE>(two.GetWires()->data[0]));
    std::string bytes;
    ASSERT_TRUE(tov::ReadFileBytes(path, &bytes));
    EXPECT_EQ(static_cast<size_t>(CMappedCable::FileSize), bytes.size());
}

TEST(MappedCable, AFileOfAnotherKindIsLeftAlone)
{
    tov::TempDir dir;
    const std::string texts[] = {"a few bytes", std::string(CMappedCable::FileSize, 'x')};
    for (const std::string &text : texts) {
        const std::string path = dir / "other.txt";
        ASSERT_TRUE(tov::WriteFileBytes(path, text));
        CMappedCable cable;
        EXPECT_FALSE(cable.Open(path.c_str())) << text.size();
        EXPECT_FALSE(cable.IsOpen());
        std::string after;
        ASSERT_TRUE(tov::ReadFileBytes(path, &after));
        EXPECT_TRUE(after == text) << text.size();
    }
    CMappedCable missing;
    EXPECT_FALSE(missing.Open((dir / "no such folder\\wires.cable").c_str()));
}

} // namespace
