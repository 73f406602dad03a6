// Pairing the old computer's branches with the new computer's when a fill
// task is built: loaded snapshots of two computers, the drive question
// answered by the test.
#include "tests/engine/tasks/TaskFixtures.h"

#include "engine/tasks/FillVanTask.h"

#include "engine/rules/TypeRuleSet.h"

#include "tests/support/MessageBoxCapture.h"
#include "tests/support/PromptCapture.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using tasktest::ComputerBuilder;
using tasktest::Disk;
using tasktest::Reg;

// The old computer: drives C: and D:, D:'s recycle bin, a folder nested in D:.
std::unique_ptr<CMachine> OldPc()
{
    // The branches are declared in the order in which the tests expect their journals: C:, D:, the
    // recycle bin, then Mail. The last two lie under D: by path, so what becomes of D: decides
    // where they go.
    return ComputerBuilder("Old", "alice", 1)
        .Root(Disk(), "Disk")
        .Top(1, "C:\\", "Drive C Root Directory", "<Root Directory>")
        .Top(2, "D:\\", "Drive D Root Directory", "<Root Directory>")
        .Nested(3, "D:\\Recycled", "Drive D Recycle Bin", "<Recycle Bin>")
        .Nested(4, "D:\\Data\\Mail", "Mail")
        .Items({"C:\\a.txt=1", "D:\\Data\\Mail\\m.txt=2", "D:\\Recycled\\x.del=3"})
        .Build();
}

// Returns the builder and not a finished computer, so a caller can add to it before Build. There
// is no D: here, which is what raises the drive question.
ComputerBuilder NewPcWithC(std::initializer_list<std::string> items = {})
{
    ComputerBuilder b("New", "alice", 2);
    b.Root(Disk(), "Disk").Top(1, "C:\\", "Drive C Root Directory", "<Root Directory>").Items(items);
    return b;
}

// "source title -> target base path [task's own]" per journal of the disk root.
std::string Pairs(CFillVanTask &task, DWORD typeId = TREETYPE_DISK)
{
    std::ostringstream out;
    CTaskItemRoot *root = task.FindItemRoot(typeId);
    for (size_t i = 0; root && i < root->GetJournalCount(); ++i) {
        CChangeList *journal = root->GetJournal(i);
        out << journal->GetSourceBranch()->GetName() << " -> " << journal->GetTargetBranch()->GetBasePath();
        // Ids above kLastMachineBranchId mark branches the task made itself. They print in hex, so
        // the first target made reads [8000] and the next [8001], while a branch found on the new
        // computer gets no brackets.
        if (journal->GetTargetBranch()->GetId() > CTask::kLastMachineBranchId)
            out << " [" << std::hex << journal->GetTargetBranch()->GetId() << std::dec << "]";
        out << "\n";
    }
    return out.str();
}

class Pairing : public ::testing::Test {
protected:
    BOOL Build(std::unique_ptr<CMachine> oldPc, std::unique_ptr<CMachine> newPc)
    {
        // The fixture takes both computers over because the task's branches are still read after
        // the call, and BuiltOnceTheRuleSetStays hands the same two in again.
        m_old = std::move(oldPc);
        m_new = std::move(newPc);
        return task.BuildTaskItemRoots(m_old.get(), m_new.get(), ref);
    }
    CRuleSetRef Rules()
    {
        CRuleSetRef r;
        r.SetRuleSet(new CGlobalRuleSet);
        return r;
    }

    tov::PromptCapture prompts;
    tov::MessageBoxCapture boxes;
    CRuleSetRef ref = Rules();
    std::unique_ptr<CMachine> m_old, m_new;
    // Being declared last, the task is destroyed first, while the computers and the rule set it
    // was built from still exist.
    CFillVanTask task;
};

TEST_F(Pairing, AMissingDriveGoesWhereTheUserSays)
{
    ASSERT_TRUE(Build(OldPc(), NewPcWithC().Build()));
    // C: has a counterpart, and the recycle bin and Mail follow their drive, so one question
    // covers all of D:.
    ASSERT_EQ(1u, prompts.directories.size());
    EXPECT_EQ("D:\\", prompts.directories[0].drive);
    EXPECT_EQ("C:\\Drive_D", prompts.directories[0].proposedNew);
    EXPECT_EQ("", prompts.directories[0].proposedExisting);
    // The recycle bin and the nested folder follow D: to its new folder.
    EXPECT_EQ("Drive C Root Directory -> C:\\\n"
              "Drive D Root Directory -> C:\\Drive_D [8000]\n"
              "Drive D Recycle Bin -> C:\\Drive_D\\Recycled [8001]\n"
              "Mail -> C:\\Drive_D\\Data\\Mail [8002]\n",
              Pairs(task));
    // The task made targets for D:, its recycle bin and Mail. C: is not counted, since it uses the
    // new computer's own branch.
    EXPECT_EQ(3u, task.GetTargetBranches().GetCount());
    // A drive root maps to a folder with its backslash (D:\x goes to C:\Drive_D\x).
    EXPECT_STREQ("C:\\Drive_D\\", *task.GetPathMap().Lookup("D:\\"));
    EXPECT_EQ("Move from Old to New", std::string(task.GetName()));
}

TEST_F(Pairing, AnExistingFolderIsOfferedBesideANewName)
{
    prompts.directoryChoice = CUIPromptHost::directoryExisting;
    ASSERT_TRUE(Build(OldPc(), NewPcWithC({"C:\\Drive_D\\", "C:\\Drive_D2\\", "C:\\Drive_D\\Recycled\\"}).Build()));
    ASSERT_EQ(1u, prompts.directories.size());
    // Drive_D and Drive_D2 are taken, so the proposed new name moves on to Drive_D3, while the
    // folder offered for reuse is the plain Drive_D.
    EXPECT_EQ("C:\\Drive_D3", prompts.directories[0].proposedNew);
    EXPECT_EQ("C:\\Drive_D", prompts.directories[0].proposedExisting);
    CChangeList *d = task.FindItemRoot(TREETYPE_DISK)->FindJournalBySourceName("Drive D Root Directory");
    ASSERT_TRUE(d);
    EXPECT_STREQ("C:\\Drive_D", d->GetTargetBranch()->GetBasePath());
    // The folder existed: the new branch stands on it, and its own nodes
    // belong to the journal.
    ASSERT_TRUE(d->GetTargetBranch()->GetNode());
    ASSERT_EQ(1u, d->m_additionalTargets.size());
}

TEST_F(Pairing, BranchesInADriveLeftOutStayOut)
{
    // Refusing a target for D: drops its journal and those of the recycle bin and Mail, whose
    // paths lie in it. No target is made either, and the build still succeeds with C: alone.
    prompts.directoryChoice = CUIPromptHost::directoryNone;
    ASSERT_TRUE(Build(OldPc(), NewPcWithC().Build()));
    EXPECT_EQ("Drive C Root Directory -> C:\\\n", Pairs(task));
    EXPECT_EQ(0u, task.GetTargetBranches().GetCount());
}

TEST_F(Pairing, ADriveTheRulesLeaveOutIsNotAskedAbout)
{
    // The exclusion names only D:'s title, yet the recycle bin and Mail go with it. It must be
    // added before Build, because the question would be asked there.
    CTreeType::AddExcludedBranch(ref.GetRuleSet()->GetTypeRuleSet(TREETYPE_DISK), "Drive D Root Directory");
    ASSERT_TRUE(Build(OldPc(), NewPcWithC().Build()));
    EXPECT_EQ(0u, prompts.directories.size());
    // Excluded journals go too (the rule set's Include 0 holds for them).
    EXPECT_EQ("Drive C Root Directory -> C:\\\n", Pairs(task));
}

TEST_F(Pairing, BuiltOnceTheRuleSetStays)
{
    ASSERT_TRUE(Build(OldPc(), NewPcWithC().Build()));
    CGlobalRuleSet *rules = task.GetRuleSet();
    ASSERT_TRUE(rules);
    CRuleSetRef other;
    // The second reference differs in both base and rule set, so a build that took over either
    // part would show up in the checks below.
    other.SetBase("Elsewhere.qdr");
    other.SetRuleSet(new CGlobalRuleSet);
    // A task that already has its roots refuses a second build and returns FALSE, even for the
    // same two computers.
    EXPECT_FALSE(task.BuildTaskItemRoots(m_old.get(), m_new.get(), other));
    // The journals' rule groups point into the set they were made under.
    EXPECT_EQ(rules, task.GetRuleSet());
    EXPECT_EQ("", std::string(task.GetRuleSetRef().GetBase()));
}

TEST_F(Pairing, ANewComputerWithoutRegistryGivesADiskRootOnly)
{
    std::unique_ptr<CMachine> oldPc = ComputerBuilder("Old", "alice", 1)
                                          .Root(Disk(), "Disk")
                                          .Top(1, "C:\\", "Drive C Root Directory")
                                          .Root(Reg(), "Registry")
                                          .Top(1, "HKEY_LOCAL_MACHINE", "Computer Settings")
                                          .Build();
    // The old registry has no counterpart root, so it is passed over without failing the build,
    // and one root is left.
    ASSERT_TRUE(Build(std::move(oldPc), NewPcWithC().Build()));
    ASSERT_EQ(1u, task.GetItemRootCount());
    EXPECT_TRUE(task.FindItemRoot(TREETYPE_DISK));
}

TEST_F(Pairing, InstallerFeaturesGoIntoTheNewProducts)
{
    const char *features = "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Installer\\Features\\";
    auto oldPc = [&] {
        // Names ending in a backslash are keys, while x is a value. Only the keys AAAA and BBBB
        // become feature journals, hence two journals and two exclusions below.
        return ComputerBuilder("Old", "alice", 1)
            .Root(Reg(), "Registry")
            .Top(1, "HKEY_LOCAL_MACHINE", "Computer Settings")
            .Items({std::string(features) + "AAAA\\", std::string(features) + "BBBB\\", std::string(features) + "x=1"})
            .Build();
    };
    auto newPc = [](bool products) {
        ComputerBuilder b("New", "alice", 2);
        b.Root(Reg(), "Registry").Top(1, "HKEY_LOCAL_MACHINE", "Computer Settings");
        if (products)
            b.Nested(2, "HKEY_LOCAL_MACHINE\\Products", "MSI Products V2").Items({"HKEY_LOCAL_MACHINE\\Products\\AAAA\\Features\\"});
        return b.Build();
    };
    ASSERT_TRUE(Build(oldPc(), newPc(true)));
    EXPECT_EQ("Computer Settings -> HKEY_LOCAL_MACHINE\n"
              "MSI Features 1 -> HKEY_LOCAL_MACHINE\\Products\\AAAA\\Features [8000]\n"
              "MSI Features 2 -> HKEY_LOCAL_MACHINE\\Products\\BBBB\\Features [8001]\n",
              Pairs(task, TREETYPE_REGISTRY));
    CTaskItemRoot *root = task.FindItemRoot(TREETYPE_REGISTRY);
    EXPECT_STREQ("<MSI Features>", root->GetJournal(1)->GetSourceBranch()->GetKind());
    // Both targets are formed from the product's name, but only AAAA's Features key exists on the
    // new computer. Its branch therefore has a node and BBBB's has none.
    EXPECT_TRUE(root->GetJournal(1)->GetTargetBranch()->GetNode());
    EXPECT_FALSE(root->GetJournal(2)->GetTargetBranch()->GetNode());
    // The feature keys leave the enclosing journal.
    EXPECT_EQ(2u, root->GetJournal(0)->m_excludedSources.size());

    // Both computers with the products tree: paired by title, no features.
    CFillVanTask again;
    std::unique_ptr<CMachine> both = ComputerBuilder("Old2", "alice", 3)
                                         .Root(Reg(), "Registry")
                                         .Top(1, "HKEY_LOCAL_MACHINE", "Computer Settings")
                                         .Nested(2, "HKEY_LOCAL_MACHINE\\Products", "MSI Products V2")
                                         .Items({std::string(features) + "AAAA\\"})
                                         .Build();
    std::unique_ptr<CMachine> target = newPc(true);
    ASSERT_TRUE(again.BuildTaskItemRoots(both.get(), target.get(), ref));
    // The old computer now has a branch titled MSI Products V2 as well, so the two trees pair
    // directly and the AAAA feature key gets no journal of its own.
    EXPECT_EQ("Computer Settings -> HKEY_LOCAL_MACHINE\nMSI Products V2 -> HKEY_LOCAL_MACHINE\\Products\n",
              Pairs(again, TREETYPE_REGISTRY));
}

TEST_F(Pairing, ATargetFolderInsideAnotherJournalTakesTheOldComputersFolderThere)
{
    // The new computer keeps its documents inside C:, the old one elsewhere.
    std::unique_ptr<CMachine> oldPc = ComputerBuilder("Old", "alice", 1)
                                          .Root(Disk(), "Disk")
                                          .Top(1, "C:\\", "Drive C Root Directory")
                                          .Nested(2, "C:\\Docs", "My Documents")
                                          .Items({"C:\\Users\\Me\\Documents\\old.doc=5", "C:\\Docs\\d.doc=6"})
                                          .Build();
    std::unique_ptr<CMachine> newPc = ComputerBuilder("New", "alice", 2)
                                          .Root(Disk(), "Disk")
                                          .Top(1, "C:\\", "Drive C Root Directory")
                                          .Nested(2, "C:\\Users\\Me\\Documents", "My Documents")
                                          .Build();
    // My Documents goes from C:\Docs to a folder that lies in the new C:. The old computer has a
    // folder at that same path too, with old.doc in it, so a third journal is made for it, titled
    // by the last part of its path.
    ASSERT_TRUE(Build(std::move(oldPc), std::move(newPc)));
    EXPECT_EQ("Drive C Root Directory -> C:\\\n"
              "My Documents -> C:\\Users\\Me\\Documents\n"
              "Documents -> C:\\Users\\Me\\Documents\n",
              Pairs(task));
    CTaskItemRoot *root = task.FindItemRoot(TREETYPE_DISK);
    CChangeList *documents = root->GetJournal(2);
    // The old snapshot has no branch for this folder, so the task makes the source branch itself
    // and gives it the first id past the computers' own.
    EXPECT_EQ(CTask::kLastMachineBranchId + 1, documents->GetSourceBranch()->GetId());
    EXPECT_STREQ("C:\\Users\\Me\\Documents", documents->GetSourceBranch()->GetBasePath());
    // Both journals fill the same target folder. The later one has My Documents as its parent, so
    // that what the parent copies is not copied again.
    EXPECT_EQ(root->GetJournal(1), documents->GetParentJournal());
    // C:'s journal leaves the old documents to the new journal.
    ASSERT_EQ(1u, root->GetJournal(0)->m_excludedSources.size());
    // The excluded entry is the very node the new source branch stands on, so old.doc belongs to
    // one journal and not to two.
    EXPECT_EQ(documents->GetSourceBranch()->GetNode(), root->GetJournal(0)->m_excludedSources[0]);
}

} // namespace
