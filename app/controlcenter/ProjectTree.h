// CProjectTree: the project pane's tree of the project's items. Each row
// carries its item (CUIRoot) and each item knows its row; an item's rows
// beneath it are its children, all inserted at once. Double-click or Enter
// opens the selected item, a right-click shows the item's context menu, and
// the commands the tree receives go to the selected item first.
#pragma once

#include "platform/framework/window/WindowHalf.h"

#include "platform/toolkit/SECTreeCtrl.h"

class CUIRoot;

class CProjectTree : public SECTreeCtrl {
    DECLARE_DYNAMIC(CProjectTree)
public:
    CProjectTree();
    ~CProjectTree() override;

    BOOL PreCreateWindow(CREATESTRUCTA &cs) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void *pExtra, AFX_CMDHANDLERINFO *pHandlerInfo) override;

    // The item's row below hParent after hInsertAfter, with its children's
    // rows beneath it; the item keeps the row's handle.
    HTREEITEM InsertNode(CUIRoot *pItem, HTREEITEM hParent = TVI_ROOT, HTREEITEM hInsertAfter = TVI_LAST);
    // The item's row and every row beneath it go; their items forget them.
    void RemoveNode(CUIRoot *pItem);
    // The item's row shows its name again.
    void UpdateItemText(CUIRoot *pItem);
    void RemoveAllNodes();
    // Lays the rows out again and repaints the whole control.
    void Refresh();

    CUIRoot *GetItemOf(HTREEITEM hItem) const;
    CUIRoot *GetSelectedUIRoot() const { return GetItemOf(GetSelectedItem()); }

protected:
    // The items below the row forget their rows.
    void ForgetRows(HTREEITEM hItem);
    // Runs the item's context menu at the screen point.
    void TrackItemMenu(CUIRoot *pItem, CPoint ptScreen);

    afx_msg int OnCreate(LPCREATESTRUCTA lpcs);
    afx_msg void OnDestroy();
    afx_msg void OnDblclk(NMHDR *pNMHDR, LRESULT *pResult);
    afx_msg void OnReturn(NMHDR *pNMHDR, LRESULT *pResult);
    afx_msg void OnContextMenu(CWnd *pWnd, CPoint point);
    afx_msg void OnEnterMenuLoop(BOOL bIsTrackPopupMenu);
    afx_msg void OnExitMenuLoop(BOOL bIsTrackPopupMenu);

    CImageList m_images;

    DECLARE_MESSAGE_MAP()
};
