// SECTreeView: the docking toolkit's tree view, with columns beside the tree
// when asked (TVXS_MULTICOLUMN) and a header over them (TVXS_COLUMNHEADER).
// The view holds a tree control (GetTreeCtrl) made with the tree styles of
// the view's own creation (TVS_*). The tree's notifications are the view's:
// its map takes them as reflected ones (ON_NOTIFY_REFLECT(TVN_GETDISPINFO,
// ...)), and so are the ones the view makes of its own:
//   - SECTVN_GETDISPINFOLIST asks for a row's text in a column from 1 on
//     (column 0 is the tree's text) into the request's buffer;
//   - LVN_COLUMNCLICK (an NMLISTVIEW whose iSubItem is the column) when the
//     user clicks a column's heading.
// The header can show an image beside a heading (SetColumnImage), such as
// a sort arrow from its image list. Columns do not scroll sideways here:
// the tree's text is cut at its column.
#pragma once

#include "platform/framework/window/WindowHalf.h"

#include "platform/framework/window/FrameworkWnd.h"
#include "platform/toolkit/SECTreeCtrl.h"

// The tree's extended styles (ModifyTreeCtrlStyleEx).
#define TVXS_MULTICOLUMN 0x00400000L   // columns beside the tree
#define TVXS_COLUMNHEADER 0x02000000L  // a header over the columns
#define TVXS_FLYBYTOOLTIPS 0x04000000L // kept; no tips for cut texts here
// The list part's styles (ModifyListCtrlStyleEx).
#define LVXS_HILIGHTSUBITEMS 0x04000000L // the selected row is highlighted in every column

#define SECTVN_GETDISPINFOLIST (TVN_FIRST - 90)

// The request of SECTVN_GETDISPINFOLIST.
struct SEC_TVDISPINFOLIST {
    NMHDR hdr;
    HTREEITEM hItem;
    LPARAM lParam; // the row's data
    int iColumn;
    LPSTR pszText; // the buffer to fill (the handler may point it at a text of its own)
    int cchTextMax;
};

class SECTreeView : public CView {
    DECLARE_DYNCREATE(SECTreeView)
public:
    SECTreeView();
    ~SECTreeView() override;

    SECTreeCtrl &GetTreeCtrl() const { return m_tree; }
    CHeaderCtrl &GetHeaderCtrl() const { return m_header; }

    // Set them before the window is made (PreCreateWindow) to have them from the start.
    DWORD GetTreeCtrlStyleEx() const { return m_dwTreeStyleEx; }
    void ModifyTreeCtrlStyleEx(DWORD dwRemove, DWORD dwAdd);
    DWORD GetListCtrlStyleEx() const { return m_dwListStyleEx; }
    void ModifyListCtrlStyleEx(DWORD dwRemove, DWORD dwAdd);

    // Columns: 0 is the tree's own, the others follow. nFormat LVCFMT_LEFT, _RIGHT or _CENTER.
    int GetColumnCount() const;
    int InsertColumn(int nCol, LPCSTR lpszHeading, int nFormat = LVCFMT_LEFT, int nWidth = 100);
    BOOL SetColumnHeading(int nCol, LPCSTR lpszHeading);
    CString GetColumnHeading(int nCol) const;
    BOOL SetColumnWidth(int nCol, int cx);
    int GetColumnWidth(int nCol) const;
    int GetColumnFormat(int nCol) const;
    // The header's image (from its image list) right of the heading; -1 for none.
    BOOL SetColumnImage(int nCol, int nImage);
    int GetColumnImage(int nCol) const;
    // A row's text in a column from 1 on, as the view's map gives it.
    CString GetColumnText(HTREEITEM hItem, int nCol);
    // Lays the rows out again and repaints them.
    void ReMeasureAllItems();

    void OnDraw(CDC *pDC) override;

protected:
    BOOL IsMultiColumn() const { return (m_dwTreeStyleEx & TVXS_MULTICOLUMN) != 0; }
    BOOL HasHeader() const { return IsMultiColumn() && (m_dwTreeStyleEx & TVXS_COLUMNHEADER); }
    void LayoutChildren();
    void ShowHeader();
    LRESULT OnTreeCustomDraw(NMTVCUSTOMDRAW *pDraw);
    void DrawColumns(HDC hDC, HTREEITEM hItem);
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT *pResult) override;

    afx_msg int OnCreate(LPCREATESTRUCTA lpcs);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnSetFocus(CWnd *pOldWnd);
    afx_msg BOOL OnEraseBkgnd(CDC *pDC);

    mutable SECTreeCtrl m_tree;
    mutable CHeaderCtrl m_header;
    DWORD m_dwTreeStyleEx;
    DWORD m_dwListStyleEx;

    DECLARE_MESSAGE_MAP()
};
