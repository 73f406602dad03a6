// The failure list after a fill, an unload or an undo: which journal items
// it names (a table over the items' statuses), registry default values,
// the three dialogs over a task's journals, and the list scrolling sideways
// exactly as far as its longest line.
#include "app/controlcenter/CenterDialogsRes.h"
#include "app/controlcenter/FailureLogDialog.h"
#include "tests/app/controlcenter/CenterDialogsTest.h"
#include "tests/engine/journal/JournalFixtures.h"
#include "tests/engine/tasks/TaskFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const DWORD kTree = NODE_SUBTREE | NODE_LOADED;
const DWORD kNone = NODE_STATUS_NONE, kOk = NODE_STATUS_SUCCEEDED, kFailed = NODE_STATUS_FAILED,
            kStopped = NODE_STATUS_USERSTOP;

std::string Lines(CNNode &item)
{
    std::vector<CString> lines;
    CollectFailedItems(item, lines);
    std::string s;
    for (const CString &line : lines)
        s += (s.empty() ? "" : " | ") + std::string(line);
    return s;
}

} // namespace

TEST(FailureLog, TheWalkNamesFailedItemsAndLooksOnlyIntoSucceededSubtrees)
{
    CTreeBranch branch;
    branch.SetBasePath("C:\\Users\\Ann", FALSE);
    jtest::TestJournal journal;
    journal.source = &branch;

    struct Row {
        DWORD top, child, grandchild;
        const char *lines;
    } rows[] = {
        // A failed subtree is listed once, without what it holds.
        {kFailed, kFailed, kFailed, "C:\\Users\\Ann\\Docs\\Letters"},
        // Inside a succeeded subtree, each failed item, as deep as it lies.
        {kOk, kFailed, kFailed, "C:\\Users\\Ann\\Docs\\Letters\\Old | C:\\Users\\Ann\\Docs\\Letters\\b.txt"},
        {kOk, kOk, kFailed, "C:\\Users\\Ann\\Docs\\Letters\\Old\\deep.txt | C:\\Users\\Ann\\Docs\\Letters\\b.txt"},
        {kOk, kOk, kOk, ""},
        // Nothing inside a subtree that was not processed or was stopped.
        {kNone, kFailed, kFailed, ""},
        {kStopped, kFailed, kFailed, ""},
        {kOk, kNone, kFailed, "C:\\Users\\Ann\\Docs\\Letters\\b.txt"},
        {kOk, kStopped, kFailed, "C:\\Users\\Ann\\Docs\\Letters\\b.txt"},
    };
    for (const Row &row : rows) {
        // Letters (top, parent path Docs) > Old (child) > deep.txt (grandchild);
        // Letters > b.txt (the grandchild's status too).
        std::unique_ptr<CNNode> top(jtest::NewNode(&journal, kTree | row.top, "Letters", "Docs"));
        CNNode *old = jtest::AddChild(top.get(), kTree | row.child, "Old");
        jtest::AddChild(old, row.grandchild, "deep.txt", 3);
        jtest::AddChild(top.get(), row.grandchild, "b.txt", 4);
        EXPECT_EQ(Lines(*top), row.lines) << row.top << " " << row.child << " " << row.grandchild;
    }

    // A top-level leaf names itself; a failed default value of a key reads
    // as the key's location and "\(default)", at the top or inside.
    CTreeBranch key;
    key.SetBasePath("HKEY_CURRENT_USER\\Software", FALSE);
    jtest::TestJournal reg;
    reg.source = &key;
    std::unique_ptr<CNNode> file(jtest::NewNode(&journal, kFailed, "notes.txt", "Docs"));
    EXPECT_EQ(Lines(*file), "C:\\Users\\Ann\\Docs\\notes.txt");
    std::unique_ptr<CNNode> value(jtest::NewNode(&reg, kFailed, "", "Vendor\\App"));
    EXPECT_EQ(Lines(*value), "HKEY_CURRENT_USER\\Software\\Vendor\\App\\(default)");
    std::unique_ptr<CNNode> app(jtest::NewNode(&reg, kTree | kOk, "App", "Vendor"));
    jtest::AddChild(app.get(), kFailed, "");
    jtest::AddChild(app.get(), kFailed, "Version");
    EXPECT_EQ(Lines(*app), "HKEY_CURRENT_USER\\Software\\Vendor\\App\\(default) | "
                           "HKEY_CURRENT_USER\\Software\\Vendor\\App\\Version");
}

namespace {

using namespace tasktest;

// A fill from Old to New whose journals ran: the disk journal copied Docs
// (b.txt failed) and Dx (failed whole), the registry journal copied the key
// Soft (its default value failed).
struct RunMigration : Migration {
    RunMigration()
        : Migration(OldPc().Build(), NewPc().Build())
    {
        Journal(TREETYPE_DISK, 1, 1);
        Journal(TREETYPE_REGISTRY, 1, 1);
        EXPECT_TRUE(Task().CreateJournals());
        for (size_t r = 0; r < Task().GetItemRootCount(); ++r)
            for (size_t j = 0; j < Task().GetItemRoot(r)->GetJournalCount(); ++j)
                for (CNNode *item : Task().GetItemRoot(r)->GetJournal(j)->GetChanges())
                    Mark(*item);
    }
    static ComputerBuilder OldPc()
    {
        ComputerBuilder b("Old", "alice", 1);
        b.Root(Disk(), "Disk")
            .Top(1, "C:\\", "Drive C Root Directory", "<Root Directory>")
            .Items({"C:\\Docs\\a.txt=5", "C:\\Docs\\b.txt=6",
                    "C:\\Dx\\A folder whose name is long enough to need the list to scroll sideways\\x.txt=2"});
        b.Root(Reg(), "Registry").Top(1, "HKEY_CURRENT_USER", "User Settings").Items({"HKEY_CURRENT_USER\\Soft|=4"});
        return b;
    }
    static ComputerBuilder NewPc()
    {
        ComputerBuilder b("New", "bob", 2);
        b.Root(Disk(), "Disk").Top(1, "C:\\", "Drive C Root Directory", "<Root Directory>");
        b.Root(Reg(), "Registry").Top(1, "HKEY_CURRENT_USER", "User Settings");
        return b;
    }
    // Items fail by name: b.txt, Dx and every default value.
    static void Mark(CNNode &item)
    {
        std::string name = item.GetName();
        bool failed = name == "b.txt" || name == "Dx" || (!item.IsSubtree() && name.empty());
        item.SetFlags((item.GetFlags() & ~NODE_STATUS_MASK) | (failed ? NODE_STATUS_FAILED : NODE_STATUS_SUCCEEDED));
        if (CNVTree *tree = item.AsTree())
            for (size_t i = 0; i < tree->GetChildCount(); ++i)
                Mark(*tree->GetChild(i));
    }
};

std::vector<std::string> ListLines(HWND list)
{
    std::vector<std::string> lines;
    int n = static_cast<int>(::SendMessageA(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        char text[512] = "";
        ::SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        lines.push_back(text);
    }
    return lines;
}

// The widest line in the list's font plus one average character.
int ExpectedExtent(HWND list, const std::vector<std::string> &lines)
{
    HDC dc = ::GetDC(list);
    HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageA(list, WM_GETFONT, 0, 0)));
    int widest = 0;
    for (const std::string &line : lines) {
        SIZE size = {};
        ::GetTextExtentPoint32A(dc, line.c_str(), static_cast<int>(line.size()), &size);
        widest = size.cx > widest ? size.cx : widest;
    }
    TEXTMETRICA metrics = {};
    ::GetTextMetricsA(dc, &metrics);
    ::SelectObject(dc, old);
    ::ReleaseDC(list, dc);
    return widest + metrics.tmAveCharWidth;
}

} // namespace

TEST(FailureLog, EachDialogListsTheFailedItemsOfTheTasksJournals)
{
    RunMigration m;
    struct Row {
        UINT id;
        const char *caption, *above;
    } rows[] = {
        {IDD_FILL_DONE, "Moving Van Filled", "The moving van has been filled successfully."},
        {IDD_UNLOAD_DONE, "Moving Van Unloaded", "The moving van has been unloaded successfully."},
        {IDD_UNDO_DONE, "Undo Complete", "You have successfully undone the unloading of the Moving Van."},
    };
    const std::vector<std::string> expected = {"C:\\Docs\\b.txt", "C:\\Dx", "HKEY_CURRENT_USER\\Soft\\(default)"};
    for (const Row &row : rows) {
        std::string caption, above;
        std::vector<std::string> lines;
        int extent = 0, expectedExtent = -1;
        tov::WhenDialogUp(row.caption, [&](HWND h) {
            caption = tov::WindowText(h);
            above = tov::WindowText(::GetWindow(h, GW_CHILD));
            HWND list = ::GetDlgItem(h, IDC_FAILURE_LIST);
            lines = ListLines(list);
            extent = static_cast<int>(::SendMessageA(list, LB_GETHORIZONTALEXTENT, 0, 0));
            expectedExtent = ExpectedExtent(list, lines);
            tov::ClickButton(h, IDOK);
        });
        RunFailureLogDialog(row.id, &m.Task());
        EXPECT_EQ(caption, row.caption);
        EXPECT_EQ(above, row.above);
        EXPECT_EQ(lines, expected);
        EXPECT_EQ(extent, expectedExtent);
    }
}

TEST(FailureLog, WithoutATaskTheListIsEmpty)
{
    std::vector<std::string> lines = {"garbage"};
    tov::WhenDialogUp("Moving Van Filled", [&](HWND h) {
        lines = ListLines(::GetDlgItem(h, IDC_FAILURE_LIST));
        tov::ClickButton(h, IDOK);
    });
    RunFailureLogDialog(IDD_FILL_DONE, nullptr);
    EXPECT_TRUE(lines.empty());
}
