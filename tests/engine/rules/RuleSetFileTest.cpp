// Rule sets in files: the body's bytes, save and load, merging of add-ons
// into a base, deep copies, and damaged files.
#include <gtest/gtest.h>

#include "engine/rules/GlobalRuleSet.h"
#include "engine/rules/RulesRes.h"
#include "tests/engine/rules/RulesTestUtil.h"
#include "tests/support/FrameworkExceptions.h"
#include "tests/support/MessageBoxCapture.h"
#include "tests/support/TestSupport.h"

#include <new>
#include <stdexcept>

using namespace rulestest;

namespace {

// Checks how a rule set becomes bytes and comes back. The tests fill a CGlobalRuleSet through its
// type sets, branch sets and rule lists, then compare bodies: BodyOf() stores a set into memory
// without a file header, and two sets count as equal when their bodies match byte for byte.
// OneSetBody() and CustomRuleBytes() build bodies by hand, so damaged input can go straight to
// Serialize(), where the exception shows, or through WriteRuleFile() and Load(), where the failure
// becomes a message box and a false result.
CRuleAction Special(int kind)
{
    CRuleAction action;
    action.SetCopySpecial(kind);
    return action;
}

// A set with two kinds, an excluded branch set, several actions and
// several patterns per list.
void FillSample(CGlobalRuleSet &set)
{
    CTypeRuleSet *disk = set.GetTypeRuleSet(RULE_TYPE_DISK);
    CRuleList &all = disk->GetBranchRuleSet("<All>")->GetRules();
    all.AddCustomRule("*.ini", 5, Special(6), "Resolve Location for INI Files");
    CCustomRule *logs = all.AddCustomRule("install.log", 5, Special(6), "Resolve Location for Uninstall Logs");
    // This rule sits at index 1 of "<All>" and ends up with two name patterns;
    // SaveAndLoadRoundTrip relies on both facts.
    logs->NamePatterns().Add("uninstal.log");
    all.AddIgnoreLeafRule("COMMAND.COM", IDS_RULE_IGNORE_DOS);
    disk->GetBranchRuleSet("<Temp>")->SetInclude(0);
    disk->GetBranchRuleSet("Windows")->GetRules().AddIgnoreTreeRule("COMMAND\\EBD", "Ignore EBD");

    CTypeRuleSet *reg = set.GetTypeRuleSet(RULE_TYPE_REGISTRY);
    CCustomRule *mru = reg->GetBranchRuleSet("User Settings")->GetRules().AddIgnoreRule("*\\*MRU", 10, "Ignore Existing MRU");
    mru->NamePatterns().Add("~OpenSaveMRU");
    // The default rule is the last thing in the body, so a cut of one byte takes the final '>' off
    // its name "<Default>".
    reg->GetBranchRuleSet("User Settings")->GetRules().Add(new CDefaultRule);
}

// Boxes that report something (not the questions for a next volume).
int ErrorBoxes(const tov::MessageBoxCapture &boxes)
{
    // MB_OK is 0, so it can't be tested as a bit: the mask drops the icon bits and the rest is
    // compared. MB_OK | MB_ICONSTOP counts, while MB_OKCANCEL leaves 1 and doesn't.
    int n = 0;
    for (const auto &box : boxes.Boxes())
        n += (box.type & MB_TYPEMASK) == MB_OK;
    return n;
}

// Sets and rules are stored in the order they are held, so equal bodies also prove equal order.
std::string BodyOf(CGlobalRuleSet &set)
{
    return StoreBytes([&](CArcArchive &ar) { set.Serialize(ar); });
}

// Body of a set of one type and one branch set holding the given rule bytes.
std::string OneSetBody(int include, int ruleCount, const std::string &rules)
{
    // The fixed part is 11 bytes: type count, type, branch set count, six bytes of name, include
    // flag, rule count. ruleCount is not checked against the rules given, which lets a test
    // announce more rules than follow.
    return B(1) + B(RULE_TYPE_DISK) + B(1) + S("<All>") + B(include) + B(ruleCount) + rules;
}

// The action is passed as ready bytes because its length varies: B(1) is complete by itself, while
// the special action is B(4) followed by its kind. One path pattern and one name pattern follow,
// each behind a count of 1.
std::string CustomRuleBytes(const std::string &name, int flags, const std::string &action, const std::string &path,
                            const std::string &namePattern)
{
    return B(RULE_TAG_CUSTOM) + S(name) + B(flags) + action + B(1) + S(path) + B(1) + S(namePattern);
}

// GoogleTest builds a fresh fixture for each test, so dir is created anew and outlives the locals
// of the test body.
class RuleSetFile : public ::testing::Test {
protected:
    std::string Path(const char *name) { return dir / name; }

    // A file with the rule-set header and the given body, uncompressed.
    std::string WriteRuleFile(const char *name, const std::string &body)
    {
        std::string path = Path(name);
        // The length is given because the header contains zero bytes; built from the bare literal,
        // the string would stop after the fifth byte.
        std::string header("\x65\x6C\x75\x52\x05\x00\x00\x00\x00", 9);
        EXPECT_TRUE(tov::WriteFileBytes(path, header + body));
        return path;
    }

    std::string SaveSet(const char *name, CGlobalRuleSet &set)
    {
        std::string path = Path(name);
        EXPECT_TRUE(set.Save(path.c_str()));
        return path;
    }

    tov::TempDir dir;
};

} // namespace

// Pins the stored form against bytes written by hand. A round trip alone would still pass if
// storing and loading changed in the same way.
TEST(RuleSetBody, ExactBytes)
{
    CGlobalRuleSet set;
    CTypeRuleSet *disk = set.GetTypeRuleSet(RULE_TYPE_DISK);
    disk->GetBranchRuleSet("<All>")->GetRules().AddCustomRule("*.ini", 5, Special(6), "R");
    disk->GetBranchRuleSet("<Temp>")->SetInclude(0);
    set.GetTypeRuleSet(RULE_TYPE_REGISTRY)->GetBranchRuleSet("X")->GetRules().Add(new CDefaultRule);

    // Two type sets follow the leading count: 100 with two branch sets, then 114 with one. The
    // excluded "<Temp>" is stored with include 0 and no rules, so an excluded set isn't dropped.
    // The default rule is a tag and a name, with no flags, action or patterns.
    std::string expected = B(2) +
                           B(100) + B(2) +
                           S("<All>") + B(1) + B(1) + CustomRuleBytes("R", 5, B(4) + B(6), "*", "*.ini") +
                           S("<Temp>") + B(0) + B(0) +
                           B(114) + B(1) + S("X") + B(1) + B(1) + B(RULE_TAG_DEFAULT) + S("<Default>");
    EXPECT_EQ(expected, BodyOf(set));

    // With no type sets the body is the count alone, one zero byte.
    CGlobalRuleSet empty;
    EXPECT_EQ(B(0), BodyOf(empty));
}

// A rule can take its name from a string id or from a literal. The flags and actions checked here
// go into files, so changing a default would change what is saved.
TEST(RuleSetBody, RuleNamedByStringId)
{
    CRuleList list;
    EXPECT_STREQ("Ignore DOS Files", list.AddIgnoreLeafRule("COMMAND.COM", IDS_RULE_IGNORE_DOS)->GetName());
    CCustomRule *rule = list.AddCopyLeafRule("Normal.dot", "Copy MS Word Standard Template");
    EXPECT_EQ(13u, rule->GetFlags());
    EXPECT_EQ(3, rule->GetAction().GetAction());
    EXPECT_EQ(14u, list.AddIgnoreTreeRule("x", "t")->GetFlags());
    CCustomRule fresh;
    EXPECT_EQ(12u, fresh.GetFlags());
    EXPECT_EQ(0, fresh.GetAction().GetAction());
    EXPECT_EQ(RULE_TAG_CUSTOM, fresh.GetTag());
}

TEST_F(RuleSetFile, SaveAndLoadRoundTrip)
{
    CGlobalRuleSet set;
    FillSample(set);
    std::string path = SaveSet("sample.qdr", set);

    std::string bytes;
    ASSERT_TRUE(tov::ReadFileBytes(path, &bytes));
    ASSERT_GE(bytes.size(), 9u);
    // Just the first eight bytes are compared; the ninth header byte and the compressed body are
    // left to the load below.
    EXPECT_EQ(std::string("\x65\x6C\x75\x52\x05\x00\x00\x00", 8), bytes.substr(0, 8));

    CGlobalRuleSet loaded;
    tov::MessageBoxCapture boxes;
    ASSERT_TRUE(loaded.Load(path.c_str()));
    EXPECT_EQ(0u, boxes.Count());
    EXPECT_EQ(BodyOf(set), BodyOf(loaded));

    CTypeRuleSet *disk = loaded.FindTypeRuleSet(RULE_TYPE_DISK);
    ASSERT_NE(nullptr, disk);
    // Stored as "<Temp>" and found as "<temp>": branch set names are looked up without regard to
    // case.
    EXPECT_EQ(0, disk->FindBranchRuleSet("<temp>")->GetInclude());
    // The cast is unchecked and holds because FillSample() put a custom rule at index 1.
    const CCustomRule *logs = static_cast<const CCustomRule *>(disk->FindBranchRuleSet("<ALL>")->GetRules().GetAt(1));
    EXPECT_EQ(2, logs->NamePatterns().GetCount());
    EXPECT_EQ(6, logs->GetAction().GetSpecialKind());
    // Find returns null for a type that isn't there, whereas GetTypeRuleSet() would have created
    // it.
    EXPECT_EQ(nullptr, loaded.FindTypeRuleSet(RULE_TYPE_INI));
}

// Load() adds to what the set already holds. Branch sets are matched by name within their type,
// and those without a match go to the end.
TEST_F(RuleSetFile, MergingAddOns)
{
    CGlobalRuleSet base;
    CTypeRuleSet *disk = base.GetTypeRuleSet(RULE_TYPE_DISK);
    disk->GetBranchRuleSet("<All>")->GetRules().AddIgnoreLeafRule("a", "base rule");
    disk->GetBranchRuleSet("Profiles")->SetInclude(0);
    // Called for its effect: the branch set is created, empty and with include 1.
    disk->GetBranchRuleSet("Windows");
    std::string basePath = SaveSet("base.qdr", base);

    CGlobalRuleSet addOn;
    CTypeRuleSet *addDisk = addOn.GetTypeRuleSet(RULE_TYPE_DISK);
    addDisk->GetBranchRuleSet("<all>")->GetRules().AddCopyLeafRule("b", "add-on rule");
    addDisk->GetBranchRuleSet("profiles"); // Include 1 cannot include again
    addDisk->GetBranchRuleSet("Windows")->SetInclude(0);
    addDisk->GetBranchRuleSet("New Set")->GetRules().AddCopyLeafRule("c", "new");
    addOn.GetTypeRuleSet(RULE_TYPE_REGISTRY)->GetBranchRuleSet("User Settings");
    std::string addOnPath = SaveSet("addon.qdr", addOn);

    CGlobalRuleSet merged;
    ASSERT_TRUE(merged.Load(basePath.c_str()));
    ASSERT_TRUE(merged.Load(addOnPath.c_str()));
    // The second load of the add-on shows that rules are appended again and not compared with
    // those already there.
    ASSERT_TRUE(merged.Load(addOnPath.c_str()));

    ASSERT_EQ(2, merged.GetCount());
    EXPECT_EQ(RULE_TYPE_DISK, merged.GetAt(0)->GetTypeId());
    EXPECT_EQ(RULE_TYPE_REGISTRY, merged.GetAt(1)->GetTypeId());

    CTypeRuleSet *m = merged.GetAt(0);
    ASSERT_EQ(4, m->GetCount());
    const char *order[] = {"<All>", "Profiles", "Windows", "New Set"};
    for (int i = 0; i < 4; ++i)
        EXPECT_STREQ(order[i], m->GetAt(i)->GetName()); // matched sets keep the base's name and place

    const CRuleList &all = m->GetAt(0)->GetRules();
    ASSERT_EQ(3, all.GetCount()); // the base's rule, then the add-on's once per load
    EXPECT_STREQ("base rule", all.GetAt(0)->GetName());
    EXPECT_STREQ("add-on rule", all.GetAt(1)->GetName());
    EXPECT_STREQ("add-on rule", all.GetAt(2)->GetName());
    // Exclusion wins from either side: Profiles has 0 in the base and 1 in the add-on, Windows 1
    // and then 0, and both end at 0.
    EXPECT_EQ(0, m->GetAt(1)->GetInclude());
    EXPECT_EQ(0, m->GetAt(2)->GetInclude());
    EXPECT_EQ(1, m->GetAt(3)->GetInclude());
    // The first load brings New Set with its one rule; the second finds the set by name and
    // appends the rule again.
    EXPECT_EQ(2, m->GetAt(3)->GetRules().GetCount());
}

TEST_F(RuleSetFile, UnknownRuleTagIsADamagedFile)
{
    // A rule of tag 98 followed by a well-formed custom rule: read as the
    // loose format would, the next bytes would be taken for a tag.
    std::string body = OneSetBody(1, 2, B(98) + S("odd") + CustomRuleBytes("R", 13, B(1), "*", "x"));

    // Read without Load(), the exception itself can be seen; below, Load() turns the same bytes
    // into one message.
    CGlobalRuleSet direct;
    EXPECT_EQ(CArchiveException::badClass, tov::RaisedCause<CArchiveException>([&] {
        LoadBytes(body, [&](CArcArchive &ar) { direct.Serialize(ar); });
    }));

    std::string path = WriteRuleFile("unknown.qdr", body);
    CGlobalRuleSet set;
    tov::MessageBoxCapture boxes;
    EXPECT_FALSE(set.Load(path.c_str()));
    ASSERT_EQ(1u, boxes.Count());
    EXPECT_EQ("Unexpected file format.", boxes.LastText());
}

TEST_F(RuleSetFile, DamagedFileGivesOneMessage)
{
    CGlobalRuleSet sample;
    FillSample(sample);
    // Uncompressed, so a cut falls at a known place in the structure. Five bytes keep the type
    // count, the type, the branch set count, the length of "<All>" and its '<'.
    std::string body = BodyOf(sample);

    // Cut before the first count, inside the first type set, before the last byte.
    const size_t keeps[] = {0, 5, body.size() - 1};
    for (size_t keep : keeps) {
        std::string path = WriteRuleFile("cut.qdr", body.substr(0, keep));
        CGlobalRuleSet set;
        // A file that ends early is a spanned file whose next volume is
        // asked for; the user cancels, and then one failure is shown.
        tov::MessageBoxCapture boxes(IDCANCEL);
        EXPECT_FALSE(set.Load(path.c_str())) << keep;
        // ErrorBoxes() is used and not Count(), since the cancelled question is a captured box
        // too.
        EXPECT_EQ(1, ErrorBoxes(boxes)) << keep;
    }

    // A saved (compressed) file cut in half.
    std::string saved = SaveSet("saved.qdr", sample);
    std::string bytes;
    ASSERT_TRUE(tov::ReadFileBytes(saved, &bytes));
    ASSERT_TRUE(tov::WriteFileBytes(saved, bytes.substr(0, bytes.size() / 2)));
    {
        CGlobalRuleSet set;
        tov::MessageBoxCapture boxes(IDCANCEL);
        EXPECT_FALSE(set.Load(saved.c_str()));
        EXPECT_EQ(1, ErrorBoxes(boxes));
    }

    // A missing file and a file of another kind: one message each as well.
    for (const char *name : {"missing.qdr", "other.qdr"}) {
        std::string path = Path(name);
        if (std::string(name) == "other.qdr") {
            ASSERT_TRUE(tov::WriteFileBytes(path, std::string("\x6E\x61\x56\x4D\x0F\x00\x00\x00\x00", 9)));
        }
        CGlobalRuleSet set;
        tov::MessageBoxCapture boxes(IDCANCEL);
        EXPECT_FALSE(set.Load(path.c_str())) << name;
        // Here every box counts: neither file may lead to a question for a next volume.
        EXPECT_EQ(1u, boxes.Count()) << name;
    }
}

TEST(RuleSetBody, CountsDoNotSizeAnything)
{
    // Counts near 2^32 with nothing behind them end in the end-of-file
    // exception, not in an allocation of what the count claims.
    static const std::string bodies[] = {
        B(0xFF) + std::string("\xFF\xFF\xFF\xFF", 4),                               // type sets
        B(1) + B(100) + B(0xFF) + std::string("\xFF\xFF\xFF\xFF", 4),             // branch sets
        OneSetBody(1, 0xFF, "").substr(0, 11) + std::string("\xFF\xFF\xFF\xFF", 4), // rules
        OneSetBody(1, 1, B(RULE_TAG_CUSTOM) + S("n") + B(13) + B(1) + B(0xFF) + std::string("\xFF\xFF\xFF\x7F", 4)),
    };
    for (const std::string &body : bodies) {
        CGlobalRuleSet set;
        // Each body ends right after its oversized count, so the first read of an element has to
        // hit the end. The last one announces 0x7FFFFFFF path patterns, the largest positive
        // 32-bit int.
        EXPECT_EQ(CArchiveException::endOfFile, tov::RaisedCause<CArchiveException>([&] {
            LoadBytes(body, [&](CArcArchive &ar) { set.Serialize(ar); });
        }));
    }
}

TEST(RuleSetCopy, DeepAndIndependent)
{
    CGlobalRuleSet set;
    FillSample(set);
    CGlobalRuleSet copy(set);
    EXPECT_EQ(BodyOf(set), BodyOf(copy));

    // Taken before the source is changed. The source then gets a new pattern, loses a whole rule
    // list and gains a type set, so sharing at any of these levels would show in the copy's body.
    std::string before = BodyOf(copy);
    CBranchRuleSet *all = set.FindTypeRuleSet(RULE_TYPE_DISK)->FindBranchRuleSet("<All>");
    static_cast<CCustomRule *>(all->GetRules().GetAt(0))->NamePatterns().Add("changed");
    all->GetRules().RemoveAll();
    set.GetTypeRuleSet(RULE_TYPE_INI);
    EXPECT_EQ(before, BodyOf(copy));

    CGlobalRuleSet assigned;
    // The target isn't empty before the assignment; if its INI type set survived, the body would
    // start with 3 and not 2.
    assigned.GetTypeRuleSet(RULE_TYPE_INI);
    assigned = copy;
    EXPECT_EQ(before, BodyOf(assigned));
}

TEST(RuleSetEdit, RemoveEmptyBranchSets)
{
    CGlobalRuleSet set;
    CTypeRuleSet *disk = set.GetTypeRuleSet(RULE_TYPE_DISK);
    disk->GetBranchRuleSet("empty");
    // Has no rules, yet must stay: its include 0 is information of its own. The sets to be removed
    // stand first and last, and the remaining two keep their order.
    disk->GetBranchRuleSet("excluded")->SetInclude(0);
    disk->GetBranchRuleSet("full")->GetRules().AddIgnoreLeafRule("x", "r");
    disk->GetBranchRuleSet("empty too");
    set.RemoveEmptyBranchSets();
    ASSERT_EQ(2, disk->GetCount());
    EXPECT_STREQ("excluded", disk->GetAt(0)->GetName());
    EXPECT_STREQ("full", disk->GetAt(1)->GetName());
}
