// CRuleSetDialog (dialog 181, "Rule Set"): shows and edits the rule set a
// rule-set reference stands for. The rules of each data type (disk,
// registry, INI) are grouped by category (the branch rule sets); custom
// rules can be added, edited, removed and reordered, a category can be
// ignored, further rule-set files loaded into the set, and the whole set
// saved into one file. The dialog edits a copy of the reference; the caller
// takes the copy over after OK (TakeOver).
//
// The Control Center opens it editable from "Edit Rule Set" and read-only
// from a task's "View Rules", both through CRuleSetDialog::Edit.
#pragma once

#include "platform/framework/window/WindowHalf.h"

#include "engine/rules/RuleSetRef.h"
#include "platform/framework/window/FrameworkWnd.h"

class CRuleSetDialog : public CDialog {
public:
    CRuleSetDialog(const CRuleSetRef &ref, BOOL bEditable, CWnd *pParentWnd = nullptr);

    // Runs the editor over ref. On OK an editable run leaves ref with the
    // edited base name, add-on names and rule set. TRUE on OK.
    static BOOL Edit(CRuleSetRef &ref, BOOL bEditable, CWnd *pParentWnd = nullptr);
    // After OK: target is cleared and takes the dialog's base name, add-on
    // names and rule set (which the dialog gives up).
    void TakeOver(CRuleSetRef &target);

    // Which of the rule commands are enabled.
    struct CCommandStates {
        BOOL bList, bAdd, bEdit, bRemove, bMoveUp, bMoveDown;
    };
    // nSelected: the selected rule's position in the list of nCount rules,
    // or -1; bCustom: the selected rule is a custom rule.
    static CCommandStates CommandStates(BOOL bEditable, BOOL bIgnored, BOOL bNoCategory, int nSelected, int nCount,
                                        BOOL bCustom);
    // The name without its folder and extension.
    static CString FileTitleOf(LPCSTR lpszPath);

    const CRuleSetRef &GetRuleSetRef() const { return m_ref; }
    const CString &GetCategory() const { return m_strCategory; }
    CTypeRuleSet *GetTypeRuleSet() const { return m_pTypeSet; }
    CBranchRuleSet *GetBranchRuleSet() const { return m_pBranchSet; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange *pDX) override;
    afx_msg void OnDataTypeChange();
    afx_msg void OnCategorySelChange();
    afx_msg void OnCategoryEditChange();
    afx_msg void OnRuleSelChange();
    afx_msg void OnAdd();
    afx_msg void OnEdit();
    afx_msg void OnRemove();
    afx_msg void OnMoveUp();
    afx_msg void OnMoveDown();
    afx_msg void OnIgnoreCategory();
    afx_msg void OnLoad();
    afx_msg void OnSave();
    DECLARE_MESSAGE_MAP()

private:
    CComboBox &Category() { return m_bEditable ? m_categoryEdit : m_categoryList; }
    void SelectDataType(int nIndex);
    void SetCategory(const CString &category);
    void FillRules();
    CCommandStates CurrentStates();
    void UpdateButtons();
    void MakeBranchSetExist();
    CString ContextText();
    CCustomRule *SelectedCustomRule();
    void MoveRule(int nBy);
    void AppendRules(const CString &path);
    void ReplaceRules(const CString &path);
    void ForgetCurrent();
    void UpdateTitle();

    CRuleSetRef m_ref;
    BOOL m_bEditable;

    CButton m_ignore;
    CListBox m_rules;
    CComboBox m_dataType;
    CComboBox m_categoryEdit;
    CComboBox m_categoryList;

    int m_nTypeIndex;
    int m_nTypeId;
    CTypeRuleSet *m_pTypeSet;
    CString m_strCategory;
    CBranchRuleSet *m_pBranchSet;
    CRuleList *m_pRules;
};
