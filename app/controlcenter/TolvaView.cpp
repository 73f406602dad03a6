/*
 * Lists the children of the document's current node as rows, with columns and images supplied by
 * the tree type. The initial update prepares columns and image lists; after that, each
 * current-node hint empties the list and fills it again. Every row carries its node's pointer,
 * which sorting reads back, so the nodes must live as long as their rows.
 */
#include "app/controlcenter/TolvaView.h"
#include "app/controlcenter/ControlCenterRes.h"
#include "app/controlcenter/JournalWindowRes.h"
#include "app/controlcenter/TolvaDoc.h"

#include "engine/snapshot/NVTree.h"
#include "engine/snapshot/TreeType.h"

IMPLEMENT_DYNCREATE(CTolvaView, CListView)

namespace {
// Mask colour for the image lists: bitmap pixels of this colour are drawn transparent.
const COLORREF kMagenta = RGB(255, 0, 255);
// The tree type's images: 0 a leaf, 1 a subtree.
enum { kImageLeaf = 0, kImageSubtree = 1 };
} // namespace

BEGIN_MESSAGE_MAP(CTolvaView, CListView)
    ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, OnColumnClick)
END_MESSAGE_MAP()

CTolvaView::CTolvaView() : m_bColumns(FALSE) {}

CTolvaView::~CTolvaView() {}

CTolvaDoc *CTolvaView::GetDocument() const
{
    CDocument *pDoc = CListView::GetDocument();
    // A document of another class gives null, just as no document does, so callers check one
    // condition.
    return pDoc && pDoc->IsKindOf(RUNTIME_CLASS(CTolvaDoc)) ? static_cast<CTolvaDoc *>(pDoc) : nullptr;
}

BOOL CTolvaView::PreCreateWindow(CREATESTRUCTA &cs)
{
    // LVS_SHOWSELALWAYS keeps the selected row visible when the focus moves to another pane.
    cs.style |= LVS_REPORT | LVS_SHOWSELALWAYS;
    return CListView::PreCreateWindow(cs);
}

void CTolvaView::OnInitialUpdate()
{
    CListView::OnInitialUpdate();
    CreateColumns();
    CTolvaDoc *pDoc = GetDocument();
    CTreeType *pType = pDoc ? pDoc->GetTreeType() : nullptr;
    // Once the small image list exists, a repeated initial update leaves both lists as they are.
    if (!pType || m_smallImages.GetSafeHandle())
        return;
    if (m_largeImages.Create(pType->GetLargeBitmap(), 32, 1, kMagenta))
        GetListCtrl().SetImageList(&m_largeImages, LVSIL_NORMAL);
    if (m_smallImages.Create(pType->GetSmallBitmap(), 16, 1, kMagenta))
        GetListCtrl().SetImageList(&m_smallImages, LVSIL_SMALL);
}

void CTolvaView::OnUpdate(CView *pSender, LPARAM lHint, CObject *pHint)
{
    if (lHint != CTolvaDoc::hintCurrentNode) {
        CListView::OnUpdate(pSender, lHint, pHint);
        return;
    }
    GetListCtrl().DeleteAllItems();
    if (CTolvaDoc *pDoc = GetDocument())
        Fill(pDoc->GetCurrentNode());
}

void CTolvaView::CreateColumns()
{
    // Both OnInitialUpdate and Fill call this; the flag keeps a second call from inserting the
    // columns twice.
    if (m_bColumns)
        return;
    CString name;
    name.LoadString(IDS_COLUMN_NAME);
    GetListCtrl().InsertColumn(0, name, LVCFMT_LEFT, 192);
    CTolvaDoc *pDoc = GetDocument();
    if (CTreeType *pType = pDoc ? pDoc->GetTreeType() : nullptr)
        pType->AddListColumns(GetListCtrl().m_hWnd);
    m_bColumns = TRUE;
}

void CTolvaView::Fill(CNVTree *pNode)
{
    if (!pNode)
        return;
    CreateColumns();
    CTolvaDoc *pDoc = GetDocument();
    // The children are counted only after EnsureLoaded, so that a node not read before does not
    // look empty.
    pNode->EnsureLoaded();
    for (size_t i = 0; i < pNode->GetChildCount(); ++i) {
        CNNode *pChild = pNode->GetChild(i);
        if (pDoc && !pDoc->IsShown(pChild))
            continue;
        // A row that cannot be added ends the fill; the rows already inserted stay.
        if (!InsertRow(pChild))
            break;
    }
}

BOOL CTolvaView::InsertRow(CNNode *pChild)
{
    CListCtrl &list = GetListCtrl();
    CString text = GetDisplayName(pChild->GetName());
    LVITEMA item = {};
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    // The current item count as index appends the row, which keeps the order of the children.
    item.iItem = list.GetItemCount();
    item.pszText = const_cast<LPSTR>(static_cast<LPCSTR>(text));
    item.iImage = pChild->IsSubtree() ? kImageSubtree : kImageLeaf;
    item.lParam = reinterpret_cast<LPARAM>(pChild);
    int nItem = list.InsertItem(&item);
    if (nItem < 0)
        return FALSE;
    return pChild->SetListItem(list.m_hWnd, nItem);
}

CString CTolvaView::GetDisplayName(LPCSTR lpszName)
{
    CString text;
    if (!lpszName || !*lpszName) {
        text.LoadString(IDS_DEFAULT_NAME);
        return text;
    }
    BYTE first = static_cast<BYTE>(lpszName[0]);
    // Byte 0x1F followed by "x" gives "/1f/x"; a name starting with 0x20 or above is returned
    // unchanged.
    if (first >= 0x01 && first <= 0x1F) {
        text.Format("/%02x/%s", first, lpszName + 1);
        return text;
    }
    return lpszName;
}

int CALLBACK CTolvaView::CompareRows(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort)
{
    const CNNode *pA = reinterpret_cast<const CNNode *>(lParam1);
    const CNNode *pB = reinterpret_cast<const CNNode *>(lParam2);
    int nColumn = static_cast<int>(lParamSort);
    // Column 0 is the name that CreateColumns inserts itself; the later columns belong to the tree
    // type, so the node compares those by their index.
    if (nColumn == 0)
        return pA->CompareName(pB->GetName());
    return pA->CompareForSort(*pB, nColumn);
}

void CTolvaView::OnColumnClick(NMHDR *pNMHDR, LRESULT *pResult)
{
    auto *pList = reinterpret_cast<NMLISTVIEW *>(pNMHDR);
    GetListCtrl().SortItems(CompareRows, static_cast<DWORD_PTR>(pList->iSubItem));
    *pResult = 0;
}
