// CTaskPropDialog (dialog 191, "Task Properties"): a task's kind, its two
// computers and the rule sets it works under; "View Rules" shows the rule
// set in the rule-set editor, read-only.
#pragma once

#include "platform/framework/window/WindowHalf.h"

#include "app/controlcenter/HScrollListBox.h"
#include "platform/framework/window/FrameworkWnd.h"

class CTask;

class CTaskPropDialog : public CDialog {
public:
    explicit CTaskPropDialog(CTask *pTask, CWnd *pParentWnd = nullptr);

    // A path with folders as "name (path)", any other as it is.
    static CString FormatRuleSetPath(LPCSTR lpszPath);
    // The text of the kind of task a journal list file's tag names; empty
    // for any other tag.
    static CString TaskKindText(DWORD dwTag);

    CHScrollListBox m_addOns;
    CString m_strNewMachine;
    CString m_strOldMachine;
    CString m_strTaskKind;
    CString m_strBaseRuleSet;
    CTask *m_pTask;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange *pDX) override;
    afx_msg void OnViewRules();
    DECLARE_MESSAGE_MAP()
};
