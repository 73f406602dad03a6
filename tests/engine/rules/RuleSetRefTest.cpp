// Rule-set references: the record in an archive, loading a composition,
// copies and the composition text.
#include <gtest/gtest.h>

#include "engine/rules/RuleSetRef.h"
#include "tests/engine/rules/RulesTestUtil.h"
#include "tests/support/FrameworkExceptions.h"
#include "tests/support/MessageBoxCapture.h"
#include "tests/support/TestSupport.h"

using namespace rulestest;

namespace {

// Tests a reference made of a base path, add-on paths and an optional held rule set. MakeFile()
// writes small rule-set files; LoadRuleSets() merges them, base first and add-ons in list order,
// into the held set. While a set is held, LoadRuleSets() reads no files, so the composition can
// change or its files vanish without effect until Clear() drops the set. Body() turns a held set
// into bytes, which is how sets are compared after storing, loading and copying.
class RuleSetRefTest : public ::testing::Test {
protected:
    // A rule-set file holding one disk rule of the given name in "<All>".
    std::string MakeFile(const char *file, const char *ruleName)
    {
        CGlobalRuleSet set;
        set.GetTypeRuleSet(RULE_TYPE_DISK)->GetBranchRuleSet("<All>")->GetRules().AddIgnoreLeafRule("x", ruleName);
        std::string path = dir / file;
        EXPECT_TRUE(set.Save(path.c_str()));
        return path;
    }

    static std::string Body(CGlobalRuleSet *set)
    {
        return StoreBytes([&](CArcArchive &ar) { set->Serialize(ar); });
    }

    // A member of the fixture, so the files stay in place until the references in the test body
    // are destroyed.
    tov::TempDir dir;
};

} // namespace

TEST_F(RuleSetRefTest, EmptyRoundTrip)
{
    CRuleSetRef empty;
    std::string bytes = StoreBytes([&](CArcArchive &ar) { empty.Serialize(ar); });
    // An empty base string, no add-ons, and 0 for no held set: three bytes in all.
    EXPECT_EQ(B(0) + B(0) + B(0), bytes);

    CRuleSetRef read;
    // The target is filled first, so the checks prove that reading replaces old values and drops a
    // held set, not merely that a new reference is empty.
    read.SetBase("garbage");
    read.GetAddOns().push_back("garbage");
    read.SetRuleSet(new CGlobalRuleSet);
    LoadBytes(bytes, [&](CArcArchive &ar) { read.Serialize(ar); });
    EXPECT_TRUE(read.GetBase().IsEmpty());
    EXPECT_TRUE(read.GetAddOns().empty());
    EXPECT_EQ(nullptr, read.GetRuleSet());
}

TEST_F(RuleSetRefTest, HeldSetTravelsWithItsBody)
{
    CRuleSetRef ref;
    ref.SetBase(MakeFile("Base.qdr", "base").c_str());
    ref.GetAddOns().push_back(MakeFile("One.qdr", "one").c_str());
    ref.GetAddOns().push_back(MakeFile("Two.qdr", "two").c_str());
    ASSERT_TRUE(ref.LoadRuleSets());
    ASSERT_NE(nullptr, ref.GetRuleSet());
    // All three files fill "<All>" of the disk type, so the merge leaves one type set and one
    // branch set with three rules, in the order base, one, two.
    const CRuleList &rules = ref.GetRuleSet()->GetAt(0)->GetAt(0)->GetRules();
    ASSERT_EQ(3, rules.GetCount());
    EXPECT_STREQ("base", rules.GetAt(0)->GetName());
    EXPECT_STREQ("two", rules.GetAt(2)->GetName());

    std::string bytes = StoreBytes([&](CArcArchive &ar) { ref.Serialize(ar); });
    // S() writes a length of one byte, so this holds for short paths. The 1 at the end announces
    // that the held set's body follows, with no length before it.
    std::string expectedStart = S(ref.GetBase().Str()) + B(2) + S(ref.GetAddOns()[0].Str()) +
                                S(ref.GetAddOns()[1].Str()) + B(1);
    EXPECT_EQ(expectedStart, bytes.substr(0, expectedStart.size()));
    EXPECT_EQ(Body(ref.GetRuleSet()), bytes.substr(expectedStart.size()));

    // The reading side needs none of the files.
    for (const char *name : {"Base.qdr", "One.qdr", "Two.qdr"})
        ASSERT_TRUE(DeleteFileA((dir / name).c_str()));
    CRuleSetRef read;
    LoadBytes(bytes, [&](CArcArchive &ar) { read.Serialize(ar); });
    EXPECT_EQ(ref.GetBase(), read.GetBase());
    ASSERT_EQ(2u, read.GetAddOns().size());
    // The last add-on is enough to show order: had the paths been swapped, index 1 would hold
    // One.qdr.
    EXPECT_EQ(ref.GetAddOns()[1], read.GetAddOns()[1]);
    ASSERT_NE(nullptr, read.GetRuleSet());
    EXPECT_EQ(Body(ref.GetRuleSet()), Body(read.GetRuleSet()));

    // A held set is used as it is, even though the files are gone now.
    tov::MessageBoxCapture boxes;
    EXPECT_TRUE(read.LoadRuleSets());
    EXPECT_EQ(0u, boxes.Count());
}

TEST_F(RuleSetRefTest, DamagedHeldSetLeavesNoSet)
{
    CRuleSetRef ref;
    ref.SetRuleSet(new CGlobalRuleSet);
    ref.GetRuleSet()->GetTypeRuleSet(RULE_TYPE_DISK)->GetBranchRuleSet("<All>");
    // The record is 14 bytes: 0, 0 and 1 for the reference, then 11 for a set with one empty
    // branch set. Cutting the last byte removes the rule count, so the failure comes after the set
    // has been partly read.
    std::string bytes = StoreBytes([&](CArcArchive &ar) { ref.Serialize(ar); });

    CRuleSetRef read;
    EXPECT_TRUE(tov::Raises<CArchiveException>([&] {
        LoadBytes(bytes.substr(0, bytes.size() - 1), [&](CArcArchive &ar) { read.Serialize(ar); });
    }));
    // The exception must not leave the partly read set behind; otherwise a later LoadRuleSets()
    // would take it as complete and return true.
    EXPECT_EQ(nullptr, read.GetRuleSet());
}

TEST_F(RuleSetRefTest, MissingAddOnFailsAndHoldsNothing)
{
    CRuleSetRef ref;
    ref.SetBase(MakeFile("Base.qdr", "base").c_str());
    std::string missing = dir / "Missing.qdr";
    ref.GetAddOns().push_back(missing.c_str());
    {
        tov::MessageBoxCapture boxes;
        // The base is read without trouble before the add-on fails. That part must not be kept, or
        // the next call would find a held set and never read the add-on.
        EXPECT_FALSE(ref.LoadRuleSets());
        EXPECT_EQ(1u, boxes.Count());
        EXPECT_EQ(nullptr, ref.GetRuleSet());
    }

    // A later call reads every file again.
    MakeFile("Missing.qdr", "late");
    ASSERT_TRUE(ref.LoadRuleSets());
    ASSERT_NE(nullptr, ref.GetRuleSet());
    // The base's rule and the late one. A base left over from the failed call would have made it
    // three.
    EXPECT_EQ(2, ref.GetRuleSet()->GetAt(0)->GetAt(0)->GetRules().GetCount());

    // Holding a set, nothing is read: not even a changed composition.
    ref.GetAddOns().push_back((dir / "Nowhere.qdr").c_str());
    tov::MessageBoxCapture boxes;
    EXPECT_TRUE(ref.LoadRuleSets());
    EXPECT_EQ(0u, boxes.Count());
    // Clear() drops the set together with the paths, so afterwards the reference is as empty as a
    // new one.
    ref.Clear();
    EXPECT_EQ(nullptr, ref.GetRuleSet());
    EXPECT_TRUE(ref.GetAddOns().empty());
    EXPECT_TRUE(ref.GetBase().IsEmpty());
}

TEST_F(RuleSetRefTest, CopiesAndAssignToItself)
{
    CRuleSetRef ref;
    ref.SetBase("C:\\Rules\\Base.qdr");
    ref.GetAddOns().push_back("C:\\Rules\\A.qdr");
    ref.SetRuleSet(new CGlobalRuleSet);
    ref.GetRuleSet()->GetTypeRuleSet(RULE_TYPE_REGISTRY)->GetBranchRuleSet("X")->GetRules().AddIgnoreLeafRule("a", "r");
    std::string body = Body(ref.GetRuleSet());

    CRuleSetRef copy(ref);
    ASSERT_NE(nullptr, copy.GetRuleSet());
    // Different objects with equal bodies: the copy has a set of its own.
    EXPECT_NE(ref.GetRuleSet(), copy.GetRuleSet());
    EXPECT_EQ(body, Body(copy.GetRuleSet()));
    EXPECT_EQ(ref.GetAddOns(), copy.GetAddOns());

    // Assigning a reference to itself changes nothing: the held rule set
    // stays the very object that others may point at.
    CRuleSetRef &alias = ref;
    // Plain pointers into the held set, as other code may keep them. Had Assign() deleted the set
    // before copying it, they would dangle and the reference would have lost its own source.
    const CGlobalRuleSet *held = ref.GetRuleSet();
    const CTypeRuleSet *heldType = held->FindTypeRuleSet(RULE_TYPE_REGISTRY);
    ref.Assign(alias);
    EXPECT_EQ(held, ref.GetRuleSet());
    ASSERT_NE(nullptr, ref.GetRuleSet());
    EXPECT_EQ(heldType, ref.GetRuleSet()->FindTypeRuleSet(RULE_TYPE_REGISTRY));
    // An allocator can hand out a freed address again, so equal pointers alone prove little; the
    // body and the paths are compared too.
    EXPECT_EQ(body, Body(ref.GetRuleSet()));
    EXPECT_STREQ("C:\\Rules\\Base.qdr", ref.GetBase());
    ASSERT_EQ(1u, ref.GetAddOns().size());

    CRuleSetRef none;
    // Assigning an empty reference clears the target's set and base instead of leaving the old
    // ones.
    copy.Assign(none);
    EXPECT_EQ(nullptr, copy.GetRuleSet());
    EXPECT_TRUE(copy.GetBase().IsEmpty());
}

TEST_F(RuleSetRefTest, WriteCompositionExactBytes)
{
    // The Base line is written even for an empty path, add-ons are numbered from 1, and each line
    // ends in CR LF. The name "100% sure.qdr" shows that a path is written as text and not taken
    // as a format string.
    static const struct {
        const char *base;
        std::vector<const char *> addOns;
        std::string text;
    } cases[] = {
        {"C:\\Prog\\Rules\\Base.qdr", {}, "Base = C:\\Prog\\Rules\\Base.qdr\r\n"},
        {"", {}, "Base = \r\n"},
        {"", {"D:\\x.qdr"}, "Base = \r\nAddOn 1 = D:\\x.qdr\r\n"},
        {"B.qdr",
         {"Pst-AddOn.qdr", "100% sure.qdr"},
         "Base = B.qdr\r\nAddOn 1 = Pst-AddOn.qdr\r\nAddOn 2 = 100% sure.qdr\r\n"},
    };
    std::string path = dir / "FillMods.txt";
    ASSERT_TRUE(tov::WriteFileBytes(path, std::string(1000, 'g'))); // truncated by the write
    // The cases share one file, so the short second text also has to replace the longer first one
    // completely.
    for (const auto &c : cases) {
        CRuleSetRef ref;
        ref.SetBase(c.base);
        for (const char *a : c.addOns)
            ref.GetAddOns().push_back(a);
        ASSERT_TRUE(ref.WriteComposition(path.c_str()));
        std::string bytes;
        ASSERT_TRUE(tov::ReadFileBytes(path, &bytes));
        EXPECT_EQ(c.text, bytes);
    }

    CRuleSetRef ref;
    // The missing folder is not created; the call reports failure.
    EXPECT_FALSE(ref.WriteComposition((dir / "no such folder\\FillMods.txt").c_str()));
}
