/*
 * Fills a report list from a root when the dialog opens. The constructors format the count and
 * caption, data exchange attaches the list, and each derived OnInitDialog then adds its columns
 * and rows. That order matters: the list has no window before the base OnInitDialog, and cells
 * need their columns. The root is kept as a plain pointer and must live until the rows are filled.
 */
#include "app/controlcenter/CategoryPropDialog.h"

#include "app/controlcenter/CenterDialogsRes.h"
#include "app/controlcenter/JournalWindowRes.h"
#include "engine/snapshot/TreeBranch.h"
#include "engine/snapshot/TreeRoot.h"
#include "engine/tasks/ChangeList.h"
#include "engine/tasks/TaskItemRoot.h"

CCategoryPropDialog::CCategoryPropDialog(UINT nIDTemplate, int nCount, LPCSTR lpszRootName, CWnd *pParentWnd)
    : CDialog(nIDTemplate, pParentWnd)
{
    m_strCount.FormatMessage(IDS_CATEGORY_COUNT, nCount);
    m_strCaption.FormatMessage(IDS_CATEGORIES_TITLE, lpszRootName);
}

void CCategoryPropDialog::DoDataExchange(CDataExchange *pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CATEGORY_LIST, m_list);
    DDX_Text(pDX, IDC_CATEGORY_COUNT, m_strCount);
}

void CCategoryPropDialog::AddColumns(std::initializer_list<Column> columns)
{
    // The caption waits until here because the constructor has no window to put it on.
    SetWindowText(m_strCaption);
    int i = 0;
    for (const Column &column : columns) {
        CString title;
        title.LoadString(column.nTitleID);
        m_list.InsertColumn(i++, title, LVCFMT_LEFT, column.nWidth);
    }
}

void CCategoryPropDialog::AddRow(std::initializer_list<LPCSTR> cells)
{
    // Appends at the end: with two rows present, the first cell is inserted at index 2 and the
    // next is set at row 2, column 1. InsertItem returns the row actually used, which the later
    // cells need if the list sorts.
    int row = m_list.GetItemCount();
    int i = 0;
    for (LPCSTR cell : cells) {
        if (i == 0)
            row = m_list.InsertItem(row, cell);
        else
            m_list.SetItemText(row, i, cell);
        ++i;
    }
}

CTreeRootCatPropDialog::CTreeRootCatPropDialog(CTreeRoot *pRoot, CWnd *pParentWnd)
    : CCategoryPropDialog(IDD_TREE_ROOT_CATEGORIES, static_cast<int>(pRoot->GetBranches().GetCount()),
                          pRoot->GetName(), pParentWnd),
      m_pRoot(pRoot)
{
}

BOOL CTreeRootCatPropDialog::OnInitDialog()
{
    CCategoryPropDialog::OnInitDialog();
    AddColumns({{IDS_COLUMN_NAME, 112}, {IDS_COLUMN_LOCATION, 256}});
    const CTreeBranchList &branches = m_pRoot->GetBranches();
    for (size_t i = 0; i < branches.GetCount(); ++i) {
        CTreeBranch *branch = branches.GetAt(i);
        AddRow({branch->GetName(), branch->GetBasePath()});
    }
    return TRUE;
}

CTaskItemRootCatPropDialog::CTaskItemRootCatPropDialog(CTaskItemRoot *pRoot, CWnd *pParentWnd)
    : CCategoryPropDialog(IDD_TASK_ITEM_ROOT_CATEGORIES, static_cast<int>(pRoot->GetJournalCount()), pRoot->GetName(),
                          pParentWnd),
      m_pRoot(pRoot)
{
}

BOOL CTaskItemRootCatPropDialog::OnInitDialog()
{
    CCategoryPropDialog::OnInitDialog();
    AddColumns({{IDS_COLUMN_NAME, 112}, {IDS_COLUMN_OLD_LOCATION, 256}, {IDS_COLUMN_NEW_LOCATION, 256}});
    // A journal may lack a source or target branch; the empty text keeps the other cells in their
    // columns.
    auto base = [](CTreeBranch *pBranch) { return pBranch ? pBranch->GetBasePath() : ""; };
    for (size_t i = 0; i < m_pRoot->GetJournalCount(); ++i) {
        CChangeList *journal = m_pRoot->GetJournal(i);
        AddRow({journal->GetName(), base(journal->GetSourceBranch()), base(journal->GetTargetBranch())});
    }
    return TRUE;
}
