// CWrongMachineDialog: the warning that a moving van (dialog 228 "Tovanel
// Unload Error", Cancel only) or an undo van (dialog 229 "Tovanel Undo
// Error", Cancel or Continue) was made for another computer. Two of its
// lines name the computer name and the user name recorded in the van; they
// come from the other computer and are put in as inserts only.
#pragma once

#include "platform/framework/window/FrameworkWnd.h"

class CMachine;

class CWrongMachineDialog : public CDialog {
public:
    // The van's computer record is borrowed.
    CWrongMachineDialog(UINT nIDTemplate, const CMachine *pVanMachine, CWnd *pParentWnd = nullptr);

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange *pDX) override;
    void OnContinue();
    // The line's text as a message format with the one insert.
    void FillLine(CWnd &line, LPCSTR lpszInsert);

    CStatic m_userLine;
    CStatic m_nameLine;
    const CMachine *m_pMachine;

    DECLARE_MESSAGE_MAP()
};

// Runs the dialog modally: IDC_WRONG_CONTINUE when the user chose to go on
// (229 only), IDCANCEL otherwise.
int RunWrongMachineDialog(UINT nIDTemplate, const CMachine *pVanMachine);
