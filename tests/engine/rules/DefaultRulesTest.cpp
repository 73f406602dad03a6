// The built-in rule sets as the tree types write them.
#include <gtest/gtest.h>

#include "engine/rules/DefaultRules.h"
#include "engine/rules/GlobalRuleSet.h"
#include "engine/snapshot/TreeType.h"

#include <string>
#include <vector>

namespace {

// Pins the contents of the built-in rule sets. Each test has Built fill a fresh CGlobalRuleSet
// from one rule set id, then walks down from the type rule set to its branch rule sets and their
// rules, comparing names, include marks, flags, actions and patterns. Patterns turns a pattern
// list into plain strings so that whole lists compare in one step. Several checks go by position,
// so changing the order in which sets or rules are added breaks them as surely as changing their
// contents.
std::vector<std::string> Patterns(const CPatternList &list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list.GetCount(); ++i)
        out.push_back(static_cast<LPCSTR>(list.GetAt(i)));
    return out;
}

// The caller owns the result, and the tests put it straight into a unique_ptr. The order of the
// types matters: disk goes in before registry, which is why the disk rules are found at index 0
// when both are present.
CGlobalRuleSet *Built(UINT id)
{
    CGlobalRuleSet *set = new CGlobalRuleSet;
    for (DWORD type : {TREETYPE_DISK, TREETYPE_REGISTRY, TREETYPE_INI})
        AddBuiltinRules(set, type, id);
    return set;
}

TEST(BuiltinRules, NullHoldsNoTypeRuleSetAndUnknownIdsAddNothing)
{
    // The cast gives the braced list a single element type, without which the loop would not
    // compile. A count of 0 means that not even an empty type rule set may be left behind.
    for (UINT id : {(UINT)IDS_RULESET_NULL, 1234u, 0u}) {
        std::unique_ptr<CGlobalRuleSet> set(Built(id));
        EXPECT_EQ(0, set->GetCount()) << id;
    }
}

TEST(BuiltinRules, BaseDiskBranchSetsInOrder)
{
    std::unique_ptr<CGlobalRuleSet> set(Built(IDS_RULESET_BASE));
    ASSERT_EQ(2, set->GetCount()); // disk and registry; the INI type adds nothing
    EXPECT_EQ(100, set->GetAt(0)->GetTypeId());
    EXPECT_EQ(114, set->GetAt(1)->GetTypeId());
    // The order of the rows is the expected order of the sets. The rows with include 0 shut a
    // whole branch out and so carry no rules.
    const struct { const char *name; int include; int rules; } want[] = {
        {"<All>", 1, 7},          {"<Temp>", 0, 0},   {"Profiles", 0, 0},     {"System Drivers", 0, 0},
        {"<Root Directory>", 1, 5}, {"<System>", 1, 1}, {"Windows", 1, 5},      {"User Profile", 1, 2},
        {"System", 1, 2},
    };
    CTypeRuleSet *disk = set->GetAt(0);
    // This has to stop the test on a mismatch, because the loop below indexes the table by the
    // position in the rule set.
    ASSERT_EQ((int)(sizeof want / sizeof want[0]), disk->GetCount());
    for (int i = 0; i < disk->GetCount(); ++i) {
        EXPECT_STREQ(want[i].name, disk->GetAt(i)->GetName()) << i;
        EXPECT_EQ(want[i].include, disk->GetAt(i)->GetInclude()) << want[i].name;
        EXPECT_EQ(want[i].rules, disk->GetAt(i)->GetRules().GetCount()) << want[i].name;
    }
}

struct RuleCase {
    UINT set;
    int type;
    const char *branch;
    int index;
    const char *name;
    // The low four bits are leaf 1, subtree 2, absent 4 and present 8. So 13 is 1+4+8, a leaf
    // whether present or not, and 14 is 2+4+8, the same for subtrees.
    DWORD flags;
    // The kind has meaning only with action 4, the special copy; the rows with another action
    // expect 0.
    int action, kind;
    // A list holding one empty pattern is not an empty list: the first matches only empty text,
    // the second matches everything.
    std::vector<std::string> paths, names;
};

TEST(BuiltinRules, RuleContents)
{
    const RuleCase cases[] = {
        {IDS_RULESET_BASE, 100, "<All>", 0, "Resolve Location for INI Files", 5, 4, 6, {"*"}, {"*.ini"}},
        {IDS_RULESET_BASE, 100, "<All>", 1, "Resolve Location for Uninstall Logs", 5, 4, 6, {"*"},
         {"install.log", "uninstal.log", "uninstall.log"}},
        {IDS_RULESET_BASE, 100, "<All>", 3, "Resolve Location for Shortcuts", 5, 4, 7, {"*"}, {"*.lnk", "*.pif"}},
        {IDS_RULESET_BASE, 100, "<Root Directory>", 0, "Ignore Swap File", 13, 1, 0, {""},
         {"win386.swp", "386spart.par"}},
        {IDS_RULESET_BASE, 100, "Windows", 0, "Ignore Windows CAB Files", 13, 1, 0, {"OPTIONS\\CABS"}, {"*.cab"}},
        {IDS_RULESET_BASE, 114, "<Classes>", 0, "Overwrite WordPad Association", 9, 4, 2, {".doc"}, {""}},
        {IDS_RULESET_BASE, 114, "<MSI Features>", 0, "Create Feature Specially", 6, 4, 8, {""}, {""}},
        {IDS_RULESET_BASE, 114, "Computer Settings", 0, "Ignore Hardware Settings", 14, 1, 0, {""},
         {"~System", "~Software", "?*"}},
        {IDS_RULESET_BASE, 114, "User Settings", 4, "Ignore Existing Extension MRUs", 10, 1, 0,
         {"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\ComDlg32\\OpenSaveMRU",
          "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\RecentDocs"},
         {"*"}},
        {IDS_RULESET_DESKTOP, 105, "Windows: System.ini", 0, "Screen Saver", 13, 4, 4, {"Boot"}, {"scrnsave.exe"}},
        {IDS_RULESET_ORBELIN, 114, "<Settings>", 1, "Disable Auto-Start for Orbelin", 5, 4, 5,
         {"Software\\Bexolt\\Orbelin\\*"}, {"Flags"}},
        {IDS_RULESET_INI, 100, "<All>", 0, "Merge INI Files", 9, 4, 1, {"*"}, {"*.ini"}},
        {IDS_RULESET_IESET, 114, "User Settings", 0, "Copy IE Options", 13, 3, 0,
         {"Software\\Microsoft\\Internet Explorer\\Main", "Software\\Microsoft\\Internet Explorer\\Settings"}, {"*"}},
    };
    for (const RuleCase &c : cases) {
        std::unique_ptr<CGlobalRuleSet> set(Built(c.set));
        CTypeRuleSet *type = set->FindTypeRuleSet(c.type);
        // The lookups give null for an unknown type or branch, so these checks end the test before
        // the pointer is used. The EXPECT lines further down let the remaining fields and rows
        // still be compared.
        ASSERT_TRUE(type) << c.name;
        CBranchRuleSet *branch = type->FindBranchRuleSet(c.branch);
        ASSERT_TRUE(branch) << c.name;
        ASSERT_LT(c.index, branch->GetRules().GetCount()) << c.name;
        CRule *rule = branch->GetRules().GetAt(c.index);
        // The tag is what makes the static_cast below valid, since the cast itself checks nothing
        // at run time.
        ASSERT_EQ(RULE_TAG_CUSTOM, rule->GetTag());
        CCustomRule *custom = static_cast<CCustomRule *>(rule);
        EXPECT_STREQ(c.name, custom->GetName()) << c.name;
        EXPECT_EQ(c.flags, custom->GetFlags()) << c.name;
        EXPECT_EQ(c.action, custom->GetAction().GetAction()) << c.name;
        EXPECT_EQ(c.kind, custom->GetAction().GetSpecialKind()) << c.name;
        EXPECT_EQ(c.paths, Patterns(custom->PathPatterns())) << c.name;
        EXPECT_EQ(c.names, Patterns(custom->NamePatterns())) << c.name;
    }
}

TEST(BuiltinRules, SameNamedRulesInTwoSetsAreBothKept)
{
    std::unique_ptr<CGlobalRuleSet> set(Built(IDS_RULESET_BASE));
    CTypeRuleSet *reg = set->FindTypeRuleSet(114);
    // Each comparison adds 0 or 1, over all branch rule sets of the registry type. Were rules
    // merged by name, the total would drop to 1.
    int found = 0;
    for (int i = 0; i < reg->GetCount(); ++i)
        for (int r = 0; r < reg->GetAt(i)->GetRules().GetCount(); ++r)
            found += reg->GetAt(i)->GetRules().GetAt(r)->GetName() == "Ignore Sid Entries";
    EXPECT_EQ(2, found);
}

TEST(BuiltinRules, DriveCOnlyExcludesEveryDriveRootButABC)
{
    std::unique_ptr<CGlobalRuleSet> set(Built(IDS_RULESET_DRIVECONLY));
    ASSERT_EQ(1, set->GetCount());
    CTypeRuleSet *disk = set->GetAt(0);
    // 23 is the 26 drive letters less A, B and C.
    ASSERT_EQ(23, disk->GetCount());
    for (int i = 0; i < 23; ++i) {
        CString want;
        // The letter runs from D at i = 0 to Z at i = 22.
        want.Format("Drive %c Root Directory", 'D' + i);
        EXPECT_STREQ(want, disk->GetAt(i)->GetName());
        EXPECT_EQ(0, disk->GetAt(i)->GetInclude());
        EXPECT_EQ(0, disk->GetAt(i)->GetRules().GetCount());
    }
}

TEST(BuiltinRules, FilesOnlyLeavesOutEveryRegistryBranch)
{
    std::unique_ptr<CGlobalRuleSet> set(Built(IDS_RULESET_FILESONLY));
    CTypeRuleSet *reg = set->FindTypeRuleSet(114);
    ASSERT_TRUE(reg);
    // A single excluded set for "<All>" does the work, so no registry branch needs an entry of its
    // own.
    ASSERT_EQ(1, reg->GetCount());
    EXPECT_STREQ("<All>", reg->GetAt(0)->GetName());
    EXPECT_EQ(0, reg->GetAt(0)->GetInclude());
    CTypeRuleSet *disk = set->FindTypeRuleSet(100);
    // Ends the test on a wrong count, since positions 3 and 4 are read next.
    ASSERT_EQ(5, disk->GetCount());
    EXPECT_STREQ("AppData", disk->GetAt(3)->GetName());
    // No shortcuts, wherever they lie.
    EXPECT_STREQ("<Before All>", disk->GetAt(4)->GetName());
    ASSERT_EQ(1, disk->GetAt(4)->GetRules().GetCount());
    EXPECT_STREQ("Ignore Shortcuts", disk->GetAt(4)->GetRules().GetAt(0)->GetName());
}

} // namespace
