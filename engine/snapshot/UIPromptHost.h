// Where the tasks ask the user and report to the user in dialogs of their
// own (the drive confirmation of a fill, the wrong-computer warnings, the
// failure lists, the unload's notice, the restart question), and whether the
// wizard is running, which keeps success messages and the restart question
// away. The Control Center installs the real dialogs at start-up; tests
// install their own. Without a host the defaults below answer: they never
// write anywhere the user did not agree to and never go on with a van of
// another computer. The computer properties dialog is the window host's
// (CUIWindowHost::EditComputerProperties).
#pragma once

#include <windows.h>

#include "platform/framework/AfxString.h"

class CMachine;
class CTask;
class CTreeBranch;
class CTreeRoot;

class CUIPromptHost {
public:
    // The choices of the drive confirmation (dialog 194).
    enum { directoryNew = 0, directoryExisting = 1, directoryNone = 2 };
    // The three failure lists.
    enum { failuresFill = 155, failuresUndo = 156, failuresUnload = 157 };
    // The two wrong-computer warnings.
    enum { wrongComputerUnload = 228, wrongComputerUndo = 229 };

    virtual ~CUIPromptHost() {}

    // Dialog 194: where the contents of the old computer's drive go on the
    // new computer (its disk root). The proposals come in, the user's
    // directories go out; one of the three choices. Default: not moved.
    virtual int ConfirmDirectory(CTreeBranch *pOldDrive, CTreeRoot *pNewDiskRoot, CString &rNewDirectory,
                                 CString &rExistingDirectory);
    // Dialog 228 (unload, Cancel only) or 229 (undo, Continue or Cancel)
    // for the computer record read from the van; TRUE to go on. Default: FALSE.
    virtual BOOL ContinueOnWrongComputer(UINT nDialogId, const CMachine *pVanMachine);
    // Dialog 155, 156 or 157 over the task's journals. Default: nothing.
    virtual void ShowFailureList(UINT nDialogId, CTask *pTask);
    // The notice after an unload on the NT family (dialog 232). Default: nothing.
    virtual void ShowUnloadNotice();
    // "In order for all of the changes ... reboot now?"; TRUE for Yes.
    // Default: the question as a message box.
    virtual BOOL AskReboot();
    // Default: FALSE.
    virtual BOOL IsWizardRunning();
};

// The host installed, or the defaults; never null.
CUIPromptHost *GetUIPromptHost();
// Returns the previous host (null for the defaults).
CUIPromptHost *SetUIPromptHost(CUIPromptHost *pHost);
