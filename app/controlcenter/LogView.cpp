/*
 * Shows a CLogDoc's entries as a tree with sortable columns. OnInitialUpdate inserts the top rows,
 * and OnItemExpanding adds a subtree's children when it first expands. Each row carries its CNNode
 * pointer as item data, so the entries must outlive the rows. The control asks for texts through
 * two notifications, one for the path in the first column and one for the other columns. A heading
 * click sets the sort column and direction, which CompareRowsCallback reads through the view
 * pointer.
 */
#include "app/controlcenter/LogView.h"
#include "app/controlcenter/JournalWindowRes.h"
#include "app/controlcenter/LogDoc.h"

#include "engine/snapshot/NVTree.h"
#include "engine/snapshot/TreeType.h"
#include "engine/snapshot/TreeTypesRes.h"
#include "engine/tasks/services/LocaleNumberFormat.h"

IMPLEMENT_DYNCREATE(CLogView, SECTreeView)

namespace {

const COLORREF kMagenta = RGB(255, 0, 255);

// The index is the column number, which EntryColumnText and CompareRows use in their cases, so the
// order here must match theirs.
const struct {
    int nFormat;
    int nWidth;
    UINT nTitle;
} kColumns[] = {
    {LVCFMT_LEFT, 256, IDS_COLUMN_NAME},
    {LVCFMT_RIGHT, 96, IDS_COLUMN_SIZE},
    {LVCFMT_LEFT, 128, IDS_COLUMN_ACTION},
    {LVCFMT_LEFT, 128, IDS_COLUMN_STATUS},
};

UINT ActionText(DWORD dwFlags)
{
    switch (NodeAction(dwFlags)) {
    case NODE_ACTION_NONE:
        return IDS_ACTION_NONE;
    case NODE_ACTION_DELETE:
        return IDS_ACTION_DELETE;
    case NODE_ACTION_COPY:
        return IDS_ACTION_COPY;
    case NODE_ACTION_COPYSPECIAL:
        return IDS_ACTION_COPY_SPECIAL;
    default:
        return IDS_INTERNAL_ERROR;
    }
}

UINT StatusText(DWORD dwFlags)
{
    switch (dwFlags & NODE_STATUS_MASK) {
    case NODE_STATUS_SUCCEEDED:
        return IDS_STATUS_SUCCEEDED;
    case NODE_STATUS_FAILED:
        return IDS_STATUS_FAILED;
    case NODE_STATUS_USERSTOP:
        return IDS_STATUS_USER_STOP;
    // Unlike an unlisted action, which shows an error text, a status not listed above reads as not
    // processed.
    default:
        return IDS_STATUS_NOT_PROCESSED;
    }
}

int Sign(ULONGLONG a, ULONGLONG b)
{
    // Compares instead of subtracting, because an unsigned difference wraps: 1 - 2 would be a huge
    // positive number, and an int would lose the high half of a 64-bit result.
    return a < b ? -1 : (a > b ? 1 : 0);
}

ULONGLONG RowSize(const CNNode *pEntry)
{
    // A subtree counts as 0, in line with its blank Size cell, so subtrees sort level with empty
    // files.
    return pEntry->IsSubtree() ? 0 : pEntry->GetSize();
}

} // namespace

BEGIN_MESSAGE_MAP(CLogView, SECTreeView)
    ON_WM_CREATE()
    ON_NOTIFY_REFLECT(TVN_ITEMEXPANDINGA, OnItemExpanding)
    ON_NOTIFY_REFLECT(TVN_GETDISPINFOA, OnGetDispInfo)
    ON_NOTIFY_REFLECT(SECTVN_GETDISPINFOLIST, OnGetDispInfoList)
    ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, OnColumnClick)
END_MESSAGE_MAP()

CLogView::CLogView() : m_bReportMode(TRUE), m_nSortColumn(-1), m_bSortReversed(FALSE) {}

CLogView::~CLogView() {}

CLogDoc *CLogView::GetDocument() const
{
    CDocument *pDoc = SECTreeView::GetDocument();
    return pDoc && pDoc->IsKindOf(RUNTIME_CLASS(CLogDoc)) ? static_cast<CLogDoc *>(pDoc) : nullptr;
}

BOOL CLogView::PreCreateWindow(CREATESTRUCTA &cs)
{
    cs.style |= TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS;
    if (m_bReportMode)
        ModifyTreeCtrlStyleEx(0, TVXS_MULTICOLUMN | TVXS_COLUMNHEADER | TVXS_FLYBYTOOLTIPS);
    return SECTreeView::PreCreateWindow(cs);
}

int CLogView::OnCreate(LPCREATESTRUCTA lpcs)
{
    if (SECTreeView::OnCreate(lpcs) == -1)
        return -1;
    if (m_bReportMode) {
        ModifyListCtrlStyleEx(0, LVXS_HILIGHTSUBITEMS);
        CString title;
        title.LoadString(kColumns[0].nTitle);
        // Column 0 is the tree's own, so it only gets a heading and a width; the others are
        // inserted.
        SetColumnHeading(0, title);
        SetColumnWidth(0, kColumns[0].nWidth);
        for (int col = 1; col < 4; ++col) {
            title.LoadString(kColumns[col].nTitle);
            InsertColumn(col, title, kColumns[col].nFormat, kColumns[col].nWidth);
        }
        // The image list is a member because the header control keeps only the handle and draws
        // from it later.
        if (m_arrowImages.Create(IDB_SORT_ARROWS, 9, 0, kMagenta))
            GetHeaderCtrl().SendMessage(HDM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(m_arrowImages.m_hImageList));
    }
    return 0;
}

void CLogView::OnInitialUpdate()
{
    SECTreeView::OnInitialUpdate();
    CLogDoc *pDoc = GetDocument();
    CTreeType *pType = pDoc ? pDoc->GetTreeType() : nullptr;
    // The handle test keeps a repeated initial update from creating the list twice. Magenta pixels
    // of the bitmap become transparent.
    if (pType && !m_treeImages.GetSafeHandle() && m_treeImages.Create(pType->GetSmallBitmap(), 16, 1, kMagenta))
        GetTreeCtrl().SetImageList(&m_treeImages, TVSIL_NORMAL);
    InsertTopItems();
    ReMeasureAllItems();
}

void CLogView::InsertTopItems()
{
    CLogDoc *pDoc = GetDocument();
    if (!pDoc)
        return;
    int count = pDoc->GetItemCount();
    for (int i = 0; i < count; ++i)
        if (CNNode *pEntry = pDoc->GetItem(i))
            InsertItem(TVI_ROOT, pEntry);
}

HTREEITEM CLogView::InsertItem(HTREEITEM hParent, CNNode *pEntry)
{
    TVINSERTSTRUCTA ins = {};
    ins.hParent = hParent;
    ins.hInsertAfter = TVI_LAST;
    ins.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN | TVIF_PARAM;
    // With callback text the control asks OnGetDispInfo whenever it needs the path, so none is
    // stored in the row.
    ins.item.pszText = LPSTR_TEXTCALLBACKA;
    ins.item.iImage = ins.item.iSelectedImage = pEntry->IsSubtree() ? 1 : 0;
    const CNVTree *pTree = pEntry->AsTree();
    // A count of 1 draws the expand button although no child rows exist yet; they are added by
    // OnItemExpanding.
    ins.item.cChildren = pTree && pTree->GetChildCount() > 0 ? 1 : 0;
    ins.item.lParam = reinterpret_cast<LPARAM>(pEntry);
    return GetTreeCtrl().InsertItem(&ins);
}

void CLogView::OnItemExpanding(NMHDR *pNMHDR, LRESULT *pResult)
{
    *pResult = 0;
    NMTREEVIEWA *pTV = reinterpret_cast<NMTREEVIEWA *>(pNMHDR);
    HTREEITEM hItem = pTV->itemNew.hItem;
    // Collapsing, and expanding again later, both leave here, because the flag set at the end
    // stays on the item. The GetChildItem test below is a second guard against duplicate rows.
    if (pTV->action != TVE_EXPAND || (GetTreeCtrl().GetItemState(hItem, TVIS_EXPANDEDONCE) & TVIS_EXPANDEDONCE))
        return;
    CNVTree *pTree = reinterpret_cast<CNNode *>(pTV->itemNew.lParam)->AsTree();
    if (pTree && !GetTreeCtrl().GetChildItem(hItem))
        for (size_t i = 0; i < pTree->GetChildCount(); ++i)
            InsertItem(hItem, pTree->GetChild(i));
    GetTreeCtrl().SetItemState(hItem, TVIS_EXPANDEDONCE, TVIS_EXPANDEDONCE);
}

void CLogView::OnGetDispInfo(NMHDR *pNMHDR, LRESULT *pResult)
{
    *pResult = 0;
    NMTVDISPINFOA *pInfo = reinterpret_cast<NMTVDISPINFOA *>(pNMHDR);
    CLogDoc *pDoc = GetDocument();
    if (!(pInfo->item.mask & TVIF_TEXT) || !pInfo->item.pszText || pInfo->item.cchTextMax <= 0 || !pDoc)
        return;
    // Copied at once, since the document reuses its path buffer. The text is cut to cchTextMax
    // characters, terminator included.
    lstrcpynA(pInfo->item.pszText, pDoc->GetItemPath(reinterpret_cast<CNNode *>(pInfo->item.lParam)),
              pInfo->item.cchTextMax);
}

CString CLogView::EntryColumnText(const CNNode *pEntry, int nColumn)
{
    CString text;
    DWORD flags = pEntry->GetFlags();
    switch (nColumn) {
    case 1:
        if (!pEntry->IsSubtree()) {
            // Unsigned and 64-bit: a file of 3 GB is never shown negative.
            char number[64] = "";
            CLocaleNumberFormat().FormatUInt64(pEntry->GetSize(), number, sizeof number);
            text = number;
        }
        break;
    case 2:
        text.LoadString(ActionText(flags));
        break;
    case 3:
        text.LoadString(StatusText(flags));
        break;
    default:
        text.LoadString(IDS_INTERNAL_ERROR);
        break;
    }
    return text;
}

void CLogView::OnGetDispInfoList(NMHDR *pNMHDR, LRESULT *pResult)
{
    *pResult = 0;
    SEC_TVDISPINFOLIST *pInfo = reinterpret_cast<SEC_TVDISPINFOLIST *>(pNMHDR);
    const CNNode *pEntry = reinterpret_cast<const CNNode *>(pInfo->lParam);
    if (!pEntry || !pInfo->pszText || pInfo->cchTextMax <= 0)
        return;
    // The returned CString is a temporary that lives until the end of this statement, long enough
    // for the copy.
    lstrcpynA(pInfo->pszText, EntryColumnText(pEntry, pInfo->iColumn), pInfo->cchTextMax);
}

int CLogView::CompareRows(CNNode *pA, CNNode *pB)
{
    switch (m_nSortColumn) {
    case 0: {
        CLogDoc *pDoc = GetDocument();
        if (!pDoc)
            return 0;
        // The document has one buffer for path texts: keep the first before asking for the second.
        CString first = pDoc->GetItemPath(pA);
        return first.CompareNoCase(pDoc->GetItemPath(pB));
    }
    case 1:
        return Sign(RowSize(pA), RowSize(pB));
    // Action and status are ordered by their flag values, not by the words shown in the cells.
    case 2:
        return Sign(NodeAction(pA->GetFlags()), NodeAction(pB->GetFlags()));
    case 3:
        return Sign(pA->GetFlags() & NODE_STATUS_MASK, pB->GetFlags() & NODE_STATUS_MASK);
    default:
        return 0;
    }
}

int CALLBACK CLogView::CompareRowsCallback(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort)
{
    CLogView *pView = reinterpret_cast<CLogView *>(lParamSort);
    int order = pView->CompareRows(reinterpret_cast<CNNode *>(lParam1), reinterpret_cast<CNNode *>(lParam2));
    return pView->m_bSortReversed ? -order : order;
}

void CLogView::OnColumnClick(NMHDR *pNMHDR, LRESULT *pResult)
{
    *pResult = 0;
    int column = reinterpret_cast<NMLISTVIEW *>(pNMHDR)->iSubItem;
    // On a first click on Size, m_nSortColumn is -1, so the direction becomes reversed, there is
    // no old arrow to remove, and arrow 0 is set; the callback negates the order and larger sizes
    // come first. A second click takes this branch, clears the reversal and sets arrow 1 for
    // ascending order.
    if (column == m_nSortColumn) {
        m_bSortReversed = !m_bSortReversed;
    } else {
        m_bSortReversed = TRUE;
        if (m_nSortColumn >= 0)
            SetColumnImage(m_nSortColumn, -1);
        m_nSortColumn = column;
    }
    SetColumnImage(m_nSortColumn, m_bSortReversed ? 0 : 1);
    GetTreeCtrl().SortChildrenCB(&CompareRowsCallback, reinterpret_cast<LPARAM>(this), TVI_ROOT, TRUE);
}
