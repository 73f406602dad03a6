/*
 * Keeps the computers and one task slot per kind, and runs the menu commands that fill them. A
 * command asks the prompts for a choice, then reads a computer or builds and runs a task.
 * Computers enter through AddMachine and tasks through KeepTask, which store the object and show
 * it in the pane; RemoveMachine and RemoveTask are the way back. Tasks point at computers, so a
 * computer in use is neither replaced nor removed, and tasks are deleted before computers. The
 * pane is optional and is tested before each use.
 */
#include "app/controlcenter/Project.h"

#include "app/controlcenter/ProjectPane.h"
#include "app/controlcenter/ProjectPrompts.h"
#include "app/controlcenter/ProjectRes.h"

#include "channels/parallel/PortCommand.h"

#include "engine/rules/RuleFiles.h"
#include "engine/rules/RulesRes.h"
#include "engine/snapshot/Machine.h"
#include "engine/snapshot/TreeRoot.h"
#include "engine/tasks/FillVanTask.h"
#include "engine/tasks/LstArcHelper.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/UnloadVanTask.h"
#include "engine/tasks/services/FileNameRing.h"

#include "platform/framework/AfxMsgBox.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CProject, CCmdTarget)

BEGIN_MESSAGE_MAP(CProject, CCmdTarget)
    ON_COMMAND(ID_FILE_ADD_COMPUTER, OnFileAddComputer)
    ON_COMMAND(ID_FILE_TAKE_SNAPSHOT, OnFileTakeSnapshot)
    ON_COMMAND(ID_FILE_LOAD_MOVING_JOURNAL, OnFileLoadMovingJournal)
    ON_COMMAND(ID_FILE_SAVE_MOVING_JOURNAL, OnFileSaveMovingJournal)
    ON_COMMAND(ID_EDIT_RULE_SET, OnEditRuleSet)
    ON_COMMAND(ID_TASKS_PREPARE_FOR_MOVE, OnTasksPrepareForMove)
    ON_COMMAND(ID_TASKS_FILL_VAN, OnTasksFillVan)
    ON_COMMAND(ID_TASKS_UNLOAD_VAN, OnTasksUnloadVan)
    ON_COMMAND(ID_TASKS_UNDO_MIGRATION, OnTasksUndoMigration)
    ON_COMMAND(ID_TASKS_WAIT_FOR_PARALLEL_PORT, OnTasksWaitForParallelPort)
    ON_UPDATE_COMMAND_UI(ID_FILE_SAVE_MOVING_JOURNAL, OnUpdateFileSaveMovingJournal)
    ON_UPDATE_COMMAND_UI(ID_TASKS_PREPARE_FOR_MOVE, OnUpdateTasksPrepareForMove)
    ON_UPDATE_COMMAND_UI(ID_TASKS_FILL_VAN, OnUpdateTasksFillVan)
    ON_UPDATE_COMMAND_UI(ID_TASKS_UNDO_MIGRATION, OnUpdateTasksUndoMigration)
    ON_UPDATE_COMMAND_UI(ID_TASKS_WAIT_FOR_PARALLEL_PORT, OnUpdateTasksWaitForParallelPort)
END_MESSAGE_MAP()

CProject::CProject()
    : m_pFillTask(nullptr), m_pUnloadTask(nullptr), m_pUndoTask(nullptr), m_pPane(nullptr), m_pUndoRing(nullptr)
{
    m_ruleSetRef.SetBase(GetDefaultRuleSetPath());
    SetTaskHost(this);
    SetMachineHost(this);
}

CProject::~CProject()
{
    // The journals borrow the computers' branches and share names with
    // their snapshots: the tasks go first. The pane is told nothing: it
    // goes with the main window, before the project.
    delete m_pFillTask;
    delete m_pUnloadTask;
    delete m_pUndoTask;
    m_pFillTask = m_pUnloadTask = m_pUndoTask = nullptr;
    m_ruleSetRef.Clear();
    for (CMachine *machine : m_machines)
        delete machine;
    m_machines.clear();
    // The host is cleared only while it is still this project, so a host registered later by
    // someone else stays in place.
    if (GetTaskHost() == this)
        SetTaskHost(nullptr);
    if (GetMachineHost() == this)
        SetMachineHost(nullptr);
}

CString CProject::GetDefaultRuleSetPath()
{
    return GetRuleSetFilePath("Default");
}

void CProject::SetPane(CProjectPane *pPane)
{
    m_pPane = pPane;
    // A pane that arrives late catches up with what the project already holds; from then on it is
    // told of each change singly.
    if (m_pPane)
        m_pPane->Rebuild();
}

// ---- computers

CMachine *CProject::GetThisMachine() const
{
    // Only the front entry is looked at, so this computer has to be the first one added. The empty
    // test comes first because front() on an empty vector is undefined.
    return !m_machines.empty() && m_machines.front()->m_bThisComputer ? m_machines.front() : nullptr;
}

void CProject::AddMachine(CMachine *pMachine)
{
    if (!pMachine || std::find(m_machines.begin(), m_machines.end(), pMachine) != m_machines.end())
        return;
    // The loop variable is a reference to the vector's element, so assigning to it swaps the
    // computer in place and keeps the order. A match that a task uses is passed over, and the new
    // computer is then appended as an entry of its own.
    for (CMachine *&held : m_machines) {
        if (held->m_bThisComputer || !held->IsSameMachine(pMachine) || IsMachineInUse(held))
            continue;
        // A newer snapshot of a computer the project holds takes its row.
        CMachine *old = held;
        // The old computer must still exist while its snapshots are closed and the pane drops its
        // node, so the delete comes after both.
        old->CloseSnapshots();
        if (m_pPane)
            m_pPane->RemoveNode(old);
        held = pMachine;
        delete old;
        if (m_pPane)
            m_pPane->InsertMachine(pMachine);
        return;
    }
    m_machines.push_back(pMachine);
    if (m_pPane)
        m_pPane->InsertMachine(pMachine);
}

// Takes ownership of pRead and may delete it, so callers go on with the returned pointer and not
// with the one they passed in.
CMachine *CProject::AdoptMachine(CMachine *pRead)
{
    // This computer is the live one: a snapshot of it adds nothing.
    CMachine *thisPc = GetThisMachine();
    if (thisPc && thisPc->IsSameMachine(pRead)) {
        delete pRead;
        return thisPc;
    }
    AddMachine(pRead);
    return pRead;
}

CMachine *CProject::AddMachineFromFile(LPCSTR lpszPath)
{
    CMachine *machine = new CMachine;
    if (!machine->LoadFromFile(lpszPath)) {
        delete machine;
        return nullptr;
    }
    return AdoptMachine(machine);
}

// Two tests of different strictness: for this computer the same machine is enough, while the loop
// wants the very same snapshot. Both pass over pMachine as well as pExcluded, so a computer the
// project holds is not reported as its own match.
CMachine *CProject::FindSameMachine(const CMachine *pMachine, const CMachine *pExcluded)
{
    // This computer is the live one: any record of it (a van's, an undo
    // van's, a journal list's, of whatever snapshot) is this computer.
    CMachine *thisPc = GetThisMachine();
    if (thisPc && thisPc != pExcluded && thisPc != pMachine && thisPc->IsSameMachine(pMachine))
        return thisPc;
    for (CMachine *machine : m_machines)
        if (machine != pExcluded && machine != pMachine && machine->IsSameSnapshot(pMachine))
            return machine;
    return nullptr;
}

BOOL CProject::RemoveMachine(CMachine *pMachine)
{
    auto it = std::find(m_machines.begin(), m_machines.end(), pMachine);
    // The search result is tested first, so a pointer the project does not hold is refused without
    // being read. After TRUE the caller's pointer is dead; after FALSE nothing has changed.
    if (it == m_machines.end() || pMachine->m_bThisComputer || IsMachineInUse(pMachine))
        return FALSE;
    m_machines.erase(it);
    if (m_pPane)
        m_pPane->RemoveNode(pMachine);
    delete pMachine;
    return TRUE;
}

BOOL CProject::TaskUsesMachine(const CTask *pTask, const CMachine *pMachine)
{
    // A null task or computer counts as not in use, which lets IsMachineInUse pass its slots
    // without testing them.
    return pTask && pMachine && (pTask->GetOldMachine() == pMachine || pTask->GetNewMachine() == pMachine);
}

BOOL CProject::IsMachineInUse(const CMachine *pMachine)
{
    return TaskUsesMachine(m_pFillTask, pMachine) || TaskUsesMachine(m_pUnloadTask, pMachine) ||
           TaskUsesMachine(m_pUndoTask, pMachine);
}

void CProject::UpdateItem(CUIRoot *pItem)
{
    if (m_pPane)
        m_pPane->UpdateNodeText(pItem);
}

// ---- tasks

CTask *CProject::NewTask(DWORD dwTag)
{
    switch (dwTag) {
    case TASK_TAG_FILL:
        return new CFillVanTask;
    // Unload and undo share one class, so the tag is handed to the constructor to tell them apart.
    case TASK_TAG_UNLOAD:
    case TASK_TAG_UNDO:
        return new CUnloadVanTask(dwTag);
    default:
        return nullptr;
    }
}

CFillVanTask *CProject::GetFillVanTask() const
{
    // A cast of an empty slot gives null too, so callers need a single test for both a missing
    // task and one of another class.
    return dynamic_cast<CFillVanTask *>(m_pFillTask);
}

CTask **CProject::SlotOfTag(DWORD dwTag)
{
    switch (dwTag) {
    case TASK_TAG_FILL:
        return &m_pFillTask;
    case TASK_TAG_UNLOAD:
        return &m_pUnloadTask;
    case TASK_TAG_UNDO:
        return &m_pUndoTask;
    default:
        return nullptr;
    }
}

// Takes ownership in every case: a task whose tag has no slot, or whose slot is filled, is
// deleted, so a kept task is never overwritten. CreateFillTask, RunUnload and UndoMigration look
// at the slot before they build a task.
void CProject::KeepTask(CTask *pTask)
{
    CTask **slot = SlotOfTag(pTask->GetTag());
    if (!slot || *slot) {
        delete pTask;
        return;
    }
    *slot = pTask;
    if (m_pPane)
        m_pPane->InsertTask(pTask);
}

BOOL CProject::CreateFillTask(CMachine *pOld, CMachine *pNew, const CRuleSetRef &ref)
{
    if (m_pFillTask || !pOld || !pNew || pOld == pNew)
        return FALSE;
    CFillVanTask *task = new CFillVanTask;
    // The task is built outside the slot, so a failed build leaves the project and the pane as
    // they were.
    if (!task->BuildTaskItemRoots(pOld, pNew, ref)) {
        delete task;
        return FALSE;
    }
    KeepTask(task);
    return TRUE;
}

BOOL CProject::FillVanToFile(LPCSTR lpszPath)
{
    CFillVanTask *task = GetFillVanTask();
    return task && task->FillToFile(lpszPath);
}

void CProject::ReportFillResult()
{
    if (CFillVanTask *task = GetFillVanTask())
        task->ShowResult();
}

BOOL CProject::CanUnloadVan()
{
    if (!m_pUnloadTask)
        return TRUE;
    AfxMessageBox(IDS_UNLOAD_REFUSED, MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}

// The common frame of the unloads from file, network and port, which differ only in the function
// passed in. The task stays out of its slot and the pane until that function has succeeded.
BOOL CProject::RunUnload(const std::function<BOOL(CUnloadVanTask &)> &unload)
{
    if (!CanUnloadVan())
        return FALSE;
    CUnloadVanTask *task = new CUnloadVanTask;
    if (!unload(*task)) {
        // The unload has said why; what it changed its undo van undoes.
        delete task;
        return FALSE;
    }
    KeepTask(task);
    return TRUE;
}

BOOL CProject::UnloadVanFromFile(LPCSTR lpszPath)
{
    return RunUnload([lpszPath](CUnloadVanTask &task) { return task.UnloadFromFile(lpszPath); });
}

void CProject::ReportUnloadResult()
{
    if (CUnloadVanTask *task = dynamic_cast<CUnloadVanTask *>(m_pUnloadTask))
        task->ReportUnloadResult();
}

BOOL CProject::UndoMigration()
{
    // The slot is tested before the question, so the user is not asked to confirm an undo that
    // would be refused anyway.
    if (m_pUndoTask || AfxMessageBox(IDS_UNDO_CONFIRM, MB_YESNO) != IDYES)
        return FALSE;
    CUnloadVanTask *task = new CUnloadVanTask(TASK_TAG_UNDO);
    if (!task->UndoMigration()) {
        delete task;
        return FALSE;
    }
    KeepTask(task);
    return TRUE;
}

void CProject::ReportUndoResult()
{
    if (CUnloadVanTask *task = dynamic_cast<CUnloadVanTask *>(m_pUndoTask))
        task->ReportUndoResult();
}

BOOL CProject::CanUndo()
{
    return !m_pUndoTask && m_pUndoRing && !m_pUndoRing->IsEmpty();
}

// Gives a journal reader an empty task without storing it; LoadJournalFile passes the finished one
// to KeepTask. With an unload task held, the unload tag gives null and the text
// IDS_UNLOAD_TASK_EXISTS. A tag of no kind gives null and leaves rError alone.
CTask *CProject::CreateTaskForTag(DWORD dwTag, CString &rError)
{
    CTask **slot = SlotOfTag(dwTag);
    if (!slot)
        return nullptr;
    if (!*slot)
        return NewTask(dwTag);
    // An error already set is kept, so the first cause is the one that remains.
    if (rError.IsEmpty())
        rError.LoadString(dwTag == TASK_TAG_FILL     ? IDS_FILL_TASK_EXISTS
                          : dwTag == TASK_TAG_UNLOAD ? IDS_UNLOAD_TASK_EXISTS
                                                     : IDS_UNDO_TASK_EXISTS);
    return nullptr;
}

CTask *CProject::LoadJournalFile(LPCSTR lpszPath)
{
    CLstArcHelper reader;
    if (!reader.LoadFromFile(lpszPath))
        return nullptr;
    CTask *task = reader.DetachTask();
    if (!task)
        return nullptr;
    KeepTask(task);
    return task;
}

BOOL CProject::OpenRuleSet(LPCSTR lpszPath)
{
    // The old reference is given up before the new file is tried, so a failure leads to the
    // default rule set and not back to the previous one. LoadRuleSets is not called again for that
    // default here; OnEditRuleSet calls it before editing.
    m_ruleSetRef.Clear();
    m_ruleSetRef.SetBase(lpszPath);
    if (m_ruleSetRef.LoadRuleSets())
        return TRUE;
    m_ruleSetRef.Clear();
    m_ruleSetRef.SetBase(GetDefaultRuleSetPath());
    return FALSE;
}

CTask *CProject::GetSingleTask() const
{
    // A fill and an undo task together make 2 and give null; an undo task alone makes 1, and the
    // chain below falls through to it.
    const int n = (m_pFillTask ? 1 : 0) + (m_pUnloadTask ? 1 : 0) + (m_pUndoTask ? 1 : 0);
    if (n != 1)
        return nullptr;
    return m_pFillTask ? m_pFillTask : m_pUnloadTask ? m_pUnloadTask : m_pUndoTask;
}

void CProject::RemoveTask(CTask *pTask)
{
    // Null is accepted, but any other pointer must be a live task, since its tag is read to find
    // the slot. A task that is not the one in that slot is left untouched.
    CTask **slot = pTask ? SlotOfTag(pTask->GetTag()) : nullptr;
    if (!slot || *slot != pTask)
        return;
    pTask->CloseJournals();
    *slot = nullptr;
    if (m_pPane)
        m_pPane->RemoveNode(pTask);
    delete pTask;
}

void CProject::CloseAll()
{
    // Tasks go first because they refer to the computers deleted below. Empty slots are harmless,
    // as RemoveTask ignores null.
    RemoveTask(m_pFillTask);
    RemoveTask(m_pUnloadTask);
    RemoveTask(m_pUndoTask);
    CMachine *thisPc = GetThisMachine();
    // The vector is not changed inside the loop, since erasing would invalidate the iteration. It
    // is cleared afterwards and this computer put back in front, where GetThisMachine looks for
    // it.
    for (CMachine *machine : m_machines) {
        if (machine == thisPc)
            continue;
        machine->CloseSnapshots();
        if (m_pPane)
            m_pPane->RemoveNode(machine);
        delete machine;
    }
    m_machines.clear();
    if (thisPc)
        m_machines.push_back(thisPc);
}

// ---- commands

void CProject::AddComputerBy(const CTransferChoice &choice)
{
    // A method that is neither file nor port is taken as network. Port and network share one
    // pattern: the call sets up the connection and then runs the member function passed to it,
    // which reads the snapshot.
    switch (choice.nMethod) {
    case CTransferChoice::methodFile:
        AddMachineFromFile(choice.strFileName);
        break;
    case CTransferChoice::methodParallelPort:
        CallOverPort(choice.nPortIndex, CPortCommand::SendSnapshot, &CProject::AddMachineOverPort);
        break;
    default:
        CallOverNetwork(choice.strNetworkName, choice.strTargetName, 'T', &CProject::AddMachineOverNetwork);
        break;
    }
}

void CProject::OnFileAddComputer()
{
    CTransferChoice choice;
    if (GetProjectPrompts()->AddComputer(choice))
        AddComputerBy(choice);
}

void CProject::OnFileTakeSnapshot()
{
    CMachine *thisPc = GetThisMachine();
    if (!thisPc)
        return;
    // The path goes into the prompt holding the computer's name and is used afterwards as the file
    // to write.
    CString path = thisPc->m_strComputerName;
    if (GetProjectPrompts()->PromptFileName(CProjectPrompts::fileSnapshot, FALSE, path))
        thisPc->StoreToFile(path);
}

void CProject::OnFileLoadMovingJournal()
{
    CString path;
    if (GetProjectPrompts()->PromptFileName(CProjectPrompts::fileJournal, TRUE, path))
        LoadJournalFile(path);
}

void CProject::OnFileSaveMovingJournal()
{
    if (CTask *task = GetSingleTask())
        task->OnSaveMovingJournal();
}

void CProject::OnEditRuleSet()
{
    if (!m_ruleSetRef.LoadRuleSets()) {
        AfxMessageBox(IDS_RULESET_MISSING);
        return;
    }
    GetProjectPrompts()->EditRuleSet(m_ruleSetRef);
}

void CProject::OnTasksPrepareForMove()
{
    CPrepareChoice choice;
    if (!GetProjectPrompts()->PrepareForMove(m_machines, choice))
        return;
    // Both computers must be among those the project holds. This also rejects null, because
    // AddMachine never stores one.
    auto held = [this](CMachine *m) { return std::find(m_machines.begin(), m_machines.end(), m) != m_machines.end(); };
    if (!held(choice.pOld) || !held(choice.pNew) || choice.pOld == choice.pNew)
        return;
    if (!choice.bModifications) {
        CreateFillTask(choice.pOld, choice.pNew, m_ruleSetRef);
        return;
    }
    // Modifications are collected into a local reference with its own base, so the project's
    // rule-set reference stays as it is.
    CString base;
    base.LoadString(IDS_RULESET_BASE);
    CRuleSetRef ref;
    ref.SetBase(GetRuleSetFilePath(base));
    if (!choice.migMods.CollectRuleSets(ref)) {
        AfxMessageBox(IDS_RULESET_MISSING);
        return;
    }
    CreateFillTask(choice.pOld, choice.pNew, ref);
}

void CProject::OnTasksFillVan()
{
    if (!m_pFillTask)
        return;
    AfxMessageBox(IDS_EXIT_PROGRAMS_BEFORE_FILL);
    CMachine *newPc = m_pFillTask->GetNewMachine();
    CTransferChoice choice;
    if (!GetProjectPrompts()->FillVan(newPc ? static_cast<LPCSTR>(newPc->m_strComputerName) : "", choice))
        return;
    BOOL result = FALSE;
    switch (choice.nMethod) {
    case CTransferChoice::methodFile:
        result = FillVanToFile(choice.strFileName);
        break;
    case CTransferChoice::methodParallelPort:
        result = CallOverPort(choice.nPortIndex, CPortCommand::UnloadVan, &CProject::FillVanToPort);
        break;
    default: {
        // The van goes to the new computer of the fill task, so its recorded name serves both as
        // the displayed name and as the connection target. AddComputerBy, in contrast, takes both
        // names from the user's choice.
        const CString name = newPc ? newPc->m_strComputerName : CString();
        result = CallOverNetwork(name, name, 'U', &CProject::FillVanToSocket);
        break;
    }
    }
    // Over the network, TRUE also requires that closing the data connection succeeded, so the
    // report does not appear merely because the data was sent.
    if (result)
        ReportFillResult();
}

void CProject::OnTasksUnloadVan()
{
    // Refused before the user picks a van.
    if (!CanUnloadVan())
        return;
    CString path;
    if (GetProjectPrompts()->PromptFileName(CProjectPrompts::fileVan, TRUE, path) && UnloadVanFromFile(path))
        ReportUnloadResult();
}

void CProject::OnTasksUndoMigration()
{
    if (UndoMigration())
        ReportUndoResult();
}

void CProject::OnUpdateFileSaveMovingJournal(CCmdUI *pCmdUI)
{
    pCmdUI->Enable(GetSingleTask() != nullptr);
}

void CProject::OnUpdateTasksPrepareForMove(CCmdUI *pCmdUI)
{
    const auto withSnapshot = std::count_if(m_machines.begin(), m_machines.end(), [](const CMachine *m) {
        return m->GetSnapshotState() != CTreeRoot::stateNoSnapshot;
    });
    // Matches what the command can complete: CreateFillTask refuses while a fill task exists, and
    // the dialog lists only computers with a snapshot and wants two different ones. Three
    // computers, one of them without a snapshot, count as 2 and enable it.
    pCmdUI->Enable(!m_pFillTask && withSnapshot >= 2);
}

void CProject::OnUpdateTasksFillVan(CCmdUI *pCmdUI)
{
    pCmdUI->Enable(m_pFillTask != nullptr);
}

void CProject::OnUpdateTasksUndoMigration(CCmdUI *pCmdUI)
{
    pCmdUI->Enable(CanUndo());
}

