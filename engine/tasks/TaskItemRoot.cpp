/*
 * Keeps the journals of one tree type and runs the work on them in list order: building, counting,
 * totals, windows and storing. InsertJournal links a new journal to the last one with the same
 * target branch, while AppendJournal, which loading uses, adds a journal as it is. The two
 * grouping rows hold no journals and pass their requests to the root. Building skips journals
 * already built, so a stopped build can be taken up again later.
 */
#include "engine/tasks/TaskItemRoot.h"

#include "engine/tasks/ChangeList.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TasksRes.h"

#include "engine/rules/GlobalRuleSet.h"
#include "engine/rules/RuleAction.h"
#include "engine/snapshot/SnapshotRes.h"
#include "engine/snapshot/TreeBranch.h"
#include "engine/snapshot/TreeRoot.h"
#include "engine/snapshot/TreeType.h"
#include "engine/snapshot/UIWindowHost.h"

#include "engine/archive/ArcArchive.h"
#include "engine/tasks/services/ProgressScope.h"

#include <mbstring.h>

namespace {

// A task has one root per tree type, and a root one journal per branch
// pair: a file that claims more is damaged.
const DWORD kMaxJournals = 1u << 16;

CString TaskText(UINT nID)
{
    CString s;
    s.LoadString(nID);
    return s;
}

} // namespace

// ---- "Full Moving Journal"

BEGIN_MESSAGE_MAP(CTaskItemRootFull, CUIRoot)
    ON_COMMAND(ID_ITEM_OPEN, Open)
END_MESSAGE_MAP()

CTaskItemRootFull::CTaskItemRootFull(CTaskItemRoot *pRoot) : m_pRoot(pRoot)
{
    m_strName = TaskText(IDS_FULL_JOURNAL);
}

void CTaskItemRootFull::AppendContextMenu(HMENU hMenu)
{
    AppendMenuText(hMenu, ID_ITEM_OPEN, IDS_SNAP_OPEN);
    CUIRoot::AppendContextMenu(hMenu);
}

void CTaskItemRootFull::Open()
{
    // When ActivateOpenWindow succeeds nothing is built; otherwise the window opens only after
    // every journal is built, so a stopped build opens none.
    if (ActivateOpenWindow() || !m_pRoot->CreateJournals())
        return;
    CTask *task = m_pRoot->GetTask();
    CString title;
    // The temporary names live until the whole call ends, so the pointers taken from them stay
    // valid inside FormatMessage.
    title.FormatMessage(IDS_JOURNAL_TITLE, static_cast<LPCSTR>(task ? task->GetName() : CString()),
                        static_cast<LPCSTR>(m_pRoot->GetName()));
    if (CUIWindowHost *host = GetUIWindowHost())
        host->OpenTaskJournalWindow(m_pRoot, 0, this, title);
}

void CTaskItemRootFull::ShowProperties()
{
    m_pRoot->ShowProperties();
}

// ---- "Categories"

CTaskItemRootItems::CTaskItemRootItems(CTaskItemRoot *pRoot) : m_pRoot(pRoot)
{
    m_strName = SnapshotText(IDS_SNAP_CATEGORIES);
}

int CTaskItemRootItems::GetChildCount()
{
    return static_cast<int>(m_pRoot->GetJournalCount());
}

CUIRoot *CTaskItemRootItems::GetChild(int nIndex)
{
    // A negative index is caught before the cast would turn it into a huge one; GetJournal answers
    // null past the end.
    return nIndex >= 0 ? m_pRoot->GetJournal(static_cast<size_t>(nIndex)) : nullptr;
}

void CTaskItemRootItems::ShowProperties()
{
    if (CUIWindowHost *host = GetUIWindowHost())
        host->ShowJournalCategories(m_pRoot);
}

// ---- the root

CTaskItemRoot::CTaskItemRoot(CTask *pTask, CTreeRoot *pOldRoot, CGlobalRuleSet *pRuleSet)
    : m_pTask(pTask), m_pTreeType(pOldRoot ? pOldRoot->GetTreeType() : nullptr), m_pTypeRuleSet(nullptr)
{
    // Without an old root the tree type stays null, and then no type rule set is looked up either.
    if (pOldRoot) {
        m_strName = pOldRoot->GetName();
        SetGroupImage(pOldRoot->GetImage());
    }
    if (pRuleSet && m_pTreeType)
        m_pTypeRuleSet = pRuleSet->FindTypeRuleSet(static_cast<int>(m_pTreeType->GetTypeId()));
}

// SerializeRecord fills in the tree type later; the type rule set stays null, as loading does not
// look one up.
CTaskItemRoot::CTaskItemRoot(CTask *pTask) : m_pTask(pTask), m_pTreeType(nullptr), m_pTypeRuleSet(nullptr) {}

CTaskItemRoot::~CTaskItemRoot()
{
    // The journals point back to this root, so the list is emptied while the root's members still
    // exist.
    m_journals.Clear();
}

CChangeList *CTaskItemRoot::AddJournal(CTreeBranch *pSource, CTreeBranch *pTarget)
{
    CChangeList *journal = new CChangeList(this, pSource, pTarget);
    InsertJournal(journal);
    return journal;
}

void CTaskItemRoot::InsertJournal(CChangeList *pJournal)
{
    CChangeList *parent = nullptr;
    // There is no break, so the last match wins: with journals A and B already on a target, a new
    // C gets B as its parent, which makes a chain in insertion order. The search runs before the
    // journal is added, so it cannot find itself.
    for (CChangeList *journal : m_journals)
        if (journal->GetTargetBranch() == pJournal->GetTargetBranch())
            parent = journal;
    if (parent) {
        pJournal->SetParentJournal(parent);
        pJournal->BuildRuleGroups();
    }
    m_journals.push_back(pJournal);
}

void CTaskItemRoot::AppendJournal(CChangeList *pJournal)
{
    m_journals.push_back(pJournal);
}

CChangeList *CTaskItemRoot::NewJournal()
{
    // A root without a task gives null too; SerializeRecord takes null as a damaged file.
    return m_pTask && m_pTask->GetItemKind() == CTaskItem::kindJournal ? new CChangeList(this) : nullptr;
}

CChangeList *CTaskItemRoot::RemoveJournal(size_t i)
{
    return i < m_journals.size() ? m_journals.Release(i) : nullptr;
}

CChangeList *CTaskItemRoot::FindJournalBySourceName(LPCSTR lpszName) const
{
    for (CChangeList *journal : m_journals) {
        CTreeBranch *source = journal->GetSourceBranch();
        // _mbsicmp ignores case and compares whole multibyte characters, so a trail byte is not
        // mistaken for a letter. A null name is compared as an empty one.
        if (source && _mbsicmp(reinterpret_cast<const unsigned char *>(static_cast<LPCSTR>(source->GetName())),
                               reinterpret_cast<const unsigned char *>(lpszName ? lpszName : "")) == 0)
            return journal;
    }
    return nullptr;
}

CChangeList *CTaskItemRoot::FindJournalByBranchId(DWORD dwId, int nSide) const
{
    for (CChangeList *journal : m_journals) {
        CTreeBranch *branch = journal->GetBranch(nSide);
        if (branch && branch->GetId() == dwId)
            return journal;
    }
    return nullptr;
}

int CTaskItemRoot::GetDefaultAction(CRuleAction &action, CRuleContext &context)
{
    if (m_pTask)
        return m_pTask->GetDefaultAction(action, context);
    // Without a task there is no default rule to ask, so the action and the return value both say
    // none.
    action.SetAction(CRuleAction::actionNone);
    return CRuleAction::actionNone;
}

int CTaskItemRoot::GetChangeCount(int nSide)
{
    int n = 0;
    for (CChangeList *journal : m_journals)
        n += journal->GetChangeCount(nSide);
    return n;
}

int CTaskItemRoot::CountUnbuiltJournals() const
{
    int n = 0;
    for (CChangeList *journal : m_journals)
        n += journal->IsBuilt() ? 0 : 1;
    return n;
}

BOOL CTaskItemRoot::BuildJournals(CProgressStep &step)
{
    for (CChangeList *journal : m_journals) {
        if (journal->IsBuilt())
            continue;
        step.SetText(journal->GetName());
        journal->Build(step);
        // The step is taken after the build, so a stop keeps the journal just handled and leaves
        // the later ones unbuilt. A stop at the last journal also returns FALSE.
        if (!step.Step(1))
            return FALSE;
    }
    return TRUE;
}

BOOL CTaskItemRoot::CreateJournals()
{
    const int n = CountUnbuiltJournals();
    if (!n)
        return TRUE;
    CString title;
    title.FormatMessage(IDS_CREATING_JOURNALS_FOR, static_cast<LPCSTR>(m_strName));
    CProgressScope scope(title, nullptr, CProgressScope::modeSteps);
    // Matches the one step BuildJournals takes for each journal it builds: of five journals with
    // two already built, the count is 3.
    scope.SetStepCount(n);
    return BuildJournals(scope);
}

void CTaskItemRoot::AddJournalTotals(JournalTotals &totals)
{
    for (CChangeList *journal : m_journals)
        journal->CountItems(totals);
}

BOOL CTaskItemRoot::HasOpenWindows()
{
    if (GetFull().HasOpenWindow())
        return TRUE;
    for (CChangeList *journal : m_journals)
        if (journal->HasOpenWindow())
            return TRUE;
    return FALSE;
}

void CTaskItemRoot::CloseWindows()
{
    GetFull().CloseOpenWindow();
    for (CChangeList *journal : m_journals)
        journal->CloseOpenWindow();
}

void CTaskItemRoot::ShowProperties()
{
    if (CUIWindowHost *host = GetUIWindowHost())
        host->ShowJournalSizes(this);
}

void CTaskItemRoot::SerializeRecord(CArcArchive &ar)
{
    CGroupUIRoot::SerializeRecord(ar);
    if (ar.IsStoring()) {
        WriteVarCount(ar, m_pTreeType ? m_pTreeType->GetTypeId() : 0);
        WriteVarCount(ar, static_cast<DWORD>(m_journals.size()));
        for (CChangeList *journal : m_journals)
            journal->SerializeRecord(ar);
        return;
    }
    // The type must be known before the journals are read, because each of them looks up its
    // branches by it.
    m_pTreeType = CTreeType::FromId(ReadVarCount(ar));
    const DWORD n = ReadVarCount(ar);
    // An unknown type or a count above 65536 is refused before any journal is made.
    if (!m_pTreeType || n > kMaxJournals)
        AfxThrowArchiveException(CArchiveException::badIndex);
    m_journals.Clear();
    for (DWORD i = 0; i < n; ++i) {
        CChangeList *journal = NewJournal();
        if (!journal)
            AfxThrowArchiveException(CArchiveException::badIndex);
        // Added before it is read, so that the root already owns the journal if its record throws.
        AppendJournal(journal);
        journal->SerializeRecord(ar);
    }
}
