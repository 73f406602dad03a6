/*
 * Runs the rule-set editor as a chain of selections: a data type picks a type rule set, a category
 * picks a branch rule set in it, and the list box mirrors that branch's rules index by index.
 * SelectDataType leads into SetCategory, which refills the list and ends in UpdateButtons, so a
 * change higher up refreshes what lies below. The pointers m_pTypeSet, m_pBranchSet and m_pRules
 * point into the set that m_ref holds, so ForgetCurrent has to run before that set is replaced or
 * handed over.
 */
#include "app/controlcenter/RuleSetDialog.h"

#include "app/controlcenter/LoadRuleSetDialog.h"
#include "app/controlcenter/RuleDialog.h"
#include "app/controlcenter/RuleEditorRes.h"
#include "app/controlcenter/RuleSetFilePrompt.h"

#include <memory>

namespace {

// The data types in the order of their combo box.
const struct {
    const char *pszText;
    int nTypeId;
} kDataTypes[] = {{"Disk", RULE_TYPE_DISK}, {"Registry", RULE_TYPE_REGISTRY}, {"INI", RULE_TYPE_INI}};

// The category SelectDataType prefers; if the type has none of this name, the first entry is
// selected.
const char kAllCategory[] = "<All>";

CString LoadText(UINT nID)
{
    CString s;
    s.LoadString(nID);
    return s;
}

} // namespace

BEGIN_MESSAGE_MAP(CRuleSetDialog, CDialog)
    ON_CBN_SELCHANGE(IDC_RULESET_DATA_TYPE, OnDataTypeChange)
    ON_CBN_SELCHANGE(IDC_RULESET_CATEGORY_EDIT, OnCategorySelChange)
    ON_CBN_SELCHANGE(IDC_RULESET_CATEGORY_LIST, OnCategorySelChange)
    ON_CBN_EDITCHANGE(IDC_RULESET_CATEGORY_EDIT, OnCategoryEditChange)
    ON_LBN_SELCHANGE(IDC_RULESET_RULES, OnRuleSelChange)
    ON_BN_CLICKED(ID_RULESET_ADD, OnAdd)
    ON_BN_CLICKED(ID_RULESET_EDIT, OnEdit)
    ON_BN_CLICKED(ID_RULESET_REMOVE, OnRemove)
    ON_BN_CLICKED(ID_RULESET_MOVE_UP, OnMoveUp)
    ON_BN_CLICKED(ID_RULESET_MOVE_DOWN, OnMoveDown)
    ON_BN_CLICKED(IDC_RULESET_IGNORE, OnIgnoreCategory)
    ON_BN_CLICKED(IDC_RULESET_LOAD, OnLoad)
    ON_BN_CLICKED(IDC_RULESET_SAVE, OnSave)
END_MESSAGE_MAP()

CRuleSetDialog::CRuleSetDialog(const CRuleSetRef &ref, BOOL bEditable, CWnd *pParentWnd)
    : CDialog(IDD_RULESET, pParentWnd), m_ref(ref), m_bEditable(bEditable), m_nTypeIndex(0),
      m_nTypeId(RULE_TYPE_DISK), m_pTypeSet(nullptr), m_pBranchSet(nullptr), m_pRules(nullptr)
{
    // A reference without a set gets a new one, so later code can use GetRuleSet() without a null
    // check.
    if (!m_ref.GetRuleSet())
        m_ref.SetRuleSet(new CGlobalRuleSet);
}

BOOL CRuleSetDialog::Edit(CRuleSetRef &ref, BOOL bEditable, CWnd *pParentWnd)
{
    CRuleSetDialog dlg(ref, bEditable, pParentWnd);
    if (dlg.DoModal() != IDOK)
        return FALSE;
    // A read-only run that ends in OK also returns TRUE but leaves ref untouched.
    if (bEditable)
        dlg.TakeOver(ref);
    return TRUE;
}

void CRuleSetDialog::TakeOver(CRuleSetRef &target)
{
    target.Clear();
    target.SetBase(m_ref.GetBase());
    target.GetAddOns() = m_ref.GetAddOns();
    // Once the set is released m_ref has none, so the dialog must not be run again after this.
    ForgetCurrent();
    target.SetRuleSet(m_ref.ReleaseRuleSet());
}

CRuleSetDialog::CCommandStates CRuleSetDialog::CommandStates(BOOL bEditable, BOOL bIgnored, BOOL bNoCategory,
                                                             int nSelected, int nCount, BOOL bCustom)
{
    CCommandStates s = {FALSE, FALSE, FALSE, FALSE, FALSE, FALSE};
    // An ignored category or an empty category name turns off everything, the list itself
    // included.
    if (bIgnored || bNoCategory)
        return s;
    s.bList = TRUE;
    s.bAdd = bEditable;
    // With three rules, selection 0 can only move down, 1 both ways and 2 only up; -1 leaves just
    // the list and Add.
    if (nSelected >= 0 && nSelected < nCount) {
        // Edit does not depend on bEditable, because in a read-only dialog it opens the rule for
        // viewing.
        s.bEdit = bCustom;
        s.bRemove = bEditable && bCustom;
        s.bMoveUp = bEditable && nSelected > 0;
        s.bMoveDown = bEditable && nCount > 1 && nSelected < nCount - 1;
    }
    return s;
}

CString CRuleSetDialog::FileTitleOf(LPCSTR lpszPath)
{
    // The folder is cut first, so that a dot in a folder name is not taken for the extension:
    // "C:\my.sets\base.v2.dat" becomes "base.v2.dat" and then "base.v2".
    CString name(lpszPath);
    int slash = name.ReverseFind('\\');
    if (slash >= 0)
        name = name.Mid(slash + 1);
    int dot = name.ReverseFind('.');
    if (dot >= 0)
        name = name.Left(dot);
    return name;
}

// ----- showing the set -----

BOOL CRuleSetDialog::OnInitDialog()
{
    // The entries must be in before the base call, which runs DoDataExchange: DDX_CBIndex selects
    // an entry there. m_dataType is not attached yet, hence the plain message.
    for (const auto &type : kDataTypes)
        SendDlgItemMessageA(m_hWnd, IDC_RULESET_DATA_TYPE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(type.pszText));
    CDialog::OnInitDialog();

    GetDlgItem(IDC_RULESET_LOAD)->EnableWindow(m_bEditable);
    if (!m_bEditable)
        SetDlgItemText(ID_RULESET_EDIT, LoadText(IDS_VIEW_BUTTON));
    // Just the combo box that Category() returns is shown; the other one stays hidden and
    // unfilled.
    m_categoryEdit.ShowWindow(m_bEditable ? SW_SHOW : SW_HIDE);
    m_categoryList.ShowWindow(m_bEditable ? SW_HIDE : SW_SHOW);
    UpdateTitle();
    SelectDataType(0);
    return TRUE;
}

void CRuleSetDialog::DoDataExchange(CDataExchange *pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_RULESET_IGNORE, m_ignore);
    DDX_Control(pDX, IDC_RULESET_RULES, m_rules);
    DDX_Control(pDX, IDC_RULESET_DATA_TYPE, m_dataType);
    DDX_Control(pDX, IDC_RULESET_CATEGORY_EDIT, m_categoryEdit);
    DDX_Control(pDX, IDC_RULESET_CATEGORY_LIST, m_categoryList);
    DDX_CBIndex(pDX, IDC_RULESET_DATA_TYPE, m_nTypeIndex);
}

void CRuleSetDialog::UpdateTitle()
{
    CString title;
    // The insert is a variable argument, so the CString has to be cast to a string pointer.
    title.FormatMessage(IDS_RULESET_TITLE, static_cast<LPCSTR>(FileTitleOf(m_ref.GetBase())));
    SetWindowText(title);
}

void CRuleSetDialog::SelectDataType(int nIndex)
{
    const int nTypes = static_cast<int>(sizeof kDataTypes / sizeof kDataTypes[0]);
    // An index out of range, such as the -1 of a combo box without a selection, falls to the last
    // type, here index 2.
    m_nTypeIndex = nIndex >= 0 && nIndex < nTypes ? nIndex : nTypes - 1;
    m_dataType.SetCurSel(m_nTypeIndex);
    m_nTypeId = kDataTypes[m_nTypeIndex].nTypeId;
    m_pTypeSet = m_ref.GetRuleSet()->GetTypeRuleSet(m_nTypeId);
    m_pBranchSet = nullptr;
    m_pRules = nullptr;

    CComboBox &combo = Category();
    combo.ResetContent();
    for (int i = 0; i < m_pTypeSet->GetCount(); ++i)
        combo.AddString(m_pTypeSet->GetAt(i)->GetName());
    int sel = combo.FindStringExact(-1, kAllCategory);
    // A type without categories leaves sel at -1; SetCategory then gets an empty name, which
    // disables the rule commands.
    if (sel < 0 && combo.GetCount() > 0)
        sel = 0;
    combo.SetCurSel(sel);
    CString category;
    if (sel >= 0)
        combo.GetLBText(sel, category);
    SetCategory(category);
}

void CRuleSetDialog::SetCategory(const CString &category)
{
    m_strCategory = category;
    // A name without a branch set is allowed: both pointers stay null and the list empty until
    // MakeBranchSetExist supplies the set for the first real change.
    m_pBranchSet = m_pTypeSet ? m_pTypeSet->FindBranchRuleSet(category) : nullptr;
    m_pRules = m_pBranchSet ? &m_pBranchSet->GetRules() : nullptr;
    m_ignore.EnableWindow(m_bEditable && (m_pBranchSet || !category.IsEmpty()));
    // An include value of 0 marks the category as ignored; a category without a branch set counts
    // as not ignored.
    m_ignore.SetCheck(m_pBranchSet && m_pBranchSet->GetInclude() == 0 ? BST_CHECKED : BST_UNCHECKED);
    FillRules();
    UpdateButtons();
}

void CRuleSetDialog::FillRules()
{
    m_rules.ResetContent();
    if (!m_pRules)
        return;
    // List positions are used as rule indexes throughout, so the entries must stay in rule order;
    // a sorting list box would break this.
    for (int i = 0; i < m_pRules->GetCount(); ++i)
        m_rules.AddString(m_pRules->GetAt(i)->GetName());
}

CRuleSetDialog::CCommandStates CRuleSetDialog::CurrentStates()
{
    int sel = m_rules.GetCurSel();
    int count = m_rules.GetCount();
    // Rules with another tag can still be moved, but not opened or removed.
    BOOL bCustom = m_pRules && sel >= 0 && sel < m_pRules->GetCount() && m_pRules->GetAt(sel)->GetTag() == RULE_TAG_CUSTOM;
    return CommandStates(m_bEditable, m_ignore.GetCheck() == BST_CHECKED, m_strCategory.IsEmpty(), sel, count, bCustom);
}

void CRuleSetDialog::UpdateButtons()
{
    CCommandStates s = CurrentStates();
    m_rules.EnableWindow(s.bList);
    GetDlgItem(ID_RULESET_ADD)->EnableWindow(s.bAdd);
    GetDlgItem(ID_RULESET_EDIT)->EnableWindow(s.bEdit);
    GetDlgItem(ID_RULESET_REMOVE)->EnableWindow(s.bRemove);
    GetDlgItem(ID_RULESET_MOVE_UP)->EnableWindow(s.bMoveUp);
    GetDlgItem(ID_RULESET_MOVE_DOWN)->EnableWindow(s.bMoveDown);
}

void CRuleSetDialog::OnDataTypeChange()
{
    SelectDataType(m_dataType.GetCurSel());
}

void CRuleSetDialog::OnCategorySelChange()
{
    CComboBox &combo = Category();
    int sel = combo.GetCurSel();
    CString category;
    // During CBN_SELCHANGE the edit field still holds the old text, so the name is taken from the
    // list entry.
    if (sel >= 0)
        combo.GetLBText(sel, category);
    SetCategory(category);
}

void CRuleSetDialog::OnCategoryEditChange()
{
    // This runs while the user types, so half-typed names are looked up too; nothing is created
    // for them here.
    CString category;
    m_categoryEdit.GetWindowText(category);
    SetCategory(category);
}

void CRuleSetDialog::OnRuleSelChange()
{
    UpdateButtons();
}

// ----- changing the set -----

void CRuleSetDialog::MakeBranchSetExist()
{
    if (m_pBranchSet)
        return;
    // Both pointers are set together, since callers use m_pRules or m_pBranchSet right after this
    // without a check.
    m_pBranchSet = m_pTypeSet->GetBranchRuleSet(m_strCategory);
    m_pRules = &m_pBranchSet->GetRules();
    Category().AddString(m_pBranchSet->GetName());
}

CString CRuleSetDialog::ContextText()
{
    CString type;
    m_dataType.GetLBText(m_nTypeIndex, type);
    CString context;
    context.FormatMessage(IDS_RULEDLG_CONTEXT, static_cast<LPCSTR>(type), static_cast<LPCSTR>(m_strCategory));
    return context;
}

CCustomRule *CRuleSetDialog::SelectedCustomRule()
{
    int sel = m_rules.GetCurSel();
    if (!m_pRules || sel < 0 || sel >= m_pRules->GetCount())
        return nullptr;
    CRule *pRule = m_pRules->GetAt(sel);
    // The tag is what makes the downcast valid.
    return pRule->GetTag() == RULE_TAG_CUSTOM ? static_cast<CCustomRule *>(pRule) : nullptr;
}

void CRuleSetDialog::OnAdd()
{
    if (!CurrentStates().bAdd)
        return;
    // The rule belongs to this function until release(), so Cancel deletes it.
    std::unique_ptr<CCustomRule> pRule(new CCustomRule);
    pRule->SetName(LoadText(IDS_RULEDLG_NEW_NAME));
    pRule->SetFlags(RULE_FLAGS_LEAVES);
    pRule->SetAction(CRuleAction(CRuleAction::actionIgnore));
    pRule->NamePatterns().Set("");
    pRule->PathPatterns().Set("*");
    CRuleDialog dlg(pRule.get(), m_nTypeId, ContextText(), IDS_ADD_RULE, this);
    if (dlg.DoModal() != IDOK)
        return;
    dlg.StoreRule();
    // Made only after OK, so that a cancelled Add leaves no empty category behind.
    MakeBranchSetExist();
    // Copied now because pRule is null after release().
    CString name = pRule->GetName();
    m_pRules->Add(pRule.release());
    m_rules.SetCurSel(m_rules.AddString(name));
    UpdateButtons();
}

void CRuleSetDialog::OnEdit()
{
    CCustomRule *pRule = CurrentStates().bEdit ? SelectedCustomRule() : nullptr;
    if (!pRule)
        return;
    int sel = m_rules.GetCurSel();
    CRuleDialog dlg(pRule, m_nTypeId, ContextText(), m_bEditable ? IDS_EDIT_RULE : IDS_VIEW_RULE, this);
    if (dlg.DoModal() != IDOK || !m_bEditable)
        return;
    CString before = pRule->GetName();
    dlg.StoreRule();
    if (pRule->GetName() != before) {
        // A list box entry's text cannot be changed in place, so it is deleted and inserted again
        // at the same index, which also loses the selection.
        m_rules.DeleteString(static_cast<UINT>(sel));
        m_rules.InsertString(sel, pRule->GetName());
        m_rules.SetCurSel(sel);
    }
    UpdateButtons();
}

void CRuleSetDialog::OnRemove()
{
    if (!CurrentStates().bRemove || AfxMessageBox(IDS_REMOVE_RULE, MB_YESNO) != IDYES)
        return;
    int sel = m_rules.GetCurSel();
    m_pRules->Delete(sel);
    // Deleting the entry leaves nothing selected, so UpdateButtons turns off Edit, Remove and both
    // moves until another rule is picked.
    m_rules.DeleteString(static_cast<UINT>(sel));
    UpdateButtons();
}

void CRuleSetDialog::MoveRule(int nBy)
{
    // The caller must have checked that sel + nBy is in range. For rules A, B, C with B selected
    // and nBy 1, the entry is deleted at 1 and inserted at 2, giving A, C, B in the list as in the
    // rules.
    int sel = m_rules.GetCurSel();
    int other = sel + nBy;
    m_pRules->Exchange(sel, other);
    CString name;
    m_rules.GetText(sel, name);
    m_rules.DeleteString(static_cast<UINT>(sel));
    m_rules.InsertString(other, name);
    m_rules.SetCurSel(other);
    UpdateButtons();
}

void CRuleSetDialog::OnMoveUp()
{
    if (CurrentStates().bMoveUp)
        MoveRule(-1);
}

void CRuleSetDialog::OnMoveDown()
{
    if (CurrentStates().bMoveDown)
        MoveRule(1);
}

void CRuleSetDialog::OnIgnoreCategory()
{
    BOOL bChecked = m_ignore.GetCheck() == BST_CHECKED;
    if (!m_bEditable || m_strCategory.IsEmpty()) {
        // The click has already changed the check box, so a refused change has to put back the
        // state of the set.
        m_ignore.SetCheck(m_pBranchSet && m_pBranchSet->GetInclude() == 0 ? BST_CHECKED : BST_UNCHECKED);
        return;
    }
    MakeBranchSetExist();
    // Only the include value changes; the rules stay in the branch and can be used again once the
    // box is cleared.
    m_pBranchSet->SetInclude(bChecked ? 0 : 1);
    UpdateButtons();
}

// ----- files -----

void CRuleSetDialog::OnLoad()
{
    if (!m_bEditable)
        return;
    const std::vector<CString> &addOns = m_ref.GetAddOns();
    // The load dialog starts from the file added last, or from the base when there are no add-ons.
    CLoadRuleSetDialog dlg(addOns.empty() ? m_ref.GetBase() : addOns.back(), this);
    if (dlg.DoModal() != IDOK)
        return;
    if (dlg.m_nMode == CLoadRuleSetDialog::modeAppend)
        AppendRules(dlg.m_strFileName);
    else
        ReplaceRules(dlg.m_strFileName);
}

void CRuleSetDialog::AppendRules(const CString &path)
{
    // Into a copy: a file that fails half way through leaves the edited set
    // as it was.
    std::unique_ptr<CGlobalRuleSet> pMerged(new CGlobalRuleSet(*m_ref.GetRuleSet()));
    if (!pMerged->Load(path))
        return;
    // Kept as a name and a position, because pointers into the old set do not survive the
    // exchange.
    CString category = m_strCategory;
    int nRule = m_rules.GetCurSel();
    ForgetCurrent();
    m_ref.SetRuleSet(pMerged.release());
    m_ref.GetAddOns().push_back(path);

    SelectDataType(m_nTypeIndex);
    CComboBox &combo = Category();
    // SelectDataType has gone back to the default category; the earlier one is looked up again,
    // and if the combo box lacks it, the default stays.
    int sel = category.IsEmpty() ? -1 : combo.FindStringExact(-1, category);
    if (sel < 0)
        return;
    combo.SetCurSel(sel);
    CString entry;
    // FindStringExact ignores case, so the entry's own spelling is used from here on.
    combo.GetLBText(sel, entry);
    SetCategory(entry);
    if (nRule >= 0 && nRule < m_rules.GetCount())
        m_rules.SetCurSel(nRule);
    UpdateButtons();
}

void CRuleSetDialog::ReplaceRules(const CString &path)
{
    std::unique_ptr<CGlobalRuleSet> pLoaded(new CGlobalRuleSet);
    // Nothing has been touched yet, so a file that does not load leaves the edited set and its
    // names as they were.
    if (!pLoaded->Load(path))
        return;
    // Nothing may point into the set that goes.
    ForgetCurrent();
    m_ref.Clear();
    m_ref.SetBase(path);
    UpdateTitle();
    // Done before SelectDataType, which would otherwise list the empty categories.
    pLoaded->RemoveEmptyBranchSets();
    m_ref.SetRuleSet(pLoaded.release());
    SelectDataType(0);
}

void CRuleSetDialog::ForgetCurrent()
{
    m_pTypeSet = nullptr;
    m_pBranchSet = nullptr;
    m_pRules = nullptr;
    // TakeOver runs after DoModal, when the list box window is gone; then only the pointers are
    // cleared.
    if (m_rules.m_hWnd)
        m_rules.ResetContent();
}

void CRuleSetDialog::OnSave()
{
    CString path = m_ref.GetBase();
    if (!PromptRuleSetFile(this, FALSE, path) || !m_ref.GetRuleSet()->Save(path))
        return;
    m_ref.SetBase(path);
    // The saved file now holds the whole set, add-on rules included, so it becomes the base and
    // the add-on names are dropped.
    m_ref.GetAddOns().clear();
    UpdateTitle();
}
