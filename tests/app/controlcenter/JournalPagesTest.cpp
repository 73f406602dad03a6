// The journal size pages and the journal category list under Xvfb, over a
// task between two loaded snapshots: a built journal counted at once, an
// unbuilt one built by Complete (or left as it was when the build is
// stopped), the bytes of copied leaves only, a task-item root without
// journals, and the build running under the page while it stays modal.
#include "app/controlcenter/CategoryPropDialog.h"
#include "app/controlcenter/CenterDialogsRes.h"
#include "app/controlcenter/ChangeListPropDialog.h"
#include "app/controlcenter/JournalSizeBase.h"
#include "tests/app/controlcenter/CenterDialogsTest.h"
#include "tests/engine/tasks/TaskFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tasktest;

namespace {

// Old C: holds Docs (a.txt, b.txt) and Dx (x.txt), none of which the new
// computer's D: has: the journal copies two folders with their three files
// under the anchor of the drive's top.
struct Moves : Migration {
    Moves() : Migration(OldPc().Build(), NewPc().Build()) { journal = Journal(TREETYPE_DISK, 1, 1); }
    static ComputerBuilder OldPc()
    {
        Disk().LoadTitles();
        ComputerBuilder b("Old", "alice", 1);
        b.Root(Disk(), "Disk")
            .Top(1, "C:\\", "Drive C Root Directory", "<Root Directory>")
            .Items({"C:\\Docs\\a.txt=5", "C:\\Docs\\b.txt=6", "C:\\Dx\\x.txt=2000"});
        return b;
    }
    static ComputerBuilder NewPc()
    {
        ComputerBuilder b("New", "bob", 2);
        b.Root(Disk(), "Disk").Top(1, "D:\\", "Drive D Root Directory", "<Root Directory>");
        return b;
    }
    CChangeList *journal;
};

const char kUnknown[] = "Unknown";
const char kIncomplete[] = "The moving journal is incomplete";
const char kComplete[] = "The moving journal is complete";

} // namespace

TEST(JournalPages, AJournalIsCountedOnceBuiltAndCompleteBuildsIt)
{
    Moves m;
    ASSERT_FALSE(m.journal->IsBuilt());
    CChangeListPropDialog page(m.journal);
    std::vector<tov::SizePageView> v = tov::RunSizePage(page, true);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].caption, "Drive C Root Directory Moving Journal Properties");
    EXPECT_EQ(v[0].treesLabel, "Number of Directories:");
    EXPECT_EQ(v[0].location, "C:\\");
    EXPECT_EQ(v[0].newLocation, "D:\\");
    EXPECT_EQ(v[0].trees, kUnknown);
    EXPECT_EQ(v[0].state, kIncomplete);
    EXPECT_TRUE(v[0].complete);
    EXPECT_TRUE(m.journal->IsBuilt());
    EXPECT_EQ(v[1].trees, "3");
    EXPECT_EQ(v[1].leaves, "3");
    EXPECT_EQ(v[1].size, tov::LocaleNumber(2011));
    EXPECT_EQ(v[1].state, kComplete);
    EXPECT_FALSE(v[1].complete);

    // The size is what is copied; the count takes every leaf.
    ASSERT_EQ(Built(m.journal), ">/:0{Docs/:3{a.txt:3 b.txt:3} Dx/:3{x.txt:3}}");
    CNNode *b = m.journal->GetChanges()[0]->AsTree()->FindByPath("Docs\\b.txt");
    ASSERT_NE(b, nullptr);
    b->SetFlags(b->GetFlags() & ~NODE_ACTION_MASK);
    CChangeListPropDialog again(m.journal);
    v = tov::RunSizePage(again, false);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].leaves, "3");
    EXPECT_EQ(v[0].size, tov::LocaleNumber(2005));
    EXPECT_EQ(v[0].state, kComplete);
    EXPECT_FALSE(v[0].complete);
}

TEST(JournalPages, AStoppedBuildLeavesThePageAsItWas)
{
    Moves m;
    StoppingProgress stop(0);
    CChangeListPropDialog page(m.journal);
    std::vector<tov::SizePageView> v = tov::RunSizePage(page, true);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[1].trees, kUnknown);
    EXPECT_EQ(v[1].size, kUnknown);
    EXPECT_EQ(v[1].state, kIncomplete);
    EXPECT_TRUE(v[1].complete);
    EXPECT_FALSE(m.journal->IsBuilt());
}

TEST(JournalPages, ARootPageBuildsEveryJournalAndARootWithoutJournalsIsComplete)
{
    Moves m;
    CTaskItemRootPropDialog page(m.Root(TREETYPE_DISK));
    std::vector<tov::SizePageView> v = tov::RunSizePage(page, true);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].caption, "Disk Moving Journal Properties");
    EXPECT_EQ(v[0].trees, kUnknown);
    EXPECT_EQ(v[1].trees, "3");
    EXPECT_EQ(v[1].size, tov::LocaleNumber(2011));
    EXPECT_EQ(v[1].state, kComplete);
    EXPECT_EQ(m.Root(TREETYPE_DISK)->CountUnbuiltJournals(), 0);

    CTaskItemRoot empty(&m.Task(), m.Old()->FindTreeRoot(TREETYPE_DISK), nullptr);
    CTaskItemRootPropDialog none(&empty);
    v = tov::RunSizePage(none, false);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].trees, "0");
    EXPECT_EQ(v[0].leaves, "0");
    EXPECT_EQ(v[0].size, "0");
    EXPECT_EQ(v[0].state, kComplete);
    EXPECT_FALSE(v[0].complete);
}

TEST(JournalPages, BuildingKeepsThePageModalOverTheMainWindow)
{
    tov::MainWindowWithWaits app;
    Moves m;
    CTaskItemRootPropDialog page(m.Root(TREETYPE_DISK));
    bool mainDisabledAfter = false, pageOpen = false;
    tov::RunDialog(page, [&] {
        tov::ClickControl(page.m_hWnd, IDC_SIZE_COMPLETE);
        tov::PumpPending();
        mainDisabledAfter = !::IsWindowEnabled(app.Main());
        pageOpen = page.ContinueModal() != FALSE;
        tov::ClickButton(page.m_hWnd, IDOK);
    });
    EXPECT_TRUE(mainDisabledAfter);
    EXPECT_TRUE(pageOpen);
    EXPECT_EQ(tov::MainWindowWithWaits::Titles(), (std::vector<std::string>{"Creating Moving Journals for Disk"}));
    EXPECT_EQ(tov::MainWindowWithWaits::MainEnabled(), (std::vector<bool>{false}));
    EXPECT_TRUE(::IsWindowEnabled(app.Main()));
}

TEST(JournalPages, TheCategoriesAreTheJournalsWithBothLocations)
{
    Moves m;
    m.Journal(TREETYPE_DISK, 1, 1);
    CTaskItemRootCatPropDialog dlg(m.Root(TREETYPE_DISK));
    tov::CategoryView v = tov::RunCategoryList(dlg);
    EXPECT_EQ(v.caption, "Disk Categories");
    EXPECT_EQ(v.count, "2 Categories");
    EXPECT_EQ(v.columns, (std::vector<std::string>{"Name/112", "Old Location/256", "New Location/256"}));
    EXPECT_EQ(v.rows, (std::vector<std::string>{"Drive C Root Directory | C:\\ | D:\\",
                                              "Drive C Root Directory | C:\\ | D:\\"}));
}
