// Path conversion: short-form paths found in texts and stored in long form,
// the old-to-new path map, decoding back to this disk's short form, and the
// small path helpers. Short names are Wine's own: the tests ask the system
// for them instead of spelling them out.
#include <gtest/gtest.h>

#include "engine/tasks/services/ConvertMismatchedNames.h"
#include "engine/tasks/services/EncodeShortNames.h"
#include "engine/tasks/services/PathHelpers.h"
#include "tests/support/TestSupport.h"

#include <string>
#include <vector>

namespace {

// One piece of encoded text: a kind byte, then the text up to its zero. Bit 0x80 says that another
// segment follows, and the low bit tells a path (1) from a literal (0), so 0x81 is a path with
// more behind it.
struct Segment {
    int kind;
    std::string text;
    bool operator==(const Segment &o) const { return kind == o.kind && text == o.text; }
};

// Lets gtest print a segment readably when a comparison fails, with the kind in hex as the tests
// write it.
std::ostream &operator<<(std::ostream &os, const Segment &s)
{
    return os << "{0x" << std::hex << s.kind << std::dec << ", \"" << s.text << "\"}";
}

// Splits the encoder's output by its zeros alone and does not check the 0x80 bit, so the tests can
// compare the bits themselves. The bytes 80 "ab" 0 00 "cd" 0 become {0x80, "ab"} and {0x00, "cd"}.
std::vector<Segment> Segments(const CStlOutBufA &os)
{
    std::vector<Segment> out;
    const char *p = os.Data();
    const char *end = p + os.Length();
    while (p < end) {
        Segment s;
        // Without the cast a signed char would turn 0x80 into -128, which never equals the
        // expected kind.
        s.kind = static_cast<unsigned char>(*p++);
        s.text = p;
        // One more than the text, to step over its zero.
        p += s.text.size() + 1;
        out.push_back(s);
    }
    return out;
}

// The system only knows short names of files that exist, so the file has to be made first. The
// buffer starts zeroed, so that a failed lookup comes back as an empty string.
std::string ShortOf(const std::string &path)
{
    char buf[MAX_PATH] = {};
    GetShortPathNameA(path.c_str(), buf, MAX_PATH);
    return buf;
}

std::string LongOf(const std::string &path)
{
    char buf[MAX_PATH] = {};
    GetLongPathNameA(path.c_str(), buf, MAX_PATH);
    return buf;
}

// File names on Windows ignore case, and the spelling the system returns need not be the one the
// test used.
bool SameNoCase(const std::string &a, const std::string &b)
{
    return lstrcmpiA(a.c_str(), b.c_str()) == 0;
}

// A folder with long names below a temp folder:
// <root>\Long Folder Name\Application Data Dir\program file.exe
class PathFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = dir / "Long Folder Name";
        sub = folder + "\\Application Data Dir";
        file = sub + "\\program file.exe";
        ASSERT_TRUE(tov::MakeDirs(sub));
        ASSERT_TRUE(tov::WriteFileBytes(file, "MZ"));
        shortFile = ShortOf(file);
        ASSERT_FALSE(shortFile.empty());
        ASSERT_NE(std::string::npos, shortFile.find('~')) << "Wine gives long names a short form: " << shortFile;
        // Asked of the system instead of taken from file, because the temp folder's own path may
        // already hold short names.
        longFile = LongOf(file);
    }
    tov::TempDir dir;
    std::string folder, sub, file, shortFile, longFile;
};

TEST_F(PathFixture, ShortFormPathBecomesOnePathSegmentAmongLiterals)
{
    // The quotes and the switch must come back as literals of their own, with just the path
    // between them turned into its long form.
    std::string text = "\"" + shortFile + "\" /x";
    CEncodeShortNames enc;
    CStlOutBufA os;
    ASSERT_TRUE(enc.Encode(text.c_str(), os));
    std::vector<Segment> segs = Segments(os);
    ASSERT_EQ(3u, segs.size());
    EXPECT_EQ((Segment{0x80, "\""}), segs[0]);
    EXPECT_EQ(0x81, segs[1].kind);
    EXPECT_TRUE(SameNoCase(longFile, segs[1].text)) << segs[1].text;
    EXPECT_EQ((Segment{0x00, "\" /x"}), segs[2]);

    // A path at the end of the text is the last segment.
    CStlOutBufA os2;
    ASSERT_TRUE(enc.Encode(("run " + shortFile).c_str(), os2));
    segs = Segments(os2);
    ASSERT_EQ(2u, segs.size());
    EXPECT_EQ((Segment{0x80, "run "}), segs[0]);
    // A path without the 0x80 bit: nothing follows it, not even an empty literal.
    EXPECT_EQ(0x01, segs[1].kind);
}

TEST_F(PathFixture, TextsWithoutShortFormsStayOneLiteral)
{
    // Each text must come back unchanged as a single 0x00 segment. Encode still returns true, as
    // finding no short name is not a failure.
    const std::string texts[] = {
        "",
        "no paths at all",
        longFile + " /s",                         // the long form already (up to the blank)
        "C:\\windows\\system32\\notepad.exe",     // names that are their own short form
        "C:\\missing~1\\nowhere\\x.txt",          // missing: kept as given
        "x:",                                     // too short to be a path
    };
    for (const auto &t : texts) {
        CEncodeShortNames enc;
        CStlOutBufA os;
        ASSERT_TRUE(enc.Encode(t.c_str(), os));
        EXPECT_EQ((std::vector<Segment>{{0x00, t}}), Segments(os)) << t;
    }
    CEncodeShortNames enc;
    CStlOutBufA os;
    enc.Encode("", os);
    // Even an empty text yields a whole segment, the kind byte and the closing zero. The length is
    // given because a plain literal would end at its first zero.
    EXPECT_EQ(std::string("\0\0", 2), std::string(os.Data(), os.Length()));
}

TEST_F(PathFixture, WildcardComponentsAreNotLookedUp)
{
    // "program*" would find "program file.exe" on the disk and rewrite the
    // name to another file's.
    std::string shortSub = ShortOf(sub);
    CPathName pn;
    char out[MAX_PATH];
    for (const char *tail : {"\\program*", "\\progra?file.exe", "\\*.*"}) {
        std::string path = shortSub + tail;
        // Filled with a mark before each call, so that text from the pass before cannot satisfy
        // the comparison.
        memset(out, '#', sizeof out);
        // The folders before the wildcard are still looked up and come back long; the wildcard
        // part is copied as it stands.
        int n = pn.GetLongName(path.c_str(), out, sizeof out, CPathName::keepMissingTail);
        ASSERT_GT(n, 0) << path;
        std::string expect = LongOf(sub) + tail;
        EXPECT_TRUE(SameNoCase(expect, out)) << out;
        // Without the flag a component that is not looked up counts as missing, and the whole call
        // returns 0.
        EXPECT_EQ(0, pn.GetLongName(path.c_str(), out, sizeof out, 0)) << "without keeping a missing tail";
    }
}

TEST_F(PathFixture, PathNameForms)
{
    CPathName pn;
    char out[MAX_PATH];
    memset(out, '#', sizeof out);
    // On success the result is the length without the closing zero.
    int n = pn.GetShortName(file.c_str(), out, sizeof out, 0);
    EXPECT_EQ(static_cast<int>(shortFile.size()), n);
    EXPECT_TRUE(SameNoCase(shortFile, out)) << out;

    // Too small: the length with its zero, nothing copied.
    char small[8];
    memset(small, '#', sizeof small);
    // A result larger than the buffer tells the caller how much to provide: the text and its zero,
    // one more than the length returned on success.
    EXPECT_EQ(static_cast<int>(shortFile.size()) + 1, pn.GetShortName(file.c_str(), small, sizeof small, 0));
    EXPECT_EQ('#', small[0]);

    // The given spelling is kept where it matches ignoring case.
    std::string upper = file;
    CharUpperA(&upper[0]);
    // The long form would normally take the spelling found on the disk; with this flag the
    // capitals survive.
    pn.GetLongName(upper.c_str(), out, sizeof out, CPathName::keepSpelling);
    EXPECT_EQ(upper, out);

    // Missing components.
    std::string missing = folder + "\\Not There\\deeper\\f.txt";
    // One missing folder in the middle fails the whole path, with the same error as a missing
    // file. GetLastError has to be read before any other call can change it.
    EXPECT_EQ(0, pn.GetShortName(missing.c_str(), out, sizeof out, 0));
    EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), GetLastError());
    // The existing folder is shortened and everything from the first missing component on is
    // copied, so "Not There" keeps its blank.
    ASSERT_GT(pn.GetShortName(missing.c_str(), out, sizeof out, CPathName::keepMissingTail), 0);
    EXPECT_TRUE(SameNoCase(ShortOf(folder) + "\\Not There\\deeper\\f.txt", out)) << out;

    // Roots, trailing backslashes, malformed paths.
    EXPECT_EQ(3, pn.GetShortName("c:\\", out, sizeof out, 0));
    EXPECT_STREQ("c:\\", out);
    pn.GetShortName((folder + "\\").c_str(), out, sizeof out, 0);
    EXPECT_TRUE(SameNoCase(ShortOf(folder) + "\\", out)) << out;
    // A path without a drive is refused with the error of a missing file, while the one of 303
    // characters, over MAX_PATH, reports invalid data.
    EXPECT_EQ(0, pn.GetShortName("relative\\path", out, sizeof out, 0));
    EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), GetLastError());
    EXPECT_EQ(0, pn.GetShortName(("C:\\" + std::string(300, 'a')).c_str(), out, sizeof out, 0));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_DATA), GetLastError());
}

TEST(PathMap, AddRules)
{
    // The key column is the form in which Add stores the old path; a null key skips the lookup. A
    // trailing backslash is dropped except at a drive root. A root key needs a value that ends in
    // a backslash too: replacing "C:\" in "C:\x" by "D:\Data\" gives "D:\Data\x".
    struct {
        const char *oldPath, *newPath;
        BOOL added;
        const char *key, *value;
    } cases[] = {
        {"C:\\Same", "c:\\same", FALSE, nullptr, nullptr},
        {"C:\\", "D:\\Data", TRUE, "C:\\", "D:\\Data\\"},
        {"C:\\A\\", "D:\\B", TRUE, "C:\\A", "D:\\B"},
        {"C:\\E\\", "C:\\e", FALSE, nullptr, nullptr},
        {"C:\\F", "D:\\", TRUE, "C:\\F", "D:\\"},
        {"C:\\G\\", "D:\\", TRUE, "C:\\G", "D:\\"},
        {"C:\\A", "E:\\Other", FALSE, "C:\\A", "D:\\B"}, // the first mapping stays
    };
    // One map for all rows, in order: the last row is refused only because the third has already
    // mapped C:\A.
    CPathMap map;
    for (const auto &c : cases) {
        EXPECT_EQ(c.added, map.Add(c.oldPath, c.newPath)) << c.oldPath;
        if (c.key) {
            const CString *v = map.Lookup(c.key);
            ASSERT_NE(nullptr, v) << c.key;
            EXPECT_STREQ(c.value, *v);
        }
    }
    // The lengths are those of the stored keys: "C:\" has 3 characters, and "C:\G\" counts as 4
    // once its trailing backslash is gone.
    EXPECT_EQ(3, map.GetShortestKey());
    EXPECT_EQ(4, map.GetLongestKey());
}

TEST(PathMap, ConvertTable)
{
    CPathMap map;
    map.Add("C:\\Old", "D:\\New");
    map.Add("C:\\Old\\Deep", "E:\\Deeper");
    map.Add("C:\\Program Files", "D:\\Programs");
    map.Add("F:\\", "G:\\Root");
    map.Add("C:\\A", "D:\\");
    // A key matches without regard to case and only up to the end of a component, so C:\Older
    // stays. C:\Old\Deeply falls back to the shorter key, as C:\Old\Deep ends inside its last
    // name. When a folder moves to a drive root, the backslash must not be doubled.
    struct {
        const char *text, *expect;
    } cases[] = {
        {"C:\\Old\\Sub\\f.txt", "D:\\New\\Sub\\f.txt"},
        {"c:\\old", "D:\\New"},
        {"C:\\Older\\f.txt", "C:\\Older\\f.txt"},
        {"C:\\Old\\Deep\\x", "E:\\Deeper\\x"}, // the longest prefix wins
        {"C:\\Old\\Deeply", "D:\\New\\Deeply"},
        {"\"C:\\Program Files\\App\\a.exe\" /x", "\"D:\\Programs\\App\\a.exe\" /x"},
        {"a=C:\\Old\\1;b=C:\\Old\\2", "a=D:\\New\\1;b=D:\\New\\2"},
        {"F:\\x\\y", "G:\\Root\\x\\y"},
        {"F:\\", "G:\\Root\\"},
        {"C:\\A\\f.txt", "D:\\f.txt"}, // a folder moved to a drive root
        {"C:\\A", "D:\\"},
        {"C:\\AB\\f.txt", "C:\\AB\\f.txt"},
        {"C?\\Old\\f.txt", "D?\\New\\f.txt"}, // the writer's mark in place of the colon
        {"C:\\", "C:\\"},
        {"", ""},
    };
    for (const auto &c : cases) {
        // A new converter and buffer for each row over the same map, so rows do not depend on each
        // other.
        CConvertMismatchedNames conv(map);
        CStlOutBufA os;
        ASSERT_TRUE(conv.Convert(c.text, os)) << c.text;
        EXPECT_STREQ(c.expect, os.GetString()) << c.text;
    }
}

TEST_F(PathFixture, DecodeRoundTripThroughAMap)
{
    // The old computer's folder lies elsewhere on this one.
    tov::TempDir newDir;
    std::string newFolder = newDir / "Renamed Long Folder";
    std::string newFile = newFolder + "\\Application Data Dir\\program file.exe";
    ASSERT_TRUE(tov::MakeDirs(newFolder + "\\Application Data Dir"));
    // The file has to exist at its new place, because Decode asks this disk for the short name of
    // the mapped path.
    ASSERT_TRUE(tov::WriteFileBytes(newFile, "MZ"));

    std::string text = "\"" + shortFile + "\" /x";
    CEncodeShortNames enc;
    CStlOutBufA encoded;
    ASSERT_TRUE(enc.Encode(text.c_str(), encoded));

    CPathMap map;
    // The encoder stored the path in long form, so the map's keys must be long as well or the
    // prefix would not match.
    ASSERT_TRUE(map.Add(LongOf(folder).c_str(), LongOf(newFolder).c_str()));
    const BYTE *cursor = reinterpret_cast<const BYTE *>(encoded.Data());
    const BYTE *end = cursor + encoded.Length();
    CStlOutBufA decoded;
    ASSERT_TRUE(enc.Decode(cursor, end, decoded, &map));
    // Decode moves the cursor past what it read, so a caller can go on with the data behind it.
    EXPECT_EQ(end, cursor);
    std::string got = decoded.GetString().Str();
    // The stored long path is mapped to the new folder first and shortened after that; the
    // literals around it pass through unchanged.
    std::string expect = "\"" + ShortOf(newFile) + "\" /x";
    EXPECT_TRUE(SameNoCase(expect, got)) << got << " vs " << expect;

    // Without a map the path comes back in this disk's short form.
    cursor = reinterpret_cast<const BYTE *>(encoded.Data());
    CStlOutBufA plain;
    ASSERT_TRUE(enc.Decode(cursor, end, plain, nullptr));
    EXPECT_TRUE(SameNoCase(text, plain.GetString().Str())) << plain.GetString();
}

TEST(DecodeShortNames, DamagedSegmentRunsFail)
{
    // The literals are split because a hex escape takes every hex digit after it, and "ab" would
    // become part of the number. The length of 8 keeps the zeros inside the string.
    const std::string good("\x80" "ab\0" "\x00" "cd\0", 8);
    // Each row has one defect. The row with 0x83 is followed by a complete empty segment, so only
    // its kind can be the reason for the failure.
    const std::string cases[] = {
        std::string(),                       // nothing at all
        std::string("\x00" "abc", 4),         // no zero before the end
        std::string("\x80" "ab\0", 4),        // announces more, then ends
        std::string("\x02" "ab\0", 4),        // unknown kind
        std::string("\x83" "ab\0\x00\0", 6),  // unknown kind with the more bit
        good.substr(0, 7),                     // the last segment cut short
    };
    for (const auto &c : cases) {
        CEncodeShortNames dec;
        const BYTE *begin = reinterpret_cast<const BYTE *>(c.data());
        const BYTE *cursor = begin;
        CStlOutBufA os;
        EXPECT_FALSE(dec.Decode(cursor, begin + c.size(), os, nullptr)) << c.size();
        EXPECT_EQ(begin, cursor) << "the cursor stays on failure";
    }
    CEncodeShortNames dec;
    const BYTE *cursor = reinterpret_cast<const BYTE *>(good.data());
    CStlOutBufA os;
    // The end is worked out from the cursor before the call moves it.
    ASSERT_TRUE(dec.Decode(cursor, cursor + good.size(), os, nullptr));
    EXPECT_STREQ("abcd", os.GetString());
}

TEST(PathHelpers, AppendPathTable)
{
    // A backslash is put in only between two non-empty parts, and only when the path does not
    // already end in one.
    struct {
        const char *path, *part, *expect;
    } cases[] = {
        {"", "a", "a"},   {"C:\\", "a", "C:\\a"}, {"C:\\x", "a", "C:\\x\\a"},
        {"C:\\x", "", "C:\\x"}, {"", "", ""},
    };
    for (const auto &c : cases) {
        CString p(c.path);
        AppendPath(p, c.part);
        EXPECT_STREQ(c.expect, p) << c.path << " + " << c.part;
    }
}

TEST(PathHelpers, UnpackInstallerGuid)
{
    CString guid("garbage");
    ASSERT_TRUE(UnpackInstallerGuid("0123456789ABCDEF0123456789ABCDEF", guid));
    // The first three groups are reversed digit by digit, 01234567 to 76543210, 89AB to BA98 and
    // CDEF to FEDC. In the rest the two digits of each byte change places, so 0123 becomes 1032.
    EXPECT_STREQ("{76543210-BA98-FEDC-1032-547698BADCFE}", guid);
    // Lengths 0, 31 and 33: anything but 32 digits here is refused, and the caller's string keeps
    // its value.
    for (const char *bad : {"", "0123456789ABCDEF0123456789ABCDE", "0123456789ABCDEF0123456789ABCDEF0"}) {
        CString g("untouched");
        EXPECT_FALSE(UnpackInstallerGuid(bad, g)) << bad;
        EXPECT_STREQ("untouched", g);
    }
}

} // namespace
