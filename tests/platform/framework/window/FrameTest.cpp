// Frames: made from one resource id, their bars' layout, menu and toolbar
// command state with auto-disable, accelerators, the message line, tool
// tips, help, files dropped or sent by the shell (DDE).
#include "tests/platform/framework/window/FrameTestApp.h"
#include "tests/platform/framework/window/FrameTestRes.h"
#include "tests/support/GuiDriver.h"
#include "tests/support/MessageBoxCapture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <dde.h>
#include <shlobj.h>

namespace {

// A plain window as the frame's first pane, answering help hit tests.
class CPaneWnd : public CWnd {
public:
    LRESULT m_hitTestAnswer = 0;
    afx_msg LRESULT OnHelpHitTest(WPARAM, LPARAM) { return m_hitTestAnswer; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPaneWnd, CWnd)
    ON_MESSAGE(WM_HELPHITTEST, OnHelpHitTest)
END_MESSAGE_MAP()

// A bar on the left with help of its own (as a docked pane has).
class CSideBar : public CControlBar {
public:
    BOOL Create(CWnd *pParent, UINT nID)
    {
        m_nThickness = 120;
        DWORD style = PrepareCreate(WS_CHILD | WS_VISIBLE | CBRS_LEFT, pParent);
        if (CreateEx(0, nullptr, nullptr, style, 0, 0, 0, 0, pParent->m_hWnd,
                     reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID))))
            return TRUE;
        CancelCreate();
        return FALSE;
    }
    void OnUpdateCmdUI(CFrameWnd *, BOOL) override { ++m_updates; }
    afx_msg LRESULT OnCommandHelp(WPARAM, LPARAM)
    {
        AfxGetApp()->WinHelp(HID_BASE_RESOURCE + 135, HELP_CONTEXT);
        return TRUE;
    }
    int m_updates = 0;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSideBar, CControlBar)
    ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
END_MESSAGE_MAP()

class CTestFrame : public CFrameWnd {
public:
    CToolBar m_toolBar;
    CStatusBar m_statusBar;
    CSideBar m_sideBar;
    CPaneWnd m_pane;
    int m_handled = 0;
    int m_disabledRan = 0;
    int m_check = 1;
    BOOL m_radio = TRUE;
    BOOL m_failCreate = FALSE;
    bool *m_pDeleted = nullptr;
    std::vector<std::string> m_opened;

    ~CTestFrame() override
    {
        if (m_pDeleted)
            *m_pDeleted = true;
    }
    afx_msg int OnCreate(LPCREATESTRUCTA lpcs)
    {
        if (m_failCreate || CFrameWnd::OnCreate(lpcs) == -1)
            return -1;
        static const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR};
        if (!m_statusBar.Create(this) || !m_statusBar.SetIndicators(indicators, 2))
            return -1;
        if (!m_toolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY) ||
            !m_toolBar.LoadToolBar(IDR_MAIN))
            return -1;
        if (!m_sideBar.Create(this, 100))
            return -1;
        RecalcLayout();
        return 0;
    }
    BOOL OnCreateClient(LPCREATESTRUCTA, CCreateContext *) override
    {
        return m_pane.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, AFX_IDW_PANE_FIRST);
    }
    afx_msg void OnHandled() { ++m_handled; }
    afx_msg void OnDisabled() { ++m_disabledRan; }
    afx_msg void OnUpdateChecked(CCmdUI *pCmdUI) { pCmdUI->SetCheck(m_check); }
    afx_msg void OnUpdateRadio(CCmdUI *pCmdUI) { pCmdUI->SetRadio(m_radio); }
    afx_msg void OnUpdateRetext(CCmdUI *pCmdUI) { pCmdUI->SetText("Te&xt changed"); }
    afx_msg void OnUpdateDisabled(CCmdUI *pCmdUI) { pCmdUI->Enable(FALSE); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_COMMAND(ID_HANDLED, OnHandled)
    ON_COMMAND(ID_DISABLED, OnDisabled)
    ON_UPDATE_COMMAND_UI(ID_CHECKED, OnUpdateChecked)
    ON_UPDATE_COMMAND_UI(ID_RADIO, OnUpdateRadio)
    ON_UPDATE_COMMAND_UI(ID_RETEXT, OnUpdateRetext)
    ON_UPDATE_COMMAND_UI(ID_DISABLED, OnUpdateDisabled)
    ON_COMMAND(ID_HELP, CFrameWnd::OnHelp)
    ON_COMMAND(ID_CONTEXT_HELP, CFrameWnd::OnContextHelp)
END_MESSAGE_MAP()

CRect ChildRect(CWnd *pParent, HWND hChild)
{
    return tov::ChildRect(pParent->m_hWnd, hChild);
}

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_frame = new CTestFrame;
        ASSERT_TRUE(m_frame->LoadFrame(IDR_MAIN, WS_OVERLAPPEDWINDOW));
        m_frame->MoveWindow(0, 0, 640, 480);
        m_frame->ShowWindow(SW_SHOW);
        m_frame->UpdateWindow();
        TestApp().m_pMainWnd = m_frame;
        TestApp().m_help.clear();
    }
    void TearDown() override
    {
        if (m_frame)
            DestroyFrame(m_frame);
    }

    // What a menu would show of the popup: the update of WM_INITMENUPOPUP.
    HMENU OpenPopup(int index)
    {
        HMENU hPopup = ::GetSubMenu(::GetMenu(m_frame->m_hWnd), index);
        m_frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hPopup), MAKELPARAM(index, FALSE));
        return hPopup;
    }
    UINT State(HMENU hMenu, UINT nID) { return ::GetMenuState(hMenu, nID, MF_BYCOMMAND); }

    CTestFrame *m_frame = nullptr;
};

TEST_F(FrameTest, LoadsTitleMenuAndAcceleratorsFromOneId)
{
    EXPECT_EQ("Frame Test", tov::WindowText(m_frame->m_hWnd));
    EXPECT_EQ(3, ::GetMenuItemCount(::GetMenu(m_frame->m_hWnd)));
    EXPECT_EQ(::GetMenu(m_frame->m_hWnd), m_frame->m_hMenuDefault);
    EXPECT_NE(nullptr, m_frame->m_hAccelTable);
    EXPECT_EQ(IDR_MAIN, static_cast<int>(m_frame->m_nIDHelp));
}

TEST_F(FrameTest, BarsTakeTheirSidesInTheOrderTheyWereMade)
{
    CRect client;
    m_frame->GetClientRect(&client);
    CRect status = ChildRect(m_frame, m_frame->m_statusBar.m_hWnd);
    CRect tool = ChildRect(m_frame, m_frame->m_toolBar.m_hWnd);
    CRect side = ChildRect(m_frame, m_frame->m_sideBar.m_hWnd);
    CRect pane = ChildRect(m_frame, m_frame->m_pane.m_hWnd);
    // The status bar was made first: the whole bottom; then the toolbar the top.
    EXPECT_EQ(client.bottom, status.bottom);
    EXPECT_EQ(client.Width(), status.Width());
    EXPECT_EQ(0, tool.top);
    EXPECT_EQ(client.Width(), tool.Width());
    EXPECT_GT(tool.Height(), 15);
    // The side bar between them on the left, the pane the rest.
    EXPECT_EQ(CRect(0, tool.bottom, 120, status.top), side);
    EXPECT_EQ(CRect(120, tool.bottom, client.right, status.top), pane);

    // Hiding the toolbar by its command gives its room to the others.
    m_frame->SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR);
    EXPECT_FALSE(m_frame->m_toolBar.IsWindowVisible());
    EXPECT_EQ(0, ChildRect(m_frame, m_frame->m_pane.m_hWnd).top);
    EXPECT_EQ(0, ChildRect(m_frame, m_frame->m_sideBar.m_hWnd).top);
    HMENU hView = OpenPopup(2);
    EXPECT_EQ(0u, State(hView, ID_VIEW_TOOLBAR) & MF_CHECKED);
    EXPECT_EQ(static_cast<UINT>(MF_CHECKED), State(hView, ID_VIEW_STATUS_BAR) & MF_CHECKED);
    m_frame->SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR);
    EXPECT_EQ(tool, ChildRect(m_frame, m_frame->m_toolBar.m_hWnd));
    EXPECT_EQ(pane, ChildRect(m_frame, m_frame->m_pane.m_hWnd));
}

TEST_F(FrameTest, MenuItemsFollowTheirHandlers)
{
    HMENU hEdit = OpenPopup(1);
    EXPECT_EQ(0u, State(hEdit, ID_HANDLED) & MF_GRAYED);
    EXPECT_EQ(static_cast<UINT>(MF_GRAYED), State(hEdit, ID_UNHANDLED) & MF_GRAYED); // nothing handles it
    EXPECT_EQ(static_cast<UINT>(MF_CHECKED), State(hEdit, ID_CHECKED) & MF_CHECKED);
    EXPECT_EQ(static_cast<UINT>(MF_GRAYED), State(hEdit, ID_CHECKED) & MF_GRAYED); // checked, but no command
    EXPECT_EQ(static_cast<UINT>(MF_GRAYED), State(hEdit, ID_DISABLED) & MF_GRAYED);
    EXPECT_EQ(0u, State(hEdit, ID_APPCMD) & MF_GRAYED); // the application's command
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STATE;
    ASSERT_TRUE(::GetMenuItemInfoA(hEdit, ID_RADIO, FALSE, &info));
    EXPECT_TRUE(info.fType & MFT_RADIOCHECK);
    EXPECT_TRUE(info.fState & MFS_CHECKED);
    char text[64] = "";
    ::GetMenuStringA(hEdit, ID_RETEXT, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ("Te&xt changed", text);

    // State follows the handlers on every opening, both ways.
    m_frame->m_check = 0;
    m_frame->m_radio = FALSE;
    m_frame->m_bAutoMenuEnable = FALSE;
    hEdit = OpenPopup(1);
    EXPECT_EQ(0u, State(hEdit, ID_CHECKED) & MF_CHECKED);
    EXPECT_EQ(0u, State(hEdit, ID_RADIO) & MF_CHECKED);
    EXPECT_EQ(static_cast<UINT>(MF_GRAYED), State(hEdit, ID_UNHANDLED) & MF_GRAYED); // left as it was
    m_frame->m_bAutoMenuEnable = TRUE;
    ::EnableMenuItem(hEdit, ID_HANDLED, MF_BYCOMMAND | MF_GRAYED);
    hEdit = OpenPopup(1);
    EXPECT_EQ(0u, State(hEdit, ID_HANDLED) & MF_GRAYED); // enabled again: it has a handler
}

TEST_F(FrameTest, AcceleratorsRunCommandsUnlessDisabled)
{
    m_frame->m_pane.SetFocus();
    m_frame->m_pane.PostMessage(WM_KEYDOWN, VK_F5, 0x003F0001);
    m_frame->m_pane.PostMessage(WM_KEYDOWN, VK_DELETE, 0x01530001);
    PumpAppUntil([&] { return m_frame->m_handled == 1; });
    EXPECT_EQ(1, m_frame->m_handled);
    EXPECT_EQ(0, m_frame->m_disabledRan); // its update handler disabled it
    // Outside the frame (another top-level window) the table does not apply.
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, nullptr, "other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr));
    other.PostMessage(WM_KEYDOWN, VK_F5, 0x003F0001);
    PumpApp();
    EXPECT_EQ(1, m_frame->m_handled);
}

TEST_F(FrameTest, ToolbarButtonsFollowTheirHandlers)
{
    CToolBar &tb = m_frame->m_toolBar;
    ASSERT_EQ(5, tb.GetCount());
    EXPECT_EQ(static_cast<UINT>(ID_HANDLED), tb.GetItemID(0));
    EXPECT_EQ(static_cast<UINT>(ID_SEPARATOR), tb.GetItemID(2));
    EXPECT_EQ(static_cast<UINT>(ID_HELP), tb.GetItemID(4));
    m_frame->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_TRUE(tb.GetButtonState(0) & TBSTATE_ENABLED);
    EXPECT_FALSE(tb.GetButtonState(1) & TBSTATE_ENABLED); // no handler
    EXPECT_TRUE(tb.GetButtonState(3) & TBSTATE_CHECKED);
    EXPECT_TRUE(tb.GetButtonState(4) & TBSTATE_ENABLED);
    EXPECT_GE(m_frame->m_sideBar.m_updates, 1);
    m_frame->m_check = 0;
    m_frame->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_FALSE(tb.GetButtonState(3) & TBSTATE_CHECKED);
    // A hidden bar is not updated.
    int updates = m_frame->m_sideBar.m_updates;
    m_frame->ShowControlBar(&m_frame->m_sideBar, FALSE, FALSE);
    m_frame->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_EQ(updates, m_frame->m_sideBar.m_updates);

    // A click reaches the frame's handler.
    m_frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_HANDLED, BN_CLICKED), reinterpret_cast<LPARAM>(tb.m_hWnd));
    EXPECT_EQ(1, m_frame->m_handled);
}

TEST_F(FrameTest, ToolTipsAndTheMessageLineComeFromTheCommandStrings)
{
    // The tip as the toolbar's tool-tip control asks the frame for it.
    HWND hTips = reinterpret_cast<HWND>(m_frame->m_toolBar.SendMessage(TB_GETTOOLTIPS));
    ASSERT_NE(nullptr, hTips);
    char text[128] = "garbage";
    TOOLINFOA ti = {};
    ti.cbSize = sizeof ti;
    ti.hwnd = m_frame->m_toolBar.m_hWnd;
    ti.uId = ID_HANDLED;
    ti.lpszText = text;
    ::SendMessageA(hTips, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&ti));
    EXPECT_STREQ("Handled", text);

    NMTTDISPINFOA info = {};
    info.hdr.hwndFrom = hTips;
    info.hdr.idFrom = ID_UNHANDLED;
    info.hdr.code = TTN_GETDISPINFOA;
    m_frame->SendMessage(WM_NOTIFY, ID_UNHANDLED, reinterpret_cast<LPARAM>(&info));
    EXPECT_STREQ("Unhandled", info.lpszText);

    // Menu selection shows the prompt; a closed menu shows "Ready".
    m_frame->SendMessage(WM_MENUSELECT, MAKEWPARAM(ID_HANDLED, MF_STRING), reinterpret_cast<LPARAM>(::GetMenu(m_frame->m_hWnd)));
    EXPECT_EQ("Does the handled thing", std::string(m_frame->m_statusBar.GetPaneText(0)));
    m_frame->SendMessage(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    EXPECT_EQ("Ready", std::string(m_frame->m_statusBar.GetPaneText(0)));
    // Flying over a button does the same.
    NMTBHOTITEM hot = {};
    hot.hdr.hwndFrom = m_frame->m_toolBar.m_hWnd;
    hot.hdr.idFrom = AFX_IDW_TOOLBAR;
    hot.hdr.code = TBN_HOTITEMCHANGE;
    hot.idNew = ID_CHECKED;
    m_frame->SendMessage(WM_NOTIFY, AFX_IDW_TOOLBAR, reinterpret_cast<LPARAM>(&hot));
    EXPECT_EQ("A checked command", std::string(m_frame->m_statusBar.GetPaneText(0)));
    hot.dwFlags = HICF_LEAVING;
    m_frame->SendMessage(WM_NOTIFY, AFX_IDW_TOOLBAR, reinterpret_cast<LPARAM>(&hot));
    EXPECT_EQ("Ready", std::string(m_frame->m_statusBar.GetPaneText(0)));
    // The indicator pane shows its string while it is enabled.
    m_frame->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_EQ("", std::string(m_frame->m_statusBar.GetPaneText(1))); // nothing handles ID_INDICATOR
}

TEST_F(FrameTest, HelpGoesToTheWindowWithTheFocusOrTheFrame)
{
    // F1 in the side bar: the bar's own help.
    m_frame->m_sideBar.SetFocus();
    m_frame->SendMessage(WM_COMMAND, ID_HELP);
    ASSERT_EQ(1u, TestApp().m_help.size());
    EXPECT_EQ(static_cast<DWORD_PTR>(HID_BASE_RESOURCE + 135), TestApp().m_help[0].first);
    EXPECT_EQ(static_cast<UINT>(HELP_CONTEXT), TestApp().m_help[0].second);
    // Elsewhere: the frame's.
    m_frame->m_pane.SetFocus();
    m_frame->SendMessage(WM_COMMAND, ID_HELP);
    ASSERT_EQ(2u, TestApp().m_help.size());
    EXPECT_EQ(static_cast<DWORD_PTR>(HID_BASE_RESOURCE + IDR_MAIN), TestApp().m_help[1].first);
}

TEST_F(FrameTest, ContextHelpAsksTheWindowUnderTheClick)
{
    CRect pane;
    m_frame->m_pane.GetWindowRect(&pane);
    m_frame->m_pane.m_hitTestAnswer = 0x12345;
    // Another program's window over the frame does not take the frame's click.
    CWnd cover;
    ASSERT_TRUE(cover.CreateEx(WS_EX_TOPMOST, nullptr, "cover", WS_POPUP | WS_VISIBLE, pane.left, pane.top,
                               pane.Width(), pane.Height(), nullptr, nullptr));
    // The click comes while the help mode waits for it.
    POINT pt = pane.CenterPoint();
    m_frame->ScreenToClient(&pt);
    m_frame->PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    m_frame->SendMessage(WM_COMMAND, ID_CONTEXT_HELP);
    EXPECT_FALSE(m_frame->IsInHelpMode());
    ASSERT_EQ(1u, TestApp().m_help.size());
    EXPECT_EQ(static_cast<DWORD_PTR>(0x12345), TestApp().m_help[0].first);

    // Over the side bar, which has no hit test: its F1 help.
    CRect side;
    m_frame->m_sideBar.GetWindowRect(&side);
    pt = side.CenterPoint();
    m_frame->ScreenToClient(&pt);
    m_frame->PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    m_frame->SendMessage(WM_COMMAND, ID_CONTEXT_HELP);
    ASSERT_EQ(2u, TestApp().m_help.size());
    EXPECT_EQ(static_cast<DWORD_PTR>(HID_BASE_RESOURCE + 135), TestApp().m_help[1].first);

    // Over a toolbar button: that command's help.
    CRect button;
    m_frame->m_toolBar.GetItemRect(0, &button);
    m_frame->m_toolBar.ClientToScreen(&button);
    pt = button.CenterPoint();
    m_frame->ScreenToClient(&pt);
    m_frame->PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    m_frame->SendMessage(WM_COMMAND, ID_CONTEXT_HELP);
    ASSERT_EQ(3u, TestApp().m_help.size());
    EXPECT_EQ(static_cast<DWORD_PTR>(HID_BASE_COMMAND + ID_HANDLED), TestApp().m_help[2].first);
    TestApp().m_help.pop_back();

    // A command chosen in help mode shows its help and does not run; Escape just ends it.
    m_frame->PostMessage(WM_COMMAND, ID_HANDLED);
    m_frame->SendMessage(WM_COMMAND, ID_CONTEXT_HELP);
    ASSERT_EQ(3u, TestApp().m_help.size());
    EXPECT_EQ(static_cast<DWORD_PTR>(HID_BASE_COMMAND + ID_HANDLED), TestApp().m_help[2].first);
    EXPECT_EQ(0, m_frame->m_handled);
    m_frame->PostMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    m_frame->SendMessage(WM_COMMAND, ID_CONTEXT_HELP);
    EXPECT_EQ(3u, TestApp().m_help.size());
    EXPECT_FALSE(m_frame->IsInHelpMode());
}

TEST_F(FrameTest, ExitClosesTheMainWindowAndEndsTheLoop)
{
    bool deleted = false;
    m_frame->m_pDeleted = &deleted;
    m_frame->SendMessage(WM_COMMAND, ID_APP_EXIT); // the application's own command
    EXPECT_TRUE(deleted);
    m_frame = nullptr;
    EXPECT_EQ(nullptr, TestApp().m_pMainWnd);
    MSG msg;
    EXPECT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

TEST(FrameCreation, AFailedFrameIsGone)
{
    bool deleted = false;
    CTestFrame *frame = new CTestFrame;
    frame->m_failCreate = TRUE;
    frame->m_pDeleted = &deleted;
    EXPECT_FALSE(frame->LoadFrame(IDR_MAIN, WS_OVERLAPPEDWINDOW));
    EXPECT_TRUE(deleted);
    // And one that never got a window (no such class).
    deleted = false;
    frame = new CTestFrame;
    frame->m_pDeleted = &deleted;
    EXPECT_FALSE(frame->Create("NoSuchClassAnywhere", "x"));
    EXPECT_TRUE(deleted);
}

} // namespace
