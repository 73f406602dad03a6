// Dialogs: data exchange both ways, modal owners, modeless dialogs that
// delete themselves, end codes.
#include "platform/framework/window/FrameworkWnd.h"
#include "tests/platform/framework/window/WindowTestRes.h"
#include "tests/support/GuiDriver.h"
#include "tests/support/MessageBoxCapture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// One member for each kind of exchange. The starting values are ones no control here would
// produce, so a member the exchange missed stands out.
class CExchangeDialog : public CDialog {
public:
    CExchangeDialog() : CDialog(IDD_EXCHANGE) {}
    CString m_strName = "garbage";
    int m_nCount = -77;
    int m_nCheck = -77;
    int m_nRadio = -77;
    int m_nCombo = -77;
    CString m_strList = "garbage";
    CListBox m_list;
    int m_initCount = 0;

    // The lists are filled before the base call, because that call moves the members into the
    // controls: selecting index 1 or "green" needs the entries to exist. The handles are looked up
    // directly since m_list is attached only by DDX_Control, during the same base call.
    BOOL OnInitDialog() override
    {
        ++m_initCount;
        // The controls exist before the members go into them.
        HWND combo = ::GetDlgItem(m_hWnd, IDC_COMBO);
        for (const char *s : {"alpha", "beta", "gamma"})
            ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
        HWND list = ::GetDlgItem(m_hWnd, IDC_LIST);
        for (const char *s : {"red", "green", "blue"})
            ::SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
        return CDialog::OnInitDialog();
    }
    // The order matters. A DDV check has to follow the DDX of its own control, as it reports
    // against the control last exchanged. A failure ends the exchange, so members further down
    // keep their values.
    void DoDataExchange(CDataExchange *pDX) override
    {
        CDialog::DoDataExchange(pDX);
        DDX_Control(pDX, IDC_LIST, m_list);
        DDX_Text(pDX, IDC_NAME, m_strName);
        DDV_MaxChars(pDX, m_strName, 20);
        DDX_Text(pDX, IDC_COUNT, m_nCount);
        DDX_Check(pDX, IDC_CHECK, m_nCheck);
        DDX_Radio(pDX, IDC_RADIO1, m_nRadio);
        DDX_CBIndex(pDX, IDC_COMBO, m_nCombo);
        DDX_LBString(pDX, IDC_LIST, m_strList);
    }
};

std::string ItemText(HWND hDlg, int id)
{
    return tov::WindowText(::GetDlgItem(hDlg, id));
}

LRESULT Checked(HWND hDlg, int id)
{
    return ::SendDlgItemMessageA(hDlg, id, BM_GETCHECK, 0, 0);
}

class CModelessDialog : public CDialog {
public:
    // The destructor writes through this pointer without testing it, so it has to be set before
    // the dialog can be destroyed.
    bool *m_pDeleted = nullptr;
    ~CModelessDialog() override { *m_pDeleted = true; }
    afx_msg void OnCloseSelf() { DestroyWindow(); }
    // DestroyWindow in the click handler leads here before it returns, so the object is gone while
    // its own handler is still on the stack. Nothing after DestroyWindow may touch a member.
    void PostNcDestroy() override { delete this; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CModelessDialog, CDialog)
    ON_BN_CLICKED(IDC_CLOSE_SELF, OnCloseSelf)
END_MESSAGE_MAP()

class CDirectDeleteDialog : public CDialog {
public:
    bool *m_pDeleted = nullptr;
    ~CDirectDeleteDialog() override { *m_pDeleted = true; }
    // The object goes while its window still exists, unlike CModelessDialog, so the window has to
    // be taken down by the destructor. The test checks that the handle is dead too.
    afx_msg void OnCloseSelf() { delete this; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDirectDeleteDialog, CDialog)
    ON_BN_CLICKED(IDC_CLOSE_SELF, OnCloseSelf)
END_MESSAGE_MAP()

} // namespace

TEST(DialogTest, DataExchangeBothWays)
{
    CExchangeDialog dlg;
    dlg.m_strName = "Tovanel";
    dlg.m_nCount = -12;
    dlg.m_nCheck = 1;
    // Radio members are zero-based within the group, so 2 means IDC_RADIO3. The combo's 1 is
    // "beta", and "green" is found by its text at index 1 of the list.
    dlg.m_nRadio = 2;
    dlg.m_nCombo = 1;
    dlg.m_strList = "green";
    ASSERT_TRUE(dlg.Create(IDD_EXCHANGE));
    HWND h = dlg.m_hWnd;

    // Members to controls (OnInitDialog).
    EXPECT_EQ(dlg.m_initCount, 1);
    EXPECT_EQ(ItemText(h, IDC_NAME), "Tovanel");
    EXPECT_EQ(ItemText(h, IDC_COUNT), "-12");
    EXPECT_EQ(Checked(h, IDC_CHECK), BST_CHECKED);
    EXPECT_EQ(Checked(h, IDC_RADIO1), BST_UNCHECKED);
    EXPECT_EQ(Checked(h, IDC_RADIO3), BST_CHECKED);
    EXPECT_EQ(Checked(h, IDC_AFTER), BST_UNCHECKED); // the next group is not touched
    EXPECT_EQ(::SendDlgItemMessageA(h, IDC_COMBO, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(::SendDlgItemMessageA(h, IDC_LIST, LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(dlg.m_list.m_hWnd, ::GetDlgItem(h, IDC_LIST));
    EXPECT_EQ(dlg.m_list.GetCount(), 3);

    // Controls to members.
    ::SetDlgItemTextA(h, IDC_NAME, "changed");
    ::SetDlgItemTextA(h, IDC_COUNT, " 4096 ");
    ::CheckDlgButton(h, IDC_CHECK, BST_UNCHECKED);
    ::CheckRadioButton(h, IDC_RADIO1, IDC_RADIO3, IDC_RADIO1);
    ::SendDlgItemMessageA(h, IDC_COMBO, CB_SETCURSEL, 2, 0);
    ::SendDlgItemMessageA(h, IDC_LIST, LB_SETCURSEL, 2, 0);
    EXPECT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_STREQ(dlg.m_strName, "changed");
    // The text was set as " 4096 ", so spaces around a number are accepted.
    EXPECT_EQ(dlg.m_nCount, 4096);
    EXPECT_EQ(dlg.m_nCheck, 0);
    EXPECT_EQ(dlg.m_nRadio, 0);
    EXPECT_EQ(dlg.m_nCombo, 2);
    EXPECT_STREQ(dlg.m_strList, "blue");

    // No selection reads as -1 and an empty string.
    ::CheckRadioButton(h, IDC_RADIO1, IDC_RADIO3, 0);
    ::SendDlgItemMessageA(h, IDC_RADIO1, BM_SETCHECK, BST_UNCHECKED, 0);
    ::SendDlgItemMessageA(h, IDC_COMBO, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    ::SendDlgItemMessageA(h, IDC_LIST, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    // Before this call the members held 0, 2 and "blue", so the values below show that a missing
    // selection is written to them and not skipped.
    EXPECT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(dlg.m_nRadio, -1);
    EXPECT_EQ(dlg.m_nCombo, -1);
    EXPECT_STREQ(dlg.m_strList, "");
    dlg.DestroyWindow();
}

TEST(DialogTest, BadInputFailsWithAMessageAndKeepsTheMember)
{
    // The first three rows fail on the count: a trailing letter, no text, and a number above the
    // int limit of 2147483647. In the last the count is valid but the name has 28 characters; the
    // name is exchanged first, so the count is not reached and stays 5.
    struct Case {
        const char *name;
        const char *count;
        const char *message;
    } cases[] = {
        {"Tovanel", "12x", "Please enter an integer."},
        {"Tovanel", "", "Please enter an integer."},
        {"Tovanel", "99999999999", "Please enter an integer."},
        {"a name that is much too long", "1", "Enter no more than 20 characters."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.count);
        // A new capture for each row, so the count of one box below belongs to this row alone.
        tov::MessageBoxCapture boxes;
        CExchangeDialog dlg;
        dlg.m_strName = "x";
        dlg.m_nCount = 5;
        ASSERT_TRUE(dlg.Create(IDD_EXCHANGE));
        ::SetDlgItemTextA(dlg.m_hWnd, IDC_NAME, c.name);
        ::SetDlgItemTextA(dlg.m_hWnd, IDC_COUNT, c.count);
        EXPECT_FALSE(dlg.UpdateData(TRUE));
        ASSERT_EQ(boxes.Count(), 1u);
        EXPECT_EQ(boxes.LastText(), c.message);
        EXPECT_EQ(dlg.m_nCount, 5);
        dlg.DestroyWindow();
    }
}

TEST(DialogTest, ModalDisablesItsOwnerUntilItEnds)
{
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
    struct Row {
        int endCode;
        bool viaOK;
    } rows[] = {{IDOK, true}, {IDCANCEL, false}, {1234, false}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.endCode);
        CExchangeDialog dlg;
        dlg.m_pParentWnd = &owner;
        dlg.m_nCount = 3;
        bool ownerDisabled = false;
        HWND dialogOwner = nullptr;
        // Posted before DoModal and run inside its loop, the only time the dialog's window exists.
        // What it sees goes into locals, which are checked once the loop has ended.
        tov::PostAction([&] {
            ownerDisabled = !owner.IsWindowEnabled();
            dialogOwner = ::GetWindow(dlg.m_hWnd, GW_OWNER);
            ::SetDlgItemTextA(dlg.m_hWnd, IDC_COUNT, "8");
            if (row.viaOK)
                tov::ClickButton(dlg.m_hWnd, IDOK);
            else if (row.endCode == IDCANCEL)
                tov::ClickButton(dlg.m_hWnd, IDCANCEL);
            else
                dlg.EndDialog(row.endCode);
        });
        EXPECT_EQ(dlg.DoModal(), row.endCode);
        EXPECT_TRUE(ownerDisabled);
        EXPECT_EQ(dialogOwner, owner.m_hWnd);
        EXPECT_TRUE(owner.IsWindowEnabled());
        EXPECT_EQ(dlg.m_hWnd, nullptr);
        // Only OK reads the controls back.
        EXPECT_EQ(dlg.m_nCount, row.viaOK ? 8 : 3);
    }
    owner.DestroyWindow();
}

TEST(DialogTest, ModalWithAMissingTemplateFails)
{
    CDialog dlg(4242);
    EXPECT_EQ(dlg.DoModal(), -1);
}

TEST(DialogTest, ModelessDialogDeletesItselfInItsOwnHandler)
{
    for (int direct = 0; direct < 2; ++direct) {
        SCOPED_TRACE(direct);
        // The flag and the handle are kept outside the dialog, because p dangles as soon as the
        // click has been handled.
        bool deleted = false;
        HWND h = nullptr;
        if (direct) {
            auto *p = new CDirectDeleteDialog;
            p->m_pDeleted = &deleted;
            ASSERT_TRUE(p->Create(IDD_MODELESS));
            h = p->m_hWnd;
        } else {
            auto *p = new CModelessDialog;
            p->m_pDeleted = &deleted;
            ASSERT_TRUE(p->Create(IDD_MODELESS));
            h = p->m_hWnd;
        }
        EXPECT_TRUE(::IsWindowVisible(h));
        tov::ClickButton(h, IDC_CLOSE_SELF);
        EXPECT_TRUE(deleted);
        EXPECT_FALSE(::IsWindow(h));
        // The handle map must have lost the entry as well, or a later window given the same handle
        // value would be matched to the deleted object.
        EXPECT_EQ(CWnd::FromHandlePermanent(h), nullptr);
        tov::PumpPending();
    }
}
