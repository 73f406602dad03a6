// Windows: subclassing from the first message, message maps, reflection,
// self-deleting objects and the HWND map.
#include "platform/framework/window/FrameworkWnd.h"
#include "tests/support/GuiDriver.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks how window objects and their handles stay bound together, from the first creation message
// to destruction. The recording window logs each message in WindowProc, then lets the base class
// dispatch it through the message map to handlers that count. The button and parent classes both
// handle a click, so their counters show which of them received it. Other tests attach, detach and
// look up handles to check the map between HWND and object.
class CRecordingWnd : public CWnd {
public:
    std::vector<UINT> m_seen;
    int m_created = 0;
    int m_timers = 0;
    int m_commands = 0;
    // Points to a flag outside the object, since the object cannot be asked once it is deleted.
    bool *m_pDeleted = nullptr;
    ~CRecordingWnd() override
    {
        if (m_pDeleted)
            *m_pDeleted = true;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Recorded before dispatch because a handler may delete the object; after the base call no
        // member may be touched.
        m_seen.push_back(message);
        return CWnd::WindowProc(message, wParam, lParam);
    }
    afx_msg int OnCreate(LPCREATESTRUCTA cs)
    {
        ++m_created;
        return CWnd::OnCreate(cs);
    }
    afx_msg void OnTimer(UINT_PTR id)
    {
        ++m_timers;
        // Stops the timer on its first tick, so the count stays at 1.
        KillTimer(id);
    }
    afx_msg void OnGo() { ++m_commands; }
    afx_msg LRESULT OnDeleteMe(WPARAM, LPARAM)
    {
        // Nothing after this line may use the object; the answer is a constant for that reason.
        delete this;
        return 42;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRecordingWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_TIMER()
    ON_COMMAND(500, OnGo)
    ON_MESSAGE(WM_APP + 1, OnDeleteMe)
END_MESSAGE_MAP()

// A button that takes its own clicks (reflection) and colours itself.
class CSelfButton : public CButton {
public:
    int m_clicks = 0;
    afx_msg void OnClicked() { ++m_clicks; }
    DECLARE_MESSAGE_MAP()
};

// Windows sends BN_CLICKED to the button's parent. The reflection entry lets the button handle it
// first, and then the parent's own entry is not reached.
BEGIN_MESSAGE_MAP(CSelfButton, CButton)
    ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)
END_MESSAGE_MAP()

class CParentWnd : public CWnd {
public:
    int m_parentClicks = 0;
    afx_msg void OnButton() { ++m_parentClicks; }
    DECLARE_MESSAGE_MAP()
};

// Both ids lead to the same counter, so a click on 600 that slipped past the button would show up
// here.
BEGIN_MESSAGE_MAP(CParentWnd, CWnd)
    ON_BN_CLICKED(600, OnButton)
    ON_BN_CLICKED(601, OnButton)
END_MESSAGE_MAP()

} // namespace

TEST(WindowTest, CreationSeesTheFirstMessages)
{
    auto *pWnd = new CRecordingWnd;
    ASSERT_TRUE(pWnd->CreateEx(0, nullptr, "rec", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr));
    ASSERT_FALSE(pWnd->m_seen.empty());
    // WM_GETMINMAXINFO may come before WM_NCCREATE; nothing of the creation is missed.
    EXPECT_NE(std::find(pWnd->m_seen.begin(), pWnd->m_seen.end(), static_cast<UINT>(WM_NCCREATE)), pWnd->m_seen.end());
    EXPECT_EQ(pWnd->m_created, 1);
    EXPECT_EQ(CWnd::FromHandlePermanent(pWnd->m_hWnd), pWnd);
    EXPECT_EQ(CWnd::FromHandle(pWnd->m_hWnd), pWnd);

    pWnd->SetTimer(7, 1);
    EXPECT_TRUE(tov::PumpUntil([&] { return pWnd->m_timers == 1; }, 5000));
    // A command with no control handle in lParam and a zero high word looks like a menu choice,
    // which is what ON_COMMAND matches by id.
    pWnd->SendMessage(WM_COMMAND, 500, 0);
    EXPECT_EQ(pWnd->m_commands, 1);

    // Styles.
    EXPECT_TRUE(pWnd->ModifyStyle(WS_MAXIMIZEBOX, 0));
    EXPECT_FALSE(pWnd->GetStyle() & WS_MAXIMIZEBOX);
    // The result tells whether anything changed: the first call removed the bit, so this one finds
    // nothing to remove.
    EXPECT_FALSE(pWnd->ModifyStyle(WS_MAXIMIZEBOX, 0));
    EXPECT_TRUE(pWnd->ModifyStyleEx(0, WS_EX_TOOLWINDOW));
    EXPECT_TRUE(pWnd->GetExStyle() & WS_EX_TOOLWINDOW);

    // Deleting the object from its own handler: the window goes with it and
    // the handler's answer still arrives.
    bool deleted = false;
    pWnd->m_pDeleted = &deleted;
    // The handle is copied because pWnd dangles once the next message has been handled.
    HWND h = pWnd->m_hWnd;
    EXPECT_EQ(::SendMessageA(h, WM_APP + 1, 0, 0), 42);
    EXPECT_TRUE(deleted);
    EXPECT_FALSE(::IsWindow(h));
    EXPECT_EQ(CWnd::FromHandlePermanent(h), nullptr);
}

TEST(WindowTest, DetachedAndTemporaryObjects)
{
    HWND h = ::CreateWindowExA(0, "STATIC", "plain", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(h);
    EXPECT_EQ(CWnd::FromHandlePermanent(h), nullptr);
    CWnd *pTemp = CWnd::FromHandle(h);
    ASSERT_NE(pTemp, nullptr);
    // While the temporary object lives, the same handle gives the same object; after
    // AfxDeleteTempObjects pTemp must not be used.
    EXPECT_EQ(CWnd::FromHandle(h), pTemp);
    CString text;
    pTemp->GetWindowText(text);
    EXPECT_STREQ(text, "plain");
    AfxDeleteTempObjects();

    CWnd wnd;
    EXPECT_TRUE(wnd.Attach(h));
    EXPECT_EQ(CWnd::FromHandlePermanent(h), &wnd);
    // Detach gives the handle back and drops the map entry, so the window outlives the binding and
    // the test destroys it itself.
    EXPECT_EQ(wnd.Detach(), h);
    EXPECT_EQ(CWnd::FromHandlePermanent(h), nullptr);
    ::DestroyWindow(h);
}

TEST(WindowTest, ControlsTakeReflectedNotificationsFirst)
{
    CParentWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr));
    CSelfButton self;
    ASSERT_TRUE(self.Create(WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 50, 20), &parent, 600, "self"));
    CButton plain;
    ASSERT_TRUE(plain.Create(WS_VISIBLE | BS_PUSHBUTTON, CRect(60, 0, 110, 20), &parent, 601, "plain"));

    tov::ClickButton(parent.m_hWnd, 600);
    EXPECT_EQ(self.m_clicks, 1);
    EXPECT_EQ(parent.m_parentClicks, 0);
    tov::ClickButton(parent.m_hWnd, 601);
    EXPECT_EQ(parent.m_parentClicks, 1);

    // A subclassed control keeps its own behaviour (Default reaches the button procedure).
    plain.SetCheck(1);
    CString text;
    plain.GetWindowText(text);
    EXPECT_STREQ(text, "plain");
    // Windows destroys child windows along with their parent, though both button objects are still
    // on the stack.
    parent.DestroyWindow();
    // The children were detached when their windows went.
    EXPECT_EQ(self.m_hWnd, nullptr);
    EXPECT_EQ(plain.m_hWnd, nullptr);
}
