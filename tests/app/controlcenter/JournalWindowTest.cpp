// The journal windows: a journal's entries or a task-item root's, their
// path texts, the Size, Action and Status columns, expanding, sorting by a
// heading's clicks with its arrow, and the opening item's link.
#include "app/controlcenter/JournalWindowRes.h"
#include "app/controlcenter/LogDoc.h"
#include "app/controlcenter/LogView.h"
#include "app/controlcenter/SimpleFrame.h"

#include "engine/journal/ChangeNodes.h"
#include "engine/snapshot/DiskTreeType.h"
#include "engine/snapshot/Machine.h"
#include "engine/snapshot/TreeBranch.h"
#include "engine/snapshot/TreeRoot.h"
#include "engine/tasks/ChangeList.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskItemRoot.h"
#include "engine/tasks/services/LocaleNumberFormat.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Builds change nodes by hand, shows them in real MDI journal windows and reads back what the
// document and the tree control hold. A window test fills the journals in m_data, then calls Open
// with a callback that hands them to the new CLogDoc; Open also sets m_view, through which the
// rows, headings and cell texts are read. Expanding and sorting go through the tree control and
// mouse messages to the header. The column texts are also tested without a window, since
// EntryColumnText is static.
const UINT IDR_TEST_MAIN = 128;
const UINT IDR_TEST_JOURNAL = 130;

// MFC needs an application object and its start-up calls before a frame or template can be used,
// and no MFC WinMain makes them here. As a global, theApp is constructed during static
// initialisation, so this is done before a test body runs.
class CJournalTestApp : public CWinApp {
public:
    CJournalTestApp()
    {
        AfxWinInit(GetModuleHandleA(nullptr), nullptr, const_cast<LPSTR>(""), SW_SHOW);
        InitApplication();
    }
} theApp;

// Builds a node's flag word. The action is a plain number shifted into its field, so a test can
// also pass values such as 1 or 7 that have no text; the status constants already stand at their
// bit position and are just ORed in. The subtree bit decides whether the node is a tree that can
// take children or a leaf that has a size.
DWORD Flags(bool subtree, DWORD action, DWORD status = NODE_STATUS_NONE)
{
    return (subtree ? static_cast<DWORD>(NODE_SUBTREE) : 0u) | NODE_LOADED | (action << NODE_ACTION_SHIFT) | status;
}

// A journal of the new computer's drive C: (the location branch).
struct Journals {
    // The declaration order matters: treeRoot is created from machine and itemRoot from task, so
    // both must be constructed first. Destruction runs in reverse, so itemRoot goes before task,
    // and machine before the disk type its tree root was initialised with.
    CDiskTreeType disk;
    CMachine machine;
    CTreeRoot *treeRoot;
    CTask task;
    CTaskItemRoot itemRoot;
    CTreeBranch *branch;

    Journals() : treeRoot(CTreeRoot::Create(&machine)), itemRoot(&task)
    {
        treeRoot->Init(&disk, "Disk", disk.GetImage(), CTreeRoot::stateLoaded);
        machine.AddTreeRoot(treeRoot);
        // Entry paths start from this base path. It has no trailing backslash, yet the paths come
        // out as "C:\Dir\j0-0.txt".
        branch = disk.NewBranch(treeRoot, 1, "C:", FALSE, "C:");
        treeRoot->GetBranches().Add(branch);
    }
    CChangeList *AddJournal()
    {
        // The same branch serves as both locations. The journal is marked as built without a build
        // having run, because the tests append its entries themselves.
        CChangeList *journal = new CChangeList(&itemRoot, branch, branch);
        itemRoot.AppendJournal(journal);
        journal->MarkBuilt();
        return journal;
    }
    // Appends a top entry. Only top entries carry a parent path, which is shown before the name:
    // "Program Files" and "App" give "Program Files\App". The size is dropped without notice when
    // the flags make a subtree.
    static CNNode *Top(CChangeList *journal, DWORD flags, const char *parentPath, const char *name,
                       ULONGLONG size = 0)
    {
        CNNode *node = CreateChangeNode(flags, journal);
        node->SetName(name);
        node->AsChange()->SetParentPath(parentPath);
        if (CChangeLeaf *leaf = ToChangeLeaf(node))
            leaf->SetSize(size);
        journal->AppendChange(node);
        return node;
    }
    // Adds an entry below another one. The parent must have been made with the subtree flag, since
    // the result of ToChangeTree is used unchecked. No parent path is set, so the row shows the
    // bare name.
    static CNNode *Child(CNNode *parent, DWORD flags, const char *name, ULONGLONG size = 0)
    {
        CNNode *node = ToChangeTree(parent)->CreateChild(flags);
        node->SetName(name);
        if (CChangeLeaf *leaf = ToChangeLeaf(node))
            leaf->SetSize(size);
        return node;
    }
};

// Formats the expected number with the same class and user settings as the window, so the tests
// hold under whatever separators the user has chosen. The buffer has ample room for the 20 digits
// of the largest 64-bit value and their separators.
std::string Grouped(const char *digits)
{
    char text[64] = "";
    CLocaleNumberFormat().Format(digits, text, sizeof text);
    return text;
}

// TearDown runs before the members are destroyed, so the windows are closed while the journals in
// m_data that they show still exist.
class JournalWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_main = new CMDIFrameWnd;
        ASSERT_TRUE(m_main->LoadFrame(IDR_TEST_MAIN));
        m_main->MoveWindow(0, 0, 800, 500);
        m_main->ShowWindow(SW_SHOW);
        // MFC takes the parent of a new MDI child frame from the application's main window, so
        // this must be set before Open creates one.
        theApp.m_pMainWnd = m_main;
        m_template = new CMultiDocTemplate(IDR_TEST_JOURNAL, RUNTIME_CLASS(CLogDoc), RUNTIME_CLASS(CSimpleFrame),
                                           RUNTIME_CLASS(CLogView));
        // AddDocTemplate would load the template's menu and accelerators, but this template is not
        // registered with the application. For the same reason TearDown deletes it.
        m_template->LoadTemplate();
    }
    void TearDown() override
    {
        m_template->CloseAllDocuments(FALSE);
        // MFC posts a quit message when the thread's main window is destroyed. Clearing the
        // pointer first keeps that message out of the queue that PumpPending and the next test
        // read.
        theApp.m_pMainWnd = nullptr;
        // This also frees the frame object, because a CFrameWnd deletes itself after its window is
        // gone; m_main must not be deleted as well.
        m_main->DestroyWindow();
        delete m_template;
        tov::PumpPending();
    }
    // A window as the journal template opens one: document, frame (the
    // document kept meanwhile), initialisation, title, initial update.
    template <class Init>
    CLogDoc *Open(Init init)
    {
        CLogDoc *doc = static_cast<CLogDoc *>(m_template->CreateNewDocument());
        // A document with this flag set deletes itself when its last view goes, which happens when
        // creating the frame fails halfway. The flag is back on before the window is used, so
        // closing the window frees the document.
        doc->m_bAutoDelete = FALSE;
        CFrameWnd *frame = m_template->CreateNewFrame(doc, nullptr);
        doc->m_bAutoDelete = TRUE;
        if (!frame)
            return nullptr;
        // The document must have its entries before the initial update, since the tests expect the
        // rows as soon as Open returns.
        init(doc);
        doc->SetTitle("Journal");
        m_template->InitialUpdateFrame(frame, doc, TRUE);
        POSITION pos = doc->GetFirstViewPosition();
        m_view = static_cast<CLogView *>(doc->GetNextView(pos));
        return doc;
    }
    SECTreeCtrl &Tree() { return m_view->GetTreeCtrl(); }
    // Reads one level only, from hFirst through its following siblings; a null item gives an empty
    // list.
    std::vector<std::string> RowTexts(HTREEITEM hFirst)
    {
        std::vector<std::string> texts;
        for (HTREEITEM h = hFirst; h; h = Tree().GetNextSiblingItem(h))
            texts.push_back(std::string(Tree().GetItemText(h)));
        return texts;
    }
    // Sends the button messages to the header itself, so the click takes the same way as a user's.
    // The middle of the heading is used because a press near its edge would start a column resize.
    void ClickHeading(int column)
    {
        CHeaderCtrl &header = m_view->GetHeaderCtrl();
        CRect item;
        header.SendMessage(HDM_GETITEMRECT, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item));
        CPoint mid = item.CenterPoint();
        header.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(mid.x, mid.y));
        header.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(mid.x, mid.y));
    }

    CMDIFrameWnd *m_main = nullptr;
    CMultiDocTemplate *m_template = nullptr;
    CLogView *m_view = nullptr;
    Journals m_data;
};

TEST_F(JournalWindowTest, OneJournalsRowsShowTheirPathsBelowTheBranch)
{
    CChangeList *journal = m_data.AddJournal();
    CNNode *root = Journals::Top(journal, Flags(true, NODE_ACTION_NONE), "", "");
    CNNode *app = Journals::Top(journal, Flags(true, NODE_ACTION_COPY), "Program Files", "App");
    // 3221225472 is 3 * 2^30, above the signed 32-bit maximum of 2147483647.
    Journals::Child(app, Flags(false, NODE_ACTION_COPY), "app.exe", 3221225472ull);
    Journals::Top(journal, Flags(false, NODE_ACTION_COPY), "Software\\Key", "");
    Journals::Top(journal, Flags(false, NODE_ACTION_COPY), "", "boot.ini", 10);
    CLogDoc *doc = Open([&](CLogDoc *d) { d->InitJournal(&journal->GetChanges(), &m_data.disk, journal); });
    ASSERT_NE(nullptr, doc);
    EXPECT_EQ(doc, journal->m_pOpenDocument);
    ASSERT_EQ(4, doc->GetItemCount());
    EXPECT_EQ(root, doc->GetItem(0));
    EXPECT_EQ(nullptr, doc->GetItem(4));
    EXPECT_EQ(nullptr, doc->GetItem(-1));
    EXPECT_STREQ("", doc->GetItemPath(nullptr));
    // An entry without path and name reads "(root)", one with only a path gets "(default)" as its
    // last part, and one with only a name shows just that.
    EXPECT_EQ(std::vector<std::string>({"(root)", "Program Files\\App", "Software\\Key\\(default)", "boot.ini"}),
              RowTexts(Tree().GetRootItem()));
    EXPECT_EQ("Name", std::string(m_view->GetColumnHeading(0)));
    EXPECT_EQ("Status", std::string(m_view->GetColumnHeading(3)));
    EXPECT_EQ(256, m_view->GetColumnWidth(0));
    EXPECT_EQ(LVCFMT_RIGHT, m_view->GetColumnFormat(1));

    // The first expansion inserts the children, once; a child shows its name.
    HTREEITEM hApp = Tree().GetNextSiblingItem(Tree().GetRootItem());
    EXPECT_EQ(nullptr, Tree().GetChildItem(hApp));
    Tree().Expand(hApp, TVE_EXPAND);
    EXPECT_EQ(std::vector<std::string>({"app.exe"}), RowTexts(Tree().GetChildItem(hApp)));
    Tree().Expand(hApp, TVE_COLLAPSE);
    Tree().Expand(hApp, TVE_EXPAND);
    EXPECT_EQ(1u, RowTexts(Tree().GetChildItem(hApp)).size());
    // Sizes are unsigned 64-bit in the user's format; subtrees show none.
    HTREEITEM hExe = Tree().GetChildItem(hApp);
    EXPECT_EQ(Grouped("3221225472"), std::string(m_view->GetColumnText(hExe, 1)));
    EXPECT_EQ("", std::string(m_view->GetColumnText(hApp, 1)));

    // Closing the window clears the item's link.
    doc->OnCloseDocument();
    EXPECT_EQ(nullptr, journal->m_pOpenDocument);
}

TEST(JournalColumns, ActionAndStatusTexts)
{
    CTask task;
    CTaskItemRoot root(&task);
    CChangeList journal(&root);
    const struct {
        DWORD action, status;
        const char *actionText, *statusText;
    } cases[] = {
        {NODE_ACTION_NONE, NODE_STATUS_NONE, "No Action", "Not Processed"},
        {NODE_ACTION_DELETE, NODE_STATUS_SUCCEEDED, "Delete", "Succeeded"},
        {NODE_ACTION_COPY, NODE_STATUS_FAILED, "Copy", "Failed"},
        {NODE_ACTION_COPYSPECIAL, NODE_STATUS_USERSTOP, "Copy Special", "User Stop"},
        {1, NODE_STATUS_NONE, "Internal Error", "Not Processed"}, // ignore never stands in a journal
        {7, NODE_STATUS_NONE, "Internal Error", "Not Processed"},
    };
    for (const auto &c : cases) {
        for (bool subtree : {false, true}) {
            // The node is not appended to the journal, so the test owns it and frees it before the
            // journal goes.
            std::unique_ptr<CNNode> node(CreateChangeNode(Flags(subtree, c.action, c.status), &journal));
            EXPECT_EQ(c.actionText, std::string(CLogView::EntryColumnText(node.get(), 2))) << c.action;
            EXPECT_EQ(c.statusText, std::string(CLogView::EntryColumnText(node.get(), 3))) << c.status;
            EXPECT_EQ("Internal Error", std::string(CLogView::EntryColumnText(node.get(), 4)));
        }
    }
    std::unique_ptr<CNNode> huge(CreateChangeNode(Flags(false, NODE_ACTION_COPY), &journal));
    // This is 2^64 - 1, which would read as -1 if taken as signed.
    ToChangeLeaf(huge.get())->SetSize(0xFFFFFFFFFFFFFFFFull);
    EXPECT_EQ(Grouped("18446744073709551615"), std::string(CLogView::EntryColumnText(huge.get(), 1)));
}

TEST_F(JournalWindowTest, ATaskItemRootListsItsJournalsOneAfterAnother)
{
    std::vector<CNNode *> entries;
    for (int j = 0; j < 3; ++j) {
        CChangeList *journal = m_data.AddJournal();
        // The journals get 2, 3 and 4 entries, so rows 0-1, 2-4 and 5-8 belong to them in turn.
        // The row order used below crosses these borders in both directions.
        for (int i = 0; i < 2 + j; ++i) {
            std::string name = "j" + std::to_string(j) + "-" + std::to_string(i) + ".txt";
            entries.push_back(Journals::Top(journal, Flags(false, NODE_ACTION_COPY), j == 1 ? "" : "Dir", name.c_str()));
        }
    }
    CUIRoot item;
    CLogDoc *doc = Open([&](CLogDoc *d) { d->InitTaskJournal(&m_data.itemRoot, 0, &item); });
    ASSERT_NE(nullptr, doc);
    ASSERT_EQ(9, doc->GetItemCount());
    // Back and forth, the same entries at the same rows.
    for (int i : {0, 1, 2, 3, 4, 8, 5, 1, 7, 6, 0, 8}) {
        EXPECT_EQ(entries[static_cast<size_t>(i)], doc->GetItem(i)) << i;
        EXPECT_EQ(entries[static_cast<size_t>(i)], doc->GetItem(i)) << i;
    }
    EXPECT_EQ(nullptr, doc->GetItem(9));
    // Asking for a row past the end must not disturb the lookups that follow.
    EXPECT_EQ(entries[4], doc->GetItem(4));
    // Top rows start from the location branch's base path.
    EXPECT_STREQ("C:\\Dir\\j0-0.txt", doc->GetItemPath(entries[0]));
    EXPECT_STREQ("C:\\j1-0.txt", doc->GetItemPath(entries[2]));
    EXPECT_EQ(9u, RowTexts(Tree().GetRootItem()).size());
    // Closing writes to the link in item, which is a local, so it has to happen before the test
    // returns.
    doc->OnCloseDocument();
    EXPECT_EQ(nullptr, item.m_pOpenDocument);
}

TEST_F(JournalWindowTest, HeadingsSortEveryLevelAndShowTheArrow)
{
    CChangeList *journal = m_data.AddJournal();
    CNNode *dir = Journals::Top(journal, Flags(true, NODE_ACTION_NONE), "", "Dir");
    Journals::Child(dir, Flags(false, NODE_ACTION_COPY), "small", 1);
    Journals::Child(dir, Flags(false, NODE_ACTION_COPY), "big", 5000000000ull);
    Journals::Top(journal, Flags(false, NODE_ACTION_COPY, NODE_STATUS_FAILED), "", "b.txt", 300);
    Journals::Top(journal, Flags(false, NODE_ACTION_COPYSPECIAL), "", "C.txt", 4294967296ull);
    Journals::Top(journal, Flags(false, NODE_ACTION_DELETE, NODE_STATUS_SUCCEEDED), "", "a.txt", 20);
    CLogDoc *doc = Open([&](CLogDoc *d) { d->InitJournal(&journal->GetChanges(), &m_data.disk, journal); });
    ASSERT_NE(nullptr, doc);
    HTREEITEM hDir = Tree().GetRootItem();
    // The children must be inserted before the clicks, or there would be no second level to sort.
    Tree().Expand(hDir, TVE_EXPAND);

    // Size: the largest first (64-bit), the subtree counting as 0; then the other way.
    ClickHeading(1);
    // C.txt has 2^32 bytes, whose low 32 bits are zero; a 32-bit comparison would rank it level
    // with Dir.
    EXPECT_EQ(std::vector<std::string>({"C.txt", "b.txt", "a.txt", "Dir"}), RowTexts(Tree().GetRootItem()));
    EXPECT_EQ(std::vector<std::string>({"big", "small"}), RowTexts(Tree().GetChildItem(hDir)));
    // Image 0 marks descending, 1 ascending and -1 no arrow.
    EXPECT_EQ(0, m_view->GetColumnImage(1));
    EXPECT_EQ(1, m_view->GetSortColumn());
    ClickHeading(1);
    EXPECT_EQ(std::vector<std::string>({"Dir", "a.txt", "b.txt", "C.txt"}), RowTexts(Tree().GetRootItem()));
    EXPECT_EQ(std::vector<std::string>({"small", "big"}), RowTexts(Tree().GetChildItem(hDir)));
    EXPECT_EQ(1, m_view->GetColumnImage(1));

    // Action: descending; Size loses its arrow.
    ClickHeading(2);
    EXPECT_EQ(-1, m_view->GetColumnImage(1));
    EXPECT_EQ(0, m_view->GetColumnImage(2));
    EXPECT_EQ(std::vector<std::string>({"C.txt", "b.txt", "a.txt", "Dir"}), RowTexts(Tree().GetRootItem()));
    ClickHeading(3);
    std::vector<std::string> byStatus = RowTexts(Tree().GetRootItem());
    // Dir and C.txt are both unprocessed and tie, so only the first two rows are checked.
    ASSERT_EQ(4u, byStatus.size());
    EXPECT_EQ("b.txt", byStatus[0]); // Failed
    EXPECT_EQ("a.txt", byStatus[1]); // Succeeded

    // Name, twice: ascending by path text, ignoring case. Each comparison
    // keeps the first path while it asks for the second.
    ClickHeading(0);
    EXPECT_EQ(std::vector<std::string>({"Dir", "C.txt", "b.txt", "a.txt"}), RowTexts(Tree().GetRootItem()));
    ClickHeading(0);
    // By character code the order would be C.txt, Dir, a.txt, b.txt, as capitals come before small
    // letters.
    EXPECT_EQ(std::vector<std::string>({"a.txt", "b.txt", "C.txt", "Dir"}), RowTexts(Tree().GetRootItem()));
    EXPECT_EQ(1, m_view->GetColumnImage(0));
    EXPECT_EQ(-1, m_view->GetColumnImage(3));
}

} // namespace
