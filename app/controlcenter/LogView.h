// CLogView: the view of a journal window, a tree with the columns Name (the
// entry's path text), Size, Action and Status. Rows are inserted as their
// parents first expand; the texts are asked when rows are drawn, so a status
// written by a later execution shows at the next repaint. A click on a
// heading sorts every level by that column: the first click descending,
// the next ascending, with an arrow in the heading.
#pragma once

#include "platform/framework/window/WindowHalf.h"

#include "platform/toolkit/SECTreeView.h"

class CLogDoc;
class CNNode;

class CLogView : public SECTreeView {
    DECLARE_DYNCREATE(CLogView)
public:
    CLogView();
    ~CLogView() override;

    CLogDoc *GetDocument() const;
    BOOL PreCreateWindow(CREATESTRUCTA &cs) override;
    void OnInitialUpdate() override;

    // As the last child of hParent (TVI_ROOT for the top), with the entry as its data.
    HTREEITEM InsertItem(HTREEITEM hParent, CNNode *pEntry);
    void InsertTopItems();
    // The text of a column from 1 on.
    static CString EntryColumnText(const CNNode *pEntry, int nColumn);
    // The order of two rows by the sort column (before the direction).
    int CompareRows(CNNode *pA, CNNode *pB);

    int GetSortColumn() const { return m_nSortColumn; }
    BOOL IsSortReversed() const { return m_bSortReversed; }

protected:
    static int CALLBACK CompareRowsCallback(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);

    afx_msg int OnCreate(LPCREATESTRUCTA lpcs);
    afx_msg void OnItemExpanding(NMHDR *pNMHDR, LRESULT *pResult);
    afx_msg void OnGetDispInfo(NMHDR *pNMHDR, LRESULT *pResult);
    afx_msg void OnGetDispInfoList(NMHDR *pNMHDR, LRESULT *pResult);
    afx_msg void OnColumnClick(NMHDR *pNMHDR, LRESULT *pResult);

    CImageList m_treeImages;
    CImageList m_arrowImages;
    BOOL m_bReportMode;
    int m_nSortColumn;
    BOOL m_bSortReversed;

    DECLARE_MESSAGE_MAP()
};
