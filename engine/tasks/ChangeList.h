// CChangeList: the moving journal of one pair of branches, a source branch
// of the old computer's snapshot and the target branch of the new
// computer's that it moves into. Its content is a forest of journal nodes
// (engine/journal/ChangeNodes.h): every item to copy, with its action, under
// anchors of no action for the folders that only hold copied items; each
// top-level node records the path of its parent below the branch's top.
//
// A journal is built once, lazily, the first time anything needs its
// content (EnsureBuilt, or the task's CreateJournals), by comparing the two
// snapshot subtrees under the rule groups that apply to it (JournalBuilder.h).
// A journal read from a journal list file or made by an unload is built
// from the start; the unload appends the nodes it reads (AppendChange).
#pragma once

#include "engine/tasks/TaskItem.h"

#include "engine/journal/JournalTotals.h"
#include "engine/rules/RuleSet.h"

#include "common/OwningPtrVector.h"

#include <memory>
#include <vector>

class CJournalCopyIndex;
class CProgressStep;

class CChangeList : public CTaskItem {
public:
    CChangeList(CTaskItemRoot *pRoot, CTreeBranch *pSource, CTreeBranch *pTarget);
    // No branches yet: a journal about to be read.
    explicit CChangeList(CTaskItemRoot *pRoot);
    ~CChangeList() override;

    // The branch rule sets that apply, in evaluation order: "<Before All>",
    // then for this journal and each parent journal, nearest first, the
    // source branch's title and kind label, then "<All>". None without a
    // type rule set.
    void BuildRuleGroups();
    // The content, built first when needed under a progress display of its
    // own; null when the user stopped the build.
    OwningPtrVector<CNNode> *EnsureBuilt();
    // Builds within a step of the caller's progress; null when stopped
    // (the journal is then empty and unbuilt; a parent built first stays built).
    OwningPtrVector<CNNode> *Build(CProgressStep &step);
    BOOL IsBuilt() const { return m_bBuilt; }
    // A journal whose content comes from a file or a van.
    void MarkBuilt() { m_bBuilt = TRUE; }
    // Appends a top-level node (the journal takes it over).
    void AppendChange(CNNode *pNode);
    OwningPtrVector<CNNode> &GetChanges() { return m_changes; }

    // Builds first: the sizes of the leaves copied.
    ULONGLONG GetTotalSize();
    // Builds first: adds the leaves, bytes and subtrees copied.
    void CountItems(JournalTotals &totals);
    int GetChangeCount(int nSide) override;
    CNNode *GetChange(int nSide, int nIndex) override;

    // Side 0 the source, 1 the target: the side's branch has a top node at
    // or above the node, and every node from the node up to it belongs to
    // this journal's side.
    BOOL IsWithin(int nSide, const CNNode *pNode) const;
    // A subtree of another branch belongs only when that branch is one of
    // the side's additional branches; an excluded node never.
    BOOL IsMember(int nSide, const CNNode *pNode) const;
    // Whether this journal or a parent journal of it copies the item of
    // that kind and name whose parent lies at the path below the source
    // branch (the branch's top is named ""). Names and paths compare
    // ignoring case; a subtree and a leaf of one name are two items. The
    // journals asked must be built.
    BOOL IsCopiedByChain(BOOL bSubtree, LPCSTR lpszPath, LPCSTR lpszName);

    void AppendContextMenu(HMENU hMenu) override;
    // Activates the journal's window, or builds the journal and opens one.
    void Open() override;
    void OnOpenWindow();
    // The task-item record, then the top-level nodes (built first when storing).
    void SerializeRecord(CArcArchive &ar) override;
    void ShowProperties() override;

    CChangeList *GetParentJournal() const { return m_pParentJournal; }
    void SetParentJournal(CChangeList *pParent) { m_pParentJournal = pParent; }
    const CBranchRuleSetList &GetRuleGroups() const { return m_ruleGroups; }

    // Filled by the fill's branch pairing: other branches whose subtrees
    // inside this journal's branch belong to it, and nodes it leaves out
    // with everything below them.
    std::vector<CTreeBranch *> m_additionalSources;
    std::vector<CTreeBranch *> m_additionalTargets;
    std::vector<CNNode *> m_excludedSources;
    std::vector<CNNode *> m_excludedTargets;

protected:
    // The copies of this journal and its parents, made once it is built.
    const std::shared_ptr<CJournalCopyIndex> &GetCopyIndex();

    CChangeList *m_pParentJournal;
    CBranchRuleSetList m_ruleGroups;
    BOOL m_bBuilt;
    OwningPtrVector<CNNode> m_changes;
    // Shared along the chain of parent journals (one per target branch),
    // each journal's copies entered at its depth in the chain.
    std::shared_ptr<CJournalCopyIndex> m_pCopyIndex;
    int m_nChainDepth;

    DECLARE_MESSAGE_MAP()
};
