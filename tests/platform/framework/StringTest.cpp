// CString: string-table texts, message inserts, printf formatting and the
// editing, searching and comparing operations.
#include <gtest/gtest.h>

#include "platform/framework/Framework.h"
#include "tests/platform/framework/FrameworkTestRes.h"

namespace {

TEST(String, FormatMessageInserts)
{
    // Inserts are chosen by number, so they may be reordered or used twice. The part between
    // exclamation marks is a printf format: 10 gives 0a with 02x and A with X. %% is a percent
    // sign and %n a line break.
    const struct {
        const char *format;
        const char *expected;
    } cases[] = {
        {"%1", "alpha"},
        {"%2!d! before %1", "7 before alpha"},
        {"[%2!d!] [%3!02x!] [%3!X!]", "[7] [0a] [A]"},
        {"%1%%%n", "alpha%\r\n"},
        {"100%% of %1", "100% of alpha"},
    };
    for (const auto &c : cases) {
        CString s("garbage");
        // All three arguments are passed every time; a format may leave some of them unused.
        s.FormatMessage(c.format, "alpha", 7, 10);
        EXPECT_STREQ(c.expected, s) << c.format;
    }
}

TEST(String, FormatMessageFromTheStringTable)
{
    CString s("garbage");
    s.FormatMessage(IDS_TEST_INSERTS, "C:\\a.qdv", 12, 255);
    EXPECT_STREQ("C:\\a.qdv has 12 items (ff)", s);
    s.Format(IDS_TEST_PRINTF, "n", 5);
    EXPECT_STREQ("n=5", s);
    // %I64u takes a 64-bit argument. 0x100000000 is one more than 32 bits can hold, so a cut value
    // would print as 0.
    s.Format("%s-%04d-%I64u", "x", 42, 0x100000000ull);
    EXPECT_STREQ("x-0042-4294967296", s);
}

TEST(String, LoadString)
{
    CString s("garbage");
    EXPECT_TRUE(s.LoadString(IDS_TEST_PROMPT));
    EXPECT_STREQ("Do you want to go on?", s);
    EXPECT_TRUE(s.LoadString(IDS_TEST_LONG));
    // A text of 600 characters shows that loading is not limited to a small fixed buffer.
    EXPECT_EQ(600, s.GetLength());
    EXPECT_EQ(CString('x', 600), s);
    // An id without a text returns FALSE and also empties the string, so the 600 characters loaded
    // before do not remain.
    EXPECT_FALSE(s.LoadString(4321));
    EXPECT_TRUE(s.IsEmpty());
    // The framework's own texts come with every program.
    EXPECT_TRUE(s.LoadString(AFX_IDP_FILE_NOT_FOUND));
    EXPECT_STREQ("%1 was not found.", s);
    EXPECT_TRUE(s.LoadString(AFX_IDS_OPENFILE));
    EXPECT_STREQ("Open", s);
    CString t;
    // LoadString leaves %1 in the text as it stands; AfxFormatString1 loads the text and replaces
    // it in one step.
    AfxFormatString1(t, AFX_IDP_FAILED_ACCESS_WRITE, "a.qdv");
    EXPECT_STREQ("Unable to write to a.qdv, it is read-only or opened by someone else.", t);
}

TEST(String, Trimming)
{
    const struct {
        const char *in;
        const char *left;
        const char *right;
    } cases[] = {
        {"  a b \t\r\n", "a b \t\r\n", "  a b"},
        {"", "", ""},
        {" \t ", "", ""},
        {"x", "x", "x"},
    };
    for (const auto &c : cases) {
        // Trimming changes the string in place, so each side gets a copy of its own.
        CString l(c.in), r(c.in);
        l.TrimLeft();
        r.TrimRight();
        EXPECT_STREQ(c.left, l) << '"' << c.in << '"';
        EXPECT_STREQ(c.right, r) << '"' << c.in << '"';
    }
    CString s("\\\\path\\\\");
    // The string has two backslashes at each end, and both must go. The character form is used on
    // the right, the form taking a set of characters on the left.
    s.TrimRight('\\');
    EXPECT_STREQ("\\\\path", s);
    s.TrimLeft("\\");
    EXPECT_STREQ("path", s);
}

TEST(String, SubstringsAndSearch)
{
    CString s("C:\\Apps\\X\\Prog.exe");
    EXPECT_EQ(2, s.Find('\\'));
    // The search starts at index 3, just after the backslash at 2, so it finds the next one at 7.
    EXPECT_EQ(7, s.Find('\\', 3));
    EXPECT_EQ(9, s.ReverseFind('\\'));
    EXPECT_EQ(3, s.Find("Apps"));
    EXPECT_EQ(-1, s.Find("apps"));
    EXPECT_EQ(-1, s.Find('\\', 100));
    // The result is the earliest position of either character: the colon at 1 comes before the
    // backslash at 2.
    EXPECT_EQ(1, s.FindOneOf(":\\"));
    EXPECT_STREQ("C:\\Apps\\X\\", s.Left(s.ReverseFind('\\') + 1));
    EXPECT_STREQ("Prog.exe", s.Mid(10));
    EXPECT_STREQ("exe", s.Right(3));
    EXPECT_STREQ("Apps", s.Mid(3, 4));
    // Out-of-range arguments are clamped, never read past the string.
    EXPECT_STREQ("", s.Mid(100));
    EXPECT_STREQ(s, s.Left(100));
    EXPECT_STREQ(s, s.Right(100));
    EXPECT_STREQ("", s.Left(-1));
    // The negative start becomes 0 and the count stays 2, so the result is the first two
    // characters, not an empty string.
    EXPECT_STREQ("C:", s.Mid(-5, 2));
    EXPECT_STREQ("C", s.SpanExcluding(":"));
}

TEST(String, Comparing)
{
    CString s("Tovanel");
    EXPECT_EQ(0, s.CompareNoCase("TOVANEL"));
    // The names differ only in the last letter, and l lies between k and m, which fixes the sign
    // of both results.
    EXPECT_LT(s.CompareNoCase("tovanem"), 0);
    EXPECT_GT(s.CompareNoCase("TOVANEK"), 0);
    EXPECT_NE(0, s.Compare("tovanel"));
    EXPECT_TRUE(s == "Tovanel");
    EXPECT_TRUE("Tovanel" == s);
    EXPECT_TRUE(s != CString("tovanel"));
    EXPECT_TRUE(CString("a") < CString("b"));
}

TEST(String, EditingAndBuffers)
{
    CString s("abc");
    s.MakeUpper();
    EXPECT_STREQ("ABC", s);
    s.MakeLower();
    s += 'd';
    s += "ef";
    EXPECT_STREQ("abcdef", s);
    // The insert makes "abcdcdef", so Replace finds "cd" twice and returns 2.
    s.Insert(4, "cd");
    EXPECT_EQ(2, s.Replace("cd", "--"));
    EXPECT_STREQ("ab----ef", s);
    s.Remove('-');
    EXPECT_STREQ("abef", s);
    s.Insert(2, "cd");
    s.Delete(0, 1);
    EXPECT_STREQ("bcdef", s);

    // GetBuffer keeps the present text and gives room for 260 characters. The pointer is to be
    // used only until ReleaseBuffer.
    LPSTR p = s.GetBuffer(260);
    EXPECT_STREQ("bcdef", p);
    strcpy(p, "C:\\Windows");
    // Without an argument ReleaseBuffer takes the length from the terminator that strcpy wrote,
    // here 10. With an argument, as below, it cuts the text to that length.
    s.ReleaseBuffer();
    EXPECT_EQ(10, s.GetLength());
    p = s.GetBuffer(4);
    s.ReleaseBuffer(2);
    EXPECT_STREQ("C:", s);

    CString w(L"wide");
    EXPECT_STREQ("wide", w);
    EXPECT_EQ(std::wstring(L"wide"), w.ToWide());
    // The cast selects the narrow string constructor, which turns a null pointer into an empty
    // string.
    CString n(static_cast<LPCSTR>(nullptr));
    EXPECT_TRUE(n.IsEmpty());
    EXPECT_STREQ("xy", CString("x") + "y");
}

} // namespace
