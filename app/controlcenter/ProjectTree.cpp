#include "app/controlcenter/ProjectTree.h"
#include "app/controlcenter/ControlCenterRes.h"
#include "app/controlcenter/MainFrame.h"

#include "engine/snapshot/UIRoot.h"

IMPLEMENT_DYNAMIC(CProjectTree, SECTreeCtrl)

namespace {
const COLORREF kMagenta = RGB(255, 0, 255);
} // namespace

BEGIN_MESSAGE_MAP(CProjectTree, SECTreeCtrl)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_CONTEXTMENU()
    ON_WM_ENTERMENULOOP()
    ON_WM_EXITMENULOOP()
    ON_NOTIFY_REFLECT(NM_DBLCLK, OnDblclk)
    ON_NOTIFY_REFLECT(NM_RETURN, OnReturn)
END_MESSAGE_MAP()

CProjectTree::CProjectTree() {}

CProjectTree::~CProjectTree() {}

BOOL CProjectTree::PreCreateWindow(CREATESTRUCTA &cs)
{
    cs.style |= TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS;
    return SECTreeCtrl::PreCreateWindow(cs);
}

int CProjectTree::OnCreate(LPCREATESTRUCTA lpcs)
{
    if (SECTreeCtrl::OnCreate(lpcs) == -1)
        return -1;
    ModifyStyleEx(0, WS_EX_CLIENTEDGE, SWP_FRAMECHANGED);
    if (m_images.Create(IDB_PROJECT_ITEMS, 16, 1, kMagenta))
        SetImageList(&m_images, TVSIL_NORMAL);
    return 0;
}

void CProjectTree::OnDestroy()
{
    ForgetRows(TVI_ROOT);
    SECTreeCtrl::OnDestroy();
}

BOOL CProjectTree::OnCmdMsg(UINT nID, int nCode, void *pExtra, AFX_CMDHANDLERINFO *pHandlerInfo)
{
    // The selected item first; the tree handles no command itself.
    if (CUIRoot *pItem = GetSelectedUIRoot()) {
        if (pItem->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
    }
    return SECTreeCtrl::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

HTREEITEM CProjectTree::InsertNode(CUIRoot *pItem, HTREEITEM hParent, HTREEITEM hInsertAfter)
{
    CString name = pItem->GetName();
    int nChildren = pItem->GetChildCount();
    TVINSERTSTRUCTA insert = {};
    insert.hParent = hParent;
    insert.hInsertAfter = hInsertAfter;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_CHILDREN;
    insert.item.pszText = const_cast<LPSTR>(static_cast<LPCSTR>(name));
    insert.item.iImage = insert.item.iSelectedImage = pItem->GetImage();
    insert.item.lParam = reinterpret_cast<LPARAM>(pItem);
    insert.item.cChildren = nChildren ? 1 : 0;
    HTREEITEM hItem = SECTreeCtrl::InsertItem(&insert);
    if (!hItem)
        return nullptr;
    pItem->m_hTreeItem = hItem;
    for (int i = 0; i < nChildren; ++i) {
        if (CUIRoot *pChild = pItem->GetChild(i))
            InsertNode(pChild, hItem, TVI_LAST);
    }
    return hItem;
}

void CProjectTree::ForgetRows(HTREEITEM hItem)
{
    for (HTREEITEM h = GetChildItem(hItem); h; h = GetNextSiblingItem(h))
        ForgetRows(h);
    if (hItem != TVI_ROOT) {
        if (CUIRoot *pItem = GetItemOf(hItem))
            pItem->m_hTreeItem = nullptr;
    }
}

void CProjectTree::RemoveNode(CUIRoot *pItem)
{
    HTREEITEM hItem = pItem ? pItem->m_hTreeItem : nullptr;
    if (!hItem || !m_hWnd)
        return;
    ForgetRows(hItem);
    DeleteItem(hItem);
}

void CProjectTree::RemoveAllNodes()
{
    ForgetRows(TVI_ROOT);
    DeleteAllItems();
}

void CProjectTree::UpdateItemText(CUIRoot *pItem)
{
    if (pItem && pItem->m_hTreeItem)
        SetItemText(pItem->m_hTreeItem, pItem->GetName());
}

void CProjectTree::Refresh()
{
    if (!m_hWnd)
        return;
    Invalidate();
    UpdateWindow();
}

CUIRoot *CProjectTree::GetItemOf(HTREEITEM hItem) const
{
    return hItem ? reinterpret_cast<CUIRoot *>(GetItemData(hItem)) : nullptr;
}

void CProjectTree::OnDblclk(NMHDR *, LRESULT *pResult)
{
    if (CUIRoot *pItem = GetSelectedUIRoot())
        pItem->Open();
    *pResult = 0;
}

void CProjectTree::OnReturn(NMHDR *, LRESULT *pResult)
{
    if (CUIRoot *pItem = GetSelectedUIRoot())
        pItem->Open();
    *pResult = 1;
}

void CProjectTree::OnContextMenu(CWnd *, CPoint point)
{
    HTREEITEM hItem = nullptr;
    if (point.x == -1 && point.y == -1) {
        // From the keyboard: the selected row's menu, below its text.
        hItem = GetSelectedItem();
        CRect rect;
        if (hItem && GetItemRect(hItem, &rect, TRUE)) {
            point = CPoint(rect.left, rect.bottom);
            ClientToScreen(&point);
        }
    } else {
        CPoint client = point;
        ScreenToClient(&client);
        hItem = RowFromPoint(client);
    }
    CUIRoot *pItem = GetItemOf(hItem);
    if (!pItem) {
        Default();
        return;
    }
    SelectItem(hItem);
    TrackItemMenu(pItem, point);
}

void CProjectTree::TrackItemMenu(CUIRoot *pItem, CPoint ptScreen)
{
    HMENU hMenu = ::CreatePopupMenu();
    if (!hMenu)
        return;
    pItem->AppendContextMenu(hMenu);
    // The chosen command comes back to the tree as WM_COMMAND and reaches
    // the selected item through OnCmdMsg.
    ::TrackPopupMenu(hMenu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, ptScreen.x, ptScreen.y, 0, m_hWnd, nullptr);
    ::DestroyMenu(hMenu);
}

void CProjectTree::OnEnterMenuLoop(BOOL)
{
    if (CMainFrame *pFrame = CMainFrame::Of(this))
        pFrame->EnterMenuLoop();
}

void CProjectTree::OnExitMenuLoop(BOOL)
{
    if (CMainFrame *pFrame = CMainFrame::Of(this))
        pFrame->ExitMenuLoop();
}
