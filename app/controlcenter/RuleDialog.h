// CRuleDialog (dialog 183): one custom rule of the rule-set editor, for
// adding, editing or viewing: its description, the kind of item it applies
// to, whether the item exists on the new computer, the name and path
// patterns, the action, and a sentence that says in plain language what the
// rule does. The dialog works on copies; StoreRule writes them into the rule.
#pragma once

#include "platform/framework/window/WindowHalf.h"

#include "engine/rules/CStringHelper.h"
#include "engine/rules/Rule.h"
#include "platform/framework/window/FrameworkWnd.h"

class CTreeType;

class CRuleDialog : public CDialog, public CCStringHelper {
public:
    // The indices of the three combo boxes.
    enum { actionIgnore = 0, actionCopy = 1, actionCopySpecial = 2 };
    enum { itemTree = 0, itemLeaf = 1, itemBoth = 2 };
    enum { existsYes = 0, existsNo = 1, existsEither = 2 };

    // nTitleID: "Add Rule", "Edit Rule" or "View Rule" (which shows the rule
    // without letting it change).
    CRuleDialog(CCustomRule *pRule, int nTypeId, LPCSTR lpszContext, UINT nTitleID, CWnd *pParentWnd = nullptr);

    // Called after OK: the rule takes the dialog's fields.
    void StoreRule();
    BOOL IsEditable() const { return m_bEditable; }

    // The mappings between a rule and the fields, both ways.
    static int ItemTypeOfFlags(DWORD dwFlags);
    static int ExistenceOfFlags(DWORD dwFlags);
    static DWORD FlagsOf(int nItemType, int nExistence);
    static int ActionIndexOf(const CRuleAction &action);
    static CRuleAction ActionOf(int nActionIndex, int nKind);
    // The name or path edit's text of a list: empty, the single pattern in
    // its display form, or "<list>"; and an edit's text back into a list of
    // exactly one pattern (other lists change only through the list dialog).
    static CString ListAsText(const CPatternList &list);
    static void TextIntoList(LPCSTR lpszText, CPatternList &list);
    // The item-type combo's text of an index: the tree type's tree title,
    // its leaf title, or both joined.
    static CString ItemTypeText(const CTreeType *pType, int nItemType);
    // "For any <kind> <existence><name> <path>, <action>."
    static CString BuildSentence(LPCSTR lpszKind, int nExistence, const CPatternList &names,
                                 const CPatternList &paths, int nActionIndex);

    CString m_strDescription;
    CString m_strName;
    CString m_strPath;
    CString m_strContext;
    int m_nAction;
    int m_nItemType;
    int m_nExistence;
    int m_nKind;
    CPatternList m_names;
    CPatternList m_paths;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange *pDX) override;
    void OnOK() override;
    afx_msg void OnActionChange();
    afx_msg void OnCriteriaChange();
    afx_msg void OnNameList();
    afx_msg void OnPathList();
    afx_msg void OnSpecial();
    DECLARE_MESSAGE_MAP()

private:
    void EditList(int nEditID, CPatternList &list, UINT nTitleID, UINT nLabelID);
    void ShowSpecialButton();
    void UpdateSentence();

    CCustomRule *m_pRule;
    CTreeType *m_pTreeType;
    UINT m_nTitleID;
    BOOL m_bEditable;
    BOOL m_bShown; // the controls hold the fields: their changes count
};
