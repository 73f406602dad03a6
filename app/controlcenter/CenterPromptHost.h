// CCenterPromptHost: the tasks' questions and reports as the Control
// Center's dialogs: the drive confirmation (194), the wrong-computer
// warnings (228, 229) and the failure lists (155-157). The unload's notice
// and the restart question keep the engine's own forms. The application
// installs it at start-up.
#pragma once

#include "engine/snapshot/UIPromptHost.h"

class CCenterPromptHost : public CUIPromptHost {
public:
    int ConfirmDirectory(CTreeBranch *pOldDrive, CTreeRoot *pNewDiskRoot, CString &rNewDirectory,
                         CString &rExistingDirectory) override;
    BOOL ContinueOnWrongComputer(UINT nDialogId, const CMachine *pVanMachine) override;
    void ShowFailureList(UINT nDialogId, CTask *pTask) override;
};
