/*
 * Warns that a van belongs to another computer and reports whether the user goes on. The dialog
 * template supplies the sentences, and initialization puts the recorded user and computer names
 * into two of them. The machine record must outlive the dialog, which keeps only a pointer to it.
 */
#include "app/controlcenter/WrongMachineDialog.h"

#include "app/controlcenter/CenterDialogsRes.h"
#include "engine/snapshot/Machine.h"

BEGIN_MESSAGE_MAP(CWrongMachineDialog, CDialog)
    ON_BN_CLICKED(IDC_WRONG_CONTINUE, OnContinue)
END_MESSAGE_MAP()

CWrongMachineDialog::CWrongMachineDialog(UINT nIDTemplate, const CMachine *pVanMachine, CWnd *pParentWnd)
    : CDialog(nIDTemplate, pParentWnd), m_pMachine(pVanMachine)
{
}

void CWrongMachineDialog::DoDataExchange(CDataExchange *pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_WRONG_USER_LINE, m_userLine);
    DDX_Control(pDX, IDC_WRONG_NAME_LINE, m_nameLine);
}

BOOL CWrongMachineDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_pMachine) {
        FillLine(m_userLine, m_pMachine->m_strUserName);
        FillLine(m_nameLine, m_pMachine->m_strComputerName);
    }
    return TRUE;
}

// The control's own text is the format: "Made for %1." with "PC7" becomes "Made for PC7.".
void CWrongMachineDialog::FillLine(CWnd &line, LPCSTR lpszInsert)
{
    CString format, text;
    line.GetWindowText(format);
    text.FormatMessage(static_cast<LPCSTR>(format), lpszInsert);
    line.SetWindowText(text);
}

void CWrongMachineDialog::OnContinue()
{
    EndDialog(IDC_WRONG_CONTINUE);
}

int RunWrongMachineDialog(UINT nIDTemplate, const CMachine *pVanMachine)
{
    CWrongMachineDialog dialog(nIDTemplate, pVanMachine);
    // Any result other than Continue, including a dialog that could not be created, counts as
    // cancel.
    return dialog.DoModal() == IDC_WRONG_CONTINUE ? IDC_WRONG_CONTINUE : IDCANCEL;
}
