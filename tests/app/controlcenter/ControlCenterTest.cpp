// The Control Center's windows in the test's own process: the main frame
// (bars, the project pane docked left, its View command, menus counted
// while open, the poll timer, commands routed to the project tree's
// selected item), the project tree over a computer's items, the snapshot
// windows the items open through the document templates (lazy subtrees,
// branch filter, the list and its sorting, the names shown) and the
// templates' own file prompts and files.
#include "app/controlcenter/BxDocTemplate.h"
#include "app/controlcenter/ChildFrame.h"
#include "app/controlcenter/ControlCenterHost.h"
#include "app/controlcenter/ControlCenterRes.h"
#include "app/controlcenter/LeftView.h"
#include "app/controlcenter/LogDoc.h"
#include "app/controlcenter/LogView.h"
#include "app/controlcenter/SimpleFrame.h"
#include "app/controlcenter/MainFrame.h"
#include "app/controlcenter/RuleSetFilePrompt.h"
#include "app/controlcenter/TolvaDoc.h"
#include "app/controlcenter/TolvaView.h"
#include "app/controlcenter/TransferPrompts.h"

#include "common/SystemCalls.h"
#include "engine/snapshot/Machine.h"
#include "engine/snapshot/SnapshotRes.h"
#include "engine/snapshot/TreeBranch.h"
#include "engine/snapshot/TreeRoot.h"

#include "tests/app/controlcenter/CenterSamples.h"
#include "tests/support/GuiDriver.h"
#include "tests/support/MessageBoxCapture.h"
#include "tests/support/SystemCallOverride.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The one MFC application object all the tests run under. It is a global, so its constructor has
// finished the MFC start-up before any test body creates a window, and its command routing puts
// the current project ahead of the application's own handlers.
class CCenterTestApp : public CWinApp {
public:
    CCenterTestApp()
    {
        // These two calls are what AfxWinMain makes at the start of an ordinary MFC program. They
        // come in this order because InitApplication relies on the instance handles AfxWinInit
        // stores. The cast is there because the command line parameter isn't const.
        AfxWinInit(GetModuleHandleA(nullptr), nullptr, const_cast<LPSTR>(""), SW_SHOW);
        InitApplication();
    }
    BOOL OnCmdMsg(UINT nID, int nCode, void *pExtra, AFX_CMDHANDLERINFO *pHandlerInfo) override
    {
        // The project is asked for on each command, so no pointer to it is kept here between
        // tests. If there is none, or its OnCmdMsg returns FALSE, the command falls through to
        // CWinApp; if it returns TRUE, CWinApp isn't asked.
        CProject *pProject = cctest::RoutedProject();
        return (pProject && pProject->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) ||
               CWinApp::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }
} theApp;

// A project item with a command of its own, counting what reaches it.
class CCountingItem : public CUIRoot {
public:
    explicit CCountingItem(const char *name) { SetName(name); }
    void OnDelete() { ++deletes; }
    // Replaces the base's properties with a counter, so choosing Properties in a test opens no
    // window that would have to be closed.
    void ShowProperties() override { ++properties; }
    int deletes = 0;
    int properties = 0;
    DECLARE_MESSAGE_MAP()
};

// The 32802 entry does two jobs: it delivers the command to OnDelete, and its mere presence makes
// MFC enable the menu entry while this item is in the command route. Anything else is looked up in
// CUIRoot's map.
BEGIN_MESSAGE_MAP(CCountingItem, CUIRoot)
    ON_COMMAND(32802, OnDelete)
END_MESSAGE_MAP()

std::vector<std::string> RowTexts(CTreeCtrl &tree, HTREEITEM hParent)
{
    // Walks one level only, in the order the rows stand, and counts the rows of a collapsed parent
    // too. Passing TVI_ROOT gives the top rows. Each text is copied into the vector before the
    // temporary CString goes.
    std::vector<std::string> texts;
    for (HTREEITEM h = tree.GetChildItem(hParent); h; h = tree.GetNextSiblingItem(h))
        texts.push_back(static_cast<LPCSTR>(tree.GetItemText(h)));
    return texts;
}

HTREEITEM FindRow(CTreeCtrl &tree, HTREEITEM hParent, const std::string &text)
{
    // The comparison respects case and stops at the first match among the direct children, so a
    // row deeper down gives nullptr.
    for (HTREEITEM h = tree.GetChildItem(hParent); h; h = tree.GetNextSiblingItem(h)) {
        if (text == static_cast<LPCSTR>(tree.GetItemText(h)))
            return h;
    }
    return nullptr;
}

std::vector<std::string> ListTexts(CListCtrl &list, int column = 0)
{
    // Texts are read by position, so the result shows the order the list has after its last sort.
    // That is how the sorting checks below see the effect of a heading click.
    std::vector<std::string> texts;
    for (int i = 0; i < list.GetItemCount(); ++i)
        texts.push_back(static_cast<LPCSTR>(list.GetItemText(i, column)));
    return texts;
}

void ClickListHeading(CListCtrl &list, int column)
{
    // The click goes to the list's header control itself, so the list sorts by way of the header's
    // own notification, as with a real mouse.
    HWND hHeader = reinterpret_cast<HWND>(list.SendMessage(LVM_GETHEADER));
    RECT item = {};
    ::SendMessageA(hHeader, HDM_GETITEMRECT, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item));
    // The item rectangle and the mouse messages both use the header's client coordinates, so
    // nothing is converted. The middle keeps clear of the dividers, where a press would begin
    // resizing: a column from 0 to 192 is clicked at x = 96. Pressing and releasing at the same
    // point makes it a click, not a drag.
    LPARAM mid = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
    ::SendMessageA(hHeader, WM_LBUTTONDOWN, MK_LBUTTON, mid);
    ::SendMessageA(hHeader, WM_LBUTTONUP, 0, mid);
}

// Menu entry state after the frame updated the popup holding it.
UINT MenuState(CFrameWnd *pFrame, UINT nPopup, UINT nID)
{
    // nPopup is the position in the menu bar counted from 0. It must be the popup that really
    // holds nID: 1 for command 32802 and 2 for the Project Pane entry in these tests.
    HMENU hPopup = ::GetSubMenu(::GetMenu(pFrame->m_hWnd), static_cast<int>(nPopup));
    // MFC runs its update handlers on this message, so check marks and graying are brought up to
    // date without a menu appearing. FALSE in the high word says it isn't the system menu.
    pFrame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hPopup), MAKELPARAM(nPopup, FALSE));
    return ::GetMenuState(hPopup, nID, MF_BYCOMMAND);
}

// Gives each test a real, visible main frame, one template for snapshots and one for journals, and
// a window host that joins them to the items' Open. Items belong to the test bodies, and their
// rows and windows must be gone before they are.
class ControlCenterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // There is no matching delete: a CFrameWnd deletes itself once its window is destroyed,
        // which TearDown brings about with DestroyWindow.
        m_frame = new CMainFrame;
        ASSERT_TRUE(m_frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
        m_frame->MoveWindow(0, 0, 900, 600);
        m_frame->ShowWindow(SW_SHOW);
        m_frame->UpdateWindow();
        // MFC code that asks AfxGetMainWnd gets this frame. TearDown clears the pointer before
        // destroying the frame so that it doesn't dangle.
        theApp.m_pMainWnd = m_frame;
        m_journals = new CLstDocTemplate;
        m_snapshots = new CMssDocTemplate;
        m_journals->LoadTemplate();
        m_snapshots->LoadTemplate();
        // Snapshots first, journals second. Both members have the same pointer type, so the
        // compiler would accept them swapped.
        m_host = std::make_unique<CControlCenterHost>(m_snapshots, m_journals);
        // The call hands back the host that was installed before, which TearDown puts back.
        m_prevHost = SetUIWindowHost(m_host.get());
    }
    void TearDown() override
    {
        // Documents go first, while the host, the main frame and their templates still exist.
        // FALSE means the session isn't ending.
        m_snapshots->CloseAllDocuments(FALSE);
        m_journals->CloseAllDocuments(FALSE);
        SetUIWindowHost(m_prevHost);
        // The rows are removed while the tree still has its window, so this has to come before
        // DestroyWindow.
        m_frame->GetProjectTree().RemoveAllNodes();
        theApp.m_pMainWnd = nullptr;
        m_frame->DestroyWindow();
        // The fixture frees the templates itself. By now their documents are closed and the
        // previous host is back, so the host that was given these pointers is no longer the
        // installed one.
        delete m_journals;
        delete m_snapshots;
        // Messages posted while the windows closed are handled here and don't spill over into the
        // next test.
        tov::PumpPending();
    }
    CProjectTree &Tree() { return m_frame->GetProjectTree(); }
    // Windows and rows go before the test's items do.
    void CloseAll()
    {
        // TearDown does the same work, but too late for items that are locals of a test body,
        // since those are destroyed before TearDown runs. A test that gave such items rows or
        // snapshot windows therefore calls this as its last step. Journal windows aren't covered.
        m_snapshots->CloseAllDocuments(FALSE);
        Tree().RemoveAllNodes();
    }

    // The open snapshot window's document, frame and panes.
    CTolvaDoc *OnlySnapshotDoc()
    {
        // GetNextDoc moves pos on to the following document, so a null pos afterwards means there
        // was just one. With none open the check passes as well and the result is null, which is
        // why callers test it. With two, the check fails but the first document is still returned.
        POSITION pos = m_snapshots->GetFirstDocPosition();
        CDocument *pDoc = pos ? m_snapshots->GetNextDoc(pos) : nullptr;
        EXPECT_EQ(nullptr, pos) << "one snapshot window";
        return static_cast<CTolvaDoc *>(pDoc);
    }
    static CChildFrame *FrameOf(CDocument *pDoc)
    {
        // Any view would do, since the panes of a window share one frame and GetParentFrame climbs
        // up to it. The document must have at least one view.
        POSITION pos = pDoc->GetFirstViewPosition();
        CView *pView = pDoc->GetNextView(pos);
        return static_cast<CChildFrame *>(pView->GetParentFrame());
    }
    static CLeftView *Left(CDocument *pDoc)
    {
        // Row 0, column 0 of the splitter is the tree pane. The cast isn't checked, so this is for
        // snapshot documents only; a journal's window has a different frame and view.
        return static_cast<CLeftView *>(FrameOf(pDoc)->GetSplitter().GetPane(0, 0));
    }
    static CTolvaView *Right(CDocument *pDoc) { return FrameOf(pDoc)->GetRightPane(); }

    CMainFrame *m_frame = nullptr;
    CBxDocTemplate *m_journals = nullptr;
    CBxDocTemplate *m_snapshots = nullptr;
    std::unique_ptr<CControlCenterHost> m_host;
    CUIWindowHost *m_prevHost = nullptr;
};

using cctest::OldComputer;

} // namespace

TEST_F(ControlCenterTest, FrameHasItsBarsAndThePaneDockedLeft)
{
    ASSERT_NE(nullptr, m_frame->GetControlBar(AFX_IDW_STATUS_BAR));
    ASSERT_NE(nullptr, m_frame->GetControlBar(AFX_IDW_TOOLBAR));
    // Seven buttons: five commands, a separator, Help.
    EXPECT_EQ(7, static_cast<int>(m_frame->GetToolBar().SendMessage(TB_BUTTONCOUNT)));
    // Disabled buttons have looks of their own, one per image.
    auto hDisabled = reinterpret_cast<HIMAGELIST>(m_frame->GetToolBar().SendMessage(TB_GETDISABLEDIMAGELIST));
    ASSERT_NE(nullptr, hDisabled);
    // Six rather than seven, because the separator takes a button's place but has no image.
    EXPECT_EQ(6, ImageList_GetImageCount(hDisabled));
    // Filled beforehand so that a status bar that wrote nothing couldn't pass for one showing the
    // right text.
    char message[64] = "garbage";
    m_frame->GetStatusBar().SendMessage(SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(message));
    EXPECT_STREQ("Ready", message);
    EXPECT_EQ(100u, m_frame->GetProjectWnd().GetDlgCtrlID());
    EXPECT_EQ("Tovanel Project", tov::WindowText(m_frame->GetProjectWnd().m_hWnd));

    CRect client, pane;
    ::GetClientRect(m_frame->m_hWnd, &client);
    // GetWindowRect answers in screen coordinates, so the frame's client area is converted to
    // match before the left edges are compared.
    m_frame->ClientToScreen(&client);
    m_frame->GetProjectWnd().GetWindowRect(&pane);
    EXPECT_EQ(client.left, pane.left);
    EXPECT_EQ(150, pane.Width());
    EXPECT_TRUE(Tree().IsWindowVisible());
    EXPECT_EQ(IDC_PROJECT_TREE, Tree().GetDlgCtrlID());

    // View/Project Pane: hides and unchecks, then back docked where it was.
    EXPECT_TRUE(MenuState(m_frame, 2, ID_VIEW_PROJECT_PANE) & MF_CHECKED);
    m_frame->SendMessage(WM_COMMAND, ID_VIEW_PROJECT_PANE);
    EXPECT_FALSE(m_frame->GetProjectWnd().IsVisible());
    EXPECT_FALSE(MenuState(m_frame, 2, ID_VIEW_PROJECT_PANE) & MF_CHECKED);
    m_frame->SendMessage(WM_COMMAND, ID_VIEW_PROJECT_PANE);
    ASSERT_TRUE(m_frame->GetProjectWnd().IsVisible());
    // MFC can leave the layout to idle time after a bar is shown, and no idle loop runs here.
    // Laying out at once makes the rectangle read next the final one.
    m_frame->RecalcLayout();
    m_frame->GetProjectWnd().GetWindowRect(&pane);
    EXPECT_EQ(client.left, pane.left);
    EXPECT_EQ(150, pane.Width());
    EXPECT_TRUE(MenuState(m_frame, 2, ID_VIEW_PROJECT_PANE) & MF_CHECKED);
}

namespace {

std::vector<std::pair<UINT, ULONG_PTR>> g_helpCalls;
BOOL WINAPI RecordHelp(HWND, LPCSTR, UINT uCommand, ULONG_PTR dwData)
{
    g_helpCalls.emplace_back(uCommand, dwData);
    return TRUE;
}

} // namespace

// F1 over the pane: its own topic unless the request names one.
TEST_F(ControlCenterTest, ThePaneAnswersHelpWithItsOwnTopic)
{
    tov::SystemCallOverride help(&CSystemCalls::WinHelpA, &RecordHelp);
    // The vector outlives a test, so calls from an earlier run would otherwise be counted as well.
    g_helpCalls.clear();
    // A data value of 0 names no topic, so the pane falls back to its own, 0x20000 + 135. The next
    // request names 0x20000 + 300 and must arrive unchanged.
    EXPECT_TRUE(m_frame->GetProjectWnd().SendMessage(WM_COMMANDHELP, 0, 0));
    EXPECT_TRUE(m_frame->GetProjectWnd().SendMessage(WM_COMMANDHELP, 0, 0x20000 + 300));
    ASSERT_EQ(2u, g_helpCalls.size());
    EXPECT_EQ(std::make_pair(static_cast<UINT>(HELP_CONTEXT), static_cast<ULONG_PTR>(0x20000 + 135)), g_helpCalls[0]);
    EXPECT_EQ(static_cast<ULONG_PTR>(0x20000 + 300), g_helpCalls[1].second);
}

TEST_F(ControlCenterTest, MenusAreCountedWhileOpenAndThePollTimerTicks)
{
    EXPECT_EQ(0, m_frame->GetOpenMenuCount());
    // The menu loop messages are sent to the frame, the pane and the tree in turn, since a menu
    // may be opened from each. All three must change the one count the frame keeps, and it must be
    // back at 0 before the next window's turn.
    for (HWND h : {m_frame->m_hWnd, m_frame->GetProjectWnd().m_hWnd, Tree().m_hWnd}) {
        ::SendMessageA(h, WM_ENTERMENULOOP, TRUE, 0);
        EXPECT_EQ(1, m_frame->GetOpenMenuCount());
        ::SendMessageA(h, WM_EXITMENULOOP, TRUE, 0);
        EXPECT_EQ(0, m_frame->GetOpenMenuCount());
    }

    int polls = 0;
    m_frame->StartPollTimer(0, [&] { ++polls; });
    EXPECT_EQ(0u, m_frame->GetPollTimer()) << "a broadcast port: no timer";
    // The same call with an interval other than 0 does start the timer. That sets it apart from
    // the call above, which must leave the timer id at 0.
    m_frame->StartPollTimer(20, [&] { ++polls; });
    EXPECT_EQ(1u, m_frame->GetPollTimer());
    // Two polls rather than one show that the timer repeats. Timer messages arrive only while
    // messages are pumped, and the limit keeps a dead timer from hanging the test.
    EXPECT_TRUE(tov::PumpUntil([&] { return polls >= 2; }, 5000));
}

TEST_F(ControlCenterTest, WithTheFocusInTheTreeCommandsReachTheSelectedItemFirst)
{
    CCountingItem first("first"), second("second");
    Tree().InsertNode(&first);
    Tree().InsertNode(&second);
    // The second item is chosen on purpose: routing to the first row instead of the selected one
    // would show up as a count on the wrong item.
    Tree().SelectItem(second.m_hTreeItem);

    Tree().SetFocus();
    m_frame->SendMessage(WM_COMMAND, 32802);
    EXPECT_EQ(0, first.deletes);
    EXPECT_EQ(1, second.deletes);
    // The item's handler enables its menu entry; without the tree's focus
    // nothing handles Delete and the framework disables it.
    EXPECT_FALSE(MenuState(m_frame, 1, 32802) & MF_GRAYED);

    // The selection stays on the second item. Only the focus moves, so what changes from here on
    // is due to the focus alone.
    m_frame->SetFocus();
    m_frame->SendMessage(WM_COMMAND, 32802);
    EXPECT_EQ(1, second.deletes);
    EXPECT_TRUE(MenuState(m_frame, 1, 32802) & MF_GRAYED);
    CloseAll();
}

TEST_F(ControlCenterTest, ARightClickShowsTheMenuOfTheRowUnderTheMouse)
{
    CCountingItem first("first"), second("second");
    Tree().InsertNode(&first);
    Tree().InsertNode(&second);
    Tree().SelectItem(first.m_hTreeItem);
    CRect row;
    // TRUE asks for the rectangle of the text alone, so its center lies on the label and not in
    // the empty part of the row.
    ASSERT_TRUE(Tree().GetItemRect(second.m_hTreeItem, &row, TRUE));
    CPoint at = row.CenterPoint();

    // The tree tracks the right button until it is released (posted first),
    // selecting the row under it.
    Tree().PostMessage(WM_RBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    Tree().SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
    tov::PumpPending();
    EXPECT_EQ(&second, Tree().GetSelectedUIRoot());

    // The -1 values can't come from a real count, so an action that never ran is told apart from
    // one that saw no menu.
    int menusDuring = -1, entries = -1;
    CUIRoot *selectedDuring = nullptr;
    // The WM_CONTEXTMENU sent below doesn't return while its menu is open. This action is posted
    // beforehand so that it runs inside the menu's own message loop, looks around, and ends the
    // menu with EndMenu. Without that the send would wait for a user.
    tov::PostAction([&] {
        menusDuring = m_frame->GetOpenMenuCount();
        selectedDuring = Tree().GetSelectedUIRoot();
        // "#32768" is the window class Windows uses for menus, and MN_GETHMENU turns such a window
        // into its menu handle.
        if (HWND hMenuWnd = FindWindowA("#32768", nullptr))
            entries = GetMenuItemCount(reinterpret_cast<HMENU>(::SendMessageA(hMenuWnd, MN_GETHMENU, 0, 0)));
        EndMenu();
    });
    // WM_CONTEXTMENU carries screen coordinates, unlike the mouse messages above, which took the
    // same point in client coordinates.
    Tree().ClientToScreen(&at);
    Tree().SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Tree().m_hWnd), MAKELPARAM(at.x, at.y));
    tov::PumpPending();
    EXPECT_EQ(1, menusDuring) << "a context menu counts as an open menu";
    EXPECT_EQ(&second, selectedDuring);
    EXPECT_EQ(1, entries) << "the item's own entry: Properties";
    EXPECT_EQ(0, m_frame->GetOpenMenuCount());
    // The chosen entry comes back to the tree and reaches the selected item.
    Tree().SendMessage(WM_COMMAND, ID_ITEM_PROPERTIES);
    EXPECT_EQ(0, first.properties);
    EXPECT_EQ(1, second.properties);

    // Beside every row: no menu.
    bool menuShown = false, looked = false;
    // With no menu expected there is no menu loop to run the action, so the PumpUntil below does.
    // The looked flag proves that the check took place, since menuShown would be false without it
    // too.
    tov::PostAction([&] {
        looked = true;
        // A menu window can exist without being on the screen, so only a visible one counts.
        menuShown = FindWindowA("#32768", nullptr) != nullptr && IsWindowVisible(FindWindowA("#32768", nullptr));
        EndMenu();
    });
    CRect client;
    Tree().GetClientRect(&client);
    // Five pixels in from the lower left corner, well below the two rows at the top. The miss must
    // also leave the selection as it was.
    CPoint below(client.left + 5, client.bottom - 5);
    Tree().ClientToScreen(&below);
    Tree().SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Tree().m_hWnd), MAKELPARAM(below.x, below.y));
    EXPECT_TRUE(tov::PumpUntil([&] { return looked; }, 5000));
    EXPECT_FALSE(menuShown);
    EXPECT_EQ(&second, Tree().GetSelectedUIRoot());
    CloseAll();
}

TEST_F(ControlCenterTest, TreeRowsFollowTheItems)
{
    std::unique_ptr<CMachine> pc = OldComputer();
    CCountingItem task("OLD-PC to NEW-PC");
    ASSERT_NE(nullptr, Tree().InsertNode(pc.get()));
    Tree().InsertNode(&task);
    EXPECT_EQ(std::vector<std::string>({"OLD-PC", "OLD-PC to NEW-PC"}), RowTexts(Tree(), TVI_ROOT));
    // Every row beneath the computer at once, each knowing its item.
    std::vector<std::string> roots = RowTexts(Tree(), pc->m_hTreeItem);
    // The sample computer has two roots, the disk at index 0 and the registry at index 1.
    ASSERT_EQ(2u, roots.size());
    CTreeRoot *disk = pc->GetTreeRoot(0);
    EXPECT_EQ(static_cast<LPCSTR>(disk->GetName()), roots[0]);
    ASSERT_NE(nullptr, disk->m_hTreeItem);
    EXPECT_EQ(disk, Tree().GetItemOf(disk->m_hTreeItem));
    EXPECT_EQ(disk->GetChildCount(), static_cast<int>(RowTexts(Tree(), disk->m_hTreeItem).size()));
    EXPECT_TRUE(Tree().ItemHasChildren(pc->m_hTreeItem));
    EXPECT_FALSE(Tree().ItemHasChildren(task.m_hTreeItem));

    pc->SetName("Old Laptop");
    Tree().UpdateItemText(pc.get());
    EXPECT_EQ(std::vector<std::string>({"Old Laptop", "OLD-PC to NEW-PC"}), RowTexts(Tree(), TVI_ROOT));

    HTREEITEM hDiskRow = disk->m_hTreeItem;
    // This takes away the rows only. The machine and its roots live on, so their cleared handles
    // can be read straight afterwards.
    Tree().RemoveNode(pc.get());
    EXPECT_EQ(nullptr, pc->m_hTreeItem);
    EXPECT_EQ(nullptr, disk->m_hTreeItem) << "rows beneath forget theirs too";
    EXPECT_NE(hDiskRow, nullptr);
    EXPECT_EQ(std::vector<std::string>({"OLD-PC to NEW-PC"}), RowTexts(Tree(), TVI_ROOT));
    CloseAll();
}

TEST_F(ControlCenterTest, SnapshotWindowInsertsSubtreesOnceAndListsTheSelectedOnesChildren)
{
    std::unique_ptr<CMachine> pc = OldComputer();
    CTreeRoot *disk = pc->GetTreeRoot(0);
    Tree().InsertNode(pc.get());
    // Enter on the tree opens the selected item: the root's full snapshot.
    HTREEITEM hFull = Tree().GetChildItem(disk->m_hTreeItem);
    ASSERT_NE(nullptr, hFull);
    Tree().SelectItem(hFull);
    // Built by hand as the tree control would build it on Enter, then sent to the pane, since a
    // control notifies its parent and not itself.
    NMHDR enter = {Tree().m_hWnd, static_cast<UINT_PTR>(Tree().GetDlgCtrlID()), static_cast<UINT>(NM_RETURN)};
    m_frame->GetProjectWnd().SendMessage(WM_NOTIFY, enter.idFrom, reinterpret_cast<LPARAM>(&enter));

    CTolvaDoc *doc = OnlySnapshotDoc();
    ASSERT_NE(nullptr, doc);
    CUIRoot *full = Tree().GetItemOf(hFull);
    EXPECT_EQ(doc, full->m_pOpenDocument);
    EXPECT_TRUE(tov::WindowText(FrameOf(doc)->m_hWnd).find("OLD-PC") != std::string::npos);
    CTreeCtrl &left = Left(doc)->GetTreeCtrl();
    HTREEITEM hTop = left.GetRootItem();
    ASSERT_NE(nullptr, hTop);
    EXPECT_EQ("(root)", std::string(left.GetItemText(hTop)));

    // The top's first expansion inserts the subtrees (no leaves); again
    // inserts nothing more.
    left.Expand(hTop, TVE_EXPAND);
    std::vector<std::string> drives = RowTexts(left, hTop);
    ASSERT_EQ(1u, drives.size());
    HTREEITEM hC = left.GetChildItem(hTop);
    left.Expand(hC, TVE_EXPAND);
    EXPECT_EQ(std::vector<std::string>({"Data", "Program Files"}), RowTexts(left, hC));
    left.Expand(hC, TVE_COLLAPSE);
    left.Expand(hC, TVE_EXPAND);
    // If each expansion inserted the subtrees again, this second one would leave 4 rows instead of
    // 2.
    EXPECT_EQ(2u, RowTexts(left, hC).size());

    // Selecting Data lists its children, subtrees and leaves, with sizes.
    HTREEITEM hData = FindRow(left, hC, "Data");
    left.SelectItem(hData);
    CListCtrl &list = Right(doc)->GetListCtrl();
    EXPECT_EQ(5, list.GetItemCount());
    LVCOLUMNA column = {};
    char heading[32] = "garbage";
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.pszText = heading;
    // The size counts characters because heading is a char array. The same buffer serves both
    // columns, so the second call must replace "Name" with "Size".
    column.cchTextMax = sizeof heading;
    ASSERT_TRUE(list.SendMessage(LVM_GETCOLUMNA, 0, reinterpret_cast<LPARAM>(&column)));
    EXPECT_STREQ("Name", heading);
    EXPECT_EQ(192, column.cx);
    ASSERT_TRUE(list.SendMessage(LVM_GETCOLUMNA, 1, reinterpret_cast<LPARAM>(&column)));
    EXPECT_STREQ("Size", heading);

    // Name: ignoring case, so abc and ABC stand together.
    ClickListHeading(list, 0);
    std::vector<std::string> byName = ListTexts(list);
    ASSERT_EQ(5u, byName.size());
    EXPECT_EQ("aaa", byName[0]);
    // Equal names may land either way round, so these two places are compared without regard to
    // case instead of with fixed texts.
    EXPECT_EQ(0, lstrcmpiA(byName[1].c_str(), "abc")) << byName[1];
    EXPECT_EQ(0, lstrcmpiA(byName[2].c_str(), "abc")) << byName[2];
    EXPECT_EQ("big.bin", byName[3]);
    EXPECT_EQ("Sub", byName[4]);
    // Size: ascending, subtrees as 0, a 5 GB file last; again the same.
    ClickListHeading(list, 1);
    std::vector<std::string> bySize = ListTexts(list);
    // Places 0 and 1 are left open. Of the five rows only Sub and ABC remain for them, and the
    // test doesn't demand an order between the two.
    EXPECT_EQ("abc", bySize[2]);
    EXPECT_EQ("aaa", bySize[3]);
    EXPECT_EQ("big.bin", bySize[4]);
    // A second click on the same heading must keep the order, not reverse it.
    ClickListHeading(list, 1);
    EXPECT_EQ(bySize, ListTexts(list));

    // The View menu's styles apply to the list, with the radio mark.
    FrameOf(doc)->SendMessage(WM_COMMAND, ID_VIEW_LIST);
    EXPECT_EQ(static_cast<DWORD>(LVS_LIST), Right(doc)->GetStyle() & LVS_TYPEMASK);
    FrameOf(doc)->SendMessage(WM_COMMAND, ID_VIEW_DETAILS);
    EXPECT_EQ(static_cast<DWORD>(LVS_REPORT), Right(doc)->GetStyle() & LVS_TYPEMASK);

    // Open again brings the same window; closing it clears the link.
    full->Open();
    // This also fails if Open made a second window, because the helper expects a single document.
    EXPECT_EQ(doc, OnlySnapshotDoc());
    FrameOf(doc)->SendMessage(WM_CLOSE);
    tov::PumpPending();
    EXPECT_EQ(nullptr, full->m_pOpenDocument);
    EXPECT_EQ(nullptr, m_snapshots->GetFirstDocPosition());
    CloseAll();
}

TEST_F(ControlCenterTest, ABranchWindowStaysOutOfTheBranchesNestedInIt)
{
    std::unique_ptr<CMachine> pc = OldComputer();
    CTreeRoot *disk = pc->GetTreeRoot(0);
    CTreeBranch *drive = disk->FindBranchById(1);
    ASSERT_NE(nullptr, drive);
    // The computer has no rows in the project tree here: an item opens its window through the
    // installed host without needing one.
    drive->Open();
    CTolvaDoc *doc = OnlySnapshotDoc();
    ASSERT_NE(nullptr, doc);
    EXPECT_EQ(drive, doc->GetBranchFilter());
    CTreeCtrl &left = Left(doc)->GetTreeCtrl();
    HTREEITEM hTop = left.GetRootItem();
    left.Expand(hTop, TVE_EXPAND);
    // In a drive's own window the folders stand directly under the top row. In the full snapshot's
    // window the drive is a row of its own between them.
    HTREEITEM hProgramFiles = FindRow(left, hTop, "Program Files");
    ASSERT_NE(nullptr, hProgramFiles);
    left.Expand(hProgramFiles, TVE_EXPAND);
    // Orbelin's folder is a branch of its own: only Tools shows.
    EXPECT_EQ(std::vector<std::string>({"Tools"}), RowTexts(left, hProgramFiles));
    left.SelectItem(hProgramFiles);
    // The filter has to hold in both panes, so the list is checked as well as the tree.
    EXPECT_EQ(std::vector<std::string>({"Tools"}), ListTexts(Right(doc)->GetListCtrl()));

    // The nested branch's own window shows its contents.
    doc->OnCloseDocument();
    disk->FindBranchById(2)->Open();
    doc = OnlySnapshotDoc();
    ASSERT_NE(nullptr, doc);
    // No row was selected by the test: a new window lists the top's children from the start.
    EXPECT_EQ(std::vector<std::string>({"Orbelin.exe"}), ListTexts(Right(doc)->GetListCtrl()));
    CloseAll();
}

TEST_F(ControlCenterTest, RegistryValuesShowTheirNames)
{
    std::unique_ptr<CMachine> pc = OldComputer();
    CTreeRoot *reg = pc->GetTreeRoot(1);
    reg->FindBranchById(1)->Open();
    CTolvaDoc *doc = OnlySnapshotDoc();
    ASSERT_NE(nullptr, doc);
    CTreeCtrl &left = Left(doc)->GetTreeCtrl();
    HTREEITEM hTop = left.GetRootItem();
    left.Expand(hTop, TVE_EXPAND);
    left.SelectItem(FindRow(left, hTop, "Soft"));
    CListCtrl &list = Right(doc)->GetListCtrl();
    ClickListHeading(list, 0);
    EXPECT_EQ(std::vector<std::string>({"(default)", "/01/abc", "plain"}), ListTexts(list));

    // Control characters appear as two hex digits between slashes: 0x1f becomes /1f/. A space and
    // 0x7f stay as they are. The literal is split after \x01 because a, b and c are hex digits too
    // and would be read as part of the escape.
    struct {
        const char *name;
        const char *shown;
    } rows[] = {{"", "(default)"}, {"\x01" "abc", "/01/abc"}, {"\x1f", "/1f/"}, {" x", " x"}, {"\x7f", "\x7f"}};
    for (const auto &row : rows)
        EXPECT_STREQ(row.shown, CTolvaView::GetDisplayName(row.name)) << row.shown;
    CloseAll();
}

namespace {

// A flat copy whose pointers lead into the caller's buffers and mean nothing once the call is
// over. The title and filter are therefore copied out separately, and only the flags are read from
// here later.
OPENFILENAMEA g_lastDialog;
std::string g_lastFilter;
std::string g_lastTitle;
BOOL WINAPI RecordFileDialog(LPOPENFILENAMEA ofn)
{
    g_lastDialog = *ofn;
    g_lastTitle = ofn->lpstrTitle ? ofn->lpstrTitle : "";
    const char *p = ofn->lpstrFilter;
    g_lastFilter.clear();
    // A filter is a run of strings, each ended by a null character, with an empty string closing
    // the run. Each one is added with a bar after it, so a name and its pattern come out as
    // "name|*.ext|".
    while (p && *p) {
        g_lastFilter += std::string(p) + "|";
        p += lstrlenA(p) + 1;
    }
    // Plays a user who picks this file: the path is cut to the caller's buffer size and TRUE
    // reports that the dialog was confirmed.
    lstrcpynA(ofn->lpstrFile, "C:\\chosen.qds", static_cast<int>(ofn->nMaxFile));
    return TRUE;
}

} // namespace

TEST_F(ControlCenterTest, TemplatesPromptWithTheirOwnFilter)
{
    // The order matters, because the blocks below pick by index: 1 is snapshots, 2 is vans and 3
    // is rule sets.
    struct {
        CBxDocTemplate *tmpl;
        const char *ext;
    } kinds[] = {{new CLstDocTemplate, ".qdj"}, {new CMssDocTemplate, ".qds"}, {new CVanDocTemplate, ".qdv"},
                 {new CRulDocTemplate, ".qdr"}};
    for (auto &kind : kinds) {
        kind.tmpl->LoadTemplate();
        EXPECT_EQ(std::string(kind.ext), static_cast<LPCSTR>(kind.tmpl->GetDefaultExtension()));
    }
    {
        tov::SystemCallOverride open(&CSystemCalls::GetOpenFileNameA, &RecordFileDialog);
        CString path = "garbage";
        ASSERT_TRUE(kinds[1].tmpl->PromptOpenFileName(path));
        EXPECT_STREQ("C:\\chosen.qds", path);
        EXPECT_EQ("Open", g_lastTitle);
        EXPECT_EQ(static_cast<DWORD>(OFN_HIDEREADONLY | OFN_FILEMUSTEXIST),
                  g_lastDialog.Flags & (OFN_HIDEREADONLY | OFN_FILEMUSTEXIST));
        // Position 0 means the filter begins with the template's own entry. Entries after it are
        // not checked.
        EXPECT_EQ(0u, g_lastFilter.find("Computer Snapshots(*.qds)|*.qds|")) << g_lastFilter;
    }
    {
        tov::SystemCallOverride save(&CSystemCalls::GetSaveFileNameA, &RecordFileDialog);
        CString path;
        ASSERT_TRUE(kinds[2].tmpl->PromptSaveFileName(path));
        EXPECT_EQ("Save As", g_lastTitle);
        EXPECT_TRUE(g_lastDialog.Flags & OFN_HIDEREADONLY);
        // Unlike the open prompt, saving must accept a file that doesn't exist yet.
        EXPECT_FALSE(g_lastDialog.Flags & OFN_FILEMUSTEXIST);
        EXPECT_EQ(0u, g_lastFilter.find("Moving Vans (*.qdv)|*.qdv|")) << g_lastFilter;
    }
    // The transfer dialogs' and the rule-set editor's Browse go through them.
    CBxDocTemplate::InstallFilePrompts(kinds[1].tmpl, kinds[2].tmpl, kinds[3].tmpl);
    {
        // Both dialogs are replaced at once because the prompts below choose between them by their
        // flag: TRUE leads to "Open" and FALSE to "Save As".
        tov::SystemCallOverride save(&CSystemCalls::GetSaveFileNameA, &RecordFileDialog);
        tov::SystemCallOverride open(&CSystemCalls::GetOpenFileNameA, &RecordFileDialog);
        CString path;
        ASSERT_TRUE(PromptDocumentFile(nullptr, transferDocVan, FALSE, path));
        EXPECT_EQ(0u, g_lastFilter.find("Moving Vans (*.qdv)|")) << g_lastFilter;
        ASSERT_TRUE(PromptDocumentFile(nullptr, transferDocSnapshot, TRUE, path));
        EXPECT_EQ(0u, g_lastFilter.find("Computer Snapshots(*.qds)|")) << g_lastFilter;
        EXPECT_EQ("Open", g_lastTitle);
        ASSERT_TRUE(PromptRuleSetFile(nullptr, FALSE, path));
        EXPECT_EQ(0u, g_lastFilter.find("Rule Sets (*.qdr)|")) << g_lastFilter;
        EXPECT_EQ("Save As", g_lastTitle);
    }
    // The prompts are detached before the templates are deleted below. With none installed a
    // prompt returns FALSE and leaves the caller's path alone.
    CBxDocTemplate::InstallFilePrompts(nullptr, nullptr, nullptr);
    CString untouched = "C:\\kept.qdr";
    EXPECT_FALSE(PromptRuleSetFile(nullptr, TRUE, untouched));
    EXPECT_STREQ("C:\\kept.qdr", untouched);
    for (auto &kind : kinds)
        delete kind.tmpl;
}

TEST_F(ControlCenterTest, AVanAsksBeforeItIsUnloaded)
{
    // Every question is answered No, so opening must give no document. The %1 inside the path has
    // to come through unchanged, although the message itself is built around that path.
    tov::MessageBoxCapture boxes(IDNO);
    CVanDocTemplate van;
    van.LoadTemplate();
    EXPECT_EQ(nullptr, van.OpenDocumentFile("D:\\Moves\\to %1 new.qdv"));
    ASSERT_EQ(1u, boxes.Count());
    EXPECT_EQ("Are you sure you want to unload the moving van, D:\\Moves\\to %1 new.qdv?", boxes.Boxes()[0].text);
    EXPECT_EQ(static_cast<UINT>(MB_YESNO), boxes.Boxes()[0].type & MB_TYPEMASK);
}

TEST_F(ControlCenterTest, AJournalOpensItsWindowOnTheJournalTemplate)
{
    std::unique_ptr<CMachine> pc = OldComputer();
    cctest::SampleJournal sample(pc.get());
    m_host->OpenJournalWindow(sample.journal, &tasktest::Disk(), sample.journal, "OLD-PC to OLD-PC: Drive C");
    POSITION pos = m_journals->GetFirstDocPosition();
    ASSERT_NE(nullptr, pos);
    CDocument *doc = m_journals->GetNextDoc(pos);
    ASSERT_TRUE(doc->IsKindOf(RUNTIME_CLASS(CLogDoc)));
    EXPECT_EQ(doc, sample.journal->m_pOpenDocument);
    // Four items, matching the four rows the view lists below.
    EXPECT_EQ(4, static_cast<CLogDoc *>(doc)->GetItemCount());
    POSITION view = doc->GetFirstViewPosition();
    CView *pView = doc->GetNextView(view);
    ASSERT_TRUE(pView->IsKindOf(RUNTIME_CLASS(CLogView)));
    CFrameWnd *frame = pView->GetParentFrame();
    EXPECT_TRUE(frame->IsKindOf(RUNTIME_CLASS(CSimpleFrame)));
    EXPECT_EQ(0u, tov::WindowText(frame->m_hWnd).find("OLD-PC to OLD-PC: Drive C"));
    EXPECT_EQ(std::vector<std::string>({"(root)", "Program Files\\App", "Windows\\win.ini", "boot.ini"}),
              RowTexts(static_cast<CLogView *>(pView)->GetTreeCtrl(), TVI_ROOT));

    // The item's Open brings the same window to the front; closing clears the link.
    EXPECT_EQ(1, sample.journal->ActivateOpenWindow());
    // The test closes the window itself: CloseAll deals with snapshots only, and the journal must
    // not be destroyed while a window still shows it.
    EXPECT_EQ(1, sample.journal->CloseOpenWindow());
    tov::PumpPending();
    EXPECT_EQ(nullptr, sample.journal->m_pOpenDocument);
    EXPECT_EQ(nullptr, m_journals->GetFirstDocPosition());
}
