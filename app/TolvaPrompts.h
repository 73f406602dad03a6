// CTolvaPrompts: the program's answers to the engine's questions. The
// tasks' dialogs are the Control Center's (the drive confirmation, the
// wrong-computer warnings, the failure lists); the wizard is running while
// the application's wizard runs.
#pragma once

#include "engine/snapshot/UIPromptHost.h"

class CTolvaApp;

class CTolvaPrompts : public CUIPromptHost {
public:
    explicit CTolvaPrompts(CTolvaApp &app) : m_app(app) {}

    int ConfirmDirectory(CTreeBranch *pOldDrive, CTreeRoot *pNewDiskRoot, CString &rNewDirectory,
                         CString &rExistingDirectory) override;
    BOOL ContinueOnWrongComputer(UINT nDialogId, const CMachine *pVanMachine) override;
    void ShowFailureList(UINT nDialogId, CTask *pTask) override;
    BOOL IsWizardRunning() override;

private:
    CTolvaApp &m_app;
};
