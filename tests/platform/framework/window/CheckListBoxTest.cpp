// The check list box: check states kept per item, toggled by a click or a
// double-click on the box and by the space bar, each toggle reported to the
// parent; a click on the text only selects.
#include "platform/framework/window/AfxCheckListBox.h"
#include "platform/framework/window/FrameworkWnd.h"
#include "tests/platform/framework/window/WindowTestRes.h"
#include "tests/support/GuiDriver.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

class CCheckListDialog : public CDialog {
public:
    CCheckListDialog() : CDialog(IDD_CHECKLIST) {}
    CCheckListBox m_list;
    int m_changes = 0;
    void DoDataExchange(CDataExchange *pDX) override
    {
        CDialog::DoDataExchange(pDX);
        DDX_Control(pDX, IDC_CHECKLIST, m_list);
    }
    afx_msg void OnCheckChange() { ++m_changes; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCheckListDialog, CDialog)
    ON_CONTROL(CLBN_CHKCHANGE, IDC_CHECKLIST, OnCheckChange)
END_MESSAGE_MAP()

class CheckListBoxTest : public ::testing::Test {
protected:
    CCheckListDialog m_dlg;
    void SetUp() override
    {
        ASSERT_TRUE(m_dlg.Create(IDD_CHECKLIST));
        for (const char *s : {"&Desktop", "Mail", "Settings"})
            m_dlg.m_list.AddString(s);
        m_dlg.m_list.SetCheck(1, 1);
        tov::PumpPending();
    }
    void TearDown() override { m_dlg.DestroyWindow(); }
    CRect ItemRect(int i)
    {
        CRect rc;
        m_dlg.m_list.SendMessage(LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&rc));
        return rc;
    }
    void Click(CPoint pt, UINT msg = WM_LBUTTONDOWN) { tov::ClickAt(m_dlg.m_list.m_hWnd, pt, msg); }
    std::vector<int> Checks()
    {
        std::vector<int> v;
        for (int i = 0; i < m_dlg.m_list.GetCount(); ++i)
            v.push_back(m_dlg.m_list.GetCheck(i));
        return v;
    }
};

} // namespace

TEST_F(CheckListBoxTest, StatesAndItemsRoomForTheBox)
{
    EXPECT_EQ(Checks(), (std::vector<int>{0, 1, 0}));
    m_dlg.m_list.SetCheck(2, 5); // any nonzero value is checked
    EXPECT_EQ(m_dlg.m_list.GetCheck(2), 1);
    // Indexes outside the list are unchecked and change nothing.
    m_dlg.m_list.SetCheck(7, 1);
    EXPECT_EQ(m_dlg.m_list.GetCheck(7), 0);
    EXPECT_EQ(m_dlg.m_list.GetCheck(-1), 0);
    EXPECT_GE(ItemRect(0).Height(), 15);
    EXPECT_EQ(m_dlg.m_changes, 0); // the program's own changes are not reported
}

TEST_F(CheckListBoxTest, TheUserTogglesByBoxDoubleClickAndSpace)
{
    CRect item = ItemRect(0);
    CRect box = CCheckListBox::CheckBoxRect(item);
    // A click on the text selects the item and leaves its box.
    Click(CPoint(item.right - 5, item.top + 3));
    EXPECT_EQ(m_dlg.m_list.GetCurSel(), 0);
    EXPECT_EQ(Checks(), (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(m_dlg.m_changes, 0);
    // A click on the box toggles it and tells the parent.
    Click(box.CenterPoint());
    EXPECT_EQ(Checks(), (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(m_dlg.m_changes, 1);
    // The second click of a double-click toggles it back.
    Click(box.CenterPoint(), WM_LBUTTONDBLCLK);
    EXPECT_EQ(Checks(), (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(m_dlg.m_changes, 2);
    // The space bar toggles the selected item.
    m_dlg.m_list.SetCurSel(1);
    m_dlg.m_list.SendMessage(WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_EQ(Checks(), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(m_dlg.m_changes, 3);
    // A click below the last item toggles nothing.
    Click(CPoint(box.CenterPoint().x, ItemRect(2).bottom + 10));
    EXPECT_EQ(Checks(), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(m_dlg.m_changes, 3);
}
