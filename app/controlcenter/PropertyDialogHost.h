// CPropertyDialogHost: the part of the engine's window host that runs the
// property dialogs of the project items modally: the sizes of a tree root,
// a branch, a task-item root and a journal, the categories of a tree root
// and of a task-item root, a task's and a computer's properties.
// The Control Center's window host derives from it and adds the windows.
#pragma once

#include "engine/snapshot/UIWindowHost.h"

class CPropertyDialogHost : public CUIWindowHost {
public:
    void ShowTreeRootProperties(CTreeRoot *pRoot) override;
    void ShowCategoryProperties(CTreeRoot *pRoot) override;
    void ShowBranchProperties(CTreeBranch *pBranch) override;
    BOOL EditComputerProperties(CMachine *pMachine, CString &rName) override;
    void ShowJournalProperties(CChangeList *pJournal) override;
    void ShowTaskProperties(CTask *pTask) override;
    void ShowJournalSizes(CTaskItemRoot *pRoot) override;
    void ShowJournalCategories(CTaskItemRoot *pRoot) override;
};
