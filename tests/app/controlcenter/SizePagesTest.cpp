// The snapshot size pages and the category list under Xvfb, over live and
// loaded snapshots of the fake tree server: what each state shows, Complete
// reading the rest and marking the snapshot, a branch counted without the
// branches inside it, a stopped count, and the count running under the
// page while it stays modal over the main window.
#include "app/controlcenter/CategoryPropDialog.h"
#include "app/controlcenter/CenterDialogsRes.h"
#include "app/controlcenter/TreeSizeBase.h"
#include "engine/tasks/services/ProgressScope.h"
#include "tests/app/controlcenter/CenterDialogsTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const ULONGLONG kBigFile = 5ull << 30; // 5 GB: more than 32 bits

// C: with a big file, a folder tree and a nested branch at C:\Data\Nested;
// (titled as a computer might title it) and D: with one file: 7 directories (the drives among them) and 6 files, of
// which the nested branch holds 1 and 1.
struct Computer {
    Computer()
    {
        disk.server.AddFile("C:\\boot.ini", 211);
        disk.server.AddFile("C:\\big.vhd", kBigFile);
        disk.server.AddFile("C:\\Windows\\System32\\kernel32.dll", 1000);
        disk.server.AddFile("C:\\Data\\other.txt", 7);
        disk.server.AddFile("C:\\Data\\Nested\\deep.txt", 9);
        disk.server.AddTree("C:\\Data\\Nested\\Inner");
        disk.server.AddFile("D:\\d.txt", 1);
        disk.AddDrives();
        nested = disk.type.NewBranch(disk.root.get(), 3, "C:\\Data\\Nested", FALSE, "Nested %1 Data");
        EXPECT_TRUE(disk.root->AddNestedBranch(nested));
    }
    tov::LiveDiskSnapshot disk;
    CTreeBranch *nested = nullptr;
};

typedef tov::SizePageView PageView;

std::string Number(ULONGLONG n)
{
    return tov::LocaleNumber(n);
}

const char kUnknown[] = "Unknown";

} // namespace

TEST(SizePages, ALiveRootIsCountedByCompleteAndThenStaysCurrent)
{
    Computer pc;
    CTreeRootPropDialog page(pc.disk.root.get());
    std::vector<PageView> v = tov::RunSizePage(page, true);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].caption, "Disk Properties");
    EXPECT_EQ(v[0].treesLabel, "Number of Directories:");
    EXPECT_EQ(v[0].leavesLabel, "Number of Files:");
    EXPECT_EQ(v[0].sizeLabel, "Size of all Files:");
    EXPECT_EQ(v[0].trees, kUnknown);
    EXPECT_EQ(v[0].leaves, kUnknown);
    EXPECT_EQ(v[0].size, kUnknown);
    EXPECT_EQ(v[0].state, "The snapshot is incomplete.");
    EXPECT_TRUE(v[0].complete);
    // Complete read everything: the drives themselves count as directories.
    EXPECT_EQ(v[1].trees, Number(7));
    EXPECT_EQ(v[1].leaves, Number(6));
    EXPECT_EQ(v[1].size, Number(kBigFile + 211 + 1000 + 7 + 9 + 1));
    EXPECT_EQ(v[1].state, "This is a current snapshot.");
    EXPECT_FALSE(v[1].complete);
    EXPECT_EQ(pc.disk.root->GetState(), CTreeRoot::stateWritten);
    EXPECT_EQ(page.GetSize(), kBigFile + 1228);

    // The next page counts at once, without the server.
    size_t calls = pc.disk.server.calls.size();
    CTreeRootPropDialog again(pc.disk.root.get());
    v = tov::RunSizePage(again, false);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].trees, Number(7));
    EXPECT_EQ(v[0].state, "This is a current snapshot.");
    EXPECT_FALSE(v[0].complete);
    EXPECT_EQ(pc.disk.server.calls.size(), calls);
}

TEST(SizePages, EachSnapshotStateShowsItsText)
{
    struct Row {
        int state;
        const char *text;
        bool counted, complete;
    } rows[] = {
        {CTreeRoot::stateLoaded, "This snapshot was loaded.", true, false},
        {CTreeRoot::stateWritten, "This is a current snapshot.", true, false},
        {CTreeRoot::stateNoSnapshot, "No snapshot is available.", false, false},
        {CTreeRoot::stateLive, "The snapshot is incomplete.", false, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text);
        Computer pc;
        // Everything read, as a stored or loaded snapshot is.
        pc.disk.root->GetRootTree()->FindByPath("C:\\Data\\Nested\\Inner\\x");
        pc.disk.root->GetRootTree()->FindByPath("C:\\Windows\\System32\\x");
        pc.disk.root->GetRootTree()->FindByPath("D:\\x");
        pc.disk.root->SetState(row.state);
        CTreeRootPropDialog page(pc.disk.root.get());
        std::vector<PageView> views = tov::RunSizePage(page, false);
        ASSERT_EQ(views.size(), 1u);
        const PageView &v = views[0];
        EXPECT_EQ(v.state, row.text);
        EXPECT_EQ(v.trees, row.counted ? Number(7) : kUnknown);
        EXPECT_EQ(v.complete, row.complete);
        EXPECT_EQ(pc.disk.root->GetState(), row.state);
    }
}

TEST(SizePages, ABranchCountsWithoutTheBranchesInsideIt)
{
    Computer pc;
    CTreeBranchPropDialog page(pc.disk.driveC);
    std::vector<PageView> v = tov::RunSizePage(page, true);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].caption, "Drive C Root Directory Properties");
    EXPECT_EQ(v[0].location, "C:\\");
    EXPECT_EQ(v[0].trees, kUnknown);
    // Windows, System32, Data; not Nested or Inner.
    EXPECT_EQ(v[1].trees, Number(3));
    EXPECT_EQ(v[1].leaves, Number(4));
    EXPECT_EQ(v[1].size, Number(kBigFile + 211 + 1000 + 7));
    EXPECT_EQ(v[1].state, "This is a current snapshot.");
    // Only the branch is marked; the root stays live.
    EXPECT_TRUE(pc.disk.driveC->IsCounted());
    EXPECT_FALSE(pc.nested->IsCounted());
    EXPECT_EQ(pc.disk.root->GetState(), CTreeRoot::stateLive);

    CTreeBranchPropDialog counted(pc.disk.driveC);
    v = tov::RunSizePage(counted, false);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].trees, Number(3));
    EXPECT_EQ(v[0].state, "This is a current snapshot.");
    CTreeBranchPropDialog inner(pc.nested);
    v = tov::RunSizePage(inner, true);
    ASSERT_EQ(v.size(), 2u);
    // A title from the other computer is an insert, never a format.
    EXPECT_EQ(v[0].caption, "Nested %1 Data Properties");
    EXPECT_EQ(v[0].state, "The snapshot is incomplete.");
    EXPECT_EQ(v[1].trees, Number(1));
    EXPECT_EQ(v[1].leaves, Number(1));
    CTreeRootPropDialog root(pc.disk.root.get());
    v = tov::RunSizePage(root, false);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].state, "The snapshot is incomplete.");
}

namespace {

// A progress sink that records the item texts and stops at one of them.
class StoppingSink : public CProgressBase {
public:
    void SetTitle(LPCSTR lpszTitle) override
    {
        titles.push_back(lpszTitle);
        CProgressBase::SetTitle(lpszTitle);
    }
    void SetText(LPCSTR lpszText) override
    {
        texts.push_back(lpszText);
        if (stopAt && texts.back() == stopAt)
            Stop();
    }
    const char *stopAt = nullptr;
    std::vector<std::string> titles, texts;
};

} // namespace

TEST(SizePages, AStoppedCountShowsNothingAndCanBeCompletedLater)
{
    Computer pc;
    StoppingSink sink;
    sink.stopAt = "Windows";
    SetCurrentProgress(&sink);
    CTreeRootPropDialog page(pc.disk.root.get());
    std::vector<PageView> v = tov::RunSizePage(page, true);
    SetCurrentProgress(nullptr);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[1].trees, kUnknown);
    EXPECT_EQ(v[1].size, kUnknown);
    EXPECT_TRUE(v[1].complete);
    EXPECT_EQ(v[1].state, "The snapshot is incomplete.");
    EXPECT_EQ(pc.disk.root->GetState(), CTreeRoot::stateLive);
    EXPECT_EQ(sink.titles, (std::vector<std::string>{"Complete Snapshot"}));
    // The item text names the nodes of the top levels only ("" is the root's).
    EXPECT_EQ(sink.texts, (std::vector<std::string>{"", "", "C:", "Data", "Windows"}));
    EXPECT_EQ(pc.disk.server.Count("CountChildren", "D:\\"), 0);

    // A branch's page names the branch; the next run completes.
    StoppingSink second;
    SetCurrentProgress(&second);
    CTreeBranchPropDialog branch(pc.disk.driveD);
    v = tov::RunSizePage(branch, true);
    SetCurrentProgress(nullptr);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[1].trees, Number(0));
    EXPECT_EQ(v[1].leaves, Number(1));
    EXPECT_EQ(second.texts, (std::vector<std::string>{"", "Drive D Root Directory", "D:"}));
}

TEST(SizePages, CountingKeepsThePageModalOverTheMainWindow)
{
    tov::MainWindowWithWaits app;
    typedef tov::MainWindowWithWaits Waits;
    Computer pc;
    CTreeRootPropDialog page(pc.disk.root.get());
    bool mainDisabledAfter = false, pageOpen = false, pageEnabled = false, waitGone = false;
    INT_PTR result = tov::RunDialog(page, [&] {
        tov::ClickControl(page.m_hWnd, IDC_SIZE_COMPLETE);
        tov::PumpPending();
        mainDisabledAfter = !::IsWindowEnabled(app.Main());
        pageOpen = page.ContinueModal() != FALSE;
        pageEnabled = ::IsWindowEnabled(page.m_hWnd) != FALSE;
        waitGone = tov::FindThreadWindow("In Progress", false) == nullptr && GetCurrentProgress() == nullptr;
        tov::ClickButton(page.m_hWnd, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(mainDisabledAfter);
    EXPECT_TRUE(pageOpen);
    EXPECT_TRUE(pageEnabled);
    EXPECT_TRUE(waitGone);
    EXPECT_EQ(Waits::Titles(), (std::vector<std::string>{"Complete Snapshot"}));
    EXPECT_EQ(Waits::MainEnabled(), (std::vector<bool>{false}));
    EXPECT_TRUE(::IsWindowEnabled(app.Main()));

    // A written snapshot counts as the page opens, under a window of its own.
    CTreeRootPropDialog next(pc.disk.root.get());
    bool mainDisabled = false;
    tov::RunDialog(next, [&] {
        mainDisabled = !::IsWindowEnabled(app.Main());
        tov::ClickButton(next.m_hWnd, IDOK);
    });
    EXPECT_TRUE(mainDisabled);
    EXPECT_EQ(Waits::Titles(), (std::vector<std::string>{"Complete Snapshot", ""}));
    EXPECT_EQ(Waits::MainEnabled(), (std::vector<bool>{false, false}));
}

TEST(CategoryList, ListsEachBranchWithItsLocation)
{
    Computer pc;
    CTreeRootCatPropDialog dlg(pc.disk.root.get());
    tov::CategoryView v = tov::RunCategoryList(dlg);
    EXPECT_EQ(v.caption, "Disk Categories");
    EXPECT_EQ(v.count, "3 Categories");
    EXPECT_EQ(v.columns, (std::vector<std::string>{"Name/112", "Location/256"}));
    EXPECT_EQ(v.rows, (std::vector<std::string>{"Drive C Root Directory | C:\\", "Drive D Root Directory | D:\\",
                                              "Nested %1 Data | C:\\Data\\Nested"}));
}
