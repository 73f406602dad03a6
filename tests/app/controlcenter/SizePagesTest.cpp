// The snapshot size pages and the category list under Xvfb, over live and
// loaded snapshots of the fake tree server: what each state shows, Complete
// reading the rest and marking the snapshot, a branch counted without the
// branches inside it, a stopped count, and the count running under the
// page while it stays modal over the main window.
#include "app/controlcenter/CategoryPropDialog.h"
#include "app/controlcenter/CenterDialogsRes.h"
#include "app/controlcenter/TreeSizeBase.h"
#include "app/controlcenter/progress/WaitDialog.h"
#include "engine/tasks/services/LocaleNumberFormat.h"
#include "engine/tasks/services/ProgressScope.h"
#include "tests/app/controlcenter/CenterDialogsTest.h"

#include <gtest/gtest.h>

#include <stdio.h>

#include <string>
#include <vector>

namespace {

const ULONGLONG kBigFile = 5ull << 30; // 5 GB: more than 32 bits

// C: with a big file, a folder tree and a nested branch at C:\Data\Nested;
// D: with one file: 7 directories (the drives among them) and 6 files, of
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
        nested = disk.type.NewBranch(disk.root.get(), 3, "C:\\Data\\Nested", FALSE, "Nested Data");
        EXPECT_TRUE(disk.root->AddNestedBranch(nested));
    }
    tov::LiveDiskSnapshot disk;
    CTreeBranch *nested = nullptr;
};

std::string Number(ULONGLONG n)
{
    char digits[32], text[64];
    snprintf(digits, sizeof digits, "%llu", n);
    CLocaleNumberFormat().Format(digits, text, sizeof text);
    return text;
}

struct PageView {
    std::string caption, trees, leaves, size, state;
    std::string treesLabel, leavesLabel, sizeLabel, location;
    bool complete = false;
};

PageView Look(HWND h)
{
    PageView v;
    v.caption = tov::WindowText(h);
    v.trees = tov::ControlText(h, IDC_SIZE_TREES);
    v.leaves = tov::ControlText(h, IDC_SIZE_LEAVES);
    v.size = tov::ControlText(h, IDC_SIZE_BYTES);
    v.state = tov::ControlText(h, IDC_SIZE_STATE);
    v.treesLabel = tov::ControlText(h, IDC_SIZE_TREES_LABEL);
    v.leavesLabel = tov::ControlText(h, IDC_SIZE_LEAVES_LABEL);
    v.sizeLabel = tov::ControlText(h, IDC_SIZE_BYTES_LABEL);
    v.location = tov::ControlText(h, IDC_SIZE_LOCATION);
    v.complete = tov::ControlShown(h, IDC_SIZE_COMPLETE);
    return v;
}

// The page as it opens, and after Complete when asked.
template <class D>
std::vector<PageView> RunPage(D &dlg, bool pressComplete)
{
    std::vector<PageView> views;
    tov::RunDialog(dlg, [&] {
        views.push_back(Look(dlg.m_hWnd));
        if (pressComplete) {
            tov::ClickControl(dlg.m_hWnd, IDC_SIZE_COMPLETE);
            views.push_back(Look(dlg.m_hWnd));
        }
        tov::ClickButton(dlg.m_hWnd, IDOK);
    });
    return views;
}

const char kUnknown[] = "Unknown";

} // namespace

TEST(SizePages, ALiveRootIsCountedByCompleteAndThenStaysCurrent)
{
    Computer pc;
    CTreeRootPropDialog page(pc.disk.root.get());
    std::vector<PageView> v = RunPage(page, true);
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
    v = RunPage(again, false);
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
        std::vector<PageView> views = RunPage(page, false);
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
    std::vector<PageView> v = RunPage(page, true);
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
    v = RunPage(counted, false);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].trees, Number(3));
    EXPECT_EQ(v[0].state, "This is a current snapshot.");
    CTreeBranchPropDialog inner(pc.nested);
    v = RunPage(inner, true);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].state, "The snapshot is incomplete.");
    EXPECT_EQ(v[1].trees, Number(1));
    EXPECT_EQ(v[1].leaves, Number(1));
    CTreeRootPropDialog root(pc.disk.root.get());
    v = RunPage(root, false);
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
    std::vector<PageView> v = RunPage(page, true);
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
    v = RunPage(branch, true);
    SetCurrentProgress(nullptr);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[1].trees, Number(0));
    EXPECT_EQ(v[1].leaves, Number(1));
    EXPECT_EQ(second.texts, (std::vector<std::string>{"", "Drive D Root Directory", "D:"}));
}

namespace {

std::vector<bool> g_mainEnabledWhileWaiting;
std::vector<std::string> g_waitTitles;

CProgressBase *RecordingWaitFactory(LPCSTR lpszTitle)
{
    CProgressBase *wait = new CWaitDialog(lpszTitle, nullptr, nullptr);
    g_waitTitles.push_back(lpszTitle);
    g_mainEnabledWhileWaiting.push_back(::IsWindowEnabled(AfxGetMainWnd()->m_hWnd) != FALSE);
    return wait;
}

} // namespace

TEST(SizePages, CountingKeepsThePageModalOverTheMainWindow)
{
    AfxWinInit(GetModuleHandleA(nullptr), nullptr, const_cast<LPSTR>(""), SW_SHOW);
    CWinApp app{"SizePagesTest"};
    CWnd main;
    ASSERT_TRUE(main.CreateEx(0, "STATIC", "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
    app.m_pMainWnd = &main;
    PROGRESS_WAIT_FACTORY previous = SetProgressWaitFactory(RecordingWaitFactory);
    g_mainEnabledWhileWaiting.clear();
    g_waitTitles.clear();
    {
        Computer pc;
        CTreeRootPropDialog page(pc.disk.root.get());
        bool mainDisabledAfter = false, pageOpen = false, pageEnabled = false, waitGone = false;
        INT_PTR result = tov::RunDialog(page, [&] {
            tov::ClickControl(page.m_hWnd, IDC_SIZE_COMPLETE);
            tov::PumpPending();
            mainDisabledAfter = !::IsWindowEnabled(main.m_hWnd);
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
        EXPECT_EQ(g_waitTitles, (std::vector<std::string>{"Complete Snapshot"}));
        EXPECT_EQ(g_mainEnabledWhileWaiting, (std::vector<bool>{false}));
        EXPECT_TRUE(::IsWindowEnabled(main.m_hWnd));

        // A written snapshot counts as the page opens, under a window of its own.
        CTreeRootPropDialog next(pc.disk.root.get());
        bool mainDisabled = false;
        tov::RunDialog(next, [&] {
            mainDisabled = !::IsWindowEnabled(main.m_hWnd);
            tov::ClickButton(next.m_hWnd, IDOK);
        });
        EXPECT_TRUE(mainDisabled);
        EXPECT_EQ(g_waitTitles, (std::vector<std::string>{"Complete Snapshot", ""}));
        EXPECT_EQ(g_mainEnabledWhileWaiting, (std::vector<bool>{false, false}));
    }
    SetProgressWaitFactory(previous);
    app.m_pMainWnd = nullptr;
    main.DestroyWindow();
}

TEST(CategoryList, ListsEachBranchWithItsLocation)
{
    Computer pc;
    CTreeRootCatPropDialog dlg(pc.disk.root.get());
    std::string caption, count;
    std::vector<std::string> headings, rows;
    std::vector<int> widths;
    tov::RunDialog(dlg, [&] {
        HWND h = dlg.m_hWnd;
        caption = tov::WindowText(h);
        count = tov::ControlText(h, IDC_CATEGORY_COUNT);
        HWND list = ::GetDlgItem(h, IDC_CATEGORY_LIST);
        for (int c = 0; c < 2; ++c) {
            char text[64] = "";
            LVCOLUMNA col = {};
            col.mask = LVCF_TEXT | LVCF_WIDTH;
            col.pszText = text;
            col.cchTextMax = sizeof text;
            ::SendMessageA(list, LVM_GETCOLUMNA, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&col));
            headings.push_back(text);
            widths.push_back(col.cx);
        }
        int n = static_cast<int>(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            std::string row;
            for (int c = 0; c < 2; ++c) {
                char text[128] = "";
                LVITEMA item = {};
                item.iSubItem = c;
                item.pszText = text;
                item.cchTextMax = sizeof text;
                ::SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
                row += std::string(c ? " | " : "") + text;
            }
            rows.push_back(row);
        }
        tov::ClickButton(h, IDOK);
    });
    EXPECT_EQ(caption, "Disk Categories");
    EXPECT_EQ(count, "3 Categories");
    EXPECT_EQ(headings, (std::vector<std::string>{"Name", "Location"}));
    EXPECT_EQ(widths, (std::vector<int>{112, 256}));
    EXPECT_EQ(rows, (std::vector<std::string>{"Drive C Root Directory | C:\\", "Drive D Root Directory | D:\\",
                                              "Nested Data | C:\\Data\\Nested"}));
}
