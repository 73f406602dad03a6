/*
 * Works out a journal's content when something first asks for it and keeps it for later callers.
 * The accessors go through EnsureBuilt, which opens a progress display and hands over to Build;
 * Build has an unbuilt parent journal built first, then runs the journal builder on this one. When
 * a build is stopped, the accessors get null and report zero or nothing. On demand, a built
 * journal also joins a copy index shared with its parent journals, which tells whether the chain
 * copies a given item.
 */
#include "engine/tasks/ChangeList.h"

#include "engine/tasks/JournalBuilder.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskItemRoot.h"
#include "engine/tasks/TasksRes.h"

#include "engine/journal/ChangeNodes.h"
#include "engine/rules/TypeRuleSet.h"
#include "engine/snapshot/SnapshotRes.h"
#include "engine/snapshot/TreeBranch.h"
#include "engine/snapshot/UIWindowHost.h"

#include "engine/archive/ArcArchive.h"
#include "engine/tasks/services/ProgressScope.h"

#include <algorithm>

namespace {

const char kBeforeAll[] = "<Before All>";
const char kAll[] = "<All>";

template <class T>
bool Holds(const std::vector<T *> &items, const T *item)
{
    return std::find(items.begin(), items.end(), item) != items.end();
}

} // namespace

BEGIN_MESSAGE_MAP(CChangeList, CTaskItem)
    ON_COMMAND(ID_ITEM_OPEN, OnOpenWindow)
END_MESSAGE_MAP()

CChangeList::CChangeList(CTaskItemRoot *pRoot, CTreeBranch *pSource, CTreeBranch *pTarget)
    : CTaskItem(pRoot, pSource, pTarget, kindJournal), m_pParentJournal(nullptr), m_bBuilt(FALSE), m_nChainDepth(0)
{
    // The parent is still null here, so only this journal's own source branch counts.
    // SetParentJournal does not gather again: after linking a parent, call BuildRuleGroups for the
    // parent's sets to join.
    BuildRuleGroups();
}

CChangeList::CChangeList(CTaskItemRoot *pRoot)
    : CTaskItem(pRoot, nullptr, nullptr, kindJournal), m_pParentJournal(nullptr), m_bBuilt(FALSE), m_nChainDepth(0)
{
}

CChangeList::~CChangeList() = default;

void CChangeList::BuildRuleGroups()
{
    m_ruleGroups.clear();
    const CTypeRuleSet *types = m_pItemRoot ? m_pItemRoot->GetTypeRuleSet() : nullptr;
    if (!types)
        return;
    types->GatherBranchRuleSets(kBeforeAll, m_ruleGroups);
    // A journal without a source branch adds nothing, but the walk still goes on to its parents.
    for (CChangeList *journal = this; journal; journal = journal->m_pParentJournal) {
        if (CTreeBranch *source = journal->GetSourceBranch()) {
            types->GatherBranchRuleSets(source->GetName(), m_ruleGroups);
            types->GatherBranchRuleSets(source->GetKind(), m_ruleGroups);
        }
    }
    types->GatherBranchRuleSets(kAll, m_ruleGroups);
}

OwningPtrVector<CNNode> *CChangeList::EnsureBuilt()
{
    // The flag decides, not the list's size: a journal with nothing to copy is built too.
    if (m_bBuilt)
        return &m_changes;
    CProgressScope scope(IDS_BUILDING_JOURNAL, nullptr, CProgressScope::modeSteps);
    scope.SetStepCount(1);
    return Build(scope);
}

OwningPtrVector<CNNode> *CChangeList::Build(CProgressStep &step)
{
    if (m_bBuilt)
        return &m_changes;
    // The caller's step is split in two only when the parent must be built as well; the parent's
    // own Build does the same, so the topmost journal is compared first.
    const BOOL parentFirst = m_pParentJournal && !m_pParentJournal->IsBuilt();
    CProgressStep sub(step, parentFirst ? 2 : 1);
    if (parentFirst) {
        m_pParentJournal->Build(sub);
        if (!sub.Step(1) || !m_pParentJournal->IsBuilt())
            return nullptr;
    }
    sub.SetText(GetName());
    m_changes.Clear();
    CJournalBuilder(*this).Run(sub);
    // The stop is tested after the run, and a partial list is thrown away, so m_bBuilt is set only
    // for a complete one.
    if (!sub.Step(1)) {
        m_changes.Clear();
        return nullptr;
    }
    m_bBuilt = TRUE;
    return &m_changes;
}

void CChangeList::AppendChange(CNNode *pNode)
{
    // Does not mark the journal built: without MarkBuilt, the next EnsureBuilt would clear the
    // appended nodes and compare the snapshots.
    m_changes.push_back(pNode);
}

ULONGLONG CChangeList::GetTotalSize()
{
    ULONGLONG total = 0;
    if (OwningPtrVector<CNNode> *changes = EnsureBuilt())
        for (CNNode *node : *changes)
            total += ChangeCopySize(*node);
    return total;
}

void CChangeList::CountItems(JournalTotals &totals)
{
    if (OwningPtrVector<CNNode> *changes = EnsureBuilt())
        for (CNNode *node : *changes)
            CountChangeItems(*node, totals);
}

int CChangeList::GetChangeCount(int)
{
    OwningPtrVector<CNNode> *changes = EnsureBuilt();
    return changes ? changes->GetSize() : 0;
}

// Both sides show the same nodes, so the side is ignored. An index outside the list gives null, as
// does a stopped build.
CNNode *CChangeList::GetChange(int, int nIndex)
{
    OwningPtrVector<CNNode> *changes = EnsureBuilt();
    return changes && nIndex >= 0 && static_cast<size_t>(nIndex) < changes->size() ? (*changes)[nIndex] : nullptr;
}

BOOL CChangeList::IsMember(int nSide, const CNNode *pNode) const
{
    CTreeBranch *branch = GetBranch(nSide);
    // Only subtrees are tested for their branch; a leaf is judged by the exclusion list alone.
    if (pNode->IsSubtree()) {
        CTreeBranch *bound = pNode->GetBranch();
        if (bound != branch && !Holds(nSide ? m_additionalTargets : m_additionalSources, bound))
            return FALSE;
    }
    // Looks at this one node by its address; IsWithin asks for each ancestor too, which extends an
    // exclusion to everything below.
    return !Holds(nSide ? m_excludedTargets : m_excludedSources, pNode);
}

BOOL CChangeList::IsWithin(int nSide, const CNNode *pNode) const
{
    CTreeBranch *branch = GetBranch(nSide);
    const CNNode *top = branch ? branch->GetNode() : nullptr;
    // Once top is known to be an ancestor, the walk up must meet it, so the loop needs no test for
    // a null parent.
    if (!top || !pNode || !top->IsAncestorOf(pNode))
        return FALSE;
    for (const CNNode *p = pNode;; p = p->GetParent()) {
        if (!IsMember(nSide, p))
            return FALSE;
        if (p == top)
            return TRUE;
    }
}

const std::shared_ptr<CJournalCopyIndex> &CChangeList::GetCopyIndex()
{
    if (!m_pCopyIndex) {
        // A journal is built after its parent, so the chain's index holds
        // the parents' copies already; this journal's join at its depth.
        if (m_pParentJournal && m_pParentJournal->IsBuilt()) {
            m_pCopyIndex = m_pParentJournal->GetCopyIndex();
            // Read after the parent's GetCopyIndex, which sets the parent's depth. A chain of
            // three gets depths 0, 1 and 2 from the top down.
            m_nChainDepth = m_pParentJournal->m_nChainDepth + 1;
        } else {
            m_pCopyIndex = std::make_shared<CJournalCopyIndex>();
            m_nChainDepth = 0;
        }
        m_pCopyIndex->AddJournal(*this, m_nChainDepth);
    }
    return m_pCopyIndex;
}

BOOL CChangeList::IsCopiedByChain(BOOL bSubtree, LPCSTR lpszPath, LPCSTR lpszName)
{
    // Never starts a build. While Build is still running the answer is FALSE too, so no index is
    // made from a partial list.
    if (!m_bBuilt)
        return FALSE;
    return GetCopyIndex()->Contains(CJournalCopyIndex::Key(bSubtree, lpszPath, lpszName), m_nChainDepth);
}

void CChangeList::AppendContextMenu(HMENU hMenu)
{
    AppendMenuText(hMenu, ID_ITEM_OPEN, IDS_SNAP_OPEN);
    CTaskItem::AppendContextMenu(hMenu);
}

void CChangeList::Open()
{
    OnOpenWindow();
}

void CChangeList::OnOpenWindow()
{
    // An open window is brought up without building; a stopped build opens none.
    if (ActivateOpenWindow() || !EnsureBuilt())
        return;
    CString title;
    title.FormatMessage(IDS_JOURNAL_TITLE, static_cast<LPCSTR>(m_pTask ? m_pTask->GetName() : CString()),
                        static_cast<LPCSTR>(GetName()));
    if (CUIWindowHost *host = GetUIWindowHost())
        host->OpenJournalWindow(this, GetTreeType(), this, title);
}

void CChangeList::SerializeRecord(CArcArchive &ar)
{
    CTaskItem::SerializeRecord(ar);
    if (ar.IsStoring()) {
        // A stopped build writes no half journal: the store ends quietly.
        if (!EnsureBuilt())
            AfxThrowUserException();
    } else {
        m_changes.Clear();
    }
    SerializeChangeNodes(ar, this, m_changes);
    // After reading, this keeps a later EnsureBuilt from replacing the nodes with a fresh
    // comparison.
    m_bBuilt = TRUE;
}

void CChangeList::ShowProperties()
{
    if (CUIWindowHost *host = GetUIWindowHost())
        host->ShowJournalProperties(this);
}
