// CTaskItemRoot: the moving journals of one tree type in a task, in the
// order they were added, with the type's rule set. Its two grouping rows
// are "Full Moving Journal" (every journal in one window) and "Categories"
// (the journals one by one).
#pragma once

#include "engine/journal/JournalTotals.h"
#include "engine/snapshot/GroupUIRoot.h"

#include "common/OwningPtrVector.h"

class CChangeList;
class CGlobalRuleSet;
class CNNode;
class CProgressStep;
class CRuleAction;
class CRuleContext;
class CTask;
class CTaskItemRoot;
class CTreeBranch;
class CTreeRoot;
class CTreeType;
class CTypeRuleSet;

class CTaskItemRootFull : public CUIRoot {
public:
    explicit CTaskItemRootFull(CTaskItemRoot *pRoot);
    void AppendContextMenu(HMENU hMenu) override;
    // Builds the root's journals and opens one window over all of them.
    void Open() override;
    void ShowProperties() override;

protected:
    CTaskItemRoot *m_pRoot;
    DECLARE_MESSAGE_MAP()
};

class CTaskItemRootItems : public CUIRoot {
public:
    explicit CTaskItemRootItems(CTaskItemRoot *pRoot);
    int GetChildCount() override;
    CUIRoot *GetChild(int nIndex) override;
    void ShowProperties() override;

protected:
    CTaskItemRoot *m_pRoot;
};

class CTaskItemRoot : public CGroupUIRoot<CTaskItemRoot, CTaskItemRootFull, CTaskItemRootItems> {
public:
    // For a tree root of the old computer (its name, image and tree type)
    // under the rule set (null: none).
    CTaskItemRoot(CTask *pTask, CTreeRoot *pOldRoot, CGlobalRuleSet *pRuleSet);
    // Empty, for reading from a journal list file.
    explicit CTaskItemRoot(CTask *pTask);
    ~CTaskItemRoot() override;

    // A new journal for the pair, after the last journal of the same target
    // branch (its parent journal).
    CChangeList *AddJournal(CTreeBranch *pSource, CTreeBranch *pTarget);
    void InsertJournal(CChangeList *pJournal);
    // Appends the journal without a parent journal (an unload's journals,
    // which come built from the van).
    void AppendJournal(CChangeList *pJournal);
    // An empty journal of this root (null unless the task's items are journals).
    CChangeList *NewJournal();
    // Takes the journal out at the index; the caller owns it.
    CChangeList *RemoveJournal(size_t i);
    size_t GetJournalCount() const { return m_journals.size(); }
    CChangeList *GetJournal(size_t i) const { return i < m_journals.size() ? m_journals[i] : nullptr; }

    CChangeList *FindJournalBySourceName(LPCSTR lpszName) const;
    // Side 0 the source, 1 the target.
    CChangeList *FindJournalByBranchId(DWORD dwId, int nSide) const;

    int GetDefaultAction(CRuleAction &action, CRuleContext &context);
    int GetChangeCount(int nSide);
    int CountUnbuiltJournals() const;
    // Builds each unbuilt journal within the step; FALSE when stopped.
    BOOL BuildJournals(CProgressStep &step);
    // The same under a progress display of its own.
    BOOL CreateJournals();
    void AddJournalTotals(JournalTotals &totals);

    BOOL HasOpenWindows();
    void CloseWindows();
    void ShowProperties() override;
    // The item record, the tree type id, the journals.
    void SerializeRecord(CArcArchive &ar) override;

    CTask *GetTask() const { return m_pTask; }
    CTreeType *GetTreeType() const { return m_pTreeType; }
    CTypeRuleSet *GetTypeRuleSet() const { return m_pTypeRuleSet; }

protected:
    OwningPtrVector<CChangeList> m_journals;
    CTask *m_pTask;
    CTreeType *m_pTreeType;
    CTypeRuleSet *m_pTypeRuleSet;
};
