// The resizable-sheet kit: anchors keep controls at their distances from
// the points they are anchored to, and a resizable sheet lays out its tab
// control, buttons, size grip and active page, which lays out its own
// controls.
#include <gtest/gtest.h>

#include "platform/resizable/ResizablePage.h"
#include "platform/resizable/ResizableSheet.h"
#include "tests/support/GuiDriver.h"

namespace {

// The layout code works on whatever window GetResizableWnd hands it, so joining CResizableLayout
// to a plain CWnd is enough to test anchoring without a dialog or a sheet.
class CLayoutWindow : public CWnd, public CResizableLayout {
protected:
    // The override is const but must return a window that can be changed, hence the cast of this.
    CWnd *GetResizableWnd() const override { return const_cast<CLayoutWindow *>(this); }
};

// Gives the child's rectangle in its parent's client coordinates. MapWindowPoints with a null
// source maps from the screen, and the count of 2 makes it treat the RECT as its two corner
// points.
CRect ChildRect(HWND hChild)
{
    CRect rc;
    ::GetWindowRect(hChild, &rc);
    ::MapWindowPoints(nullptr, ::GetParent(hChild), reinterpret_cast<POINT *>(&rc), 2);
    return rc;
}

CRect ScreenRect(HWND h)
{
    CRect rc;
    ::GetWindowRect(h, &rc);
    return rc;
}

// Turns a rectangle into text such as "10,10,60,30", so a failed comparison prints the
// coordinates. Four 32-bit longs take at most 11 characters each, which with three commas and the
// end mark is 48 and fits the buffer.
std::string Show(const RECT &rc)
{
    char text[64];
    snprintf(text, sizeof text, "%ld,%ld,%ld,%ld", rc.left, rc.top, rc.right, rc.bottom);
    return text;
}

// A window whose client area is 400 x 300, then 500 x 360.
TEST(ResizableTest, AnchorsKeepTheirDistances)
{
    CLayoutWindow window;
    // The rows below are written for the client area, while CreateEx and SetWindowPos take outer
    // sizes. AdjustWindowRectEx adds the borders and the caption; the corner it moves does not
    // matter, since just the width and height are used.
    CRect frame(0, 0, 400, 300);
    ::AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
    ASSERT_TRUE(window.CreateEx(0, nullptr, "Layout", WS_OVERLAPPEDWINDOW, 0, 0, frame.Width(), frame.Height(), nullptr,
                                nullptr));
    // The client area grows by 100 x 60, and each edge moves by its anchor's share of that.
    // TOP_CENTER moves by half the width, so 180..220 becomes 230..270; the middle anchors move by
    // half the height, so 140..160 becomes 170..190. With different anchors the two corners move
    // apart and the control grows.
    struct {
        CSize topLeft, bottomRight;
        RECT before, after;
    } rows[] = {
        {TOP_LEFT, TOP_LEFT, {10, 10, 60, 30}, {10, 10, 60, 30}},
        {TOP_LEFT, BOTTOM_RIGHT, {10, 10, 390, 290}, {10, 10, 490, 350}},
        {TOP_RIGHT, TOP_RIGHT, {330, 10, 390, 30}, {430, 10, 490, 30}},
        {BOTTOM_RIGHT, BOTTOM_RIGHT, {330, 270, 390, 290}, {430, 330, 490, 350}},
        {BOTTOM_LEFT, BOTTOM_RIGHT, {10, 270, 390, 290}, {10, 330, 490, 350}},
        {TOP_CENTER, TOP_CENTER, {180, 10, 220, 30}, {230, 10, 270, 30}},
        {MIDDLE_LEFT, MIDDLE_RIGHT, {10, 140, 390, 160}, {10, 170, 490, 190}},
    };
    std::vector<HWND> children;
    for (const auto &r : rows) {
        HWND h = ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, r.before.left, r.before.top,
                                   r.before.right - r.before.left, r.before.bottom - r.before.top, window.m_hWnd,
                                   nullptr, nullptr, nullptr);
        window.AddAnchor(h, r.topLeft, r.bottomRight);
        children.push_back(h);
    }
    // Anchoring again replaces; a window that is no child is not anchored.
    window.AddAnchor(children[0], TOP_LEFT, TOP_LEFT);
    window.AddAnchor(::GetDesktopWindow(), TOP_LEFT, BOTTOM_RIGHT);
    // Seven rows make seven anchors: the second AddAnchor for the first child and the call for the
    // desktop window must not add to the count.
    EXPECT_EQ(static_cast<int>(children.size()), window.GetAnchorCount());

    frame = CRect(0, 0, 500, 360);
    ::AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
    window.SetWindowPos(nullptr, 0, 0, frame.Width(), frame.Height(), SWP_NOMOVE | SWP_NOZORDER);
    // CLayoutWindow has no size handler of its own, so the test asks for the layout after changing
    // the size.
    window.ArrangeLayout();
    for (size_t i = 0; i < children.size(); ++i)
        EXPECT_EQ(Show(rows[i].after), Show(ChildRect(children[i]))) << i;

    // Without its anchor the second child must stay at 10,10,490,350 when the client area goes
    // back to 400 x 300, while the third, still anchored, must return exactly to where it began.
    window.RemoveAnchor(children[1]);
    window.SetWindowPos(nullptr, 0, 0, frame.Width() - 100, frame.Height() - 60, SWP_NOMOVE | SWP_NOZORDER);
    window.ArrangeLayout();
    EXPECT_EQ(Show(rows[1].after), Show(ChildRect(children[1])));
    EXPECT_EQ(Show(rows[2].before), Show(ChildRect(children[2])));
    // The window is destroyed while its C++ object still exists; its child controls go with it.
    window.DestroyWindow();
}

class CAnchoredPage : public CResizablePage {
public:
    explicit CAnchoredPage(UINT id) : CResizablePage(id) {}
    // The base class runs first, so the page's own setup is done before anchors are added. Control
    // 1000 is held at both corners and stretches; control 1001 has both corners at the bottom
    // right, so it keeps its size and moves.
    BOOL OnInitDialog() override
    {
        CResizablePage::OnInitDialog();
        AddAnchor(1000, TOP_LEFT, BOTTOM_RIGHT);
        AddAnchor(1001, BOTTOM_RIGHT, BOTTOM_RIGHT);
        return TRUE;
    }
};

// A control's distance to the right and the bottom of its parent's client area.
CSize Margin(HWND hParent, HWND hChild)
{
    // A client rectangle starts at 0,0, so its right and bottom are the width and height.
    // ChildRect measures from the child's own parent, so hParent has to be that parent for the
    // difference to mean anything.
    CRect client;
    ::GetClientRect(hParent, &client);
    CRect rc = ChildRect(hChild);
    return CSize(client.right - rc.right, client.bottom - rc.bottom);
}

// Values read while the sheet is open. They are kept here because the checks come after DoModal
// has returned, when the sheet's windows are gone.
struct SheetSeen {
    DWORD style = 0;
    CSize minTrack, made;
    bool gripInCorner = false;
    CRect tabBefore, tabAfter, okBefore, okAfter, pageArea, page, edit, secondPage, editBefore;
    CSize cornerMargin, cornerMarginAfter;
};

// The page fills the tab control's display area.
CRect PageArea(CResizableSheet &sheet)
{
    CRect rc;
    sheet.GetPageRect(&rc);
    return rc;
}

TEST(ResizableTest, SheetLaysOutTabButtonsGripAndPages)
{
    // The pages are declared before the sheet, so they are destroyed after it and outlive the
    // sheet that refers to them.
    CAnchoredPage large(301), small(300);
    CResizableSheet sheet("Resizable");
    sheet.AddPage(&large);
    sheet.AddPage(&small);
    SheetSeen seen;
    // DoModal returns only once the sheet is closed, so the readings are posted beforehand and run
    // while it is open. The captures by reference hold because the locals live until after
    // DoModal.
    tov::PostAction([&] {
        HWND hTab = sheet.GetTabControl()->m_hWnd;
        HWND hOk = ::GetDlgItem(sheet.m_hWnd, IDOK);
        seen.style = sheet.GetStyle();
        MINMAXINFO mmi = {};
        // Sending the message by hand reads the smallest size the sheet would allow a user to drag
        // it to. It is later compared with the size the sheet was made at.
        sheet.SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
        seen.minTrack = CSize(mmi.ptMinTrackSize.x, mmi.ptMinTrackSize.y);
        seen.made = ScreenRect(sheet.m_hWnd).Size();
        CRect client;
        sheet.GetClientRect(&client);
        HWND hGrip = sheet.GetSizeGrip();
        seen.gripInCorner = hGrip && ::IsWindowVisible(hGrip) && ChildRect(hGrip).BottomRight().x == client.right &&
                            ChildRect(hGrip).BottomRight().y == client.bottom;
        seen.tabBefore = ChildRect(hTab);
        seen.okBefore = ChildRect(hOk);
        seen.editBefore = ChildRect(::GetDlgItem(large.m_hWnd, 1000));
        seen.cornerMargin = Margin(large.m_hWnd, ::GetDlgItem(large.m_hWnd, 1001));

        CRect rc = ScreenRect(sheet.m_hWnd);
        // Makes the sheet 120 wider and 80 higher. The next lines read the positions at once, so
        // the layout must be finished when SetWindowPos returns.
        sheet.SetWindowPos(nullptr, 0, 0, rc.Width() + 120, rc.Height() + 80, SWP_NOMOVE | SWP_NOZORDER);
        seen.tabAfter = ChildRect(hTab);
        seen.okAfter = ChildRect(hOk);
        seen.pageArea = PageArea(sheet);
        seen.page = ChildRect(large.m_hWnd);
        seen.edit = ChildRect(::GetDlgItem(large.m_hWnd, 1000));
        seen.cornerMarginAfter = Margin(large.m_hWnd, ::GetDlgItem(large.m_hWnd, 1001));
        // A page first shown now is made to fit too.
        sheet.SetActivePage(1);
        seen.secondPage = ChildRect(small.m_hWnd);
        // Cancel ends the modal loop; without it DoModal would go on waiting and the test would
        // hang.
        sheet.PressButton(PSBTN_CANCEL);
    });
    EXPECT_EQ(IDCANCEL, sheet.DoModal());
    EXPECT_TRUE(seen.style & WS_THICKFRAME);
    EXPECT_FALSE(seen.style & DS_MODALFRAME);
    EXPECT_EQ(seen.made, seen.minTrack);
    EXPECT_TRUE(seen.gripInCorner);
    // The tab control keeps its left and top and takes the whole growth on its right and bottom,
    // while the OK button below keeps its size and shifts by 120, 80.
    EXPECT_EQ(Show(CRect(seen.tabBefore.left, seen.tabBefore.top, seen.tabBefore.right + 120, seen.tabBefore.bottom + 80)),
              Show(seen.tabAfter));
    EXPECT_EQ(Show(CRect(seen.okBefore.left + 120, seen.okBefore.top + 80, seen.okBefore.right + 120,
                         seen.okBefore.bottom + 80)),
              Show(seen.okAfter));
    EXPECT_EQ(Show(seen.pageArea), Show(seen.page));
    EXPECT_EQ(Show(seen.pageArea), Show(seen.secondPage));
    // The page's own anchors: the edit grows, the button moves with the corner.
    EXPECT_GT(seen.edit.Width(), seen.editBefore.Width() + 100);
    // These are lower bounds under the sheet's growth of 120 x 80, not exact sizes; the exact
    // check is the unchanged margin of the corner button.
    EXPECT_GT(seen.edit.Height(), seen.editBefore.Height() + 60);
    EXPECT_EQ(seen.cornerMargin, seen.cornerMarginAfter);
}

} // namespace
