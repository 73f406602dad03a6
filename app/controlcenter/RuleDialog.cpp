/*
 * Edits one custom rule through working copies: the constructor turns the rule's flags and action
 * into combo box indexes and takes its name and path patterns, and StoreRule turns them back and
 * writes the rule. In between, DoDataExchange moves values between members and controls, and
 * changes to the criteria end in UpdateSentence, which rewrites the plain-language description.
 * OnOK only validates and closes, so the rule stays unchanged until StoreRule is called.
 */
#include "app/controlcenter/RuleDialog.h"

#include "app/controlcenter/NameListDialog.h"
#include "app/controlcenter/RuleEditorRes.h"
#include "app/controlcenter/SpecialCopyDialog.h"
#include "engine/snapshot/TreeType.h"

namespace {

// The order is fixed: DDX_CBIndex stores the row's position, which is then compared with
// existsYes, existsNo and existsEither. The action texts below depend on their order in the same
// way.
const char *const kExistenceTexts[] = {"Yes", "No", "Does not matter"};
const char *const kActionTexts[] = {"Ignore", "Copy", "Copy Special"};

CString LoadText(UINT nID)
{
    CString s;
    s.LoadString(nID);
    return s;
}

// The resource text takes its inserts by number, so a text with only one simply ignores the empty
// second argument.
CString FormatText(UINT nID, LPCSTR lpszFirst, LPCSTR lpszSecond = "")
{
    CString s;
    s.FormatMessage(nID, lpszFirst, lpszSecond);
    return s;
}

} // namespace

BEGIN_MESSAGE_MAP(CRuleDialog, CDialog)
    ON_CBN_SELCHANGE(IDC_RULE_ACTION, OnActionChange)
    ON_CBN_SELCHANGE(IDC_RULE_ITEM_TYPE, OnCriteriaChange)
    ON_CBN_SELCHANGE(IDC_RULE_EXISTS, OnCriteriaChange)
    ON_EN_CHANGE(IDC_RULE_NAME, OnCriteriaChange)
    ON_EN_CHANGE(IDC_RULE_PATH, OnCriteriaChange)
    ON_BN_CLICKED(IDC_RULE_NAME_LIST, OnNameList)
    ON_BN_CLICKED(IDC_RULE_PATH_LIST, OnPathList)
    ON_BN_CLICKED(IDC_RULE_SPECIAL, OnSpecial)
END_MESSAGE_MAP()

CRuleDialog::CRuleDialog(CCustomRule *pRule, int nTypeId, LPCSTR lpszContext, UINT nTitleID, CWnd *pParentWnd)
    : CDialog(IDD_RULE, pParentWnd), m_strDescription(pRule->GetName()), m_strContext(lpszContext),
      m_nAction(ActionIndexOf(pRule->GetAction())), m_nItemType(ItemTypeOfFlags(pRule->GetFlags())),
      m_nExistence(ExistenceOfFlags(pRule->GetFlags())),
      m_nKind(pRule->GetAction().GetAction() == CRuleAction::actionCopySpecial ? pRule->GetAction().GetSpecialKind() : 0),
      m_names(pRule->NamePatterns()), m_paths(pRule->PathPatterns()), m_pRule(pRule),
      m_pTreeType(CTreeType::FromId(static_cast<DWORD>(nTypeId))), m_nTitleID(nTitleID),
      m_bEditable(nTitleID != IDS_VIEW_RULE), m_bShown(FALSE)
{
}

// ----- the mappings -----

int CRuleDialog::ItemTypeOfFlags(DWORD dwFlags)
{
    // Without the leaf flag the result is itemTree, even if the tree flag is missing too; such
    // flags come back from FlagsOf with RULE_TREE set.
    if (!(dwFlags & RULE_LEAF))
        return itemTree;
    return (dwFlags & RULE_TREE) ? itemBoth : itemLeaf;
}

int CRuleDialog::ExistenceOfFlags(DWORD dwFlags)
{
    if (!(dwFlags & RULE_PRESENT))
        return existsNo;
    return (dwFlags & RULE_ABSENT) ? existsEither : existsYes;
}

// The inverse of the two functions above. For example, RULE_TREE | RULE_LEAF | RULE_PRESENT
// becomes itemBoth and existsYes, and these give the same three flags again. An index that is
// neither of the first two choices sets both flags of its pair.
DWORD CRuleDialog::FlagsOf(int nItemType, int nExistence)
{
    DWORD kind = nItemType == itemTree ? RULE_TREE : nItemType == itemLeaf ? RULE_LEAF : RULE_TREE | RULE_LEAF;
    DWORD existence =
        nExistence == existsYes ? RULE_PRESENT : nExistence == existsNo ? RULE_ABSENT : RULE_PRESENT | RULE_ABSENT;
    return kind | existence;
}

int CRuleDialog::ActionIndexOf(const CRuleAction &action)
{
    switch (action.GetAction()) {
    case CRuleAction::actionCopy:
        return actionCopy;
    case CRuleAction::actionCopySpecial:
        return actionCopySpecial;
    // Any action without a row of its own is shown as Ignore.
    default:
        return actionIgnore;
    }
}

// The kind counts only for Copy Special; with the other actions it is dropped, so a kind left over
// from an earlier selection does no harm.
CRuleAction CRuleDialog::ActionOf(int nActionIndex, int nKind)
{
    CRuleAction action(nActionIndex == actionCopy ? CRuleAction::actionCopy : CRuleAction::actionIgnore);
    if (nActionIndex == actionCopySpecial)
        action.SetCopySpecial(nKind);
    return action;
}

// The edit field can show a single pattern only. Two or more are replaced by a fixed text, which
// TextIntoList must never read back as a pattern.
CString CRuleDialog::ListAsText(const CPatternList &list)
{
    switch (list.GetCount()) {
    case 0:
        return CString();
    case 1:
        // An empty pattern is shown as an empty text.
        return list.GetAt(0).IsEmpty() ? CString() : QuoteIfNeeded(list.GetAt(0));
    default:
        return LoadText(IDS_RULEDLG_LIST_TEXT);
    }
}

void CRuleDialog::TextIntoList(LPCSTR lpszText, CPatternList &list)
{
    // Only a list of exactly one pattern takes the field's text. With three patterns the field
    // holds the fixed text from ListAsText, and storing that would wipe out the list.
    if (list.GetCount() == 1)
        list.Set(Unquote(lpszText));
}

// Without a tree type the titles are empty, but the combo box still gets its three rows, so the
// indexes keep their meaning.
CString CRuleDialog::ItemTypeText(const CTreeType *pType, int nItemType)
{
    CString tree = pType ? pType->m_strTreeTitle : CString();
    CString leaf = pType ? pType->m_strLeafTitle : CString();
    switch (nItemType) {
    case itemTree:
        return tree;
    case itemLeaf:
        return leaf;
    default:
        return FormatText(IDS_RULEDLG_EITHER, tree, leaf);
    }
}

CString CRuleDialog::BuildSentence(LPCSTR lpszKind, int nExistence, const CPatternList &names,
                                   const CPatternList &paths, int nActionIndex)
{
    CString kind(lpszKind);
    // The titles are written to stand alone; here the word goes into a sentence.
    kind.MakeLower();

    // Stays empty for existsEither, since the rule then sets no condition on existence.
    CString existence;
    if (nExistence == existsYes)
        existence = LoadText(IDS_RULEDLG_PRESENT);
    else if (nExistence == existsNo)
        existence = LoadText(IDS_RULEDLG_ABSENT);

    // A list without patterns matches every name and every path.
    CString name;
    // The count is tested first, so GetAt(0) is reached only when there is exactly one pattern.
    if (names.GetCount() > 1)
        name = LoadText(IDS_RULEDLG_NAMED_IN_LIST);
    else if (names.IsEmpty() || names.GetAt(0) == "*")
        name = LoadText(IDS_RULEDLG_ANY_NAME);
    else
        name = FormatText(IDS_RULEDLG_NAMED, names.GetAt(0));

    // Works like the name, except that a single empty pattern has a meaning of its own here: the
    // root path.
    CString path;
    if (paths.GetCount() > 1)
        path = LoadText(IDS_RULEDLG_PATH_IN_LIST);
    else if (paths.IsEmpty() || paths.GetAt(0) == "*")
        path = LoadText(IDS_RULEDLG_ANY_PATH);
    else if (paths.GetAt(0).IsEmpty())
        path = LoadText(IDS_RULEDLG_ROOT_PATH);
    else
        path = FormatText(IDS_RULEDLG_PATH_NAMED, paths.GetAt(0));

    UINT actions[] = {IDS_RULEDLG_DO_IGNORE, IDS_RULEDLG_DO_COPY, IDS_RULEDLG_DO_COPY_SPECIAL};
    // An index outside the table falls back to the Ignore text; a combo box with nothing selected,
    // for instance, gives -1.
    CString action = LoadText(actions[nActionIndex >= actionIgnore && nActionIndex <= actionCopySpecial ? nActionIndex : 0]);

    CString sentence;
    sentence.FormatMessage(IDS_RULEDLG_SENTENCE, static_cast<LPCSTR>(kind), static_cast<LPCSTR>(existence),
                           static_cast<LPCSTR>(name), static_cast<LPCSTR>(path), static_cast<LPCSTR>(action));
    return sentence;
}

// ----- the dialog -----

BOOL CRuleDialog::OnInitDialog()
{
    SetWindowText(LoadText(m_nTitleID));
    // Must run from itemTree to itemBoth, because the row's position is the item type.
    for (int i = itemTree; i <= itemBoth; ++i)
        SendDlgItemMessageA(m_hWnd, IDC_RULE_ITEM_TYPE, CB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>(static_cast<LPCSTR>(ItemTypeText(m_pTreeType, i))));
    for (const char *text : kExistenceTexts)
        SendDlgItemMessageA(m_hWnd, IDC_RULE_EXISTS, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    for (const char *text : kActionTexts)
        SendDlgItemMessageA(m_hWnd, IDC_RULE_ACTION, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));

    // Only after the combo boxes are filled: the base class runs the data exchange, which selects
    // rows that must already exist.
    CDialog::OnInitDialog();

    // With several patterns the field shows only the fixed text, so it is disabled and the list
    // dialog is the way to edit them.
    GetDlgItem(IDC_RULE_NAME)->EnableWindow(m_names.GetCount() <= 1);
    GetDlgItem(IDC_RULE_PATH)->EnableWindow(m_paths.GetCount() <= 1);
    ShowSpecialButton();
    // The list and special buttons are left enabled, so that their contents can be viewed; those
    // dialogs get m_bEditable as well.
    if (!m_bEditable) {
        for (int id : {IDC_RULE_DESCRIPTION, IDC_RULE_NAME, IDC_RULE_PATH})
            SendDlgItemMessageA(m_hWnd, id, EM_SETREADONLY, TRUE, 0);
        for (int id : {IDC_RULE_ITEM_TYPE, IDC_RULE_EXISTS, IDC_RULE_ACTION})
            GetDlgItem(id)->EnableWindow(FALSE);
    }
    // From here on UpdateSentence works. Edit controls send change notifications while they are
    // being filled, and reading the dialog back at that point would pick up half-filled fields.
    m_bShown = TRUE;
    UpdateSentence();
    return TRUE;
}

void CRuleDialog::DoDataExchange(CDataExchange *pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_RULE_DESCRIPTION, m_strDescription);
    DDX_CBIndex(pDX, IDC_RULE_ITEM_TYPE, m_nItemType);
    DDX_CBIndex(pDX, IDC_RULE_EXISTS, m_nExistence);
    DDX_CBIndex(pDX, IDC_RULE_ACTION, m_nAction);
    if (!pDX->m_bSaveAndValidate) {
        // The texts are derived from the lists just before DDX_Text shows them; in the other
        // direction the lists can be updated only after DDX_Text has read the fields.
        m_strName = ListAsText(m_names);
        m_strPath = ListAsText(m_paths);
        SetDlgItemText(IDC_RULE_CONTEXT, m_strContext);
    }
    DDX_Text(pDX, IDC_RULE_NAME, m_strName);
    DDX_Text(pDX, IDC_RULE_PATH, m_strPath);
    if (pDX->m_bSaveAndValidate) {
        TextIntoList(m_strName, m_names);
        TextIntoList(m_strPath, m_paths);
    }
}

void CRuleDialog::ShowSpecialButton()
{
    GetDlgItem(IDC_RULE_SPECIAL)->ShowWindow(m_nAction == actionCopySpecial ? SW_SHOW : SW_HIDE);
}

void CRuleDialog::UpdateSentence()
{
    // Reading the controls first brings the members and single-pattern lists up to date, so the
    // sentence matches what is on screen. If validation fails, the old sentence stays.
    if (!m_bShown || !UpdateData(TRUE))
        return;
    SetDlgItemText(IDC_RULE_PLAIN,
                   BuildSentence(ItemTypeText(m_pTreeType, m_nItemType), m_nExistence, m_names, m_paths, m_nAction));
}

void CRuleDialog::OnActionChange()
{
    // Read directly, so that the special button follows the selection even if the full exchange in
    // UpdateSentence fails.
    m_nAction = static_cast<int>(SendDlgItemMessageA(m_hWnd, IDC_RULE_ACTION, CB_GETCURSEL, 0, 0));
    ShowSpecialButton();
    UpdateSentence();
}

void CRuleDialog::OnCriteriaChange()
{
    UpdateSentence();
}

void CRuleDialog::EditList(int nEditID, CPatternList &list, UINT nTitleID, UINT nLabelID)
{
    CString text;
    GetDlgItemText(nEditID, text);
    // Takes over what was typed in the field, so that the list dialog opens with it.
    TextIntoList(text, list);
    CNameListDialog dlg(list, LoadText(nTitleID), LoadText(nLabelID), m_bEditable, this);
    if (dlg.DoModal() != IDOK || !m_bEditable)
        return;
    SetDlgItemText(nEditID, ListAsText(list));
    // The number of patterns may have crossed the limit: going from one to three disables the
    // field, going back to one enables it.
    GetDlgItem(nEditID)->EnableWindow(list.GetCount() <= 1);
    UpdateSentence();
}

void CRuleDialog::OnNameList()
{
    EditList(IDC_RULE_NAME, m_names, IDS_NAME_LIST_TITLE, IDS_NAME_LIST_LABEL);
}

void CRuleDialog::OnPathList()
{
    EditList(IDC_RULE_PATH, m_paths, IDS_PATH_LIST_TITLE, IDS_PATH_LIST_LABEL);
}

void CRuleDialog::OnSpecial()
{
    // The chosen kind goes into m_nKind only, and reaches the rule through StoreRule.
    CSpecialCopyDialog dlg(m_nKind, m_bEditable, this);
    if (dlg.DoModal() == IDOK && m_bEditable)
        m_nKind = dlg.GetKind();
}

void CRuleDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // Asks only when the rule is being switched to Copy Special, not when it already had that
    // action. Any answer but Yes keeps the dialog open with its entries.
    if (m_nAction == actionCopySpecial && m_pRule->GetAction().GetAction() != CRuleAction::actionCopySpecial &&
        AfxMessageBox(IDS_CONFIRM_COPY_SPECIAL, MB_YESNO) != IDYES)
        return;
    EndDialog(IDOK);
}

// Copies all working values into the rule, replacing its pattern lists as a whole. The values are
// those of the last exchange, so this belongs after OnOK has accepted the dialog.
void CRuleDialog::StoreRule()
{
    m_pRule->SetFlags(FlagsOf(m_nItemType, m_nExistence));
    m_pRule->SetName(m_strDescription);
    m_pRule->NamePatterns() = m_names;
    m_pRule->PathPatterns() = m_paths;
    m_pRule->SetAction(ActionOf(m_nAction, m_nKind));
}
