/*
 * Passes each transfer that the wizard asks for to the program's project, or to a machine or task
 * obtained from it. The project is looked up again on each call and never cached, so these methods
 * hold no state. Without a project the BOOL methods give FALSE, those that add a machine give
 * null, and the void ones do nothing. The order of calls is up to the pages.
 */
#include "app/wizard/WizProjectTransfers.h"

#include "app/controlcenter/Project.h"
#include "engine/snapshot/Machine.h"
#include "engine/tasks/Task.h"

namespace {

// Null when there is no project and also when the project has no machine for this computer, so
// callers need a single test.
CMachine *ThisMachine()
{
    CProject *project = CWizProjectTransfers::GetProject();
    return project ? project->GetThisMachine() : nullptr;
}

} // namespace

CProject *CWizProjectTransfers::GetProject()
{
    // A host that is not a CProject counts as no project: dynamic_cast gives null for it, as it
    // does for a null host.
    return dynamic_cast<CProject *>(GetTaskHost());
}

void CWizProjectTransfers::CloseAll()
{
    if (CProject *project = GetProject())
        project->CloseAll();
}

CMachine *CWizProjectTransfers::AddMachineFromFile(LPCSTR lpszPath)
{
    CProject *project = GetProject();
    return project ? project->AddMachineFromFile(lpszPath) : nullptr;
}

CMachine *CWizProjectTransfers::AddMachineFromSocket(CDataSocket *pSocket)
{
    CProject *project = GetProject();
    return project ? project->AddMachineFromSocket(pSocket) : nullptr;
}

CMachine *CWizProjectTransfers::AddMachineFromPort(CParallelPort *pPort)
{
    CProject *project = GetProject();
    return project ? project->AddMachineFromPort(pPort) : nullptr;
}

BOOL CWizProjectTransfers::CreateFillTask(CMachine *pNew, const CRuleSetRef &ref)
{
    CProject *project = GetProject();
    // This computer is passed as the machine before pNew, so the caller names only the new one.
    return project && project->CreateFillTask(project->GetThisMachine(), pNew, ref);
}

BOOL CWizProjectTransfers::CreateJournals()
{
    CProject *project = GetProject();
    CTask *task = project ? project->GetFillTask() : nullptr;
    // Fails while the project has no fill task, so the task has to be made before the journals.
    return task && task->CreateJournals();
}

BOOL CWizProjectTransfers::FillVanToFile(LPCSTR lpszPath)
{
    CProject *project = GetProject();
    // The && reduces the project's answer to 1 or 0, here and in the other BOOL transfers: a 5
    // from the project would reach the caller as 1.
    return project && project->FillVanToFile(lpszPath);
}

BOOL CWizProjectTransfers::FillVanToSocket(CDataSocket *pSocket)
{
    CProject *project = GetProject();
    return project && project->FillVanToSocket(pSocket);
}

BOOL CWizProjectTransfers::FillVanToPort(CParallelPort *pPort)
{
    CProject *project = GetProject();
    return project && project->FillVanToPort(pPort);
}

void CWizProjectTransfers::ReportFillResult()
{
    // The fill pages call this after a successful fill, which already needed a project, so the
    // test matters only to other callers.
    if (CProject *project = GetProject())
        project->ReportFillResult();
}

BOOL CWizProjectTransfers::StoreThisComputerToFile(LPCSTR lpszPath)
{
    CMachine *thisPc = ThisMachine();
    return thisPc && thisPc->StoreToFile(lpszPath);
}

BOOL CWizProjectTransfers::StoreThisComputerToSocket(CDataSocket *pSocket)
{
    CMachine *thisPc = ThisMachine();
    return thisPc && thisPc->StoreToSocket(pSocket);
}

BOOL CWizProjectTransfers::StoreThisComputerToPort(CParallelPort *pPort)
{
    // Goes through the project, while the file and socket versions call the machine directly.
    CProject *project = GetProject();
    return project && project->StoreThisComputer(pPort);
}

BOOL CWizProjectTransfers::CanUnloadVan()
{
    CProject *project = GetProject();
    // FALSE can also mean that there is no project at all.
    return project && project->CanUnloadVan();
}

BOOL CWizProjectTransfers::UnloadVanFromFile(LPCSTR lpszPath)
{
    CProject *project = GetProject();
    return project && project->UnloadVanFromFile(lpszPath);
}

BOOL CWizProjectTransfers::UnloadVanFromSocket(CDataSocket *pSocket)
{
    CProject *project = GetProject();
    return project && project->UnloadVanFromSocket(pSocket);
}

BOOL CWizProjectTransfers::UnloadVanFromPort(CParallelPort *pPort)
{
    CProject *project = GetProject();
    return project && project->UnloadVanFromPort(pPort);
}

void CWizProjectTransfers::ReportUnloadResult()
{
    if (CProject *project = GetProject())
        project->ReportUnloadResult();
}

BOOL CWizProjectTransfers::UndoMigration()
{
    CProject *project = GetProject();
    // The caller cannot tell a missing project from an undo that failed: both give FALSE, and
    // CWizUndoInProgress then reports no result and stays on its page.
    return project && project->UndoMigration();
}

void CWizProjectTransfers::ReportUndoResult()
{
    if (CProject *project = GetProject())
        project->ReportUndoResult();
}
