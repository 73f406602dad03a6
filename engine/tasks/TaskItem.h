// CTaskItem: an item of a task-item root: a pair of a source branch (old
// computer) and a target branch (new computer). The moving journal
// (CChangeList, item kind 1) is the only kind the system makes; as the
// journal of its nodes, a task item gives them its branches, its tree type
// and its task's path map.
#pragma once

#include "engine/journal/ChangeJournal.h"
#include "engine/snapshot/UIRoot.h"

class CNNode;
class CTask;
class CTaskItemRoot;

class CTaskItem : public CUIRoot, public CChangeJournal {
public:
    enum { kindPlain = 0, kindJournal = 1 };
    enum { sideSource = 0, sideTarget = 1 };

    // For a branch pair: the name and image are the source branch's.
    CTaskItem(CTaskItemRoot *pRoot, CTreeBranch *pSource, CTreeBranch *pTarget, int nKind);

    // Top-level entries of the item (the side is not used by journals).
    virtual int GetChangeCount(int nSide);
    virtual CNNode *GetChange(int nSide, int nIndex);

    // Side 0 the source, 1 the target, else null.
    CTreeBranch *GetBranch(int nSide) const;
    // The item record, then the source and target branch ids; loading
    // resolves the ids through the task (FALSE: a damaged file).
    void SerializeRecord(CArcArchive &ar) override;

    CTask *GetTask() const { return m_pTask; }
    CTaskItemRoot *GetItemRoot() const { return m_pItemRoot; }
    int GetItemKind() const { return m_nKind; }

    // CChangeJournal
    CTreeBranch *GetSourceBranch() const override { return m_pSource; }
    CTreeBranch *GetTargetBranch() const override { return m_pTarget; }
    CTreeBranch *GetLocationBranch() override;
    CTreeType *GetTreeType() const override;
    const CPathMap *GetPathMap() const override;
    CChangeList *GetChangeList() override;

protected:
    CTreeBranch *m_pSource;
    CTreeBranch *m_pTarget;
    CTask *m_pTask;
    CTaskItemRoot *m_pItemRoot;
    int m_nKind;
};
