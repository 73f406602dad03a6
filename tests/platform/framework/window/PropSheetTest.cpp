// Property sheets: the wizard's button masks, jumps by dialog id, pages
// removed and added again while the sheet runs, the idle message of the
// modal loop, and OK/Apply in a normal sheet.
#include "platform/framework/window/FrameworkWnd.h"
#include "tests/platform/framework/window/WindowTestRes.h"
#include "tests/support/GuiDriver.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Drives real property sheets through their modal loop and checks which pages and buttons respond.
// DoModal does not return until the sheet closes, so each test queues its steps beforehand,
// through m_onIdle or tov::PostAction. Those steps run inside the loop, press buttons, pump
// messages until the wanted page is active, and finally close the sheet. The pages count the calls
// they get and answer Next and Back with values the test sets, and the checks after DoModal look
// at the result and the counters.
class CTestPage : public CPropertyPage {
public:
    explicit CTestPage(UINT id) : CPropertyPage(id) {}
    DWORD m_buttons = PSWIZB_NEXT;
    LRESULT m_next = 0;
    LRESULT m_back = 0;
    int m_init = 0;
    int m_active = 0;
    int m_apply = 0;
    BOOL OnInitDialog() override
    {
        ++m_init;
        return CPropertyPage::OnInitDialog();
    }
    BOOL OnSetActive() override
    {
        ++m_active;
        // The same page class also serves the normal sheet, which has no wizard buttons to set.
        if (GetSheet()->IsWizard())
            GetSheet()->SetWizardButtons(m_buttons);
        return CPropertyPage::OnSetActive();
    }
    BOOL OnApply() override
    {
        ++m_apply;
        return CPropertyPage::OnApply();
    }
    // The answer steers the sheet: 0 moves to the neighbouring page, -1 stays, and a dialog id
    // jumps to the page with that id.
    LRESULT OnWizardNext() override { return m_next; }
    LRESULT OnWizardBack() override { return m_back; }
};

class CTestSheet : public CPropertySheet {
public:
    CTestSheet() : CPropertySheet("Test Wizard") {}
    int m_kickIdle = 0;
    // Runs once the modal loop first idles.
    std::function<void()> m_onIdle;
    afx_msg LRESULT OnKickIdle(WPARAM, LPARAM)
    {
        // Only the first idle message posts the action. It is posted rather than called because
        // the steps pump messages themselves and would otherwise run nested inside this handler.
        if (++m_kickIdle == 1 && m_onIdle)
            tov::PostAction(m_onIdle);
        return FALSE;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestSheet, CPropertySheet)
    ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

struct ButtonState {
    bool back, next, finish;
};

// A button counts as usable only when it exists, is visible and is enabled, so a hidden Finish and
// a greyed one both read as false.
ButtonState Buttons(HWND hSheet)
{
    auto usable = [&](int id) {
        HWND h = ::GetDlgItem(hSheet, id);
        return h && ::IsWindowVisible(h) && ::IsWindowEnabled(h);
    };
    return {usable(ID_WIZBACK), usable(ID_WIZNEXT), usable(ID_WIZFINISH)};
}

class WizardTest : public ::testing::Test {
protected:
    // The pages are declared before the sheet, so the sheet, which was given their addresses, is
    // destroyed first.
    CTestPage m_p1{IDD_PAGE1}, m_p2{IDD_PAGE2}, m_p3{IDD_PAGE3};
    CTestSheet m_sheet;
    void SetUp() override
    {
        m_p1.m_buttons = PSWIZB_NEXT;
        m_p2.m_buttons = PSWIZB_BACK | PSWIZB_NEXT;
        m_p3.m_buttons = PSWIZB_BACK | PSWIZB_FINISH;
        m_sheet.AddPage(&m_p1);
        m_sheet.AddPage(&m_p2);
        m_sheet.AddPage(&m_p3);
        // The mode must be set before DoModal creates the sheet; the pages also ask for it in
        // OnSetActive.
        m_sheet.SetWizardMode();
    }
    bool WaitActive(CPropertyPage *p)
    {
        return tov::PumpUntil([&] { return m_sheet.GetActivePage() == p; }, 5000);
    }
};

} // namespace

TEST_F(WizardTest, MasksJumpsAndPagesAddedAgain)
{
    bool ran = false;
    m_sheet.m_onIdle = [&] {
        HWND h = m_sheet.m_hWnd;
        ASSERT_TRUE(WaitActive(&m_p1));
        EXPECT_EQ(m_sheet.GetPageCount(), 3);
        ButtonState s = Buttons(h);
        EXPECT_FALSE(s.back);
        EXPECT_TRUE(s.next);
        EXPECT_FALSE(s.finish);

        m_sheet.PressButton(PSBTN_NEXT);
        ASSERT_TRUE(WaitActive(&m_p2));
        s = Buttons(h);
        EXPECT_TRUE(s.back);
        EXPECT_TRUE(s.next);

        m_sheet.PressButton(PSBTN_NEXT);
        ASSERT_TRUE(WaitActive(&m_p3));
        s = Buttons(h);
        EXPECT_TRUE(s.back);
        EXPECT_TRUE(s.finish);
        EXPECT_FALSE(s.next);

        // Back from the last page jumps to the first by its dialog id.
        m_p3.m_back = IDD_PAGE1;
        m_sheet.PressButton(PSBTN_BACK);
        ASSERT_TRUE(WaitActive(&m_p1));
        // Back to 0, so that a later Back from this page would take the ordinary route.
        m_p3.m_back = 0;

        // Next refused, then a jump forwards by dialog id over the second page.
        m_p1.m_next = -1;
        m_sheet.PressButton(PSBTN_NEXT);
        // A refused Next brings no page change to wait for, so the queue is simply drained before
        // checking.
        tov::PumpPending();
        EXPECT_EQ(m_sheet.GetActivePage(), &m_p1);
        // The second page was already active once, so only an unchanged count shows that the jump
        // passed over it.
        int p2Active = m_p2.m_active;
        m_p1.m_next = IDD_PAGE3;
        m_sheet.PressButton(PSBTN_NEXT);
        ASSERT_TRUE(WaitActive(&m_p3));
        EXPECT_EQ(m_p2.m_active, p2Active);
        m_p1.m_next = 0;

        // Remove the pages after the active one (the last first) and add them again.
        m_sheet.SetActivePage(0);
        ASSERT_TRUE(WaitActive(&m_p1));
        EXPECT_EQ(m_p2.m_init, 1);
        // The third page has been active twice by now but initialised once: its window is kept
        // between visits.
        EXPECT_EQ(m_p3.m_init, 1);
        // Index 2 goes first; removing index 1 first would move the third page down to 1 and leave
        // nothing at 2.
        m_sheet.RemovePage(2);
        m_sheet.RemovePage(1);
        EXPECT_EQ(m_sheet.GetPageCount(), 1);
        EXPECT_EQ(m_p2.m_hWnd, nullptr);
        EXPECT_EQ(m_p3.m_hWnd, nullptr);
        m_sheet.AddPage(&m_p2);
        m_sheet.AddPage(&m_p3);
        EXPECT_EQ(m_sheet.GetPageCount(), 3);
        m_sheet.PressButton(PSBTN_NEXT);
        ASSERT_TRUE(WaitActive(&m_p2));
        // Removal destroyed the windows but not the page objects, so the next visit creates a
        // window again and the count goes from 1 to 2.
        EXPECT_EQ(m_p2.m_init, 2);
        m_sheet.PressButton(PSBTN_NEXT);
        ASSERT_TRUE(WaitActive(&m_p3));
        EXPECT_EQ(m_p3.m_init, 2);

        // The finish mask with Finish disabled.
        m_sheet.SetWizardButtons(PSWIZB_BACK | PSWIZB_DISABLEDFINISH);
        tov::PumpPending();
        EXPECT_FALSE(Buttons(h).finish);
        m_sheet.SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
        // Set just before the last press. A failed ASSERT leaves only the lambda, so this flag
        // tells the test body that every step was reached.
        ran = true;
        m_sheet.PressButton(PSBTN_FINISH);
    };
    EXPECT_EQ(m_sheet.DoModal(), ID_WIZFINISH);
    EXPECT_TRUE(ran);
    EXPECT_GT(m_sheet.m_kickIdle, 0);
    EXPECT_EQ(m_sheet.m_hWnd, nullptr);
    EXPECT_EQ(m_p1.m_hWnd, nullptr);
}

TEST_F(WizardTest, CancelEndsTheModalSheet)
{
    // Queued before DoModal, and delivered by the sheet's own message loop.
    tov::PostAction([&] {
        ASSERT_TRUE(WaitActive(&m_p1));
        m_sheet.PressButton(PSBTN_CANCEL);
    });
    EXPECT_EQ(m_sheet.DoModal(), IDCANCEL);
}

TEST(PropSheetTest, OkAndApplyReachOnlyCreatedPages)
{
    CTestPage p1(IDD_PAGE1), p2(IDD_PAGE2);
    CPropertySheet sheet("Normal");
    sheet.AddPage(&p1);
    sheet.AddPage(&p2);
    EXPECT_EQ(sheet.GetPageCount(), 2);
    tov::PostAction([&] {
        ASSERT_TRUE(tov::PumpUntil([&] { return sheet.GetActivePage() == &p1; }, 5000));
        HWND apply = ::GetDlgItem(sheet.m_hWnd, ID_APPLY_NOW);
        ASSERT_TRUE(apply);
        EXPECT_FALSE(::IsWindowEnabled(apply));
        p1.SetModified();
        EXPECT_TRUE(::IsWindowEnabled(apply));
        sheet.PressButton(PSBTN_APPLYNOW);
        // Apply reaches the first page once here and OK reaches it again, which gives the 2
        // checked after DoModal. The second page was never shown, so it has no window and its
        // counters stay 0.
        EXPECT_TRUE(tov::PumpUntil([&] { return p1.m_apply == 1; }, 5000));
        EXPECT_EQ(p2.m_apply, 0);
        EXPECT_EQ(p2.m_hWnd, nullptr);
        sheet.SetTitle("Renamed");
        EXPECT_EQ(tov::WindowText(sheet.m_hWnd), "Renamed");
        sheet.PressButton(PSBTN_OK);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(p1.m_apply, 2);
    EXPECT_EQ(p2.m_apply, 0);
    EXPECT_EQ(p2.m_init, 0);
}
