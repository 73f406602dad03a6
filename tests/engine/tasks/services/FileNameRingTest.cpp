// The undo ring over a real folder, and the screen-saver guard.
#include <gtest/gtest.h>

#include "engine/tasks/services/FileNameRing.h"
#include "engine/tasks/services/ScreenSaverGuard.h"
#include "tests/support/SystemCallOverride.h"
#include "tests/support/TestSupport.h"

#include <string>
#include <vector>

namespace {

// Each test gets its own empty folder and a ring pointed at it. SetUp only sets names and does not
// look at the disk, so a test can put files in place with Present and the ring finds them at its
// first question.
class RingFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ring.SetFolder(dir.Path().c_str());
        ring.SetPrefix("Undo");
        // The extension is given without its dot here and with one in the table below. Both must
        // name the same files, as the ring adds the dot when it is missing.
        ring.SetExtension("qdv");
    }
    void Present(const std::vector<int> &slots)
    {
        for (int s : slots)
            ASSERT_TRUE(tov::WriteFileBytes(Name(s), "van"));
    }
    std::string Name(int slot) const { return dir / ("Undo" + std::to_string(slot) + ".qdv"); }
    bool Exists(int slot) const { return tov::FileExists(Name(slot)); }

    tov::TempDir dir;
    CFileNameRing ring;
};

TEST_F(RingFixture, NamesAndSettings)
{
    EXPECT_STREQ((dir.Path() + "\\").c_str(), ring.GetFolder());
    EXPECT_STREQ(".qdv", ring.GetExtension());
    EXPECT_STREQ(Name(3).c_str(), ring.MakeNumberedName(3));
    // Ten slots, 0 to 9: the step past 9 lands on 0, and the step before 0 on 9.
    EXPECT_EQ(0, CFileNameRing::NextNumber(9));
    EXPECT_EQ(9, CFileNameRing::PrevNumber(0));
    CFileNameRing bare;
    // An empty extension must not leave a lone dot behind. The comma expression sets the prefix
    // before the name is made, and without a folder nothing stands in front of it.
    bare.SetExtension("");
    EXPECT_STREQ("Undo?", (bare.SetPrefix("Undo"), bare.MakeName("?")));
}

TEST_F(RingFixture, PresentFilesTable)
{
    // The oldest is the first slot of the run and the next is the slot after its end, so {7, 8, 9,
    // 0, 1} gives 7 and 2. Nine files count as full: one slot has to stay free, as the gap is what
    // shows where the run begins.
    struct {
        std::vector<int> present;
        int oldest, next;
        bool empty;
    } cases[] = {
        {{}, 0, 0, true},
        {{0, 1, 2}, 0, 3, false},
        {{7, 8, 9, 0, 1}, 7, 2, false}, // wrapped round
        {{1, 5}, 1, 2, false},          // a gap: only the first run counts
        {{3}, 3, 4, false},
        {{0, 1, 2, 3, 4, 5, 6, 7, 8}, 0, 9, false}, // full ring
        {{1, 2, 3, 4, 5, 6, 7, 8, 9}, 1, 0, false},
    };
    for (const auto &c : cases) {
        // A fresh folder and ring for each row, so no files or scan results carry over.
        tov::TempDir d;
        CFileNameRing r;
        r.SetFolder(d.Path().c_str());
        r.SetPrefix("Undo");
        r.SetExtension(".qdv");
        for (int s : c.present)
            tov::WriteFileBytes(d / ("Undo" + std::to_string(s) + ".qdv"), "van");
        // Near misses: the right prefix and extension without a slot number, then a slot number
        // with another extension. In the first row the ring must still call itself empty with both
        // present.
        tov::WriteFileBytes(d / "UndoX.qdv", "not a slot");
        tov::WriteFileBytes(d / "Undo4.txt", "other extension");
        EXPECT_EQ(c.empty, !!r.IsEmpty()) << c.present.size();
        EXPECT_EQ(c.oldest, r.GetOldest()) << c.present.size();
        EXPECT_EQ(c.next, r.GetNext()) << c.present.size();
        for (int s : c.present)
            EXPECT_TRUE(tov::FileExists(d / ("Undo" + std::to_string(s) + ".qdv"))) << "scanning keeps " << s;
    }
}

TEST_F(RingFixture, AllTenPresentDropsSlotNine)
{
    // With all ten slots taken no gap marks the start of the run. The scan makes one by deleting
    // slot 9, which leaves 0 to 8 with 9 as the next.
    Present({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    ring.Scan();
    EXPECT_FALSE(Exists(9));
    EXPECT_EQ(0, ring.GetOldest());
    EXPECT_EQ(9, ring.GetNext());
    EXPECT_STREQ(Name(8).c_str(), ring.GetNewestName());
}

TEST_F(RingFixture, NewestAndNextNames)
{
    Present({7, 8, 9, 0, 1});
    EXPECT_STREQ(Name(1).c_str(), ring.GetNewestName());
    EXPECT_STREQ(Name(2).c_str(), ring.GetNextName());
    // Five files leave room, so asking for the next name deletes nothing.
    EXPECT_TRUE(Exists(7));
}

TEST_F(RingFixture, FullRingDeletesTheOldestForTheNextName)
{
    Present({0, 1, 2, 3, 4, 5, 6, 7, 8});
    // Asking for the name is what makes the room: slot 0 goes before 9 is written, so that a gap
    // remains once 9 exists.
    EXPECT_STREQ(Name(9).c_str(), ring.GetNextName());
    EXPECT_FALSE(Exists(0));
    EXPECT_EQ(1, ring.GetOldest());
    EXPECT_TRUE(Exists(1));
}

TEST_F(RingFixture, AdvanceAndStepBackFollowTheRingWithoutRescanning)
{
    // This question scans the still empty folder. From here on the ring keeps its own count, which
    // the steps below rely on.
    EXPECT_TRUE(ring.IsEmpty());
    EXPECT_STREQ(Name(0).c_str(), ring.GetNextName());
    // An unload writes its undo van, then the ring takes it.
    for (int i = 0; i < 12; ++i) {
        std::string next = ring.GetNextName().Str();
        ASSERT_TRUE(tov::WriteFileBytes(next, "van"));
        ring.Advance();
        EXPECT_STREQ(next.c_str(), ring.GetNewestName());
    }
    // Twelve unloads wrote slots 0-9 and 0-1 again; the nine newest survive
    // (3-9, 0, 1) and slot 2 is free for the next one.
    EXPECT_EQ(2, ring.GetNext());
    // The tenth pass deletes slot 0 before writing 9, the eleventh deletes 1 before writing 0, the
    // twelfth deletes 2 before writing 1.
    EXPECT_EQ(3, ring.GetOldest());
    EXPECT_FALSE(Exists(2));
    // An undo takes the newest and steps back.
    std::string newest = ring.GetNewestName().Str();
    EXPECT_EQ(Name(1), newest);
    DeleteFileA(newest.c_str());
    ring.StepBack();
    EXPECT_STREQ(Name(0).c_str(), ring.GetNewestName());
    tov::WriteFileBytes(Name(5) + ".new", "ignored");
    DeleteFileA(Name(0).c_str());
    ring.StepBack();
    EXPECT_STREQ(Name(9).c_str(), ring.GetNewestName()) << "the ring follows its own changes";

    // A ring that was never scanned scans on Advance and StepBack instead.
    CFileNameRing fresh;
    fresh.SetFolder(dir.Path().c_str());
    fresh.SetPrefix("Undo");
    fresh.SetExtension(".qdv");
    // Slots 3 to 9 are left on the disk. The scan alone already gives 0 as the next slot; moving
    // on after it as well would give 1.
    fresh.Advance();
    EXPECT_TRUE(fresh.IsScanned());
    EXPECT_EQ(3, fresh.GetOldest());
    EXPECT_EQ(0, fresh.GetNext());
}

// The screen saver's switch as the guard sees it.
BOOL g_active;
// Each switch in order, so a test can see how often the guard touched the setting and not just
// where it ended.
std::vector<BOOL> g_sets;
// Stands in for SystemParametersInfoA: a set is remembered and returned by the next get, and other
// actions succeed without effect.
BOOL WINAPI FakeSpi(UINT action, UINT param, PVOID pv, UINT)
{
    if (action == SPI_GETSCREENSAVEACTIVE)
        *static_cast<BOOL *>(pv) = g_active;
    else if (action == SPI_SETSCREENSAVEACTIVE) {
        g_active = param;
        g_sets.push_back(param);
    }
    return TRUE;
}

TEST(ScreenSaverGuard, NestedSectionsSwitchOnce)
{
    // Declared before the guards, so it outlives them and their destructors still reach the fake.
    tov::SystemCallOverride settings(&CSystemCalls::SystemParametersInfoA, &FakeSpi);
    g_active = TRUE;
    g_sets.clear();
    {
        CScreenSaverGuard outer(TRUE);
        EXPECT_FALSE(g_active);
        EXPECT_FALSE(outer.Suspend()) << "inner sections report 0";
        {
            CScreenSaverGuard other(TRUE); // a second guard finds it off already
        }
        // Closes only the section opened by Suspend above; the one from the constructor is still
        // open, so the saver stays off.
        EXPECT_FALSE(outer.Resume());
        EXPECT_FALSE(g_active);
        // One entry proves that neither the nested section nor the second guard's whole life
        // switched anything.
        EXPECT_EQ(std::vector<BOOL>{FALSE}, g_sets);
    }
    EXPECT_TRUE(g_active);
    EXPECT_EQ((std::vector<BOOL>{FALSE, TRUE}), g_sets);

    // Off before: never switched on.
    g_active = FALSE;
    g_sets.clear();
    {
        CScreenSaverGuard g;
        EXPECT_FALSE(g.Suspend());
        EXPECT_FALSE(g.Resume());
        EXPECT_FALSE(g.Resume()) << "resuming with nothing open does nothing";
    }
    EXPECT_TRUE(g_sets.empty());
}

BOOL RealSaverActive()
{
    // Neither TRUE nor FALSE, so a call that wrote nothing cannot pass for a saver that is off.
    BOOL active = 2;
    EXPECT_TRUE(SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &active, 0));
    return active;
}

TEST(ScreenSaverGuard, RealSwitchIsRestored)
{
    // This test changes the real setting, so the first value is kept and put back at the end. The
    // final 0 in the calls leaves the user's profile unwritten.
    const BOOL original = RealSaverActive();
    // On first, as on a computer whose user has a screen saver.
    ASSERT_TRUE(SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, TRUE, nullptr, 0));
    ASSERT_TRUE(RealSaverActive());
    {
        CScreenSaverGuard g(TRUE);
        EXPECT_FALSE(RealSaverActive());
    }
    EXPECT_TRUE(RealSaverActive());
    SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, original, nullptr, 0);
}

} // namespace
