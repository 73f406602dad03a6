// The rule dialog and its two helpers under a real dialog manager: what
// each shows of a rule, the sentence following the controls, the question
// before "Copy Special", the name and path lists, the special-copy kinds,
// and the view mode.
#include "app/controlcenter/NameListDialog.h"
#include "app/controlcenter/RuleDialog.h"
#include "app/controlcenter/RuleEditorRes.h"
#include "app/controlcenter/SpecialCopyDialog.h"
#include "engine/rules/TypeRuleSet.h"
#include "tests/app/controlcenter/RuleEditorDriver.h"
#include "tests/engine/rules/RulesTestUtil.h"
#include "tests/support/MessageBoxCapture.h"

#include <initializer_list>

using namespace ruleeditor;
using rulestest::List;

namespace {


// Runs the rule dialog, the name and path list dialogs and the special-copy dialog modally and
// acts on their controls as a user would. RunModal posts the actions before DoModal starts, so
// they run inside the dialog's own message loop. A nested dialog needs its OnWindow handler posted
// before the click that opens it, because that click does not return until the nested dialog
// closes. The rule dialog edits its own copies of the rule's fields, so checks on m_rule come
// after StoreRule. The last test does without the fixture and sends keys to the list editor in a
// modeless dialog.
class RuleDialogTest : public ::testing::Test {
protected:
    // The tests do not use it by name. Its constructor loads the titles of the disk, registry and
    // INI tree types, while a dialog is given just a RULE_TYPE_ constant.
    TreeTypes m_types;
    CCustomRule m_rule;

    // The starting rule covers files, existing or not, so unchanged it gives the sentence 'For any
    // file named "*.log" in any path, ignore it.'
    void SetUp() override
    {
        m_rule.SetName("Ignore Logs");
        m_rule.SetFlags(RULE_FLAGS_LEAVES);
        m_rule.SetAction(CRuleAction(CRuleAction::actionIgnore));
        m_rule.NamePatterns().Set("*.log");
        m_rule.PathPatterns().Set("*");
    }

    static std::string Sentence(HWND h) { return Text(h, IDC_RULE_PLAIN); }
};

} // namespace

TEST_F(RuleDialogTest, ShowsTheRule)
{
    m_rule.PathPatterns() = List({"Windows", "Program Files"});
    CRuleDialog dlg(&m_rule, RULE_TYPE_DISK, "Disk / <All>", IDS_EDIT_RULE);
    RunModal(dlg, [&](HWND h) {
        EXPECT_EQ(tov::WindowText(h), "Edit Rule");
        EXPECT_EQ(Text(h, IDC_RULE_CONTEXT), "Disk / <All>");
        EXPECT_EQ(Text(h, IDC_RULE_DESCRIPTION), "Ignore Logs");
        EXPECT_EQ(ComboEntries(h, IDC_RULE_ITEM_TYPE), (std::vector<std::string>{"Directory", "File", "Directory or File"}));
        EXPECT_EQ(ComboEntries(h, IDC_RULE_EXISTS), (std::vector<std::string>{"Yes", "No", "Does not matter"}));
        EXPECT_EQ(ComboEntries(h, IDC_RULE_ACTION), (std::vector<std::string>{"Ignore", "Copy", "Copy Special"}));
        // The selections are compared as bare indices, so the enum values have to follow the order
        // of the entries: itemLeaf must be the position of "File", and existsEither that of "Does
        // not matter".
        EXPECT_EQ(ComboSelection(h, IDC_RULE_ITEM_TYPE), CRuleDialog::itemLeaf);
        EXPECT_EQ(ComboSelection(h, IDC_RULE_EXISTS), CRuleDialog::existsEither);
        EXPECT_EQ(ComboSelection(h, IDC_RULE_ACTION), CRuleDialog::actionIgnore);
        EXPECT_EQ(Text(h, IDC_RULE_NAME), "*.log");
        EXPECT_TRUE(Enabled(h, IDC_RULE_NAME));
        // Two paths: the list stands for them, in a disabled edit.
        EXPECT_EQ(Text(h, IDC_RULE_PATH), "<list>");
        EXPECT_FALSE(Enabled(h, IDC_RULE_PATH));
        EXPECT_FALSE(Visible(h, IDC_RULE_SPECIAL));
        EXPECT_EQ(Sentence(h), "For any file named \"*.log\" in a path specified in the list, ignore it.");
        tov::ClickButton(h, IDOK);
    });
    // StoreRule has not been called, so OK alone must leave the rule as it was, and the "<list>"
    // shown in the edit must not become a pattern.
    EXPECT_EQ(m_rule.PathPatterns(), List({"Windows", "Program Files"}));

    // A registry rule names keys and values.
    CRuleDialog reg(&m_rule, RULE_TYPE_REGISTRY, "", IDS_EDIT_RULE);
    RunModal(reg, [&](HWND h) {
        EXPECT_EQ(ComboEntries(h, IDC_RULE_ITEM_TYPE), (std::vector<std::string>{"Key", "Value", "Key or Value"}));
    });
}

TEST_F(RuleDialogTest, TheSentenceFollowsTheControls)
{
    CRuleDialog dlg(&m_rule, RULE_TYPE_DISK, "", IDS_EDIT_RULE);
    RunModal(dlg, [&](HWND h) {
        EXPECT_EQ(Sentence(h), "For any file named \"*.log\" in any path, ignore it.");
        // CB_SETCURSEL sends no notification, so Choose follows it with CBN_SELCHANGE; without
        // that the dialog would not learn of the change and the sentence would stay as it was.
        Choose(h, IDC_RULE_ITEM_TYPE, CRuleDialog::itemTree);
        EXPECT_EQ(Sentence(h), "For any directory named \"*.log\" in any path, ignore it.");
        Choose(h, IDC_RULE_EXISTS, CRuleDialog::existsNo);
        EXPECT_EQ(Sentence(h),
                  "For any directory that does not exist on the new computer named \"*.log\" in any path, ignore it.");
        ::SetDlgItemTextA(h, IDC_RULE_NAME, "*");
        ::SetDlgItemTextA(h, IDC_RULE_PATH, "");
        // "*" turns into "with any name" and an empty path into "in the root path", so an empty
        // path is not the same as the path "*", which reads "in any path".
        EXPECT_EQ(Sentence(h),
                  "For any directory that does not exist on the new computer with any name in the root path, ignore it.");
        ::SetDlgItemTextA(h, IDC_RULE_PATH, "Temp");
        Choose(h, IDC_RULE_ACTION, CRuleDialog::actionCopy);
        EXPECT_EQ(Sentence(h), "For any directory that does not exist on the new computer with any name in the path "
                               "named \"Temp\", copy it to the new computer.");
        EXPECT_FALSE(Visible(h, IDC_RULE_SPECIAL));
        Choose(h, IDC_RULE_ACTION, CRuleDialog::actionCopySpecial);
        EXPECT_TRUE(Visible(h, IDC_RULE_SPECIAL));
        EXPECT_NE(Sentence(h).find("copy it in a special way."), std::string::npos);
        // The test goes back to Ignore before OK. Copy Special left selected on a rule that began
        // with Ignore would bring up the question, and there is no MessageBoxCapture here to
        // answer it.
        Choose(h, IDC_RULE_ACTION, CRuleDialog::actionIgnore);
        EXPECT_FALSE(Visible(h, IDC_RULE_SPECIAL));
        ::SetDlgItemTextA(h, IDC_RULE_DESCRIPTION, "Ignore Temp Folders");
        tov::ClickButton(h, IDOK);
    });
    // The rule is the same until the editor stores the fields.
    EXPECT_STREQ(m_rule.GetName(), "Ignore Logs");
    dlg.StoreRule();
    EXPECT_STREQ(m_rule.GetName(), "Ignore Temp Folders");
    // itemTree supplies RULE_TREE and existsNo supplies RULE_ABSENT; the leaf and present bits
    // that the rule started with are gone.
    EXPECT_EQ(m_rule.GetFlags(), static_cast<DWORD>(RULE_TREE | RULE_ABSENT));
    EXPECT_EQ(m_rule.NamePatterns(), List({"*"}));
    EXPECT_EQ(m_rule.PathPatterns(), List({"Temp"}));
    EXPECT_EQ(m_rule.GetAction(), CRuleAction(CRuleAction::actionIgnore));
}

TEST_F(RuleDialogTest, CopySpecialIsConfirmed)
{
    tov::MessageBoxCapture boxes;
    boxes.Answer(IDNO);
    boxes.Answer(IDYES);
    CRuleDialog dlg(&m_rule, RULE_TYPE_DISK, "", IDS_EDIT_RULE);
    EXPECT_EQ(RunModal(dlg, [&](HWND h) {
                  Choose(h, IDC_RULE_ACTION, CRuleDialog::actionCopySpecial);
                  tov::ClickButton(h, IDOK);
                  EXPECT_TRUE(StillOpen(h)) << "No keeps the dialog open";
                  tov::ClickButton(h, IDOK);
              }),
              IDOK);
    ASSERT_EQ(boxes.Count(), 2u);
    EXPECT_EQ(boxes.Text(0), "You have changed this rule to use the \"Copy Special\" action. \"Copy Special\" should only "
                             "be used under very particular circumstances. Are you sure you want this rule to use \"Copy "
                             "Special\"?");
    EXPECT_EQ(boxes.Boxes()[0].type & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
    // This has to come before the next dialog is built, since the constructor takes the action
    // from the rule: with Copy Special stored, the second dialog starts out with it and OK has
    // nothing to confirm.
    dlg.StoreRule();
    EXPECT_EQ(m_rule.GetAction().GetAction(), CRuleAction::actionCopySpecial);

    // A rule that copies in a special way already is not asked about.
    boxes.Clear();
    CRuleDialog again(&m_rule, RULE_TYPE_DISK, "", IDS_EDIT_RULE);
    EXPECT_EQ(RunModal(again, [&](HWND h) { tov::ClickButton(h, IDOK); }), IDOK);
    EXPECT_EQ(boxes.Count(), 0u);
}

TEST_F(RuleDialogTest, NameAndPathLists)
{
    tov::MessageBoxCapture boxes;
    CRuleDialog dlg(&m_rule, RULE_TYPE_DISK, "", IDS_EDIT_RULE);
    RunModal(dlg, [&](HWND h) {
        // The name list: its entry, then one more typed on the new-entry line.
        ::SetDlgItemTextA(h, IDC_RULE_NAME, "*.txt");
        OnWindow("List of Names", [&](HWND hList) {
            auto *pDlg = static_cast<CNameListDialog *>(CWnd::FromHandlePermanent(hList));
            ASSERT_TRUE(pDlg);
            CBxSECListBoxEditor &editor = pDlg->m_editor;
            EXPECT_STREQ(editor.GetLabel(), "&Names");
            ASSERT_EQ(editor.GetItemCount(), 1);
            EXPECT_STREQ(editor.GetItemText(0), "*.txt") << "the edit's text went into the list first";
            EXPECT_EQ(editor.GetCount(), 2) << "and the new-entry line";
            // The one entry is at index 0, so index 1 is the new-entry line, which GetCount
            // includes and GetItemCount does not.
            ASSERT_TRUE(editor.EditItem(1));
            // The quotes protect the outer spaces and are not stored: the pattern becomes " padded
            // ". The edit is still open when OK is clicked, so OK has to take in the pending text
            // before the list is read.
            editor.GetEditControl().SetWindowText("\" padded \"");
            tov::ClickButton(hList, IDOK);
        });
        Press(h, IDC_RULE_NAME_LIST);
        EXPECT_EQ(Text(h, IDC_RULE_NAME), "<list>");
        EXPECT_FALSE(Enabled(h, IDC_RULE_NAME));
        EXPECT_EQ(Sentence(h), "For any file named in the list in any path, ignore it.");

        // The path list: emptied, OK is refused; Cancel leaves it.
        OnWindow("List of Paths", [&](HWND hList) {
            auto *pDlg = static_cast<CNameListDialog *>(CWnd::FromHandlePermanent(hList));
            ASSERT_TRUE(pDlg);
            EXPECT_STREQ(pDlg->m_editor.GetLabel(), "&Paths");
            // Removes the sole path "*", which leaves OK no entry to accept. Cancel must then undo
            // the deletion, so the rule dialog's edit still shows "*" afterwards.
            pDlg->m_editor.DeleteItem(0);
            tov::ClickButton(hList, IDOK);
            EXPECT_TRUE(StillOpen(hList));
            EXPECT_EQ(boxes.LastText(), "You must specify at least one iterm.");
            tov::ClickButton(hList, IDCANCEL);
        });
        Press(h, IDC_RULE_PATH_LIST);
        EXPECT_EQ(Text(h, IDC_RULE_PATH), "*");
        EXPECT_TRUE(Enabled(h, IDC_RULE_PATH));
        tov::ClickButton(h, IDOK);
    });
    EXPECT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(dlg.m_names, List({"*.txt", " padded "}));
    EXPECT_EQ(dlg.m_paths, List({"*"}));
}

TEST_F(RuleDialogTest, EnterInTheListEditorEndsTheEditNotTheDialog)
{
    CPatternList list = List({"a"});
    CNameListDialog dlg(list, "List of Names", "&Names", TRUE);
    // Set by the innermost action, so the test fails if that action did not run, instead of
    // passing with its checks skipped.
    bool checked = false;
    tov::PostAction([&] {
        ASSERT_TRUE(dlg.m_editor.EditItem(1));
        HWND hEdit = dlg.m_editor.GetEditControl().m_hWnd;
        ::SetWindowTextA(hEdit, "b");
        // The key comes through the modal loop and the dialog manager, as a
        // key press does; the check runs after it.
        ::PostMessageA(hEdit, WM_KEYDOWN, VK_RETURN, 1);
        tov::PostAction([&] {
            checked = true;
            EXPECT_FALSE(dlg.m_editor.IsEditing());
            EXPECT_TRUE(StillOpen(dlg.m_hWnd));
            EXPECT_EQ(dlg.m_editor.GetItemCount(), 2);
            if (StillOpen(dlg.m_hWnd))
                tov::ClickButton(dlg.m_hWnd, IDCANCEL);
        });
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(checked);
    EXPECT_EQ(list, List({"a"})) << "Cancel keeps the list";
}

TEST_F(RuleDialogTest, SpecialCopyKinds)
{
    CRuleAction special;
    special.SetCopySpecial(5);
    m_rule.SetAction(special);
    CRuleDialog dlg(&m_rule, RULE_TYPE_DISK, "", IDS_EDIT_RULE);
    RunModal(dlg, [&](HWND h) {
        EXPECT_TRUE(Visible(h, IDC_RULE_SPECIAL));
        OnWindow("Special Copy", [&](HWND hSpecial) {
            // Kind 5 is at entry 6, because the combo box lists the kinds in an order of its own;
            // the KindsInTheirOrder test has the table.
            EXPECT_EQ(ComboSelection(hSpecial, IDC_SPECIAL_KIND), 6);
            EXPECT_EQ(Text(hSpecial, IDC_SPECIAL_KIND), "Orbelin Flags");
            EXPECT_TRUE(Enabled(hSpecial, IDC_SPECIAL_KIND));
            EXPECT_EQ(ComboEntries(hSpecial, IDC_SPECIAL_KIND).size(), 9u);
            Choose(hSpecial, IDC_SPECIAL_KIND, "Merge INI");
            tov::ClickButton(hSpecial, IDOK);
        });
        Press(h, IDC_RULE_SPECIAL);
        // "Merge INI" is entry 2 but kind 1, so a 1 here shows that the kind was kept and not the
        // combo box index.
        EXPECT_EQ(dlg.m_nKind, 1);
        // Cancel keeps the kind.
        OnWindow("Special Copy", [&](HWND hSpecial) {
            Choose(hSpecial, IDC_SPECIAL_KIND, "MSI Feature");
            tov::ClickButton(hSpecial, IDCANCEL);
        });
        Press(h, IDC_RULE_SPECIAL);
        EXPECT_EQ(dlg.m_nKind, 1);
        tov::ClickButton(h, IDOK);
    });
    dlg.StoreRule();
    EXPECT_EQ(m_rule.GetAction().GetSpecialKind(), 1);

    // 23 is not a known kind, so the dialog falls back to kind 0, whose entry is "Not Special".
    CSpecialCopyDialog unknown(23, TRUE);
    RunModal(unknown, [&](HWND h) { EXPECT_EQ(Text(h, IDC_SPECIAL_KIND), "Not Special"); });
}

TEST_F(RuleDialogTest, ViewModeShowsWithoutChanging)
{
    CRuleAction special;
    special.SetCopySpecial(4);
    m_rule.SetAction(special);
    m_rule.NamePatterns() = List({"a", "b"});
    // The caption id also settles the mode: IDS_VIEW_RULE makes IsEditable false.
    CRuleDialog dlg(&m_rule, RULE_TYPE_DISK, "Disk / <All>", IDS_VIEW_RULE);
    EXPECT_FALSE(dlg.IsEditable());
    RunModal(dlg, [&](HWND h) {
        EXPECT_EQ(tov::WindowText(h), "View Rule");
        for (int id : {IDC_RULE_DESCRIPTION, IDC_RULE_NAME, IDC_RULE_PATH})
            EXPECT_TRUE(::GetWindowLongA(::GetDlgItem(h, id), GWL_STYLE) & ES_READONLY) << id;
        for (int id : {IDC_RULE_ITEM_TYPE, IDC_RULE_EXISTS, IDC_RULE_ACTION})
            EXPECT_FALSE(Enabled(h, id)) << id;
        // The helpers open too, only to look.
        OnWindow("Special Copy", [&](HWND hSpecial) {
            EXPECT_EQ(Text(hSpecial, IDC_SPECIAL_KIND), "Screen Saver");
            EXPECT_FALSE(Enabled(hSpecial, IDC_SPECIAL_KIND));
            // Messages sent by a program reach a disabled combo box too, so the selection does
            // move here. View mode must drop it on OK, and m_nKind stays 4 instead of becoming 1.
            Choose(hSpecial, IDC_SPECIAL_KIND, "Merge INI");
            tov::ClickButton(hSpecial, IDOK);
        });
        Press(h, IDC_RULE_SPECIAL);
        EXPECT_EQ(dlg.m_nKind, 4);
        OnWindow("List of Names", [&](HWND hList) {
            auto *pDlg = static_cast<CNameListDialog *>(CWnd::FromHandlePermanent(hList));
            ASSERT_TRUE(pDlg);
            EXPECT_FALSE(pDlg->m_editor.IsWindowEnabled());
            EXPECT_EQ(pDlg->m_editor.GetCount(), 2) << "no new-entry line";
            EXPECT_EQ(pDlg->m_editor.GetHeaderButton(LBE_IDC_DELETE), nullptr);
            // Called directly, past the disabled list and the absent delete button. Whatever this
            // does to the list box, OK must not carry a change into m_names.
            pDlg->m_editor.DeleteItem(0);
            tov::ClickButton(hList, IDOK);
        });
        Press(h, IDC_RULE_NAME_LIST);
        EXPECT_EQ(Text(h, IDC_RULE_NAME), "<list>");
        tov::ClickButton(h, IDOK);
    });
    EXPECT_EQ(dlg.m_names, List({"a", "b"}));
    EXPECT_EQ(m_rule.NamePatterns(), List({"a", "b"}));
}

TEST(BxListBoxEditor, KeysOnlyWhileEditable)
{
    for (BOOL editable : {TRUE, FALSE}) {
        CDialog dlg;
        ASSERT_TRUE(dlg.Create(IDD_NAME_LIST));
        for (const char *e : {"a", "b"})
            ::SendDlgItemMessageA(dlg.m_hWnd, IDC_NAME_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(e));
        CBxSECListBoxEditor editor;
        // Both passes use the same options, so m_bEditable, set on the next line, is the one
        // difference between them.
        ASSERT_TRUE(editor.Initialize(&dlg, IDC_NAME_LIST, CNameListDialog::optionsEditable));
        editor.m_bEditable = editable;
        editor.SetCurSel(0);
        editor.SendMessage(WM_KEYDOWN, VK_DELETE, 1);
        EXPECT_EQ(editor.GetItemCount(), editable ? 1 : 2) << editable;
        editor.SendMessage(WM_KEYDOWN, VK_F2, 1);
        EXPECT_EQ(editor.IsEditing(), editable) << editable;
        // Discards an open edit before its parent dialog is destroyed; in the pass that is not
        // editable there is none, and the call must cope with that.
        editor.EndEdit(FALSE);
        dlg.DestroyWindow();
    }
}
