// The dual-form string over the combinations of forms it can hold.
#include <gtest/gtest.h>

#include <string.h>

#include "common/DualString.h"

namespace {

// The order matters: FormName uses the enumerator's value as an index into its name table, so a
// new form needs its name at the same position there, and an entry in kForms to be covered by the
// loops.
enum Form { kEmpty, kAnsi, kWide, kBoth, kBorrowedAnsi, kBorrowedWide };

const char *FormName(Form f)
{
    static const char *const names[] = {"empty", "ansi", "wide", "both", "borrowed ansi", "borrowed wide"};
    return names[f];
}

// Builds a string of the given text in the given form. Borrowed forms
// point into buffers the caller keeps.
void Make(CDualString *s, Form form, const char *ansi, const WCHAR *wide)
{
    switch (form) {
    case kEmpty:
        s->Empty();
        break;
    case kAnsi:
        s->SetAnsi(ansi);
        break;
    case kWide:
        s->SetWide(wide);
        break;
    // There is no setter for both forms at once. The text is set as ANSI, and GetWide is called
    // for its side effect: it converts and leaves the wide copy in the string beside the ANSI one.
    case kBoth:
        s->SetAnsi(ansi);
        s->GetWide();
        break;
    case kBorrowedAnsi:
        s->AttachAnsi(ansi);
        break;
    case kBorrowedWide:
        s->AttachWide(wide);
        break;
    }
}

std::string Text(const CDualString &s) { return s.GetAnsi(); }

std::wstring WideText(const CDualString &s) { return s.GetWide(); }

const Form kForms[] = {kEmpty, kAnsi, kWide, kBoth, kBorrowedAnsi, kBorrowedWide};

struct Pair {
    const char *left;
    const WCHAR *leftWide;
    const char *right;
    const WCHAR *rightWide;
    const char *joined;     // Append
    const char *pathJoined; // AppendPath
};

// The third pair fixes a rule that is easy to break: AppendPath looks only at the end of the left
// side. "A\" gets no second separator, but "A" with "\B" still gets one, so the path holds two
// backslashes where Append gives one.
const Pair kPairs[] = {
    {"abc", L"abc", "de", L"de", "abcde", "abc\\de"},
    {"A\\", L"A\\", "B", L"B", "A\\B", "A\\B"},
    {"A", L"A", "\\B", L"\\B", "A\\B", "A\\\\B"},
};

} // namespace

TEST(DualString, AppendAndAppendPathOverEveryFormPair)
{
    for (const Pair &p : kPairs) {
        for (Form lf : kForms) {
            for (Form rf : kForms) {
                for (int path = 0; path < 2; ++path) {
                    // Sixteen characters leave room for the longest joined text, "abc\de", so an
                    // append that wrongly wrote into a borrowed buffer would show in the
                    // comparisons below instead of running over the end.
                    char leftBuf[16], rightBuf[16];
                    WCHAR leftWide[16], rightWide[16];
                    strcpy(leftBuf, p.left);
                    strcpy(rightBuf, p.right);
                    wcscpy(leftWide, p.leftWide);
                    wcscpy(rightWide, p.rightWide);
                    CDualString left, right;
                    Make(&left, lf, leftBuf, leftWide);
                    Make(&right, rf, rightBuf, rightWide);
                    // With an empty side the result is the other side as it stands, and a path
                    // join adds no separator either: empty plus "\B" stays "\B". Only when both
                    // sides hold text does the pair's joined or pathJoined column apply.
                    std::string expect = lf == kEmpty ? (rf == kEmpty ? "" : p.right)
                                         : rf == kEmpty ? p.left
                                         : path       ? p.pathJoined
                                                      : p.joined;
                    if (path)
                        left.AppendPath(right);
                    else
                        left.Append(right);
                    SCOPED_TRACE(std::string(FormName(lf)) + " + " + FormName(rf) + (path ? " path " : " ") + p.left +
                                 "|" + p.right);
                    EXPECT_EQ(expect, Text(left));
                    EXPECT_EQ(expect.size(), left.GetLength());
                    EXPECT_EQ(expect.size(), left.GetAnsiLength());
                    // Widening char by char is right only because every text in kPairs is plain
                    // ASCII. A pair with other characters would need a real conversion here.
                    EXPECT_EQ(std::wstring(expect.begin(), expect.end()), WideText(left));
                    EXPECT_EQ(expect.empty(), !!left.IsEmpty());
                    // The right side and every borrowed buffer are untouched.
                    EXPECT_EQ(rf == kEmpty ? std::string() : std::string(p.right), Text(right));
                    EXPECT_STREQ(p.left, leftBuf);
                    EXPECT_STREQ(p.right, rightBuf);
                    EXPECT_STREQ(p.leftWide, leftWide);
                    EXPECT_STREQ(p.rightWide, rightWide);
                }
            }
        }
    }
}

TEST(DualString, AppendWideOnlyToAnsiOnlyGivesWideWithLength)
{
    CDualString left("Software"), right(L"\\Classes");
    left.Append(right);
    // The forms are checked before any getter runs, since asking for a missing form creates it.
    // The ANSI left side must have been converted and its ANSI copy dropped, because it no longer
    // matches the joined text. The length is 8 + 8 = 16.
    EXPECT_TRUE(left.HasWide());
    EXPECT_FALSE(left.HasAnsi());
    EXPECT_STREQ(L"Software\\Classes", left.GetWide());
    EXPECT_EQ(16u, left.GetLength());
}

TEST(DualString, AppendAnsiText)
{
    struct Case {
        Form form;
        const char *text;
        const char *expect;
    } cases[] = {
        {kEmpty, "x", "x"}, {kAnsi, "x", "abx"}, {kWide, "x", "abx"}, {kBorrowedAnsi, "", "ab"}, {kBorrowedWide, "yz", "abyz"},
    };
    // For kEmpty the "ab" buffers are not used, so the result is the appended text alone.
    // Appending "" to a borrowed text must leave "ab", and the buffers have spare room, so a write
    // in place would be seen.
    for (const Case &c : cases) {
        char buf[8] = "ab";
        WCHAR wide[8] = L"ab";
        CDualString s;
        Make(&s, c.form, buf, wide);
        s.Append(c.text);
        EXPECT_EQ(std::string(c.expect), Text(s)) << FormName(c.form);
        EXPECT_EQ(strlen(c.expect), s.GetAnsiLength()) << FormName(c.form);
        EXPECT_STREQ("ab", buf);
        EXPECT_STREQ(L"ab", wide);
    }
}

TEST(DualString, CompareNoCaseTable)
{
    struct Case {
        const char *a;
        const char *b;
        int sign;
    } cases[] = {
        {"current user", "Current User", 0}, {"", "x", -1}, {"x", "", 1}, {"", "", 0},
        {"Fonts", "ICM", -1},                {"WinLogon", "Time Zones", 1},
    };
    for (const Case &c : cases) {
        for (Form af : {kAnsi, kWide, kBorrowedAnsi}) {
            for (Form bf : {kAnsi, kWide, kBorrowedWide}) {
                WCHAR aw[32], bw[32];
                // The length of -1 makes the conversion include the terminator, which the wide
                // forms need. Both wide texts are made from the same ANSI column, so the table
                // needs no second set of strings.
                MultiByteToWideChar(CP_ACP, 0, c.a, -1, aw, 32);
                MultiByteToWideChar(CP_ACP, 0, c.b, -1, bw, 32);
                CDualString a, b;
                Make(&a, af, c.a, aw);
                Make(&b, bf, c.b, bw);
                int r = a.CompareNoCase(b);
                // Only the sign of the result is compared, so CompareNoCase may return any
                // negative or positive number.
                int sign = r < 0 ? -1 : r > 0 ? 1 : 0;
                EXPECT_EQ(c.sign, sign) << c.a << " vs " << c.b << " " << FormName(af) << "/" << FormName(bf);
            }
        }
    }
}

TEST(DualString, EmptyTextGivesEmptyString)
{
    CDualString s("");
    EXPECT_TRUE(s.IsEmpty());
    // An empty string hands out a pointer to an empty text in both forms, not null, so callers can
    // pass the result straight to string functions.
    EXPECT_STREQ("", s.GetAnsi());
    EXPECT_STREQ(L"", s.GetWide());
    EXPECT_EQ(0u, s.GetLength());
    s.SetWide(L"");
    EXPECT_TRUE(s.IsEmpty());
}

TEST(DualString, BorrowedBufferIsNeverFreedOrChanged)
{
    // A buffer on the stack: freeing it would crash the heap, writing it shows.
    char buffer[] = "Borrowed\\Path";
    CDualString s;
    s.AttachAnsi(buffer);
    EXPECT_TRUE(s.IsAnsiBorrowed());
    EXPECT_STREQ(L"Borrowed\\Path", s.GetWide());
    // The pointer is still the caller's buffer after GetWide: the conversion adds a wide copy and
    // does not replace the borrowed ANSI text.
    EXPECT_EQ(buffer, s.GetAnsi());
    s.Empty();
    EXPECT_STREQ("Borrowed\\Path", buffer);
    s.AttachAnsi(buffer);
    // The array is exactly as long as its text, so the appended "\x" has no room in it. The string
    // must move to storage of its own, and the buffer keeps its old ending.
    s.AppendPath(CDualString("x"));
    EXPECT_STREQ("Borrowed\\Path\\x", s.GetAnsi());
    EXPECT_STREQ("Borrowed\\Path", buffer);
}

TEST(DualString, ConstructionModesAndCopies)
{
    // The count for AllocAnsi includes the terminator: 4 for "abc", and 1 for the empty text
    // further down.
    char *heap = CDualString::AllocAnsi(4);
    strcpy(heap, "abc");
    // Mode 2 hands the heap buffer over: the string returns the same pointer but does not count it
    // as borrowed. Mode 1 below only borrows the local array.
    CDualString adopted(heap, 2);
    EXPECT_EQ(heap, adopted.GetAnsi());
    EXPECT_FALSE(adopted.IsAnsiBorrowed());
    char local[] = "xyz";
    CDualString borrowed(local, 1);
    EXPECT_TRUE(borrowed.IsAnsiBorrowed());
    // Copying a borrowed string gives one with its own text, so the copy does not depend on how
    // long the caller's buffer lives.
    CDualString copy(borrowed);
    EXPECT_FALSE(copy.IsAnsiBorrowed());
    EXPECT_NE(local, copy.GetAnsi());
    CDualString assigned;
    assigned = adopted;
    EXPECT_STREQ("abc", assigned.GetAnsi());
    // Self-assignment must not release the text before copying it, or "abc" would be lost.
    assigned = assigned;
    EXPECT_STREQ("abc", assigned.GetAnsi());
    // An empty heap text is freed at once and leaves the string empty.
    char *emptyHeap = CDualString::AllocAnsi(1);
    emptyHeap[0] = 0;
    CDualString none(emptyHeap, 5);
    EXPECT_TRUE(none.IsEmpty());
}

TEST(DualString, GetCharAt)
{
    CDualString s(L"abc");
    EXPECT_EQ(static_cast<UINT>('a'), s.GetCharAt(0));
    EXPECT_EQ(static_cast<UINT>('c'), s.GetCharAt(2));
    // Index 3 is the place of the terminator in "abc". It gives 0, as does index 0 of a string
    // without text.
    EXPECT_EQ(0u, s.GetCharAt(3));
    EXPECT_EQ(0u, CDualString().GetCharAt(0));
}

TEST(DualString, AnsiFromWideSizesByConversion)
{
    // A character outside ASCII converts to the code page's bytes both ways.
    CDualString s(L"caf\x00e9");
    EXPECT_EQ(4u, s.GetLength());
    UINT bytes = s.GetAnsiLength();
    // The byte count depends on the code page, so it is checked against strlen and not a constant:
    // the four characters take 4 bytes in a single-byte code page and 5 in UTF-8.
    EXPECT_EQ(strlen(s.GetAnsi()), bytes);
    CDualString back(s.GetAnsi());
    EXPECT_STREQ(s.GetWide(), back.GetWide());
    EXPECT_EQ(4u, back.GetLength());
}

// The UTF-16 form copied out in every form the text may hold: the bound is
// room enough, an ANSI-only text keeps no wide copy, a short buffer gets
// nothing.
TEST(DualString, CopyWideToEveryForm)
{
    const char ansi[] = "file number 7.dat";
    const WCHAR wide[] = L"file number 7.dat";
    for (Form form : kForms) {
        CDualString s;
        Make(&s, form, ansi, wide);
        const std::wstring expected = form == kEmpty ? L"" : wide;
        const bool ansiOnly = form == kAnsi || form == kBorrowedAnsi;
        WCHAR buffer[64];
        // The filler makes a missing terminator visible, since the buffer holds no zero before the
        // copy.
        wmemset(buffer, L'#', 64);
        // This has to stop the test, because the bound is passed on as the buffer's size and a
        // larger value would let the copy run past 64 characters.
        ASSERT_GE(64u, s.GetWideBound()) << FormName(form);
        EXPECT_GE(s.GetWideBound(), expected.size() + 1) << FormName(form);
        // The returned count includes the terminator: the 17 characters of the text give 18, and
        // an empty string gives 1.
        EXPECT_EQ(expected.size() + 1, s.CopyWideTo(buffer, s.GetWideBound())) << FormName(form);
        EXPECT_EQ(expected, std::wstring(buffer)) << FormName(form);
        // Nothing before this line may call GetWide, which would store a wide copy and hide
        // whether CopyWideTo had left one behind.
        EXPECT_EQ(!ansiOnly && form != kEmpty, s.HasWide() != FALSE) << FormName(form);
        if (form != kEmpty) {
            wmemset(buffer, L'#', 64);
            // The size is one short: 17 places for 17 characters and a terminator. The copy must
            // refuse with 0 and not cut the text. An empty string is left out because its size
            // would be 0.
            EXPECT_EQ(0u, s.CopyWideTo(buffer, static_cast<UINT>(expected.size()))) << FormName(form);
        }
        EXPECT_EQ(0u, s.CopyWideTo(nullptr, 64)) << FormName(form);
    }
    // A character outside ASCII: the bound still holds.
    CDualString accented(CDualString(L"caf\x00e9").GetAnsi());
    WCHAR buffer[8];
    ASSERT_LE(accented.GetWideBound(), 8u);
    EXPECT_EQ(5u, accented.CopyWideTo(buffer, accented.GetWideBound()));
    EXPECT_EQ(std::wstring(L"caf\x00e9"), std::wstring(buffer));
}
