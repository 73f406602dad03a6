/*
 * Keeps a migration between two computers together: the item roots with their journals, the task's
 * own branches, the rule-set reference and the path map. Journals are built on demand, and
 * SaveJournal builds the outstanding ones before it writes. Reading creates computers that the
 * task owns until RebindMachines swaps them for the project's or hands them over; computers set
 * from outside are borrowed. Since journals borrow branches and branches belong to computers,
 * teardown and reading both clear in that order.
 */
#include "engine/tasks/Task.h"

#include "engine/tasks/ChangeList.h"
#include "engine/tasks/LstArcHelper.h"
#include "engine/tasks/TaskHost.h"
#include "engine/tasks/TaskItemRoot.h"
#include "engine/tasks/TasksRes.h"

#include "engine/rules/RuleAction.h"
#include "engine/snapshot/Machine.h"
#include "engine/snapshot/TreeBranch.h"
#include "engine/snapshot/TreeType.h"
#include "engine/snapshot/UIWindowHost.h"

#include "engine/archive/ArcArchive.h"
#include "engine/tasks/services/ProgressScope.h"

#include "platform/framework/AfxMsgBox.h"

#include <vector>

namespace {

// At most one root per tree type.
const DWORD kMaxItemRoots = 16;

} // namespace

CString FormatTaskName(LPCSTR lpszTemplate, LPCSTR lpszOld, LPCSTR lpszNew)
{
    CString name;
    for (LPCSTR p = lpszTemplate ? lpszTemplate : ""; *p;) {
        if (p[0] == '%' && p[1] == '%') {
            name += '%';
            p += 2;
            continue;
        }
        // "%1 to %2" with A and B gives "A to B", and "100%%" gives "100%". A number followed by
        // another digit is no placeholder, so "%12" stays as it is. Looking at p[2] is within the
        // text, as p[1] is known not to be the closing zero.
        if (p[0] == '%' && (p[1] == '1' || p[1] == '2') && !(p[2] >= '0' && p[2] <= '9')) {
            name += p[1] == '1' ? lpszOld : lpszNew;
            p += 2;
            continue;
        }
        name += *p++;
    }
    return name;
}

BEGIN_MESSAGE_MAP(CTask, CUIRoot)
    ON_COMMAND(ID_TASK_SAVE_JOURNAL, OnSaveMovingJournal)
    ON_COMMAND(ID_TASK_DELETE, OnDeleteTask)
END_MESSAGE_MAP()

CTask::CTask(DWORD dwTag)
    : m_pOldMachine(nullptr), m_pNewMachine(nullptr), m_nItemKind(CTaskItem::kindJournal), m_dwTag(dwTag),
      m_bOwnsOld(FALSE), m_bOwnsNew(FALSE)
{
    m_nImage = 1;
}

CTask::~CTask()
{
    // The journals borrow the branches; the task-local branches belong to
    // the computers' tree roots.
    m_roots.Clear();
    m_sourceBranches.DeleteAll();
    m_targetBranches.DeleteAll();
    DropOwnedMachines();
}

void CTask::DropOwnedMachines()
{
    if (m_bOwnsOld)
        delete m_pOldMachine;
    if (m_bOwnsNew)
        delete m_pNewMachine;
    // Only owned pointers are cleared; a borrowed computer stays set, so a caller replacing it has
    // to do so itself.
    if (m_bOwnsOld)
        m_pOldMachine = nullptr;
    if (m_bOwnsNew)
        m_pNewMachine = nullptr;
    m_bOwnsOld = m_bOwnsNew = FALSE;
}

void CTask::SetMachines(CMachine *pOld, CMachine *pNew)
{
    DropOwnedMachines();
    m_pOldMachine = pOld;
    m_pNewMachine = pNew;
}

void CTask::RebindMachines()
{
    // The new computer is looked for among the others, unless its record
    // is the old one's snapshot: an undo van names the new computer twice,
    // and that is one computer, never a copy of it beside it.
    if (CTaskHost *host = GetTaskHost()) {
        // Told apart by the records as read, before the old one is bound.
        const BOOL oneRecord = m_bOwnsNew && m_pNewMachine && m_pNewMachine->IsSameSnapshot(m_pOldMachine);
        Rebind(*host, m_pOldMachine, m_bOwnsOld, nullptr);
        if (oneRecord) {
            delete m_pNewMachine;
            m_pNewMachine = m_pOldMachine;
            m_bOwnsNew = FALSE;
        } else {
            Rebind(*host, m_pNewMachine, m_bOwnsNew, m_pOldMachine);
        }
    }
    // Without a project the task keeps the computers it read.
}

void CTask::Rebind(CTaskHost &host, CMachine *&rpMachine, BOOL &rbOwned, const CMachine *pExcluded)
{
    if (!rpMachine)
        return;
    // When the project knows the computer, the copy read from the file is deleted and the pointer
    // moves to the project's. Otherwise the project receives the copy itself. The task owns
    // nothing after either.
    if (CMachine *same = host.FindSameMachine(rpMachine, pExcluded)) {
        if (rbOwned)
            delete rpMachine;
        rpMachine = same;
    } else {
        host.AddMachine(rpMachine);
    }
    rbOwned = FALSE;
}

CTreeBranch *CTask::GetLocationBranch(CTaskItem *pItem)
{
    return pItem ? pItem->GetTargetBranch() : nullptr;
}

int CTask::GetDefaultAction(CRuleAction &action, CRuleContext &context)
{
    // GetRuleSet is virtual, so a derived task such as CMergeIniTask is judged by its own rule
    // set. Without one the action is none.
    if (CGlobalRuleSet *rules = GetRuleSet())
        return rules->GetDefaultRule().Evaluate(action, context);
    action.SetAction(CRuleAction::actionNone);
    return CRuleAction::actionNone;
}

CGlobalRuleSet *CTask::GetRuleSet()
{
    return m_ruleSetRef.GetRuleSet();
}

BOOL CTask::SaveJournal(LPCSTR lpszPath)
{
    // Done before the helper exists, so a failed or cancelled build leaves the file at the path
    // untouched.
    if (!CreateJournals())
        return FALSE;
    CLstArcHelper helper(this);
    return helper.StoreToFile(lpszPath);
}

BOOL CTask::LoadJournal(LPCSTR lpszPath)
{
    // Given this task, the helper accepts only a file with the task's tag and does not delete the
    // task afterwards.
    CLstArcHelper helper(this);
    return helper.LoadFromFile(lpszPath);
}

CString CTask::GetName() const
{
    // Formatted anew on each call, so a computer that has been renamed or replaced shows up at
    // once.
    m_strDisplayName = FormatTaskName(m_strName, m_pOldMachine ? static_cast<LPCSTR>(m_pOldMachine->GetName()) : "",
                                      m_pNewMachine ? static_cast<LPCSTR>(m_pNewMachine->GetName()) : "");
    return m_strDisplayName;
}

int CTask::GetChildCount()
{
    return static_cast<int>(m_roots.size());
}

CUIRoot *CTask::GetChild(int nIndex)
{
    // The sign is tested before the cast, which would turn -1 into a huge index.
    return nIndex >= 0 ? GetItemRoot(static_cast<size_t>(nIndex)) : nullptr;
}

void CTask::AppendContextMenu(HMENU hMenu)
{
    AppendMenuText(hMenu, ID_TASK_SAVE_JOURNAL, IDS_TASK_SAVE_JOURNAL);
    AppendMenuText(hMenu, ID_TASK_DELETE, IDS_TASK_DELETE);
    CUIRoot::AppendContextMenu(hMenu);
}

void CTask::ShowProperties()
{
    if (CUIWindowHost *host = GetUIWindowHost())
        host->ShowTaskProperties(this);
}

void CTask::SerializeMachines(CArcArchive &ar)
{
    if (ar.IsStoring()) {
        // A missing computer is written as an empty record, because reading always expects two.
        CMachine none;
        (m_pOldMachine ? m_pOldMachine : &none)->SerializeRecord(ar);
        (m_pNewMachine ? m_pNewMachine : &none)->SerializeRecord(ar);
        return;
    }
    DropOwnedMachines();
    // Owned until the project takes them (or finds its own copies).
    m_pOldMachine = new CMachine;
    m_bOwnsOld = TRUE;
    m_pNewMachine = new CMachine;
    m_bOwnsNew = TRUE;
    m_pOldMachine->SerializeRecord(ar);
    m_pNewMachine->SerializeRecord(ar);
    RebindMachines();
}

void CTask::SerializeRecord(CArcArchive &ar)
{
    CUIRoot::SerializeRecord(ar);
    if (ar.IsStoring()) {
        // The order of writing here has to match the order of reading below step by step, as the
        // record carries no marks between its parts.
        WriteVarCount(ar, static_cast<DWORD>(m_nItemKind));
        SerializeMachines(ar);
        m_ruleSetRef.Serialize(ar);
        m_sourceBranches.Serialize(ar, m_pOldMachine);
        m_targetBranches.Serialize(ar, m_pNewMachine);
        WriteVarCount(ar, static_cast<DWORD>(m_roots.size()));
        for (CTaskItemRoot *root : m_roots)
            root->SerializeRecord(ar);
        return;
    }
    // The system writes journals only; any other kind of item is foreign.
    if (ReadVarCount(ar) != CTaskItem::kindJournal)
        AfxThrowArchiveException(CArchiveException::badIndex);
    m_nItemKind = CTaskItem::kindJournal;
    // Cleared before SerializeMachines, which may delete the computers that the old journals and
    // branches still refer to.
    m_roots.Clear();
    m_sourceBranches.DeleteAll();
    m_targetBranches.DeleteAll();
    SerializeMachines(ar);
    m_ruleSetRef.Serialize(ar);
    // Needs the computers already bound: branches read against a copy that RebindMachines then
    // deletes would be left without their computer.
    m_sourceBranches.Serialize(ar, m_pOldMachine);
    m_targetBranches.Serialize(ar, m_pNewMachine);
    const DWORD n = ReadVarCount(ar);
    // Tested before any root is made, so a damaged count such as 17 ends the reading instead of
    // driving the loop.
    if (n > kMaxItemRoots)
        AfxThrowArchiveException(CArchiveException::badIndex);
    for (DWORD i = 0; i < n; ++i) {
        CTaskItemRoot *root = new CTaskItemRoot(this);
        // Added before it is read, so that a root whose record throws already belongs to the task
        // and is cleared with the others.
        AddItemRoot(root);
        root->SerializeRecord(ar);
    }
}

void CTask::AddItemRoot(CTaskItemRoot *pRoot)
{
    m_roots.push_back(pRoot);
}

CTaskItemRoot *CTask::FindItemRoot(DWORD dwTypeId) const
{
    for (CTaskItemRoot *root : m_roots)
        if (root->GetTreeType() && root->GetTreeType()->GetTypeId() == dwTypeId)
            return root;
    return nullptr;
}

CTreeBranch *CTask::FindSourceBranch(DWORD dwTypeId, DWORD dwId) const
{
    // The id alone decides where to look: up to kLastMachineBranchId it is the computer's branch,
    // above that the task's own. A miss in one place is not followed by a look in the other.
    if (dwId > kLastMachineBranchId)
        return m_sourceBranches.FindByIdAndType(dwTypeId, dwId);
    return m_pOldMachine ? m_pOldMachine->FindBranchById(dwTypeId, dwId) : nullptr;
}

CTreeBranch *CTask::FindTargetBranch(DWORD dwTypeId, DWORD dwId) const
{
    if (dwId > kLastMachineBranchId)
        return m_targetBranches.FindByIdAndType(dwTypeId, dwId);
    return m_pNewMachine ? m_pNewMachine->FindBranchById(dwTypeId, dwId) : nullptr;
}

CTreeBranch *CTask::FindSourceBranchByNode(DWORD dwTypeId, const CNNode *pNode) const
{
    // A node carries no such id, so the computer's branches are asked first and the task's own
    // after them.
    CTreeBranch *branch = m_pOldMachine ? m_pOldMachine->FindBranchByNode(dwTypeId, pNode) : nullptr;
    return branch ? branch : m_sourceBranches.FindByNodeAndType(dwTypeId, pNode);
}

CTreeBranch *CTask::FindTargetBranchByNode(DWORD dwTypeId, const CNNode *pNode) const
{
    CTreeBranch *branch = m_pNewMachine ? m_pNewMachine->FindBranchByNode(dwTypeId, pNode) : nullptr;
    return branch ? branch : m_targetBranches.FindByNodeAndType(dwTypeId, pNode);
}

CTreeBranch *CTask::FindBranchByNode(int nSide, DWORD dwTypeId, const CNNode *pNode) const
{
    return nSide == 0 ? FindSourceBranchByNode(dwTypeId, pNode) : FindTargetBranchByNode(dwTypeId, pNode);
}

void CTask::MapBranchPaths(CTreeType *pType, CTreeBranch *pOld, CTreeBranch *pNew)
{
    std::vector<CString> made; // deepest first
    if (pType->GetTypeId() == TREETYPE_DISK) {
        // Notes the folders missing before the mapping, so those that appear during it can be
        // removed again. If only "C:\A" exists of "C:\A\B\C", the list holds "C:\A\B\C" and then
        // "C:\A\B", and a child is removed before its parent. The length test keeps drive roots
        // out.
        for (CString path = pNew->GetBasePath(); path.GetLength() > 3 && GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES;) {
            made.push_back(path);
            const int slash = path.ReverseFind('\\');
            if (slash <= 0)
                break;
            path = path.Left(slash);
        }
    }
    pType->AddPathMapping(m_pathMap, pOld, pNew);
    // Only a folder still empty goes.
    for (const CString &folder : made)
        RemoveDirectoryA(folder);
}

int CTask::CountUnbuiltJournals() const
{
    int n = 0;
    for (CTaskItemRoot *root : m_roots)
        n += root->CountUnbuiltJournals();
    return n;
}

BOOL CTask::CreateJournals()
{
    const int n = CountUnbuiltJournals();
    // With nothing to build, no progress display is opened.
    if (!n)
        return TRUE;
    CProgressScope scope(IDS_CREATING_JOURNALS, nullptr, CProgressScope::modeSteps);
    scope.SetStepCount(n);
    // The first root that fails ends the run. A later call counts only the journals that are still
    // unbuilt and goes on from there.
    for (CTaskItemRoot *root : m_roots)
        if (!root->BuildJournals(scope))
            return FALSE;
    return TRUE;
}

BOOL CTask::HasOpenJournals()
{
    for (CTaskItemRoot *root : m_roots)
        if (root->HasOpenWindows())
            return TRUE;
    return FALSE;
}

void CTask::CloseJournals()
{
    for (CTaskItemRoot *root : m_roots)
        root->CloseWindows();
}

void CTask::OnSaveMovingJournal()
{
    CUIWindowHost *host = GetUIWindowHost();
    CString path;
    if (host && host->PromptSaveJournal(path))
        SaveJournal(path);
}

void CTask::OnDeleteTask()
{
    if (HasOpenJournals()) {
        CString question;
        question.LoadString(IDS_TASK_JOURNALS_OPEN);
        if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
        // The windows show this task's journals, so they are closed before the task is removed.
        CloseJournals();
    }
    // Kept as the last step, so that no member is used once the project has let the task go.
    if (CTaskHost *host = GetTaskHost())
        host->RemoveTask(this);
}
