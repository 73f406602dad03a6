// CLoadRuleSetDialog (dialog 186): asks the rule-set editor which rule-set
// file to load and whether it replaces the edited set or adds its rules.
#pragma once

#include "platform/framework/window/WindowHalf.h"

#include "platform/framework/window/FrameworkWnd.h"

class CLoadRuleSetDialog : public CDialog {
public:
    enum { modeReplace = 0, modeAppend = 1 };

    CLoadRuleSetDialog(LPCSTR lpszFileName, CWnd *pParentWnd);

    CString m_strFileName;
    int m_nMode;

protected:
    void DoDataExchange(CDataExchange *pDX) override;
    afx_msg void OnBrowse();
    DECLARE_MESSAGE_MAP()
};
