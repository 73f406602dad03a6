/*
 * Lets the user type or browse for a file name and pick a load mode, both held in public members
 * that data exchange fills.
 */
#include "app/controlcenter/LoadRuleSetDialog.h"

#include "app/controlcenter/RuleEditorRes.h"
#include "app/controlcenter/RuleSetFilePrompt.h"

BEGIN_MESSAGE_MAP(CLoadRuleSetDialog, CDialog)
    ON_BN_CLICKED(IDC_LOAD_BROWSE, OnBrowse)
END_MESSAGE_MAP()

CLoadRuleSetDialog::CLoadRuleSetDialog(LPCSTR lpszFileName, CWnd *pParentWnd)
    : CDialog(IDD_LOAD_RULESET, pParentWnd), m_strFileName(lpszFileName), m_nMode(modeReplace)
{
}

void CLoadRuleSetDialog::DoDataExchange(CDataExchange *pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_LOAD_FILE, m_strFileName);
    DDX_Radio(pDX, IDC_LOAD_REPLACE, m_nMode);
}

void CLoadRuleSetDialog::OnBrowse()
{
    CString path;
    // Reads the box itself, because m_strFileName is refreshed only by data exchange and may lag
    // behind the typed text.
    GetDlgItemText(IDC_LOAD_FILE, path);
    if (PromptRuleSetFile(this, TRUE, path))
        SetDlgItemText(IDC_LOAD_FILE, path);
}
