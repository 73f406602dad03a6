// The journal builder over loaded snapshots of two computers: what enters a
// journal, anchors and their collapse, counterparts of the same name and of
// mapped names, branches that belong or not, parent journals, and stops.
#include "tests/engine/tasks/TaskFixtures.h"

#include "engine/rules/RuleAction.h"
#include "engine/rules/RuleList.h"
#include "engine/rules/RuleSet.h"
#include "engine/rules/TypeRuleSet.h"

#include <gtest/gtest.h>

using namespace tasktest;

namespace {

const DWORD kDisk = TREETYPE_DISK;
const DWORD kReg = TREETYPE_REGISTRY;

ComputerBuilder DiskPc(const char *name, BYTE id)
{
    ComputerBuilder b(name, "alice", id);
    b.Root(Disk(), "Disk").Top(1, "C:\\", "Drive C Root Directory", "<Root Directory>");
    return b;
}

ComputerBuilder RegPc(const char *name, BYTE id)
{
    ComputerBuilder b(name, "alice", id);
    b.Root(Reg(), "Registry").Top(1, "HKEY_CURRENT_USER", "User Settings");
    return b;
}

} // namespace

TEST(BuilderTest, AnchorsHoldCopiedItemsAndCollapseToOne)
{
    Migration m(DiskPc("Old", 1)
                    .Items({"C:\\Both\\same.txt=1", "C:\\Both\\new.txt=2", "C:\\Two\\x.txt=3", "C:\\Two\\y.txt=4",
                            "C:\\Two\\same.txt=1", "C:\\Two\\Deeper\\Deepest\\d.txt=5", "C:\\Two\\Deeper\\z.txt=6"})
                    .Build(),
                DiskPc("New", 2)
                    .Items({"C:\\Both\\same.txt=1", "C:\\Two\\same.txt=1", "C:\\Two\\Deeper\\Deepest\\"})
                    .Build());
    CChangeList *journal = m.Journal(kDisk, 1, 1);
    // A folder on both sides gets no node. One new file: a single top-level
    // leaf whose parent path is the folder's; two: an anchor named after the
    // folder. Each uncopied folder has an anchor of its own.
    EXPECT_EQ("Both>new.txt:3 | Two\\Deeper\\Deepest>d.txt:3 | Two\\Deeper>z.txt:3 | >Two/:0{x.txt:3 y.txt:3}",
              Built(journal));
    EXPECT_EQ(4, journal->GetChangeCount(0));
    EXPECT_EQ(2u + 5 + 6 + 3 + 4, journal->GetTotalSize());
    JournalTotals totals;
    journal->CountItems(totals);
    EXPECT_EQ(5u, totals.leaves);
    EXPECT_EQ(0u, totals.trees);
    EXPECT_EQ(20u, totals.bytes);
    EXPECT_EQ(nullptr, journal->GetChange(0, 4));
}

TEST(BuilderTest, AFolderTheNewComputerLacksIsCopiedWhole)
{
    Migration m(DiskPc("Old", 1)
                    .Items({"C:\\App\\a.exe=10", "C:\\App\\Cache\\tmp.dat=5", "C:\\App\\Keep\\k.txt=1",
                            "C:\\App\\Sub\\s.txt=2", "C:\\App\\Sub\\skip.log=7"})
                    .Build(),
                DiskPc("New", 2).Items({"C:\\Other\\"}).Build());
    CRuleList &rules = m.BranchRules(kDisk, "<Before All>");
    rules.AddIgnoreTreeRule("Cache", "Cache folders");
    rules.AddCopyLeafRule("*.dat", "data files"); // never reached: Cache is not looked into
    rules.AddIgnoreLeafRule("*.log", "logs");
    // A hand-made rule's delete makes no node of its own: the folder's
    // copied children start an anchor of their own.
    rules.AddCustomRule("Keep", RULE_FLAGS_TREES, CRuleAction(CRuleAction::actionDelete), "keep");
    CChangeList *journal = m.Journal(kDisk, 1, 1);
    EXPECT_EQ(">App/:3{a.exe:3 Sub/:3{s.txt:3}} | App\\Keep>k.txt:3", Built(journal));
    JournalTotals totals;
    journal->CountItems(totals);
    EXPECT_EQ(2u, totals.trees);
    EXPECT_EQ(3u, totals.leaves);
}

TEST(BuilderTest, ItemsOfOneNameAndAnotherKind)
{
    // On a disk, a file facing a folder of its name is left out entirely.
    Migration disk(DiskPc("Old", 1).Items({"C:\\Data\\report=5", "C:\\Data\\z.txt=1"}).Build(),
                   DiskPc("New", 2).Items({"C:\\Data\\report\\"}).Build());
    EXPECT_EQ("Data>z.txt:3", Built(disk.Journal(kDisk, 1, 1)));

    // In the registry a key and a value of one name are two items, each
    // matched with its own kind. The source's key x sorts before its value
    // x; the new computer's value x must still be the counterpart of the
    // source's value (present: nothing to copy).
    struct {
        std::initializer_list<std::string> oldItems, newItems;
        const char *journal;
    } cases[] = {
        {{"HKEY_CURRENT_USER\\K\\x\\", "HKEY_CURRENT_USER\\K|x=4"}, {"HKEY_CURRENT_USER\\K|x=4"}, "K>x/:3"},
        {{"HKEY_CURRENT_USER\\K|x=4"}, {"HKEY_CURRENT_USER\\K\\x\\", "HKEY_CURRENT_USER\\K|x=4"}, ""},
        {{"HKEY_CURRENT_USER\\K\\x\\"}, {"HKEY_CURRENT_USER\\K|x=4"}, "K>x/:3"},
        {{"HKEY_CURRENT_USER\\K|x=4", "HKEY_CURRENT_USER\\K|y=4"}, {"HKEY_CURRENT_USER\\K\\x\\"}, ">K/:0{x:3 y:3}"},
    };
    for (auto &c : cases) {
        ComputerBuilder oldPc = RegPc("Old", 1), newPc = RegPc("New", 2);
        oldPc.Items(c.oldItems);
        newPc.Items(c.newItems);
        Migration reg(oldPc.Build(), newPc.Build());
        EXPECT_EQ(c.journal, Built(reg.Journal(kReg, 1, 1))) << c.journal;
    }
}

TEST(BuilderTest, PathNamedValuesAreLookedUpUnderTheirNewPath)
{
    Migration m(RegPc("Old", 1)
                    .Items({"HKEY_CURRENT_USER\\Shared|C:\\Old\\a.dll=4", "HKEY_CURRENT_USER\\Shared|C:\\Old\\b.dll=4",
                            "HKEY_CURRENT_USER\\Shared|plain=1"})
                    .Build(),
                RegPc("New", 2)
                    .Items({"HKEY_CURRENT_USER\\Shared|D:\\New\\a.dll=4", "HKEY_CURRENT_USER\\Shared|C:\\Old\\b.dll=4",
                            "HKEY_CURRENT_USER\\Shared|plain=1"})
                    .Build());
    m.Task().GetPathMap().Add("C:\\Old", "D:\\New");
    // a.dll is at home under its new path; b.dll's new path is not there
    // (the old one is, but that is no longer where it belongs).
    EXPECT_EQ("Shared>C:\\Old\\b.dll:3", Built(m.Journal(kReg, 1, 1)));
}

TEST(BuilderTest, BranchesThatBelongAndNodesLeftOut)
{
    auto oldPc = [] {
        ComputerBuilder pc = DiskPc("Old", 1);
        pc.Nested(2, "C:\\Recycled", "Drive C Recycle Bin").Items({"C:\\Recycled\\junk=1", "C:\\new.txt=1"});
        return pc;
    };
    {
        // The top node of another branch is not this journal's.
        Migration m(oldPc().Build(), DiskPc("New", 2).Build());
        EXPECT_EQ(">new.txt:3", Built(m.Journal(kDisk, 1, 1)));
    }
    {
        Migration m(oldPc().Build(), DiskPc("New", 2).Build());
        CChangeList *journal = m.Journal(kDisk, 1, 1);
        CTreeBranch *recycled = m.Task().FindSourceBranch(kDisk, 2);
        journal->m_additionalSources.push_back(recycled);
        EXPECT_EQ(">/:0{new.txt:3 Recycled/:3{junk:3}}", Built(journal));
        EXPECT_TRUE(journal->IsWithin(0, recycled->GetNode()));
        EXPECT_TRUE(journal->IsWithin(0, recycled->GetNode()->GetChild(0)));
        EXPECT_FALSE(journal->IsWithin(1, recycled->GetNode()));
    }
    {
        Migration m(oldPc().Build(), DiskPc("New", 2).Build());
        CChangeList *journal = m.Journal(kDisk, 1, 1);
        CTreeBranch *recycled = m.Task().FindSourceBranch(kDisk, 2);
        journal->m_additionalSources.push_back(recycled);
        journal->m_excludedSources.push_back(recycled->GetNode());
        EXPECT_FALSE(journal->IsWithin(0, recycled->GetNode()->GetChild(0)));
        EXPECT_EQ(">new.txt:3", Built(journal));
    }
}

TEST(BuilderTest, BranchesWithoutATopNode)
{
    Migration m(DiskPc("Old", 1).Nested(2, "C:\\A", "A").Items({"C:\\A\\a.txt=1"}).Absent(3, "C:\\Gone", "Gone").Build(),
                DiskPc("New", 2).Absent(2, "C:\\Nope", "Nope").Build());
    // Missing on the old computer: an empty journal. Missing on the new
    // one: the whole branch is one copied subtree at the base path.
    EXPECT_EQ("", Built(m.Journal(kDisk, 3, 1)));
    EXPECT_EQ(">/:3{a.txt:3}", Built(m.Journal(kDisk, 2, 2)));
    EXPECT_EQ("", Built(m.Journal(kDisk, 3, 2)));
}

TEST(BuilderTest, ParentJournalsCopyOnce)
{
    // Two folders of the old computer go to one folder of the new one.
    Migration m(DiskPc("Old", 1)
                    .Nested(2, "C:\\A", "Folder A")
                    .Nested(3, "C:\\B", "Folder B", "<Kind B>")
                    .Items({"C:\\A\\Dir\\one.txt=1", "C:\\A\\Dir\\two.txt=1", "C:\\B\\Dir\\one.txt=1",
                            "C:\\B\\Dir\\three.txt=1"})
                    .Build(),
                DiskPc("New", 2).Nested(2, "C:\\T", "Target").Items({"C:\\T\\Dir\\"}).Build());
    // B's rules copy the folder itself, which exists on the new computer.
    m.BranchRules(kDisk, "Folder B").AddCopyRule("Dir", RULE_TREE | RULE_PRESENT, "folders of B");
    CChangeList *first = m.Journal(kDisk, 2, 2);
    CChangeList *second = m.Journal(kDisk, 3, 2);
    ASSERT_EQ(first, second->GetParentJournal());
    std::string groups;
    for (CBranchRuleSet *set : second->GetRuleGroups())
        groups += std::string(set->GetName()) + ";";
    EXPECT_EQ("Folder B;", groups);
    // The second is built after the first. The first holds only an anchor
    // for Dir, which does not stop the second from copying it; what the
    // first copies, the second leaves out.
    EXPECT_EQ(">Dir/:3{three.txt:3}", Built(second));
    EXPECT_TRUE(first->IsBuilt());
    EXPECT_EQ(">Dir/:0{one.txt:3 two.txt:3}", Built(first));
}

TEST(BuilderTest, RuleGroupsGatherTheParentJournalsBranches)
{
    Migration m(DiskPc("Old", 1).Nested(2, "C:\\A", "Folder A", "<Kind A>").Nested(3, "C:\\B", "Folder B").Build(),
                DiskPc("New", 2).Build());
    for (const char *name : {"<All>", "Folder B", "<Kind A>", "Folder A", "<Before All>", "Unused"})
        m.BranchRules(kDisk, name);
    m.Journal(kDisk, 2, 1);
    CChangeList *second = m.Journal(kDisk, 3, 1);
    std::string groups;
    for (CBranchRuleSet *set : second->GetRuleGroups())
        groups += std::string(set->GetName()) + ";";
    EXPECT_EQ("<Before All>;Folder B;Folder A;<Kind A>;<All>;", groups);

    // Without a type rule set for the kind, every item gets the default rule's decision.
    Migration bare(DiskPc("Old", 1).Items({"C:\\n.txt=1"}).Build(), DiskPc("New", 2).Build());
    bare.BranchRules(kReg, "<All>").AddIgnoreLeafRule("*", "everything");
    CChangeList *journal = bare.Journal(kDisk, 1, 1);
    EXPECT_TRUE(journal->GetRuleGroups().empty());
    EXPECT_EQ(">n.txt:3", Built(journal));
}

TEST(BuilderTest, AStoppedBuildLeavesTheJournalUnbuilt)
{
    Migration m(DiskPc("Old", 1)
                    .Nested(2, "C:\\A", "A")
                    .Nested(3, "C:\\B", "B")
                    .Items({"C:\\A\\a.txt=1", "C:\\B\\b.txt=1", "C:\\B\\c.txt=1"})
                    .Build(),
                DiskPc("New", 2).Nested(2, "C:\\T", "T").Build());
    CChangeList *first = m.Journal(kDisk, 2, 2);
    CChangeList *second = m.Journal(kDisk, 3, 2);
    EXPECT_EQ(">a.txt:3", Built(first));
    {
        StoppingProgress stop(1);
        EXPECT_EQ("(stopped)", Built(second));
        EXPECT_EQ(std::vector<std::string>{"Building Moving Journal"}, stop.titles);
    }
    EXPECT_FALSE(second->IsBuilt());
    EXPECT_TRUE(second->GetChanges().empty());
    EXPECT_EQ(">a.txt:3", Built(first)); // a parent built before the stop stays built
    // The next request builds it again.
    EXPECT_EQ(1, second->GetChangeCount(0));
    EXPECT_EQ(">/:0{b.txt:3 c.txt:3}", Built(second));
}

TEST(BuilderTest, ALongChainOfParentJournals)
{
    // Every old folder goes to the one new folder: each journal is the
    // parent of the next, and each copies only what none before it did.
    const int kJournals = 200;
    ComputerBuilder oldPc = DiskPc("Old", 1);
    for (int i = 0; i < kJournals; ++i) {
        const std::string base = "C:\\S" + std::to_string(i);
        oldPc.Nested(static_cast<DWORD>(2 + i), base.c_str(), ("Source " + std::to_string(i)).c_str());
        for (int j = 0; j < 20; ++j)
            oldPc.Item(base + "\\Dir\\common" + std::to_string(j) + ".txt=1");
        oldPc.Item(base + "\\Dir\\own" + std::to_string(i) + ".txt=1");
    }
    Migration m(oldPc.Build(), DiskPc("New", 2).Nested(2, "C:\\T", "T").Items({"C:\\T\\Dir\\"}).Build());
    std::vector<CChangeList *> journals;
    for (int i = 0; i < kJournals; ++i)
        journals.push_back(m.Journal(kDisk, static_cast<DWORD>(2 + i), 2));
    ASSERT_TRUE(m.Task().CreateJournals());
    ASSERT_EQ(1, journals[0]->GetChangeCount(0));
    EXPECT_EQ(21u, journals[0]->GetChange(0, 0)->AsTree()->GetChildCount());
    for (int i = 1; i < kJournals; ++i)
        ASSERT_EQ("Dir>own" + std::to_string(i) + ".txt:3", Built(journals[i])) << i;
}
