// Gathering branch rule sets through the branch groups file, and the
// decisions over a gathered list that need no snapshot node.
#include <gtest/gtest.h>

#include "engine/rules/GlobalRuleSet.h"
#include "engine/rules/RuleFiles.h"
#include "tests/support/TestSupport.h"

#include <string>
#include <vector>

namespace {

class Groups : public ::testing::Test {
protected:
    void SetUp() override { SetRulesFolder(dir.Path().c_str()); }
    void TearDown() override { SetRulesFolder(nullptr); }

    void WriteGroups(const std::string &text) { ASSERT_TRUE(tov::WriteFileBytes(dir / "Groups.ini", text)); }

    // The names of what GatherBranchRuleSets(name) gives, joined by "|".
    static std::string Gather(const CTypeRuleSet &set, const char *name, CBranchRuleSetList list = {})
    {
        set.GatherBranchRuleSets(name, list);
        std::string names;
        for (const CBranchRuleSet *s : list)
            names += (names.empty() ? "" : "|") + s->GetName().Str();
        return names;
    }

    tov::TempDir dir;
};

} // namespace

TEST_F(Groups, NestedGroupsExpandInOrder)
{
    WriteGroups("[Disk]\r\n"
                "Windows Group= System , Fonts,,Outer\r\n"
                "Outer Group=Inner,  Windows\r\n"
                "Inner Group=Deep\r\n"
                "Fonts Group=System\r\n"
                "[Registry]\r\n"
                "Windows Group=Computer Settings\r\n");
    CTypeRuleSet disk(RULE_TYPE_DISK);
    for (const char *name : {"Deep", "Fonts", "windows", "System", "Inner", "Unrelated"})
        disk.GetBranchRuleSet(name);

    // The set itself first, then its group's names depth first; "Outer"
    // names no set but its group is still expanded; nothing comes twice.
    EXPECT_EQ("windows|System|Fonts|Inner|Deep", Gather(disk, "WINDOWS"));
    EXPECT_EQ("Deep", Gather(disk, "Deep"));
    EXPECT_EQ("Inner|Deep|windows|System|Fonts", Gather(disk, "Outer"));
    EXPECT_EQ("", Gather(disk, ""));
    EXPECT_EQ("", Gather(disk, "Nothing"));

    // A set already in the list stops the name there.
    CBranchRuleSetList start = {disk.FindBranchRuleSet("Deep")};
    EXPECT_EQ("Deep|Inner", Gather(disk, "Inner", start));

    // The section follows the type; other types have no groups.
    CTypeRuleSet reg(RULE_TYPE_REGISTRY);
    reg.GetBranchRuleSet("Computer Settings");
    EXPECT_EQ("Computer Settings", Gather(reg, "Windows"));
    CTypeRuleSet other(7);
    other.GetBranchRuleSet("System");
    EXPECT_EQ("", Gather(other, "Windows"));
}

TEST_F(Groups, CycleOfGroupNamesEnds)
{
    WriteGroups("[Disk]\r\nA Group=B\r\nB Group=A\r\nC Group=C, D\r\nD Group=C\r\n");
    CTypeRuleSet disk(RULE_TYPE_DISK);
    EXPECT_EQ("", Gather(disk, "A"));
    disk.GetBranchRuleSet("D");
    EXPECT_EQ("D", Gather(disk, "C"));
    EXPECT_EQ("D", Gather(disk, "A") + Gather(disk, "D"));
}

TEST_F(Groups, LongValueIsCutAndMissingFileMeansNoGroups)
{
    std::string longValue(255, 'x');
    longValue += ",Last"; // beyond the 260-character buffer
    WriteGroups("[Disk]\r\nBig Group=" + longValue + "\r\n");
    CTypeRuleSet disk(RULE_TYPE_DISK);
    disk.GetBranchRuleSet("Last");
    disk.GetBranchRuleSet("Big");
    EXPECT_EQ("Big", Gather(disk, "Big"));

    DeleteFileA((dir / "Groups.ini").c_str());
    EXPECT_EQ("Big", Gather(disk, "Big"));
}

TEST(RuleSetList, IsAnyExcluded)
{
    CBranchRuleSet a("a"), b("b");
    CBranchRuleSetList list = {&a, &b};
    EXPECT_FALSE(IsAnyExcluded(list));
    b.SetInclude(0);
    EXPECT_TRUE(IsAnyExcluded(list));
    EXPECT_FALSE(IsAnyExcluded(CBranchRuleSetList()));
}
