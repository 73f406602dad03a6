// What the rule dialog and the rule-set editor compute without a window:
// the rule dialog's fields of a rule and back, the pattern lists as edit
// texts, the plain-language sentence, the special-copy entries, the
// editor's command states and its title.
#include "app/controlcenter/RuleDialog.h"
#include "app/controlcenter/RuleSetDialog.h"
#include "app/controlcenter/SpecialCopyDialog.h"
#include "engine/snapshot/DiskTreeType.h"
#include "engine/snapshot/IniTreeType.h"
#include "engine/snapshot/RegTreeType.h"
#include "tests/engine/rules/RulesTestUtil.h"

#include <gtest/gtest.h>

#include <initializer_list>

using rulestest::List;

// Pins down the conversions behind the rule dialog, the special-copy dialog and the rule-set
// editor by calling their static functions and by building dialog objects that are not shown. The
// tests work largely from tables, where a row holds an input with its expected result and a loop
// walks the rows. Several conversions come in pairs that must agree: flags and combo indices,
// pattern list and edit text, kind and combo entry. A rule's fields enter CRuleDialog's members
// when it is constructed and go back to the rule when StoreRule is called.
TEST(RuleFields, FlagsAndActionReadIntoIndices)
{
    struct Row {
        DWORD flags;
        int itemType, existence;
    } rows[] = {
        {RULE_TREE | RULE_PRESENT, CRuleDialog::itemTree, CRuleDialog::existsYes},
        {RULE_LEAF | RULE_ABSENT, CRuleDialog::itemLeaf, CRuleDialog::existsNo},
        {RULE_LEAF | RULE_TREE | RULE_ABSENT | RULE_PRESENT, CRuleDialog::itemBoth, CRuleDialog::existsEither},
        {RULE_FLAGS_LEAVES, CRuleDialog::itemLeaf, CRuleDialog::existsEither},
        {RULE_FLAGS_TREES, CRuleDialog::itemTree, CRuleDialog::existsEither},
        // A new rule's 12 (no kind) and a rule of no existence read as trees and "No".
        {RULE_FLAGS_NEW, CRuleDialog::itemTree, CRuleDialog::existsEither},
        {0, CRuleDialog::itemTree, CRuleDialog::existsNo},
        {RULE_TREE | RULE_ABSENT | 0x30, CRuleDialog::itemTree, CRuleDialog::existsNo},
    };
    for (const Row &r : rows) {
        // Bits outside the kind and existence pairs do not count: RULE_TREE | RULE_ABSENT | 0x30
        // gives itemTree and existsNo, as the two named bits alone would.
        EXPECT_EQ(r.itemType, CRuleDialog::ItemTypeOfFlags(r.flags)) << r.flags;
        EXPECT_EQ(r.existence, CRuleDialog::ExistenceOfFlags(r.flags)) << r.flags;
    }

    struct ActionRow {
        int code, kind;
        // The dialog has three actions to offer, so a rule with actionNone or actionDelete is
        // shown as Ignore. The kind shown is 0 unless the action is Copy Special.
        int index, kindShown;
    } actions[] = {
        {CRuleAction::actionIgnore, 0, CRuleDialog::actionIgnore, 0},
        {CRuleAction::actionCopy, 0, CRuleDialog::actionCopy, 0},
        {CRuleAction::actionCopySpecial, 5, CRuleDialog::actionCopySpecial, 5},
        {CRuleAction::actionCopySpecial, 0, CRuleDialog::actionCopySpecial, 0},
        {CRuleAction::actionNone, 0, CRuleDialog::actionIgnore, 0},
        {CRuleAction::actionDelete, 0, CRuleDialog::actionIgnore, 0},
    };
    for (const ActionRow &a : actions) {
        CCustomRule rule;
        CRuleAction action(a.code);
        if (a.code == CRuleAction::actionCopySpecial)
            action.SetCopySpecial(a.kind);
        rule.SetAction(action);
        // The rule must have its action by now, as the constructor copies it into m_nAction and
        // m_nKind. No window is created, so the caption id can be 0.
        CRuleDialog dlg(&rule, RULE_TYPE_DISK, "", 0);
        EXPECT_EQ(a.index, dlg.m_nAction) << a.code;
        EXPECT_EQ(a.kindShown, dlg.m_nKind) << a.code;
    }
}

TEST(RuleFields, IndicesWriteBackIntoTheRule)
{
    struct Row {
        int itemType, existence;
        DWORD flags;
    } rows[] = {
        {CRuleDialog::itemTree, CRuleDialog::existsYes, RULE_TREE | RULE_PRESENT},
        {CRuleDialog::itemLeaf, CRuleDialog::existsNo, RULE_LEAF | RULE_ABSENT},
        {CRuleDialog::itemBoth, CRuleDialog::existsEither, RULE_LEAF | RULE_TREE | RULE_ABSENT | RULE_PRESENT},
    };
    for (const Row &r : rows) {
        EXPECT_EQ(r.flags, CRuleDialog::FlagsOf(r.itemType, r.existence));
        EXPECT_EQ(r.itemType, CRuleDialog::ItemTypeOfFlags(r.flags));
        EXPECT_EQ(r.existence, CRuleDialog::ExistenceOfFlags(r.flags));
    }
    EXPECT_EQ(CRuleAction(CRuleAction::actionIgnore), CRuleDialog::ActionOf(CRuleDialog::actionIgnore, 7));
    EXPECT_EQ(CRuleAction(CRuleAction::actionCopy), CRuleDialog::ActionOf(CRuleDialog::actionCopy, 7));
    CRuleAction special;
    special.SetCopySpecial(7);
    EXPECT_EQ(special, CRuleDialog::ActionOf(CRuleDialog::actionCopySpecial, 7));

    // StoreRule writes every field; other flag bits do not survive.
    CCustomRule rule;
    // 0xF0 sets bits that neither combo box stands for. StoreRule builds the flags anew from the
    // two indices, so itemBoth with existsNo leaves RULE_LEAF | RULE_TREE | RULE_ABSENT and
    // nothing of the 0xF0.
    rule.SetFlags(0xF0 | RULE_TREE | RULE_PRESENT);
    rule.SetName("Old");
    rule.NamePatterns().Set("a");
    rule.PathPatterns().Set("b");
    CRuleDialog dlg(&rule, RULE_TYPE_DISK, "", 0);
    EXPECT_STREQ(dlg.m_strDescription, "Old");
    EXPECT_EQ(dlg.m_names, rule.NamePatterns());
    dlg.m_strDescription = "New";
    dlg.m_nItemType = CRuleDialog::itemBoth;
    dlg.m_nExistence = CRuleDialog::existsNo;
    dlg.m_nAction = CRuleDialog::actionCopySpecial;
    dlg.m_nKind = 3;
    dlg.m_names = List({"x", "y"});
    dlg.m_paths = List({""});
    dlg.StoreRule();
    EXPECT_STREQ(rule.GetName(), "New");
    EXPECT_EQ(rule.GetFlags(), static_cast<DWORD>(RULE_LEAF | RULE_TREE | RULE_ABSENT));
    EXPECT_EQ(rule.GetAction().GetAction(), CRuleAction::actionCopySpecial);
    EXPECT_EQ(rule.GetAction().GetSpecialKind(), 3);
    EXPECT_EQ(rule.NamePatterns(), List({"x", "y"}));
    EXPECT_EQ(rule.PathPatterns(), List({""}));
}

TEST(RuleFields, PatternListsAsEditTexts)
{
    struct Row {
        CPatternList list;
        const char *text;
    } rows[] = {
        {List({}), ""},
        {List({""}), ""},
        {List({"*.ini"}), "*.ini"},
        {List({" spaced "}), "\" spaced \""},
        {List({"\"quoted\""}), "\"\"quoted\"\""},
        {List({"a", "b"}), "<list>"},
    };
    // A pattern with outer spaces or quotes of its own gets a further pair of quotes, which makes
    // its exact extent visible. An empty list and a list with one empty pattern both give an empty
    // text, so the text alone cannot tell them apart.
    for (const Row &r : rows)
        EXPECT_STREQ(r.text, CRuleDialog::ListAsText(r.list)) << r.text;

    // Only a list of one pattern takes the text, without its quotes.
    struct Back {
        CPatternList list;
        const char *text;
        CPatternList after;
    } backs[] = {
        {List({"old"}), "new", List({"new"})},
        {List({"old"}), "\" x\"", List({" x"})},
        {List({"old"}), "", List({""})},
        {List({"old"}), "\"\"", List({""})},
        {List({}), "typed", List({})},
        {List({"a", "b"}), "<list>", List({"a", "b"})},
        {List({"a", "b"}), "typed", List({"a", "b"})},
    };
    for (Back &b : backs) {
        // Changes b.list in place, and just when it holds one pattern: the text '" x"' turns
        // {"old"} into {" x"}. With two patterns the edit shows "<list>", which must not replace
        // them; with none, "typed" is dropped.
        CRuleDialog::TextIntoList(b.text, b.list);
        EXPECT_EQ(b.after, b.list) << b.text;
    }
}

class SentenceTest : public ::testing::Test {
protected:
    CDiskTreeType m_disk;
    CRegTreeType m_reg;
    CIniTreeType m_ini;
    void SetUp() override
    {
        m_disk.LoadTitles();
        m_reg.LoadTitles();
        m_ini.LoadTitles();
    }
};

TEST_F(SentenceTest, ItemTypeTextsOfEachTreeType)
{
    struct Row {
        const CTreeType *type;
        const char *tree, *leaf, *both;
    } rows[] = {
        {&m_disk, "Directory", "File", "Directory or File"},
        {&m_reg, "Key", "Value", "Key or Value"},
        {&m_ini, "Section", "Key", "Section or Key"},
        {nullptr, "", "", " or "},
    };
    for (const Row &r : rows) {
        EXPECT_STREQ(r.tree, CRuleDialog::ItemTypeText(r.type, CRuleDialog::itemTree));
        EXPECT_STREQ(r.leaf, CRuleDialog::ItemTypeText(r.type, CRuleDialog::itemLeaf));
        // The text for both kinds is put together from the other two with " or " between them,
        // which is why a null tree type, having no titles, gives " or " alone.
        EXPECT_STREQ(r.both, CRuleDialog::ItemTypeText(r.type, CRuleDialog::itemBoth));
    }
}

TEST_F(SentenceTest, PlainLanguage)
{
    struct Row {
        // Passed as the combo box shows it, with capitals; the sentence puts it in lower case, so
        // "Directory or File" reads "directory or file".
        const char *kind;
        int existence;
        // An empty pattern reads differently in the two lists: as a name it gives 'named ""', as a
        // path "in the root path". Two patterns are not spelled out; the sentence refers to the
        // list instead.
        CPatternList names, paths;
        int action;
        const char *sentence;
    } rows[] = {
        // A new disk rule as the editor makes it.
        {"File", CRuleDialog::existsEither, List({""}), List({"*"}), CRuleDialog::actionIgnore,
         "For any file named \"\" in any path, ignore it."},
        {"Directory or File", CRuleDialog::existsYes, List({"*"}), List({""}), CRuleDialog::actionCopy,
         "For any directory or file that exists on the new computer with any name in the root path, copy it to the new "
         "computer."},
        {"Key", CRuleDialog::existsNo, List({"Run"}), List({"Software\\Microsoft"}), CRuleDialog::actionCopySpecial,
         "For any key that does not exist on the new computer named \"Run\" in the path named \"Software\\Microsoft\", "
         "copy it in a special way."},
        {"Value", CRuleDialog::existsEither, List({"a", "b"}), List({"x", "y"}), CRuleDialog::actionIgnore,
         "For any value named in the list in a path specified in the list, ignore it."},
        // Lists without patterns (only files make them) match everything.
        {"File", CRuleDialog::existsEither, List({}), List({}), CRuleDialog::actionCopy,
         "For any file with any name in any path, copy it to the new computer."},
    };
    for (const Row &r : rows)
        EXPECT_STREQ(r.sentence, CRuleDialog::BuildSentence(r.kind, r.existence, r.names, r.paths, r.action));
}

TEST(SpecialCopyEntries, KindsInTheirOrder)
{
    // The position is the combo box entry and the value is the kind kept in the rule: kind 5 is at
    // position 6. The two orders differ, so an entry index must not be stored as a kind.
    const int kinds[] = {0, 6, 1, 7, 4, 2, 5, 3, 8};
    for (int entry = 0; entry < 9; ++entry) {
        EXPECT_EQ(kinds[entry], CSpecialCopyDialog::KindOfEntry(entry)) << entry;
        EXPECT_EQ(entry, CSpecialCopyDialog::EntryOfKind(kinds[entry])) << entry;
    }
    for (int outside : {-1, 9, 100})
        EXPECT_EQ(0, CSpecialCopyDialog::KindOfEntry(outside)) << outside;
    for (int unknown : {9, 31, -1})
        EXPECT_EQ(0, CSpecialCopyDialog::EntryOfKind(unknown)) << unknown;
    EXPECT_EQ(5, CSpecialCopyDialog(5, TRUE).GetKind());
    // The constructor already replaces an unknown kind, so GetKind gives 0 and not 17 even though
    // the dialog was not shown.
    EXPECT_EQ(0, CSpecialCopyDialog(17, TRUE).GetKind());
}

TEST(RuleSetEditorStates, CommandsByState)
{
    enum { E = 1, I = 2, N = 4, C = 8 }; // editable, ignored, no category, custom rule selected
    struct Row {
        int state, sel, count;
        const char *expect; // list, add, edit, remove, up, down
    } rows[] = {
        {E, -1, 3, "110000"},
        {E | C, 0, 3, "111101"},
        {E | C, 1, 3, "111111"},
        {E | C, 2, 3, "111110"},
        {E | C, 0, 1, "111100"},
        {E, 1, 3, "110011"}, // a default rule: moves, but is neither edited nor removed
        {E | I | C, 1, 3, "000000"},
        {E | N, -1, 0, "000000"},
        {E, -1, 0, "110000"},
        {C, 1, 3, "101000"}, // read-only: only viewing
        {0, 1, 3, "100000"},
        {I | C, 1, 3, "000000"},
        {E | C, 3, 3, "110000"}, // a selection past the end is none
    };
    for (const Row &r : rows) {
        // Moving up needs an entry before the selection and moving down one after it: of 3 rules,
        // selection 0 can go down, 1 both ways and 2 up, while a single rule can do neither.
        // Adding needs no selection.
        CRuleSetDialog::CCommandStates s = CRuleSetDialog::CommandStates(
            (r.state & E) != 0, (r.state & I) != 0, (r.state & N) != 0, r.sel, r.count, (r.state & C) != 0);
        std::string got;
        for (BOOL b : {s.bList, s.bAdd, s.bEdit, s.bRemove, s.bMoveUp, s.bMoveDown})
            got += b ? '1' : '0';
        EXPECT_EQ(r.expect, got) << "state " << r.state << " sel " << r.sel << " count " << r.count;
    }
}

TEST(RuleSetEditorStates, TitleNamesTheBaseFile)
{
    struct Row {
        const char *path, *title;
    } rows[] = {
        {"C:\\Program Files\\Tovanel\\Rules\\Default.qdr", "Default"},
        {"Base", "Base"},
        {"C:\\a.b\\rules.v2.qdr", "rules.v2"},
        {"C:\\folder\\", ""},
        {"", ""},
    };
    // The title is what follows the last backslash, without the part from the last dot on:
    // "C:\a.b\rules.v2.qdr" gives "rules.v2", and a path that ends in a backslash gives an empty
    // title.
    for (const Row &r : rows)
        EXPECT_STREQ(r.title, CRuleSetDialog::FileTitleOf(r.path)) << r.path;
}
