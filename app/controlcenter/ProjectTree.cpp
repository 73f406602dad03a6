/*
 * Mirrors the project's items as tree rows and keeps the two linked both ways: the row's data
 * points to the item, and the item's m_hTreeItem holds the row. OnCreate registers the tree with
 * the project, whose notifications then add, rename and remove rows. InsertNode makes both links,
 * and ForgetRows must clear the items' side before rows are deleted, or items would keep stale
 * handles. User input travels the other way, from the row through GetItemOf to the item.
 */
#include "app/controlcenter/ProjectTree.h"
#include "app/controlcenter/ControlCenterRes.h"
#include "app/controlcenter/MainFrame.h"
#include "app/controlcenter/Project.h"

#include "engine/snapshot/Machine.h"
#include "engine/snapshot/UIRoot.h"
#include "engine/tasks/Task.h"

IMPLEMENT_DYNAMIC(CProjectTree, SECTreeCtrl)

namespace {
// The mask colour of the item bitmap: pixels of this colour are drawn transparent.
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

CProjectTree::CProjectTree() : m_pProject(nullptr) {}

CProjectTree::~CProjectTree() {}

BOOL CProjectTree::PreCreateWindow(CREATESTRUCTA &cs)
{
    // TVS_SHOWSELALWAYS keeps the selected row visible when the focus is elsewhere, which matters
    // because commands go to that row's item.
    cs.style |= TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS;
    return SECTreeCtrl::PreCreateWindow(cs);
}

int CProjectTree::OnCreate(LPCREATESTRUCTA lpcs)
{
    if (SECTreeCtrl::OnCreate(lpcs) == -1)
        return -1;
    // SWP_FRAMECHANGED makes the window recalculate its frame, without which the new edge would
    // not take effect at once.
    ModifyStyleEx(0, WS_EX_CLIENTEDGE, SWP_FRAMECHANGED);
    // A bitmap that fails to load costs only the images; the tree is still created.
    if (m_images.Create(IDB_PROJECT_ITEMS, 16, 1, kMagenta))
        SetImageList(&m_images, TVSIL_NORMAL);
    // The project's pane from now on: its rows come at once.
    CMainFrame *pFrame = CMainFrame::Of(this);
    m_pProject = pFrame ? pFrame->GetProject() : nullptr;
    if (m_pProject)
        m_pProject->SetPane(this);
    return 0;
}

void CProjectTree::OnDestroy()
{
    // Withdraws only if this tree is still the registered pane, so that a pane registered since
    // then keeps its place.
    if (m_pProject && m_pProject->GetPane() == this)
        m_pProject->SetPane(nullptr);
    m_pProject = nullptr;
    // Must come while the window still has its rows, since the walk asks the control for them.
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

// Inserts the item first and then calls itself for each child, because a child's row needs its
// parent's handle. If the insertion fails, the result is null, the item's handle stays as it was
// and no child is inserted.
HTREEITEM CProjectTree::InsertNode(CUIRoot *pItem, HTREEITEM hParent, HTREEITEM hInsertAfter)
{
    // Held in a local so that the text pszText points to lives until InsertItem has copied it.
    CString name = pItem->GetName();
    int nChildren = pItem->GetChildCount();
    TVINSERTSTRUCTA insert = {};
    insert.hParent = hParent;
    insert.hInsertAfter = hInsertAfter;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_CHILDREN;
    insert.item.pszText = const_cast<LPSTR>(static_cast<LPCSTR>(name));
    insert.item.iImage = insert.item.iSelectedImage = pItem->GetImage();
    insert.item.lParam = reinterpret_cast<LPARAM>(pItem);
    // Tells the control whether to draw an expand button.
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

// Walks depth first and clears the handles in the items, the given row's own included; it deletes
// no rows. TVI_ROOT stands for no real row, so only its descendants are handled.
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
    // Before DeleteItem, because afterwards the rows can no longer be walked to find their items.
    ForgetRows(hItem);
    DeleteItem(hItem);
}

void CProjectTree::Rebuild()
{
    RemoveAllNodes();
    if (!m_pProject)
        return;
    for (CMachine *pMachine : m_pProject->GetMachines())
        InsertNode(pMachine);
    // The fill, unload, undo order here must match the one in InsertTask, or a task's place would
    // depend on how its row was added.
    for (CTask *pTask : {m_pProject->GetFillTask(), m_pProject->GetUnloadTask(), m_pProject->GetUndoTask()}) {
        if (pTask)
            InsertNode(pTask);
    }
    Refresh();
}

void CProjectTree::InsertMachine(CMachine *pMachine)
{
    // Right after the computer before it in the project's list.
    HTREEITEM hAfter = TVI_FIRST;
    // With computers A, B, C in the list and C new, the loop passes A and B and stops at C, so C
    // goes after B; if B has no row, it goes after A. With no earlier row, TVI_FIRST puts it at
    // the top, above any tasks.
    if (m_pProject) {
        for (CMachine *pOther : m_pProject->GetMachines()) {
            if (pOther == pMachine)
                break;
            if (pOther->m_hTreeItem)
                hAfter = pOther->m_hTreeItem;
        }
    }
    InsertNode(pMachine, TVI_ROOT, hAfter);
    Refresh();
}

void CProjectTree::InsertTask(CTask *pTask)
{
    // After the computers, then after the fill, unload and undo tasks that
    // come before it.
    HTREEITEM hAfter = TVI_FIRST;
    // With two computers, a fill task and a new undo task, hAfter moves from the second computer
    // to the fill task, and the undo row goes there. An unload task without a row is passed over.
    if (m_pProject) {
        for (CMachine *pMachine : m_pProject->GetMachines()) {
            if (pMachine->m_hTreeItem)
                hAfter = pMachine->m_hTreeItem;
        }
        for (CTask *pOther : {m_pProject->GetFillTask(), m_pProject->GetUnloadTask(), m_pProject->GetUndoTask()}) {
            if (pOther == pTask)
                break;
            if (pOther && pOther->m_hTreeItem)
                hAfter = pOther->m_hTreeItem;
        }
    }
    InsertNode(pTask, TVI_ROOT, hAfter);
    Refresh();
}

// Tasks and other items end at the failed cast; only a computer goes on to refresh the tasks that
// use it.
void CProjectTree::UpdateNodeText(CUIRoot *pItem)
{
    UpdateItemText(pItem);
    // A task's name holds its two computers' names.
    CMachine *pMachine = dynamic_cast<CMachine *>(pItem);
    if (!m_pProject || !pMachine)
        return;
    for (CTask *pTask : {m_pProject->GetFillTask(), m_pProject->GetUnloadTask(), m_pProject->GetUndoTask()}) {
        if (pTask && CProject::TaskUsesMachine(pTask, pMachine))
            UpdateItemText(pTask);
    }
}

void CProjectTree::RemoveAllNodes()
{
    ForgetRows(TVI_ROOT);
    DeleteAllItems();
}

void CProjectTree::UpdateItemText(CUIRoot *pItem)
{
    // An item without a row is skipped; it shows its current name when InsertNode adds it.
    if (pItem && pItem->m_hTreeItem)
        SetItemText(pItem->m_hTreeItem, pItem->GetName());
}

void CProjectTree::Refresh()
{
    if (!m_hWnd)
        return;
    Invalidate();
    // Paints now instead of waiting for the next WM_PAINT.
    UpdateWindow();
}

CUIRoot *CProjectTree::GetItemOf(HTREEITEM hItem) const
{
    // The data is the lParam that InsertNode stored from a CUIRoot pointer, so the cast must go
    // back to exactly that type.
    return hItem ? reinterpret_cast<CUIRoot *>(GetItemData(hItem)) : nullptr;
}

// The zero result lets the control carry on with its default handling, which expands or collapses
// a row with children.
void CProjectTree::OnDblclk(NMHDR *, LRESULT *pResult)
{
    if (CUIRoot *pItem = GetSelectedUIRoot())
        pItem->Open();
    *pResult = 0;
}

// The nonzero result tells the control that the key was handled, so its default processing is
// skipped.
void CProjectTree::OnReturn(NMHDR *, LRESULT *pResult)
{
    if (CUIRoot *pItem = GetSelectedUIRoot())
        pItem->Open();
    *pResult = 1;
}

void CProjectTree::OnContextMenu(CWnd *, CPoint point)
{
    HTREEITEM hItem = nullptr;
    // WM_CONTEXTMENU reports (-1, -1) when the menu was asked for from the keyboard.
    if (point.x == -1 && point.y == -1) {
        // From the keyboard: the selected row's menu, below its text.
        hItem = GetSelectedItem();
        CRect rect;
        if (hItem && GetItemRect(hItem, &rect, TRUE)) {
            point = CPoint(rect.left, rect.bottom);
            ClientToScreen(&point);
        }
    } else {
        // The message gives screen coordinates but the row lookup needs client ones; point itself
        // stays in screen coordinates for the menu.
        CPoint client = point;
        ScreenToClient(&client);
        hItem = RowFromPoint(client);
    }
    CUIRoot *pItem = GetItemOf(hItem);
    if (!pItem) {
        Default();
        return;
    }
    // The chosen command goes to the selected item. Without this, right-clicking B while A is
    // selected would run B's menu command on A.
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

// The tree owns the popup menu, so the menu-loop messages arrive here and have to be passed on to
// the frame.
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
