// CProjectTree: the project pane's tree of the project's items. Each row
// carries its item (CUIRoot) and each item knows its row; an item's rows
// beneath it are its children, all inserted at once. Double-click or Enter
// opens the selected item, a right-click shows the item's context menu, and
// the commands the tree receives go to the selected item first. The tree is
// the project's pane: it registers itself with the project of its main
// frame when it is made, and the project tells it of every change.
#pragma once

#include "platform/framework/window/WindowHalf.h"

#include "app/controlcenter/ProjectPane.h"
#include "platform/toolkit/SECTreeCtrl.h"

class CProject;
class CUIRoot;

class CProjectTree : public SECTreeCtrl, public CProjectPane {
    DECLARE_DYNAMIC(CProjectTree)
public:
    CProjectTree();
    ~CProjectTree() override;

    BOOL PreCreateWindow(CREATESTRUCTA &cs) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void *pExtra, AFX_CMDHANDLERINFO *pHandlerInfo) override;

    // The item's row below hParent after hInsertAfter, with its children's
    // rows beneath it; the item keeps the row's handle.
    HTREEITEM InsertNode(CUIRoot *pItem, HTREEITEM hParent = TVI_ROOT, HTREEITEM hInsertAfter = TVI_LAST);
    // The project's pane.
    void Rebuild() override;
    void InsertMachine(CMachine *pMachine) override;
    void InsertTask(CTask *pTask) override;
    void UpdateNodeText(CUIRoot *pItem) override;
    // The item's row and every row beneath it go; their items forget them.
    void RemoveNode(CUIRoot *pItem) override;
    // The item's row shows its name again.
    void UpdateItemText(CUIRoot *pItem);
    void RemoveAllNodes();
    // Lays the rows out again and repaints the whole control.
    void Refresh() override;
    CProject *GetProject() const { return m_pProject; }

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
    CProject *m_pProject;

    DECLARE_MESSAGE_MAP()
};
