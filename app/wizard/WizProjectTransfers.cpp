#include "app/wizard/WizProjectTransfers.h"

#include "app/controlcenter/Project.h"
#include "engine/snapshot/Machine.h"
#include "engine/tasks/Task.h"

#include <type_traits>
#include <utility>

class CDataSocket;

namespace {

// The project's socket transfers come with the network's side of the
// project; until the project has them, a transfer over the network fails
// as one that could not be made.
template <class P, class = void> struct HasSocketForms : std::false_type {};
template <class P>
struct HasSocketForms<P, std::void_t<decltype(std::declval<P &>().AddMachineFromSocket(std::declval<CDataSocket *>())),
                                     decltype(std::declval<P &>().FillVanToSocket(std::declval<CDataSocket *>())),
                                     decltype(std::declval<P &>().UnloadVanFromSocket(std::declval<CDataSocket *>()))>>
    : std::true_type {};

template <class P> CMachine *AddFromSocket(P &project, CDataSocket *pSocket)
{
    if constexpr (HasSocketForms<P>::value)
        return project.AddMachineFromSocket(pSocket);
    else
        return (void)project, (void)pSocket, nullptr;
}

template <class P> BOOL FillToSocket(P &project, CDataSocket *pSocket)
{
    if constexpr (HasSocketForms<P>::value)
        return project.FillVanToSocket(pSocket);
    else
        return (void)project, (void)pSocket, FALSE;
}

template <class P> BOOL UnloadFromSocket(P &project, CDataSocket *pSocket)
{
    if constexpr (HasSocketForms<P>::value)
        return project.UnloadVanFromSocket(pSocket);
    else
        return (void)project, (void)pSocket, FALSE;
}

CMachine *ThisMachine()
{
    CProject *project = CWizProjectTransfers::GetProject();
    return project ? project->GetThisMachine() : nullptr;
}

} // namespace

CProject *CWizProjectTransfers::GetProject()
{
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
    return project ? AddFromSocket(*project, pSocket) : nullptr;
}

CMachine *CWizProjectTransfers::AddMachineFromPort(CParallelPort *pPort)
{
    CProject *project = GetProject();
    return project ? project->AddMachineFromPort(pPort) : nullptr;
}

BOOL CWizProjectTransfers::CreateFillTask(CMachine *pNew, const CRuleSetRef &ref)
{
    CProject *project = GetProject();
    return project && project->CreateFillTask(project->GetThisMachine(), pNew, ref);
}

BOOL CWizProjectTransfers::CreateJournals()
{
    CProject *project = GetProject();
    CTask *task = project ? project->GetFillTask() : nullptr;
    return task && task->CreateJournals();
}

BOOL CWizProjectTransfers::FillVanToFile(LPCSTR lpszPath)
{
    CProject *project = GetProject();
    return project && project->FillVanToFile(lpszPath);
}

BOOL CWizProjectTransfers::FillVanToSocket(CDataSocket *pSocket)
{
    CProject *project = GetProject();
    return project && FillToSocket(*project, pSocket);
}

BOOL CWizProjectTransfers::FillVanToPort(CParallelPort *pPort)
{
    CProject *project = GetProject();
    return project && project->FillVanToPort(pPort);
}

void CWizProjectTransfers::ReportFillResult()
{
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
    CProject *project = GetProject();
    return project && project->StoreThisComputer(pPort);
}

BOOL CWizProjectTransfers::UnloadVanFromFile(LPCSTR lpszPath)
{
    CProject *project = GetProject();
    return project && project->UnloadVanFromFile(lpszPath);
}

BOOL CWizProjectTransfers::UnloadVanFromSocket(CDataSocket *pSocket)
{
    CProject *project = GetProject();
    return project && UnloadFromSocket(*project, pSocket);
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
    return project && project->UndoMigration();
}

void CWizProjectTransfers::ReportUndoResult()
{
    if (CProject *project = GetProject())
        project->ReportUndoResult();
}
