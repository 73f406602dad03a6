/*
 * Fills a tree control from a snapshot document one level at a time. OnInitialUpdate inserts and
 * selects the top row, OnItemExpanding adds the rows below on a first expansion, and OnGetDispInfo
 * supplies names and expand buttons on demand. Each row's lParam holds its CNVTree pointer, so the
 * nodes must outlive the rows. A new selection becomes the document's current node, and the other
 * views are then told.
 */
#include "app/controlcenter/LeftView.h"
#include "app/controlcenter/TolvaDoc.h"

#include "engine/snapshot/NVTree.h"
#include "engine/snapshot/TreeType.h"

IMPLEMENT_DYNCREATE(CLeftView, CTreeView)

namespace {

// Pixels of this colour in the image strip become transparent.
const COLORREF kMagenta = RGB(255, 0, 255);

// The tree type's small images: 1 a subtree, 2 a selected one, 3 the top
// of the whole snapshot.
enum { kImageSubtree = 1, kImageSubtreeSelected = 2, kImageRoot = 3 };

} // namespace

BEGIN_MESSAGE_MAP(CLeftView, CTreeView)
    ON_NOTIFY_REFLECT(TVN_ITEMEXPANDINGA, OnItemExpanding)
    ON_NOTIFY_REFLECT(TVN_SELCHANGEDA, OnSelChanged)
    ON_NOTIFY_REFLECT(TVN_GETDISPINFOA, OnGetDispInfo)
END_MESSAGE_MAP()

CLeftView::CLeftView() {}

CLeftView::~CLeftView() {}

// Null without a document or with one of another class, so callers test the result.
CTolvaDoc *CLeftView::GetDocument() const
{
    CDocument *pDoc = CTreeView::GetDocument();
    return pDoc && pDoc->IsKindOf(RUNTIME_CLASS(CTolvaDoc)) ? static_cast<CTolvaDoc *>(pDoc) : nullptr;
}

BOOL CLeftView::PreCreateWindow(CREATESTRUCTA &cs)
{
    // TVS_SHOWSELALWAYS keeps the selected row marked while another pane has the focus.
    cs.style |= TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS;
    return CTreeView::PreCreateWindow(cs);
}

void CLeftView::OnInitialUpdate()
{
    CTreeView::OnInitialUpdate();
    CTolvaDoc *pDoc = GetDocument();
    if (!pDoc)
        return;
    CTreeType *pType = pDoc->GetTreeType();
    // The handle test keeps a repeated initial update from creating the images twice. The control
    // does not own the list, which is why it lives in a member.
    if (pType && !m_images.GetSafeHandle() && m_images.Create(pType->GetSmallBitmap(), 16, 1, kMagenta))
        GetTreeCtrl().SetImageList(&m_images, TVSIL_NORMAL);
    if (CNVTree *pTop = pDoc->GetTopNode()) {
        if (HTREEITEM hTop = InsertNode(pTop, TVI_ROOT))
            GetTreeCtrl().SelectItem(hTop);
    }
}

HTREEITEM CLeftView::InsertNode(CNVTree *pNode, HTREEITEM hParent)
{
    CTolvaDoc *pDoc = GetDocument();
    // The window's top node need not be the snapshot's root. A window opened on an inner subtree
    // shows the document's root title on its top row, but the ordinary subtree image, because that
    // node has a parent.
    BOOL bTop = pDoc && pNode == pDoc->GetTopNode();
    TVINSERTSTRUCTA insert = {};
    insert.hParent = hParent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_CHILDREN;
    insert.item.pszText = bTop ? const_cast<LPSTR>(static_cast<LPCSTR>(pDoc->GetRootTitle())) : LPSTR_TEXTCALLBACKA;
    if (pNode->GetParent()) {
        insert.item.iImage = kImageSubtree;
        insert.item.iSelectedImage = kImageSubtreeSelected;
    } else {
        insert.item.iImage = insert.item.iSelectedImage = kImageRoot;
    }
    insert.item.lParam = reinterpret_cast<LPARAM>(pNode);
    // Children already in memory settle the button now; the others are
    // asked for when the row is drawn.
    insert.item.cChildren = pNode->IsLoaded() ? (HasSubtrees(pNode) ? 1 : 0) : I_CHILDRENCALLBACK;
    return GetTreeCtrl().InsertItem(&insert);
}

void CLeftView::InsertSubtrees(CNVTree *pNode, HTREEITEM hItem)
{
    CTolvaDoc *pDoc = GetDocument();
    pNode->EnsureLoaded();
    for (size_t i = 0; i < pNode->GetChildCount(); ++i) {
        CNNode *pChild = pNode->GetChild(i);
        if (pChild->IsSubtree() && pDoc && pDoc->IsShown(pChild))
            InsertNode(pChild->AsTree(), hItem);
    }
}

// Uses the same test as InsertSubtrees, and the two must stay in step: otherwise a row could show
// a button and expand to nothing, or hide subtrees it has.
BOOL CLeftView::HasSubtrees(CNVTree *pNode)
{
    CTolvaDoc *pDoc = GetDocument();
    pNode->EnsureLoaded();
    for (size_t i = 0; i < pNode->GetChildCount(); ++i) {
        CNNode *pChild = pNode->GetChild(i);
        if (pChild->IsSubtree() && pDoc && pDoc->IsShown(pChild))
            return TRUE;
    }
    return FALSE;
}

CNVTree *CLeftView::NodeOf(HTREEITEM hItem) const
{
    return hItem ? reinterpret_cast<CNVTree *>(GetTreeCtrl().GetItemData(hItem)) : nullptr;
}

void CLeftView::OnGetDispInfo(NMHDR *pNMHDR, LRESULT *pResult)
{
    auto *pInfo = reinterpret_cast<NMTVDISPINFOA *>(pNMHDR);
    CNVTree *pNode = reinterpret_cast<CNVTree *>(pInfo->item.lParam);
    if (pNode) {
        // The name goes into the control's own buffer, cut to cchTextMax characters including the
        // terminator.
        if (pInfo->item.mask & TVIF_TEXT)
            lstrcpynA(pInfo->item.pszText, pNode->GetName(), pInfo->item.cchTextMax);
        if (pInfo->item.mask & TVIF_CHILDREN) {
            pInfo->item.cChildren = HasSubtrees(pNode) ? 1 : 0;
            // The control keeps the answer: the row is not asked again.
            pInfo->item.mask |= TVIF_DI_SETITEM;
        }
    }
    *pResult = 0;
}

void CLeftView::OnItemExpanding(NMHDR *pNMHDR, LRESULT *pResult)
{
    auto *pView = reinterpret_cast<NMTREEVIEWA *>(pNMHDR);
    *pResult = 0;
    HTREEITEM hItem = pView->itemNew.hItem;
    // The control sets TVIS_EXPANDEDONCE after a first expansion. Without this test, collapsing
    // and reopening a row would insert its subtrees again; collapsing sends this notification too,
    // with another action.
    if (pView->action != TVE_EXPAND || (GetTreeCtrl().GetItemState(hItem, TVIS_EXPANDEDONCE) & TVIS_EXPANDEDONCE))
        return;
    if (CNVTree *pNode = NodeOf(hItem))
        InsertSubtrees(pNode, hItem);
}

void CLeftView::OnSelChanged(NMHDR *pNMHDR, LRESULT *pResult)
{
    auto *pView = reinterpret_cast<NMTREEVIEWA *>(pNMHDR);
    *pResult = 0;
    if (CTolvaDoc *pDoc = GetDocument()) {
        // The node is stored before the views are told, so that they find the new one in the
        // document. Passing this view as the sender leaves it out of the update. With no row
        // selected the current node becomes null.
        pDoc->SetCurrentNode(NodeOf(pView->itemNew.hItem));
        pDoc->UpdateAllViews(this, CTolvaDoc::hintCurrentNode);
    }
}
