// The toolkit's tree control and multi-column tree view: the right button
// selects the row under the mouse, sorting reaches every level, the view's
// columns with their header, per-column texts asked when rows are painted,
// reflected tree notifications, column clicks and header images.
#include "platform/toolkit/SECTreeView.h"
#include "tests/platform/toolkit/ToolkitTestRes.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// The data behind one tree row. The tree item holds a pointer to it in its lParam, from which the
// view's handlers take the texts.
struct Row {
    std::string name;
    int size;
    std::string action;
    bool hasChildren;
};

// A report-mode view as the journal windows make it.
class CColumnView : public SECTreeView {
    // The frame creates the view from its runtime class, so the class must support dynamic
    // creation.
    DECLARE_DYNCREATE(CColumnView)
public:
    // A set, so painting the same cell several times leaves one entry, and a test can simply ask
    // whether the cell was requested.
    std::set<std::pair<HTREEITEM, int>> m_asked; // (row, column) texts asked for
    int m_nameRequests = 0;
    std::vector<int> m_clicks;
    // Holds the expansions that found no children and filled them in, not each expansion.
    std::vector<HTREEITEM> m_expanded;
    // The rows to insert below an item, looked up by its handle when it is first expanded.
    std::map<HTREEITEM, std::vector<Row>> m_children;

    BOOL PreCreateWindow(CREATESTRUCTA &cs) override
    {
        cs.style |= TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS;
        // The multi-column and header styles are set before the base class goes on with creating
        // the window; CPlainView leaves them out and gets a bare tree.
        ModifyTreeCtrlStyleEx(0, TVXS_MULTICOLUMN | TVXS_COLUMNHEADER | TVXS_FLYBYTOOLTIPS);
        return SECTreeView::PreCreateWindow(cs);
    }
    afx_msg int OnCreate(LPCREATESTRUCTA lpcs)
    {
        if (SECTreeView::OnCreate(lpcs) == -1)
            return -1;
        ModifyListCtrlStyleEx(0, LVXS_HILIGHTSUBITEMS);
        // Column 0 is the tree's own and is already there, so it just gets a heading and a width;
        // the two inserted after it bring the count to 3.
        SetColumnHeading(0, "Name");
        SetColumnWidth(0, 256);
        InsertColumn(1, "Size", LVCFMT_RIGHT, 96);
        InsertColumn(2, "Action", LVCFMT_LEFT, 128);
        return 0;
    }
    HTREEITEM Insert(HTREEITEM hParent, Row *row)
    {
        TVINSERTSTRUCTA ins = {};
        ins.hParent = hParent;
        ins.hInsertAfter = TVI_LAST;
        ins.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_CHILDREN;
        // The tree stores no text for the item but asks for it through TVN_GETDISPINFO when it
        // needs it, which OnGetDispInfo answers.
        ins.item.pszText = LPSTR_TEXTCALLBACKA;
        // A count of 1 shows the expand button although no child has been inserted yet; the
        // children come in OnItemExpanding.
        ins.item.cChildren = row->hasChildren ? 1 : 0;
        // The item keeps the address and not a copy, so the Row must stay at this place as long as
        // its texts or data may be asked for.
        ins.item.lParam = reinterpret_cast<LPARAM>(row);
        return GetTreeCtrl().InsertItem(&ins);
    }
    afx_msg void OnGetDispInfo(NMHDR *pNMHDR, LRESULT *pResult)
    {
        NMTVDISPINFOA *info = reinterpret_cast<NMTVDISPINFOA *>(pNMHDR);
        // The tree can ask for other things with the same notification; just text is answered.
        // lstrcpynA cuts the name to cchTextMax, end mark included.
        if (info->item.mask & TVIF_TEXT) {
            ++m_nameRequests;
            lstrcpynA(info->item.pszText, reinterpret_cast<Row *>(info->item.lParam)->name.c_str(),
                      info->item.cchTextMax);
        }
        *pResult = 0;
    }
    afx_msg void OnGetDispInfoList(NMHDR *pNMHDR, LRESULT *pResult)
    {
        SEC_TVDISPINFOLIST *info = reinterpret_cast<SEC_TVDISPINFOLIST *>(pNMHDR);
        m_asked.insert({info->hItem, info->iColumn});
        const Row *row = reinterpret_cast<const Row *>(info->lParam);
        // Column 1 is the size written as a number, so 300 becomes "300"; another column gets the
        // action. The name in column 0 goes through OnGetDispInfo.
        std::string text = info->iColumn == 1 ? std::to_string(row->size) : row->action;
        lstrcpynA(info->pszText, text.c_str(), info->cchTextMax);
        *pResult = 0;
    }
    afx_msg void OnItemExpanding(NMHDR *pNMHDR, LRESULT *pResult)
    {
        NMTREEVIEWA *tv = reinterpret_cast<NMTREEVIEWA *>(pNMHDR);
        HTREEITEM h = tv->itemNew.hItem;
        // Inserts children just when expanding an item that has none yet, so opening it a second
        // time does not double them. The result of 0 lets the expansion go ahead.
        if (tv->action == TVE_EXPAND && !GetTreeCtrl().GetChildItem(h)) {
            m_expanded.push_back(h);
            for (Row &child : m_children[h])
                Insert(h, &child);
        }
        *pResult = 0;
    }
    afx_msg void OnColumnClick(NMHDR *pNMHDR, LRESULT *pResult)
    {
        // For a column click, iSubItem is the index of the column clicked.
        m_clicks.push_back(reinterpret_cast<NMLISTVIEW *>(pNMHDR)->iSubItem);
        *pResult = 0;
    }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CColumnView, SECTreeView)
BEGIN_MESSAGE_MAP(CColumnView, SECTreeView)
    ON_WM_CREATE()
    ON_NOTIFY_REFLECT(TVN_GETDISPINFOA, OnGetDispInfo)
    ON_NOTIFY_REFLECT(SECTVN_GETDISPINFOLIST, OnGetDispInfoList)
    ON_NOTIFY_REFLECT(TVN_ITEMEXPANDINGA, OnItemExpanding)
    ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, OnColumnClick)
END_MESSAGE_MAP()

// A plain view: no columns, no header.
class CPlainView : public SECTreeView {
    // Adds no styles of its own, so it shows what SECTreeView does by default.
    DECLARE_DYNCREATE(CPlainView)
};
IMPLEMENT_DYNCREATE(CPlainView, SECTreeView)

CFrameWnd *MakeFrame(CRuntimeClass *pViewClass)
{
    CCreateContext context = {};
    // CFrameWnd creates its view from this class while the frame is being created, which is why
    // the context is handed to Create.
    context.m_pNewViewClass = pViewClass;
    CFrameWnd *frame = new CFrameWnd;
    if (!frame->Create(nullptr, "Tree view test", WS_OVERLAPPEDWINDOW, CRect(0, 0, 600, 400), nullptr, nullptr, 0,
                       &context))
        return nullptr;
    // Sends the view its initial update, makes it the active view if there is none yet, and shows
    // the frame. SetUp relies on this when it calls GetActiveView.
    frame->InitialUpdateFrame(nullptr, TRUE);
    return frame;
}

class TreeViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_frame = MakeFrame(RUNTIME_CLASS(CColumnView));
        ASSERT_NE(nullptr, m_frame);
        m_view = static_cast<CColumnView *>(m_frame->GetActiveView());
        ASSERT_NE(nullptr, m_view);
        // The vector is filled completely before the first insert, since the items point into it
        // and a later growth could move the rows.
        m_rows = {{"beta", 20, "Copy", true}, {"alpha", 300, "No Action", false}, {"gamma", 5, "Delete", false}};
        for (Row &row : m_rows)
            m_items.push_back(m_view->Insert(TVI_ROOT, &row));
        // "beta" is the one row marked as having children; they are stored here and reach the tree
        // when it is expanded.
        m_view->m_children[m_items[0]] = {{"b-two", 2, "Copy", false}, {"b-one", 1, "Copy", false}};
    }
    void TearDown() override { m_frame->DestroyWindow(); }
    SECTreeCtrl &Tree() { return m_view->GetTreeCtrl(); }
    // Walks the siblings from hFirst in display order and reads the names from the rows, not from
    // the tree's text. A null handle gives an empty list.
    std::vector<std::string> Names(HTREEITEM hFirst)
    {
        std::vector<std::string> names;
        for (HTREEITEM h = hFirst; h; h = Tree().GetNextSiblingItem(h))
            names.push_back(reinterpret_cast<Row *>(Tree().GetItemData(h))->name);
        return names;
    }

    CFrameWnd *m_frame = nullptr;
    CColumnView *m_view = nullptr;
    std::vector<Row> m_rows;
    std::vector<HTREEITEM> m_items;
};

TEST_F(TreeViewTest, ColumnsSitUnderTheirHeaderBesideTheTree)
{
    ASSERT_EQ(3, m_view->GetColumnCount());
    EXPECT_EQ("Name", std::string(m_view->GetColumnHeading(0)));
    EXPECT_EQ("Size", std::string(m_view->GetColumnHeading(1)));
    EXPECT_EQ("Action", std::string(m_view->GetColumnHeading(2)));
    EXPECT_EQ(256, m_view->GetColumnWidth(0));
    EXPECT_EQ(96, m_view->GetColumnWidth(1));
    EXPECT_EQ(LVCFMT_RIGHT, m_view->GetColumnFormat(1));
    EXPECT_EQ(LVCFMT_LEFT, m_view->GetColumnFormat(2));
    CHeaderCtrl &header = m_view->GetHeaderCtrl();
    ASSERT_TRUE(header.IsWindowVisible());
    CRect rh, rt, rv;
    header.GetWindowRect(&rh);
    Tree().GetWindowRect(&rt);
    // Both rectangles are brought into the view's client coordinates, so they can be compared with
    // each other and with the client rectangle.
    m_view->ScreenToClient(&rh);
    m_view->ScreenToClient(&rt);
    m_view->GetClientRect(&rv);
    EXPECT_EQ(0, rh.top);
    EXPECT_EQ(rh.bottom, rt.top);
    EXPECT_EQ(rv.bottom, rt.bottom);
    DWORD style = Tree().GetStyle();
    // TVS_NOHSCROLL is expected although CColumnView did not ask for it: the multi-column view
    // adds it to the tree.
    EXPECT_EQ(static_cast<DWORD>(TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | TVS_NOHSCROLL),
              style & (TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | TVS_NOHSCROLL));

    // Without the column styles: the tree alone fills the view.
    CFrameWnd *plain = MakeFrame(RUNTIME_CLASS(CPlainView));
    ASSERT_NE(nullptr, plain);
    SECTreeView *view = static_cast<SECTreeView *>(plain->GetActiveView());
    // The header object can be asked for even in a view without columns; it is just not visible.
    EXPECT_FALSE(view->GetHeaderCtrl().IsWindowVisible());
    view->GetTreeCtrl().GetWindowRect(&rt);
    view->ScreenToClient(&rt);
    view->GetClientRect(&rv);
    EXPECT_EQ(rv, rt);
    plain->DestroyWindow();
}

TEST_F(TreeViewTest, PaintingAsksEveryColumnOfEveryRow)
{
    // Forgets the cells asked for while the window was first shown, so the checks see this
    // painting alone.
    m_view->m_asked.clear();
    Tree().Invalidate();
    // UpdateWindow paints before it returns, so the requests are recorded when the loop starts.
    Tree().UpdateWindow();
    for (HTREEITEM h : m_items) {
        EXPECT_TRUE(m_view->m_asked.count({h, 1})) << "size of a row";
        EXPECT_TRUE(m_view->m_asked.count({h, 2})) << "action of a row";
    }
    EXPECT_FALSE(m_view->m_asked.count({m_items[0], 0})); // column 0 is the tree's own text
    EXPECT_GT(m_view->m_nameRequests, 0);
    EXPECT_EQ("300", std::string(m_view->GetColumnText(m_items[1], 1)));
    EXPECT_EQ("Delete", std::string(m_view->GetColumnText(m_items[2], 2)));
}

TEST_F(TreeViewTest, TheTreesNotificationsAreTheViews)
{
    // The first expansion inserts the children; a second inserts nothing more.
    Tree().Expand(m_items[0], TVE_EXPAND);
    ASSERT_EQ(std::vector<HTREEITEM>({m_items[0]}), m_view->m_expanded);
    EXPECT_EQ(std::vector<std::string>({"b-two", "b-one"}), Names(Tree().GetChildItem(m_items[0])));
    // A plain collapse keeps the children in the tree, so the second expansion finds them and
    // OnItemExpanding records nothing more.
    Tree().Expand(m_items[0], TVE_COLLAPSE);
    Tree().Expand(m_items[0], TVE_EXPAND);
    EXPECT_EQ(1u, m_view->m_expanded.size());
    EXPECT_EQ(2u, Names(Tree().GetChildItem(m_items[0])).size());
}

TEST_F(TreeViewTest, HeadingClicksAndImages)
{
    CHeaderCtrl &header = m_view->GetHeaderCtrl();
    CRect item;
    header.SendMessage(HDM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
    // The middle of the heading is well away from the dividers, so the press counts as a click and
    // does not start resizing a column.
    CPoint mid = item.CenterPoint();
    header.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(mid.x, mid.y));
    header.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(mid.x, mid.y));
    EXPECT_EQ(std::vector<int>({1}), m_view->m_clicks);

    EXPECT_EQ(-1, m_view->GetColumnImage(1));
    EXPECT_TRUE(m_view->SetColumnImage(1, 0));
    EXPECT_EQ(0, m_view->GetColumnImage(1));
    EXPECT_TRUE(m_view->SetColumnImage(2, 1));
    EXPECT_TRUE(m_view->SetColumnImage(1, -1));
    // Taking the image from column 1 with -1 must leave column 2's image, set just before, alone.
    EXPECT_EQ(-1, m_view->GetColumnImage(1));
    EXPECT_EQ(1, m_view->GetColumnImage(2));
    EXPECT_EQ("Size", std::string(m_view->GetColumnHeading(1))); // the heading stays
}

int CALLBACK BySizeDescending(LPARAM a, LPARAM b, LPARAM)
{
    // A positive result puts b first: with a = 20 and b = 300 it is 280, so the larger size comes
    // first. The sizes used here are small enough for the difference to fit an int.
    return reinterpret_cast<Row *>(b)->size - reinterpret_cast<Row *>(a)->size;
}

TEST_F(TreeViewTest, SortingReachesEveryInsertedLevel)
{
    // The children are not in the tree until the first expansion, so it has to come before the
    // sort for a second level to exist.
    Tree().Expand(m_items[0], TVE_EXPAND);
    ASSERT_TRUE(Tree().SortChildrenCB(&BySizeDescending, 0));
    // By size the rows are 300, 20 and 5, which gives alpha, beta, gamma.
    EXPECT_EQ(std::vector<std::string>({"alpha", "beta", "gamma"}), Names(Tree().GetRootItem()));
    EXPECT_EQ(std::vector<std::string>({"b-two", "b-one"}), Names(Tree().GetChildItem(m_items[0])));
    // One level only leaves the children as they are.
    m_view->m_children[m_items[0]].clear();
    ASSERT_TRUE(Tree().SortChildrenCB(&BySizeDescending, 0, m_items[0], FALSE));
    EXPECT_EQ(std::vector<std::string>({"b-two", "b-one"}), Names(Tree().GetChildItem(m_items[0])));
}

TEST_F(TreeViewTest, TheRightButtonSelectsTheRowUnderTheMouse)
{
    // Starts from another row, so the selection on m_items[2] can come only from the right button.
    Tree().SelectItem(m_items[0]);
    CRect label;
    ASSERT_TRUE(Tree().GetItemRect(m_items[2], &label, TRUE));
    CPoint pt = label.CenterPoint();
    // The tree tracks the button until it comes up.
    Tree().PostMessage(WM_RBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    // The button-up was posted first because this call does not return until the tree has seen it;
    // in the other order the test would wait here.
    Tree().SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(pt.x, pt.y));
    EXPECT_EQ(m_items[2], Tree().GetSelectedItem());
    EXPECT_EQ(m_items[2], Tree().RowFromPoint(pt));
    // Below the last row nothing is selected anew.
    CRect client;
    Tree().GetClientRect(&client);
    // Two pixels above the bottom of the client area, far below the three short rows of this 400
    // high frame.
    CPoint below(pt.x, client.bottom - 2);
    EXPECT_EQ(nullptr, Tree().RowFromPoint(below));
    Tree().PostMessage(WM_RBUTTONUP, 0, MAKELPARAM(below.x, below.y));
    Tree().SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(below.x, below.y));
    // The click below the rows keeps the earlier selection and does not clear it.
    EXPECT_EQ(m_items[2], Tree().GetSelectedItem());
    // Handles whatever is still queued from the posted messages while the window exists, before
    // TearDown destroys it.
    tov::PumpPending();
}

} // namespace
