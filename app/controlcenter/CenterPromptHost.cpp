/*
 * Passes the tasks' prompts straight to the functions that run the dialogs and keeps no state of
 * its own. Only the wrong-computer warning has its result translated, into a yes or no.
 */
#include "app/controlcenter/CenterPromptHost.h"

#include "app/controlcenter/CenterDialogsRes.h"
#include "app/controlcenter/ConfirmBranchNameDialog.h"
#include "app/controlcenter/FailureLogDialog.h"
#include "app/controlcenter/UnloadNoticeDialog.h"
#include "app/controlcenter/WizardRunningMark.h"
#include "app/controlcenter/WrongMachineDialog.h"

int CCenterPromptHost::ConfirmDirectory(CTreeBranch *pOldDrive, CTreeRoot *pNewDiskRoot, CString &rNewDirectory,
                                        CString &rExistingDirectory)
{
    return RunConfirmBranchNameDialog(pOldDrive, pNewDiskRoot, rNewDirectory, rExistingDirectory);
}

BOOL CCenterPromptHost::ContinueOnWrongComputer(UINT nDialogId, const CMachine *pVanMachine)
{
    // Only the Continue button's id means yes. Cancel gives FALSE, and so does dialog 228, which
    // has no such button.
    return RunWrongMachineDialog(nDialogId, pVanMachine) == IDC_WRONG_CONTINUE;
}

void CCenterPromptHost::ShowFailureList(UINT nDialogId, CTask *pTask)
{
    RunFailureLogDialog(nDialogId, pTask);
}

void CCenterPromptHost::ShowUnloadNotice()
{
    RunUnloadNoticeDialog();
}

BOOL CCenterPromptHost::IsWizardRunning()
{
    return CWizardRunningMark::IsWizardRunning();
}
