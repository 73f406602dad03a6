/*
 * Ties a pair of branches to its root and task and answers a journal's questions from them: the
 * tree type comes from the root, the path map and the location branch from the task. A stored pair
 * is only two branch ids, so the root's tree type and the task's computers and own branches must
 * be in place before an item is read.
 */
#include "engine/tasks/TaskItem.h"

#include "engine/tasks/ChangeList.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskItemRoot.h"

#include "engine/snapshot/TreeBranch.h"
#include "engine/snapshot/TreeType.h"

#include "engine/archive/ArcArchive.h"

// The task is taken from the root once, here; with a null root the item has neither a task nor a
// tree type, and reading its record throws.
CTaskItem::CTaskItem(CTaskItemRoot *pRoot, CTreeBranch *pSource, CTreeBranch *pTarget, int nKind)
    : CUIRoot(pSource), m_pSource(pSource), m_pTarget(pTarget), m_pTask(pRoot ? pRoot->GetTask() : nullptr),
      m_pItemRoot(pRoot), m_nKind(nKind)
{
}

int CTaskItem::GetChangeCount(int)
{
    return 0;
}

CNNode *CTaskItem::GetChange(int, int)
{
    return nullptr;
}

CTreeBranch *CTaskItem::GetBranch(int nSide) const
{
    return nSide == sideSource ? m_pSource : nSide == sideTarget ? m_pTarget : nullptr;
}

void CTaskItem::SerializeRecord(CArcArchive &ar)
{
    CUIRoot::SerializeRecord(ar);
    if (ar.IsStoring()) {
        WriteVarCount(ar, m_pSource ? m_pSource->GetId() : 0);
        WriteVarCount(ar, m_pTarget ? m_pTarget->GetId() : 0);
        return;
    }
    const DWORD sourceId = ReadVarCount(ar);
    const DWORD targetId = ReadVarCount(ar);
    CTreeType *type = GetTreeType();
    const DWORD typeId = type ? type->GetTypeId() : 0;
    m_pSource = m_pTask ? m_pTask->FindSourceBranch(typeId, sourceId) : nullptr;
    m_pTarget = m_pTask ? m_pTask->FindTargetBranch(typeId, targetId) : nullptr;
    // A journal between branches its computers do not have comes from a
    // damaged or foreign file.
    if (!m_pSource || !m_pTarget)
        AfxThrowArchiveException(CArchiveException::badIndex);
}

CTreeBranch *CTaskItem::GetLocationBranch()
{
    return m_pTask ? m_pTask->GetLocationBranch(this) : m_pTarget;
}

CTreeType *CTaskItem::GetTreeType() const
{
    return m_pItemRoot ? m_pItemRoot->GetTreeType() : nullptr;
}

const CPathMap *CTaskItem::GetPathMap() const
{
    return m_pTask ? &m_pTask->GetPathMap() : nullptr;
}

CChangeList *CTaskItem::GetChangeList()
{
    // The kind is the only evidence for this cast, so kindJournal may be given only to a
    // CChangeList object.
    return m_nKind == kindJournal ? static_cast<CChangeList *>(this) : nullptr;
}
