/*
 * Totals the trees, leaves and copied bytes of one journal or of all journals under a task-item
 * root. The constructor used decides which: m_pJournal is null for a root, and the later steps
 * branch on that. Opening the page and pressing Complete both lead to CountAndShow, which hands
 * each journal's items to the recursive CountItem.
 */
#include "app/controlcenter/JournalSizeBase.h"

#include "app/controlcenter/CenterDialogsRes.h"
#include "app/controlcenter/SizePagesRes.h"
#include "engine/journal/ChangeNodes.h"
#include "engine/tasks/ChangeList.h"
#include "engine/tasks/TaskItemRoot.h"

BEGIN_MESSAGE_MAP(CJournalSizeBase, CSizePageBase)
    ON_BN_CLICKED(IDC_SIZE_COMPLETE, OnComplete)
END_MESSAGE_MAP()

CJournalSizeBase::CJournalSizeBase(UINT nIDTemplate, CTaskItemRoot *pRoot, CWnd *pParentWnd)
    : CSizePageBase(nIDTemplate, pRoot ? pRoot->GetTreeType() : nullptr, pParentWnd), m_pJournal(nullptr),
      m_pRoot(pRoot)
{
}

// The journal must not be null, since the initializers read through it; the other constructor
// accepts a null root.
CJournalSizeBase::CJournalSizeBase(UINT nIDTemplate, CChangeList *pJournal, CWnd *pParentWnd)
    : CSizePageBase(nIDTemplate, pJournal->GetItemRoot()->GetTreeType(), pParentWnd), m_pJournal(pJournal),
      m_pRoot(pJournal->GetItemRoot())
{
}

BOOL CJournalSizeBase::OnInitDialog()
{
    CSizePageBase::OnInitDialog();
    SetCaption(IDS_JOURNAL_PROPERTIES, m_pJournal ? m_pJournal->GetName() : m_pRoot ? m_pRoot->GetName() : CString());
    BOOL built = m_pJournal ? m_pJournal->IsBuilt() : m_pRoot && m_pRoot->CountUnbuiltJournals() == 0;
    if (built)
        CountAndShow();
    return FocusOk();
}

void CJournalSizeBase::OnComplete()
{
    // A count starts by clearing the shared totals, so none may begin while the page is busy.
    if (!m_bBusy)
        CountAndShow();
}

void CJournalSizeBase::CountAndShow()
{
    CBusy busy(this);
    // Clearing first keeps a repeated Complete from adding to the earlier totals.
    ZeroCounts();
    if (m_pJournal) {
        if (!m_pJournal->EnsureBuilt())
            return;
        CountJournal(*m_pJournal);
    } else {
        if (!m_pRoot || !m_pRoot->CreateJournals())
            return;
        for (size_t i = 0; i < m_pRoot->GetJournalCount(); ++i)
            CountJournal(*m_pRoot->GetJournal(i));
    }
    ShowCounts();
    SetStateText(IDS_JOURNAL_COMPLETE);
}

void CJournalSizeBase::CountJournal(CChangeList &journal)
{
    for (CNNode *item : journal.GetChanges())
        CountItem(*item);
}

void CJournalSizeBase::CountItem(CNNode &item)
{
    // A tree counts itself and then its children, so a tree with two leaves adds 1 and 2. A leaf
    // that is not a change leaf is still counted but adds no bytes.
    if (CNVTree *tree = item.AsTree()) {
        ++m_nTrees;
        for (size_t i = 0; i < tree->GetChildCount(); ++i)
            CountItem(*tree->GetChild(i));
    } else {
        ++m_nLeaves;
        if (CChangeLeaf *leaf = ToChangeLeaf(&item))
            m_ullSize += leaf->GetCopySize();
    }
}

CTaskItemRootPropDialog::CTaskItemRootPropDialog(CTaskItemRoot *pRoot, CWnd *pParentWnd)
    : CJournalSizeBase(IDD_TASK_ITEM_ROOT_PROPERTIES, pRoot, pParentWnd)
{
}
