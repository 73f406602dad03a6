#include "app/controlcenter/CategoryPropDialog.h"

#include "app/controlcenter/CenterDialogsRes.h"
#include "engine/snapshot/TreeBranch.h"
#include "engine/snapshot/TreeRoot.h"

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
