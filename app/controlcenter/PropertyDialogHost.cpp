/*
 * Answers each request for an item's properties by building the matching dialog as a temporary and
 * running it modally, so the call returns only when the user has closed it and the dialog is then
 * destroyed. The item must stay alive that long. EditComputerProperties alone reports back to its
 * caller, through its BOOL result and the name reference.
 */
#include "app/controlcenter/PropertyDialogHost.h"

#include "app/controlcenter/CategoryPropDialog.h"
#include "app/controlcenter/ChangeListPropDialog.h"
#include "app/controlcenter/JournalSizeBase.h"
#include "app/controlcenter/MachinePropDialog.h"
#include "app/controlcenter/TaskPropDialog.h"
#include "app/controlcenter/TreeSizeBase.h"

void CPropertyDialogHost::ShowTreeRootProperties(CTreeRoot *pRoot)
{
    CTreeRootPropDialog(pRoot).DoModal();
}

void CPropertyDialogHost::ShowCategoryProperties(CTreeRoot *pRoot)
{
    CTreeRootCatPropDialog(pRoot).DoModal();
}

void CPropertyDialogHost::ShowBranchProperties(CTreeBranch *pBranch)
{
    CTreeBranchPropDialog(pBranch).DoModal();
}

BOOL CPropertyDialogHost::EditComputerProperties(CMachine *pMachine, CString &rName)
{
    return RunMachinePropDialog(pMachine, rName);
}

void CPropertyDialogHost::ShowJournalProperties(CChangeList *pJournal)
{
    CChangeListPropDialog(pJournal).DoModal();
}

void CPropertyDialogHost::ShowTaskProperties(CTask *pTask)
{
    CTaskPropDialog(pTask).DoModal();
}

void CPropertyDialogHost::ShowJournalSizes(CTaskItemRoot *pRoot)
{
    CTaskItemRootPropDialog(pRoot).DoModal();
}

void CPropertyDialogHost::ShowJournalCategories(CTaskItemRoot *pRoot)
{
    CTaskItemRootCatPropDialog(pRoot).DoModal();
}
