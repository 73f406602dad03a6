// CCenterPromptHost: the tasks' questions and reports as the Control
// Center's dialogs: the drive confirmation (194), the wrong-computer
// warnings (228, 229), the failure lists (155-157) and the unload's notice
// (232). The restart question keeps the engine's own form. The wizard runs
// while it has marked itself (WizardRunningMark.h). The application
// installs it at start-up.
#pragma once

#include "engine/snapshot/UIPromptHost.h"

class CCenterPromptHost : public CUIPromptHost {
public:
    int ConfirmDirectory(CTreeBranch *pOldDrive, CTreeRoot *pNewDiskRoot, CString &rNewDirectory,
                         CString &rExistingDirectory) override;
    BOOL ContinueOnWrongComputer(UINT nDialogId, const CMachine *pVanMachine) override;
    void ShowFailureList(UINT nDialogId, CTask *pTask) override;
    void ShowUnloadNotice() override;
    BOOL IsWizardRunning() override;
};
