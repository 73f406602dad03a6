#include "app/TolvaPrompts.h"
#include "app/TolvaApp.h"
#include "app/controlcenter/CenterDialogsRes.h"
#include "app/controlcenter/ConfirmBranchNameDialog.h"
#include "app/controlcenter/FailureLogDialog.h"
#include "app/controlcenter/WrongMachineDialog.h"

int CTolvaPrompts::ConfirmDirectory(CTreeBranch *pOldDrive, CTreeRoot *pNewDiskRoot, CString &rNewDirectory,
                                    CString &rExistingDirectory)
{
    return RunConfirmBranchNameDialog(pOldDrive, pNewDiskRoot, rNewDirectory, rExistingDirectory);
}

BOOL CTolvaPrompts::ContinueOnWrongComputer(UINT nDialogId, const CMachine *pVanMachine)
{
    return RunWrongMachineDialog(nDialogId, pVanMachine) == IDC_WRONG_CONTINUE;
}

void CTolvaPrompts::ShowFailureList(UINT nDialogId, CTask *pTask)
{
    RunFailureLogDialog(nDialogId, pTask);
}

BOOL CTolvaPrompts::IsWizardRunning()
{
    return m_app.m_pWizard != nullptr;
}
