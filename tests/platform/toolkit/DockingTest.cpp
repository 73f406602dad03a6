// The docking frame: a toolbar at the top, a status bar, a sizable pane
// docked on the left that hides with its caption's button and comes back
// in place, and whose edge the user drags.
#include "platform/toolkit/SECControlBar.h"
#include "platform/toolkit/SECCustomToolBar.h"
#include "platform/toolkit/SECMDIFrameWnd.h"
#include "tests/platform/toolkit/ToolkitTestRes.h"
#include "tests/support/GuiDriver.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// The one MFC application object. As a global it is built before main, so MFC is initialised
// before a test creates its first window.
class CToolkitTestApp : public CWinApp {
public:
    CToolkitTestApp()
    {
        // AfxWinInit is called here because the test program does not enter through MFC's own
        // WinMain. The cast is there because the command line parameter is not const.
        AfxWinInit(GetModuleHandleA(nullptr), nullptr, const_cast<LPSTR>(""), SW_SHOW);
        InitApplication();
    }
} theApp;

// A pane with one child that fills its inside, as the project pane does.
class CTestPane : public SECControlBar {
public:
    CListBox m_list;
    afx_msg int OnCreate(LPCREATESTRUCTA lpcs)
    {
        // The base class must have created the bar before it can be the list's parent. Returning
        // -1 from here makes the creation of the window fail.
        if (SECControlBar::OnCreate(lpcs) == -1)
            return -1;
        // Without LBS_NOINTEGRALHEIGHT the list box would cut its height to whole rows, and the
        // tests that compare it with the inside rectangle would fail.
        DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | LBS_NOINTEGRALHEIGHT;
        // The list starts empty in size; OnSize gives it its place.
        return m_list.Create(style, CRect(0, 0, 0, 0), this, 200) ? 0 : -1;
    }
    afx_msg void OnSize(UINT nType, int cx, int cy)
    {
        SECControlBar::OnSize(nType, cx, cy);
        // WM_SIZE can arrive before OnCreate has made the list, so the list is moved only once it
        // has a window.
        if (m_list.m_hWnd) {
            CRect inside;
            GetInsideRect(inside);
            m_list.SetWindowPos(nullptr, inside.left, inside.top, inside.Width(), inside.Height(),
                                SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestPane, SECControlBar)
    ON_WM_CREATE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

class CDockFrame : public SECMDIFrameWnd {
public:
    SECStatusBar m_statusBar;
    SECCustomToolBar m_toolBar;
    CTestPane m_pane;
    // Builds the bars in order: status bar, toolbar, then pane. Each failure returns -1, which
    // makes LoadFrame in SetUp fail, so the tests do not run on a half-built frame.
    afx_msg int OnCreate(LPCREATESTRUCTA lpcs)
    {
        if (SECMDIFrameWnd::OnCreate(lpcs) == -1)
            return -1;
        static const UINT indicators[] = {ID_SEPARATOR};
        if (!m_statusBar.Create(this) || !m_statusBar.SetIndicators(indicators, 1))
            return -1;
        if (!m_toolBar.CreateEx(CBRS_EX_COOLBORDERS | CBRS_EX_GRIPPER, this,
                                WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC) ||
            !m_toolBar.LoadToolBar(IDR_MAIN))
            return -1;
        // Docking has to be enabled on the frame and on the bar before DockControlBar is called
        // for that bar.
        EnableDocking(CBRS_ALIGN_ANY);
        m_toolBar.EnableDocking(CBRS_ALIGN_ANY);
        DockControlBar(&m_toolBar);
        CString title;
        title.LoadString(IDS_PANE);
        // GetFreeBarId(100) picks the pane's control id. The first test expects 100 here and 101
        // from the next call, and expects 0xF31 back from GetExBarStyle.
        if (!m_pane.Create(this, title, WS_CHILD | WS_VISIBLE | CBRS_LEFT | CBRS_TOOLTIPS | CBRS_SIZE_DYNAMIC, 0xF31,
                           GetFreeBarId(100)))
            return -1;
        m_pane.EnableDocking(CBRS_ALIGN_ANY);
        // Docks the pane in the left dock bar at a width of 150, the number from which the tests
        // work out the pane's and the client window's edges.
        DockControlBarEx(&m_pane, AFX_IDW_DOCKBAR_LEFT, 0, 0, 1.0f, 150);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDockFrame, SECMDIFrameWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

CRect ChildRect(CWnd *pParent, HWND hChild)
{
    return tov::ChildRect(pParent->m_hWnd, hChild);
}

class DockingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Made with new because an MFC frame window deletes itself when its window is destroyed;
        // that is why TearDown calls DestroyWindow and not delete.
        m_frame = new CDockFrame;
        ASSERT_TRUE(m_frame->LoadFrame(IDR_MAIN));
        m_frame->MoveWindow(0, 0, 700, 500);
        m_frame->ShowWindow(SW_SHOW);
        m_frame->UpdateWindow();
    }
    void TearDown() override { m_frame->DestroyWindow(); }
    CRect Pane() { return ChildRect(m_frame, m_frame->m_pane.m_hWnd); }
    CRect Client() { return ChildRect(m_frame, m_frame->m_hWndMDIClient); }
    // A click of the pane's own, in its client coordinates.
    void Press(CPoint pt)
    {
        // Both messages are sent, not posted, so the pane has handled the whole click when Press
        // returns.
        m_frame->m_pane.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        m_frame->m_pane.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    }

    CDockFrame *m_frame = nullptr;
};

TEST_F(DockingTest, ThePaneIsDockedLeftBetweenTheToolbarAndTheStatusBar)
{
    CRect tool = ChildRect(m_frame, m_frame->m_toolBar.m_hWnd);
    CRect status = ChildRect(m_frame, m_frame->m_statusBar.m_hWnd);
    EXPECT_EQ(0, tool.top);
    // The toolbar and the status bar take the full width first; the pane gets the left 150 of what
    // lies between them, and the MDI client window gets the rest, from 150 on.
    EXPECT_EQ(CRect(0, tool.bottom, 150, status.top), Pane());
    EXPECT_EQ(CRect(150, tool.bottom, tool.right, status.top), Client());
    EXPECT_EQ(100, m_frame->m_pane.GetDlgCtrlID());
    EXPECT_EQ(101u, m_frame->GetFreeBarId(100));
    EXPECT_EQ(static_cast<DWORD>(0xF31), m_frame->m_pane.GetExBarStyle());
    EXPECT_EQ("Test Pane", tov::WindowText(m_frame->m_pane.m_hWnd));
    // The child fills the inside, below the caption and left of the edge.
    CRect inside;
    m_frame->m_pane.GetInsideRect(inside);
    CRect list = ChildRect(&m_frame->m_pane, m_frame->m_pane.m_list.m_hWnd);
    EXPECT_EQ(inside, list);
    EXPECT_GT(inside.top, GetSystemMetrics(SM_CYSMCAPTION) - 1);
    // The inside must end before 146, leaving more than 4 pixels of the pane's 150 for the edge
    // the user drags.
    EXPECT_LT(inside.right, 150 - 4);
}

TEST_F(DockingTest, TheCaptionButtonHidesThePaneAndItComesBackInPlace)
{
    CRect before = Pane();
    CRect inside;
    m_frame->m_pane.GetInsideRect(inside);
    // The button is at the caption's right end.
    int captionMid = (inside.top - 2) / 2 + 1;
    Press(CPoint(inside.right - 6, captionMid));
    EXPECT_FALSE(m_frame->m_pane.IsWindowVisible());
    // A hidden pane takes no room, so the client window moves over to the left side of the frame.
    EXPECT_EQ(0, Client().left);
    // The last FALSE asks for no delay, so the frame is laid out again before the checks that
    // follow.
    m_frame->ShowControlBar(&m_frame->m_pane, TRUE, FALSE);
    EXPECT_TRUE(m_frame->m_pane.IsWindowVisible());
    EXPECT_EQ(before, Pane());
    EXPECT_EQ(150, Client().left);
    // A click elsewhere in the caption changes nothing.
    Press(CPoint(10, captionMid));
    EXPECT_TRUE(m_frame->m_pane.IsWindowVisible());
}

TEST_F(DockingTest, DraggingTheEdgeSizesThePane)
{
    // In a pane 150 wide, x = 147 lies right of the inside and so on the edge. Moving by 60 must
    // give 150 + 60 = 210, although the pointer itself is then at 207: the distance moved counts,
    // not the position.
    CPoint edge(147, 100);
    m_frame->m_pane.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(edge.x, edge.y));
    m_frame->m_pane.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(edge.x + 60, edge.y));
    // The pane already has its new width during the drag, before the button comes up.
    EXPECT_EQ(210, Pane().Width());
    EXPECT_EQ(210, Client().left);
    CRect inside;
    m_frame->m_pane.GetInsideRect(inside);
    EXPECT_EQ(inside, ChildRect(&m_frame->m_pane, m_frame->m_pane.m_list.m_hWnd));
    // Never narrower than its least, never wider than the frame allows.
    m_frame->m_pane.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-400, edge.y));
    EXPECT_EQ(m_frame->m_pane.m_nMinSize, Pane().Width());
    m_frame->m_pane.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5000, edge.y));
    CRect frameClient;
    m_frame->GetClientRect(&frameClient);
    // The widest pane leaves m_nMinSize of the frame's client width free, the same number that
    // limits how narrow the pane can get.
    EXPECT_EQ(frameClient.Width() - m_frame->m_pane.m_nMinSize, Pane().Width());
    m_frame->m_pane.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5000, edge.y));
    // After the button is up, moving changes nothing.
    int width = Pane().Width();
    // The button up has ended the drag, so this move, sent without MK_LBUTTON, must leave the
    // width alone, and GetBarSize must agree with the window.
    m_frame->m_pane.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(10, edge.y));
    EXPECT_EQ(width, Pane().Width());
    EXPECT_EQ(m_frame->m_pane.GetBarSize(), width);
}

} // namespace
