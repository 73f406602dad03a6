// Wildcards, pattern lists, the splitting of a rule's pattern text, the
// display form of patterns and the rule action byte.
#include <gtest/gtest.h>

#include "engine/rules/CStringHelper.h"
#include "engine/rules/PatternList.h"
#include "engine/rules/Rule.h"
#include "engine/rules/RuleAction.h"
#include "tests/engine/rules/RulesTestUtil.h"

#include <initializer_list>

using namespace rulestest;

// Tests the handling of patterns from the bottom up: matching one wildcard pattern, deciding over
// a list with exclusions, splitting a rule's text into path and name, and quoting patterns for
// display. The last tests cover the rule action, which packs an action and a special kind into one
// code. Most tests run a table of inputs and expected results, and the messages show the row that
// failed. Serialization is checked against exact bytes in both directions, so a change to the
// stored layout shows up here. The tests share no state.
TEST(Wildcard, Table)
{
    // A pattern has to cover the whole text. For "*ab" on "aab" the star first takes nothing, "a"
    // fits and "b" fails against the second "a"; the star then takes one character and the rest
    // fits. "*aab" on "aaaab" needs two such steps.
    static const struct {
        const char *pattern;
        const char *text;
        bool match;
    } cases[] = {
        {"*", "", true},
        {"*", "anything at all", true},
        {"*", "a\\b\\c", true},
        {"?*", "", false},
        {"?*", "x", true},
        {"", "", true},
        {"", "a", false},
        {"abc", "abc", true},
        {"abc", "ABC", true},      // letter case is ignored
        {"abc", "abcd", false},
        {"abc", "ab", false},
        {"a?c", "abc", true},
        {"a?c", "ac", false},
        {"*.ini", "win.ini", true},
        {"*.ini", "win.ini.bak", false},
        {"*.ini", ".ini", true},
        {"*MRU", "RunMRU", true},
        {"*MRU", "MRUList", false},
        // backtracking: the first candidate for the text after "*" fails
        {"*ab", "aab", true},
        {"*abc", "ababc", true},
        {"a*b*c", "axxbyyc", true},
        {"a*b*c", "axxbyy", false},
        {"*a*a", "baba", true},
        {"*aab", "aaaab", true},
        {"**", "", true},
        {"a**", "a", true},
        {"*?", "", false},
        {"*?", "z", true},
        {"W9xUndo.*", "w9xundo.dat", true},
        {"S-1-5-21-*", "S-1-5-21-123-456", true},
        {"S-1-5-21-*", "S-1-5-18", false},
        // "*" crosses backslashes: a path pattern ending in "*" matches every depth
        {"Software\\Microsoft\\Updates\\*", "Software\\Microsoft\\Updates\\KB1\\Sub", true},
        {"Software\\Microsoft\\Updates\\*", "Software\\Microsoft\\Updates", false},
        {"Software\\*\\Run", "Software\\Microsoft\\Windows\\CurrentVersion\\Run", true},
        {"$*$", "$NtUninstallKB$", true},
        {"$*$", "$abc", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.match, MatchPattern(c.pattern, c.text)) << '"' << c.pattern << "\" on \"" << c.text << '"';
}

TEST(PatternList, Table)
{
    // A "~" pattern that fits rejects the text wherever it stands in the list. Otherwise one
    // positive pattern must fit, unless the list has none, in which case the text is accepted. So
    // {"~System", "~Software", "?*"} refuses empty text although neither exclusion fits, because
    // "?*" wants at least one character.
    static const struct {
        std::initializer_list<const char *> list;
        const char *text;
        bool match;
    } cases[] = {
        {{}, "", true},
        {{}, "whatever", true},
        {{"~System", "~Software", "?*"}, "Hardware", true},
        {{"~System", "~Software", "?*"}, "System", false},
        {{"~System", "~Software", "?*"}, "SOFTWARE", false},
        {{"~System", "~Software", "?*"}, "software", false},
        {{"~System", "~Software", "?*"}, "", false},
        {{"*MRU", "~OpenSaveMRU"}, "RunMRU", true},
        {{"*MRU", "~OpenSaveMRU"}, "OpenSaveMRU", false},
        {{"*MRU", "~OpenSaveMRU"}, "MRUList", false},
        {{"~CurrentControlSet"}, "ControlSet001", true},
        {{"~CurrentControlSet"}, "currentcontrolset", false},
        {{"~CurrentControlSet"}, "", true},
        {{"~Control", "~Services"}, "Enum", true},
        {{"~Control", "~Services"}, "Services", false},
        // an exclusion later in the list still excludes what an earlier positive matched
        {{"*", "~Temp"}, "Temp", false},
        {{"*", "~Temp"}, "Temps", true},
        {{"a", "b"}, "b", true},
        {{"a", "b"}, "c", false},
        // "~" alone excludes only the empty text; an empty pattern is positive
        {{"~"}, "", false},
        {{"~"}, "x", true},
        {{""}, "", true},
        {{""}, "x", false},
        {{"install.log", "uninstal.log", "uninstall.log"}, "UNINSTALL.LOG", true},
    };
    for (const auto &c : cases) {
        CPatternList list = List(c.list);
        // Rebuilds the list as text for the failure message only.
        std::string shown;
        for (const char *p : c.list)
            shown += std::string("\"") + p + "\" ";
        EXPECT_EQ(c.match, list.Match(c.text)) << "{" << shown << "} on \"" << c.text << '"';
    }
}

TEST(PatternList, SetClearAndSerialize)
{
    CPatternList list = List({"a", "~b"});
    // Set replaces the whole list, so two patterns become one.
    list.Set("only");
    ASSERT_EQ(1, list.GetCount());
    EXPECT_STREQ("only", list.GetAt(0));
    list.Clear();
    EXPECT_TRUE(list.IsEmpty());

    CPatternList stored = List({"*", "~x"});
    std::string bytes = StoreBytes([&](CArcArchive &ar) { stored.Serialize(ar); });
    // The count 2 comes first, then the patterns in list order, with the "~" kept as part of the
    // text.
    EXPECT_EQ(B(2) + S("*") + S("~x"), bytes);

    // Loading appends after what the list holds.
    CPatternList loaded = List({"first"});
    // One pattern held plus two loaded gives three. Code that wants only the stored patterns has
    // to clear the list before loading.
    LoadBytes(bytes, [&](CArcArchive &ar) { loaded.Serialize(ar); });
    ASSERT_EQ(3, loaded.GetCount());
    EXPECT_STREQ("first", loaded.GetAt(0));
    EXPECT_STREQ("~x", loaded.GetAt(2));
}

TEST(CustomRule, SetPatternSplits)
{
    // The text is split at its last backslash. Without a backslash the path becomes "*", which
    // fits at any depth, while a leading backslash leaves an empty path, which fits only directly
    // below the branch's top node. A trailing backslash leaves the name empty.
    static const struct {
        const char *text;
        const char *path;
        const char *name;
    } cases[] = {
        {"*.ini", "*", "*.ini"},
        {"\\*.sys", "", "*.sys"},
        {"OPTIONS\\CABS\\*.cab", "OPTIONS\\CABS", "*.cab"},
        {"Software\\Microsoft\\Windows\\CurrentVersion\\Run\\*", "Software\\Microsoft\\Windows\\CurrentVersion\\Run", "*"},
        {".doc\\", ".doc", ""},
        {"", "*", ""},
    };
    for (const auto &c : cases) {
        CCustomRule rule;
        // The garbage shows that SetPattern replaces both lists; if it appended, the counts below
        // would be 2.
        rule.PathPatterns().Add("garbage");
        rule.NamePatterns().Add("garbage");
        rule.SetPattern(c.text);
        ASSERT_EQ(1, rule.PathPatterns().GetCount()) << c.text;
        ASSERT_EQ(1, rule.NamePatterns().GetCount()) << c.text;
        EXPECT_STREQ(c.path, rule.PathPatterns().GetAt(0)) << c.text;
        EXPECT_STREQ(c.name, rule.NamePatterns().GetAt(0)) << c.text;
    }
}

TEST(PatternDisplay, QuoteAndUnquote)
{
    // Quotes are added to empty text, to text with a blank or tab at either end, and to text that
    // already stands in quotes, since Unquote would otherwise strip quotes belonging to the
    // pattern. A lone quote mark is not a quoted text, because opening and closing quotes must be
    // two characters.
    static const struct {
        const char *text;
        bool quoted;
        const char *shown;
    } cases[] = {
        {"", false, "\"\""},
        {"plain", false, "plain"},
        {" lead", false, "\" lead\""},
        {"trail\t", false, "\"trail\t\""},
        {"\"q\"", true, "\"\"q\"\""},
        {"\"\"", true, "\"\"\"\""},
        {"\"", false, "\""},
        {"a\"b", false, "a\"b"},
    };
    for (const auto &c : cases) {
        // IsQuoted returns a BOOL, and comparing it with FALSE yields a real bool to set against
        // the table.
        EXPECT_EQ(c.quoted, CCStringHelper::IsQuoted(c.text) != FALSE) << c.text;
        CString shown = CCStringHelper::QuoteIfNeeded(c.text);
        EXPECT_STREQ(c.shown, shown) << c.text;
        // What the editor shows reads back as the pattern itself.
        EXPECT_STREQ(c.text, CCStringHelper::Unquote(shown)) << c.text;
    }
}

TEST(RuleAction, BitsAndApply)
{
    CRuleAction action(CRuleAction::actionCopy);
    EXPECT_EQ(3, action.GetAction());
    EXPECT_EQ(0, action.GetSpecialKind());
    action.SetCopySpecial(6);
    EXPECT_EQ(4, action.GetAction());
    EXPECT_EQ(6, action.GetSpecialKind());
    // The action sits in bits 0-2 and the kind above it, so this code is 4 + 48 = 52.
    EXPECT_EQ(4 | (6 << 3), action.GetCode());
    // 31 is the largest kind that fits its five bits. The code is then 4 + 248 = 252, still within
    // a byte.
    action.SetCopySpecial(31);
    EXPECT_EQ(31, action.GetSpecialKind());

    // Bits 4-11 change, every other bit of the flags word stays.
    DWORD flags = 0xFFFFFFFF;
    // Clearing bits 4-11 of all ones leaves 0xFFFFF00F, and action 1 moved up by four adds 0x10.
    CRuleAction(CRuleAction::actionIgnore).ApplyTo(flags);
    EXPECT_EQ(0xFFFFF01Fu, flags);
    // Bits 4-11 start out clear here, so the expected value is a plain OR: 0x100F with 0x40 for
    // the action and 0x400 for the kind gives 0x144F.
    flags = 0x100F;
    action.SetCopySpecial(8);
    action.ApplyTo(flags);
    EXPECT_EQ(0x100Fu | (4u << 4) | (8u << 7), flags);

    CRuleAction copy;
    copy.Assign(action);
    EXPECT_EQ(action, copy);
}

TEST(RuleAction, Serialize)
{
    // A kind byte follows only when the action is 4; for other actions a single byte is read and
    // written. 0x0B is 1011 in binary, and its low three bits give 3. 0x25 is 100101, and its low
    // five bits give 5.
    static const struct {
        std::string bytes;
        int action;
        int kind;
        std::string stored;
    } cases[] = {
        {B(3), 3, 0, B(3)},
        {B(4) + B(7), 4, 7, B(4) + B(7)},
        {B(1), 1, 0, B(1)},
        {B(0x0B), 3, 0, B(3)},              // only bits 0-2 of the action code count
        {B(0x0C) + B(0x25), 4, 5, B(4) + B(5)}, // and bits 0-4 of the kind
        {B(0), 0, 0, B(0)},
    };
    for (const auto &c : cases) {
        CRuleAction action;
        action.SetCopySpecial(9); // garbage that loading must replace
        LoadBytes(c.bytes, [&](CArcArchive &ar) { action.Serialize(ar); });
        EXPECT_EQ(c.action, action.GetAction());
        // For rows without a kind byte this proves that loading resets the kind to 0 and does not
        // leave the 9 set above.
        EXPECT_EQ(c.kind, action.GetSpecialKind());
        // Storing writes the masked values, so stray high bits in the input do not survive a load
        // and store.
        EXPECT_EQ(c.stored, StoreBytes([&](CArcArchive &ar) { action.Serialize(ar); }));
    }
}
