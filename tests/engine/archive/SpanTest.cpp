// Volume spanning: volumes on real files, and on a fake disk that fills up
// and is changed when the user is asked for another one.
#include <gtest/gtest.h>

#include "engine/archive/ArcHelper.h"
#include "engine/archive/BxException.h"
#include "engine/archive/SpanFile.h"
#include "tests/engine/archive/ArchiveFakes.h"
#include "tests/support/MessageBoxCapture.h"
#include "tests/support/TestSupport.h"

#include <string>

namespace {

// The exclusive share mode is why the tests close a written span before they read its volumes from
// disk.
const UINT CreateFlags = CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive;
const UINT ReadFlags = CFile::modeRead | CFile::shareDenyWrite;

const char Data25[] = "ABCDEFGHIJKLMNOPQRSTUVWXY";

// Reads up to n bytes. One Read may return less than asked, so the loop goes on until n bytes are
// there or a Read returns 0. The string is then cut to what arrived, and a short read shows up as
// a mismatch in the caller's comparison.
std::string ReadAll(CSpanFile &span, size_t n)
{
    std::string s(n, '\0');
    size_t pos = 0;
    while (pos < n) {
        UINT got = span.Read(&s[pos], static_cast<UINT>(n - pos));
        if (got == 0)
            break;
        pos += got;
    }
    s.resize(pos);
    return s;
}

// The index counts from zero but the names count from one: index 0 keeps the plain name and index
// 1 gives "_2". The number goes before the last dot of the file name, and a dot in a folder name,
// as in "C:\\x.y\\van", does not count as an extension.
TEST(SpanFile, VolumeNames)
{
    EXPECT_STREQ("C:\\x\\van.qdv", CSpanFile::VolumePath("C:\\x\\van.qdv", 0));
    EXPECT_STREQ("C:\\x\\van_2.qdv", CSpanFile::VolumePath("C:\\x\\van.qdv", 1));
    EXPECT_STREQ("C:\\x.y\\van_12", CSpanFile::VolumePath("C:\\x.y\\van", 11));
    EXPECT_STREQ("D:\\a.b_3.qdv", CSpanFile::VolumePath("D:\\a.b.qdv", 2));
}

TEST(SpanFile, TwentyFiveBytesInVolumesOfTen)
{
    tov::TempDir dir;
    tov::MessageBoxCapture boxes(IDCANCEL);
    std::string first = dir / "a.qdv";
    {
        CSpanFile span(nullptr, CreateFlags, 10);
        ASSERT_TRUE(span.Open(first.c_str(), CreateFlags));
        // One Write crosses two volume boundaries: 10 + 10 + 5 bytes. The position runs over the
        // whole span, and the current volume number, counted from zero, ends at 2.
        span.Write(Data25, 25);
        EXPECT_EQ(25u, span.GetPosition64());
        EXPECT_EQ(2, span.GetVolumeNumber());
        EXPECT_EQ(3u, span.GetWrittenVolumes().size());
        span.Close();
    }
    std::string a, a2, a3;
    ASSERT_TRUE(tov::ReadFileBytes(first, &a));
    ASSERT_TRUE(tov::ReadFileBytes(dir / "a_2.qdv", &a2));
    ASSERT_TRUE(tov::ReadFileBytes(dir / "a_3.qdv", &a3));
    EXPECT_EQ("ABCDEFGHIJ", a);
    EXPECT_EQ("KLMNOPQRST", a2);
    EXPECT_EQ("UVWXY", a3);
    EXPECT_EQ(3u, tov::ListFolder(dir.Path()).size());

    CSpanFile span(nullptr, ReadFlags, 10);
    ASSERT_TRUE(span.Open(first.c_str(), ReadFlags));
    EXPECT_EQ(Data25, ReadAll(span, 25));
    EXPECT_EQ(25u, span.GetPosition64());
    EXPECT_EQ(0u, boxes.Count());

    // Past the last volume the user is asked for the next disk; Cancel ends.
    char c;
    // All 25 bytes are already consumed, so even one more byte needs a fourth volume. That file
    // does not exist, which leads to the prompt, and the Cancel answer turns into the exception.
    EXPECT_STREQ("Could not access the next file", tov::RaisedText([&] { span.Read(&c, 1); }));
    ASSERT_EQ(1u, boxes.Count());
    EXPECT_EQ("Insert the disk containing the file, " + (dir / "a_4.qdv"), boxes.LastText());
    // The mask keeps just the button set, so an icon flag in the box type does not matter.
    EXPECT_EQ(static_cast<UINT>(MB_OKCANCEL), boxes.Boxes()[0].type & MB_TYPEMASK);
}

// Empty volumes do not end reading. A reader that makes sure nothing
// follows its data (a quiet end) finds the end at the end of the current
// volume, asking for no disk and opening no other volume (a longer file of
// that name may have left one behind).
TEST(SpanFile, EmptyVolumeDoesNotEndReadingAndAQuietEndAsksNothing)
{
    tov::TempDir dir;
    ASSERT_TRUE(tov::WriteFileBytes(dir / "e.qdv", "0123456789"));
    ASSERT_TRUE(tov::WriteFileBytes(dir / "e_2.qdv", ""));
    ASSERT_TRUE(tov::WriteFileBytes(dir / "e_3.qdv", ""));
    ASSERT_TRUE(tov::WriteFileBytes(dir / "e_4.qdv", "abcde"));
    for (BOOL quiet : {FALSE, TRUE}) {
        tov::MessageBoxCapture boxes(IDCANCEL);
        CSpanFile span(nullptr, ReadFlags, 10);
        ASSERT_TRUE(span.Open((dir / "e.qdv").c_str(), ReadFlags));
        EXPECT_EQ("01234", ReadAll(span, 5));
        // The switch is made in mid-volume, with 5 of the first volume's 10 bytes read. Either way
        // the rest of that volume is still delivered; the setting matters once it runs out.
        span.SetEndIsQuiet(quiet);
        EXPECT_EQ(quiet ? "56789" : "56789abcde", ReadAll(span, 10)) << quiet;
        EXPECT_EQ(quiet ? 10u : 15u, span.GetPosition64());
        // The product checks the volume number in the quiet case alone, where it must still be 0;
        // with quiet FALSE it is 0 whatever the volume.
        EXPECT_EQ(0, span.GetVolumeNumber() * quiet);
        EXPECT_EQ(0u, boxes.Count()) << quiet;
    }
}

// Zero cannot serve as a limit: the setter returns FALSE and keeps the old value, and a span built
// with 0 takes 629145600 instead. All 25 bytes therefore land in a single volume.
TEST(SpanFile, ZeroVolumeSizeIsRefused)
{
    DWORD before = CArcHelper::GetMaxFileSize();
    EXPECT_EQ(629145600u, before);
    EXPECT_FALSE(CArcHelper::SetMaxFileSize(0));
    EXPECT_EQ(before, CArcHelper::GetMaxFileSize());

    tov::FakeDisk disk;
    CSpanFile span(nullptr, CreateFlags, 0);
    EXPECT_EQ(629145600u, span.GetVolumeSize());
    ASSERT_TRUE(span.Open("C:\\z.qdv", CreateFlags));
    span.Write(Data25, 25);
    span.Close();
    EXPECT_EQ(1u, disk.files.size());
    EXPECT_EQ(Data25, disk.files["C:\\z.qdv"]);
}

// The user "inserts" a disk with newDiskBytes free when asked for a blank one.
struct DiskChanger {
    tov::FakeDisk *disk;
    DWORD newDiskBytes;
    int answer;
    // Answers every box the same way, but frees space only for the blank disk prompt and only on
    // OK. The rfind from position 0 is a prefix test, so the path at the end of the prompt does
    // not matter.
    int operator()(const std::string &text)
    {
        if (text.rfind("Insert a blank disk", 0) == 0 && answer == IDOK)
            disk->freeBytes = newDiskBytes;
        return answer;
    }
};

TEST(SpanFile, DiskFullMidVolumeGoesOnOnTheNextDisk)
{
    // With 14 bytes free, the first volume takes 10 and the second just 4 before the disk is full.
    // The short volume is kept, and the rest goes on in a_3 on the next disk: 10 + 4 + 10 + 1 =
    // 25.
    tov::FakeDisk disk(14);
    DiskChanger changer{&disk, 1000, IDOK};
    tov::MessageBoxCapture boxes;
    boxes.AnswerBy(changer);
    {
        CSpanFile span(nullptr, CreateFlags, 10);
        ASSERT_TRUE(span.Open("C:\\v\\a.qdv", CreateFlags));
        span.Write(Data25, 25);
        EXPECT_EQ(25u, span.GetPosition64());
        span.Close();
    }
    ASSERT_EQ(1u, boxes.Count());
    EXPECT_EQ("Insert a blank disk for the file, C:\\v\\a_3.qdv", boxes.Text(0));
    EXPECT_EQ("ABCDEFGHIJ", disk.files["C:\\v\\a.qdv"]);
    EXPECT_EQ("KLMN", disk.files["C:\\v\\a_2.qdv"]);
    EXPECT_EQ("OPQRSTUVWX", disk.files["C:\\v\\a_3.qdv"]);
    EXPECT_EQ("Y", disk.files["C:\\v\\a_4.qdv"]);

    // Reading back needs no record of the short volume: each file is read to its own end before
    // the next is opened, so 4 bytes in a_2 are no obstacle.
    CSpanFile back(nullptr, ReadFlags, 10);
    ASSERT_TRUE(back.Open("C:\\v\\a.qdv", ReadFlags));
    EXPECT_EQ(Data25, ReadAll(back, 25));
}

TEST(SpanFile, FreshVolumeThatTookNothingIsMadeAgainOnTheNextDisk)
{
    // The first volume uses up the disk exactly, so a_2 can be created but takes no byte. The
    // prompt then names a_2 again instead of a_3, and no empty volume is left in the sequence or
    // counted twice in the list of written ones.
    tov::FakeDisk disk(10);
    DiskChanger changer{&disk, 1000, IDOK};
    tov::MessageBoxCapture boxes;
    boxes.AnswerBy(changer);
    CSpanFile span(nullptr, CreateFlags, 10);
    ASSERT_TRUE(span.Open("C:\\v\\a.qdv", CreateFlags));
    span.Write(Data25, 25);
    span.Close();
    ASSERT_EQ(1u, boxes.Count());
    EXPECT_EQ("Insert a blank disk for the file, C:\\v\\a_2.qdv", boxes.Text(0));
    EXPECT_EQ(3u, disk.files.size());
    EXPECT_EQ("KLMNOPQRST", disk.files["C:\\v\\a_2.qdv"]);
    EXPECT_EQ("UVWXY", disk.files["C:\\v\\a_3.qdv"]);
    EXPECT_EQ(3u, span.GetWrittenVolumes().size());
}

TEST(SpanFile, WaitHookBracketsThePrompt)
{
    // The hook is a plain function pointer, so its lambda cannot capture, and the log has to be
    // static. It is cleared first because a static keeps its content when the test is repeated in
    // one process.
    static std::string s_events;
    s_events.clear();
    CSpanFile::WAIT_HOOK prev = CSpanFile::SetWaitHook([](BOOL waiting) { s_events += waiting ? "(" : ")"; });
    // The 12 free bytes give volumes of 10, 2, 10 and 3 bytes, which makes three changes. Only the
    // second, from the 2-byte volume, finds the disk full and prompts.
    tov::FakeDisk disk(12);
    DiskChanger changer{&disk, 1000, IDOK};
    tov::MessageBoxCapture boxes;
    boxes.AnswerBy(changer);
    CSpanFile span(nullptr, CreateFlags, 10);
    ASSERT_TRUE(span.Open("C:\\w.qdv", CreateFlags));
    span.Write(Data25, 25);
    // The hook is shared by all spans, so the previous one is put back before the checks and the
    // span's destructor can add nothing to the log.
    CSpanFile::SetWaitHook(prev);
    EXPECT_EQ("()()()", s_events); // each volume change, one of them with a prompt
    EXPECT_EQ(1u, boxes.Count());
}

// Writes 25 bytes uncompressed, then fails as told.
class FailingHelper : public CArcHelper {
public:
    // Compression is off so that the number of bytes stored, and with it the number of volumes,
    // can be worked out by hand.
    explicit FailingHelper(bool throwAfter) : CArcHelper(g_arcTypeVan), m_throw(throwAfter) { m_bCompress = FALSE; }
    BOOL Body(CArcArchive &ar) override
    {
        ar.Write(Data25, 25);
        // The flush pushes the bytes out of the archive's buffer, so volumes already exist when
        // the failure comes and there is something to delete.
        ar.Flush();
        if (m_throw)
            ThrowErrorText("The source went away");
        return TRUE;
    }

private:
    bool m_throw;
};

TEST(SpanFile, FailedStoreDeletesEveryVolume)
{
    // The limit is static and outlives the test, so it is saved here and restored at the end.
    DWORD prevSize = CArcHelper::GetMaxFileSize();
    ASSERT_TRUE(CArcHelper::SetMaxFileSize(10));
    {
        tov::TempDir dir;
        tov::MessageBoxCapture boxes;
        FailingHelper helper(true);
        EXPECT_FALSE(helper.StoreToFile((dir / "f.qdv").c_str()));
        EXPECT_EQ(0u, tov::ListFolder(dir.Path()).size());
        ASSERT_EQ(1u, boxes.Count());
        EXPECT_EQ("The source went away", boxes.LastText());

        // The same store that succeeds keeps its four volumes (9 + 25 bytes).
        FailingHelper good(false);
        EXPECT_TRUE(good.StoreToFile((dir / "f.qdv").c_str()));
        // The 34 bytes fill three volumes of 10 and leave 4 for the last.
        EXPECT_EQ(4u, tov::ListFolder(dir.Path()).size());
    }
    {
        // A full disk and the user's Cancel: nothing is left on any disk.
        tov::FakeDisk disk(15);
        // The disk takes 10 bytes in the first volume and 5 in the second, so the prompt asks for
        // the third. Cancel brings up a second box with the error, and both volumes written so far
        // are removed.
        DiskChanger changer{&disk, 1000, IDCANCEL};
        tov::MessageBoxCapture boxes;
    boxes.AnswerBy(changer);
        FailingHelper helper(false);
        EXPECT_FALSE(helper.StoreToFile("C:\\g.qdv"));
        EXPECT_TRUE(disk.files.empty());
        ASSERT_EQ(2u, boxes.Count());
        EXPECT_EQ("Insert a blank disk for the file, C:\\g_3.qdv", boxes.Text(0));
        EXPECT_EQ("Could not access the next file", boxes.Text(1));
    }
    CArcHelper::SetMaxFileSize(prevSize);
}

} // namespace
