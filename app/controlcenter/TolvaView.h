// CTolvaView: the list pane of a snapshot window: the children of the node
// selected in the tree pane, with the tree type's columns after "Name".
// A heading's click sorts the rows by that column, always ascending.
#pragma once

#include "platform/framework/window/WindowHalf.h"

#include "platform/framework/window/FrameworkWnd.h"

class CNNode;
class CNVTree;
class CTolvaDoc;

class CTolvaView : public CListView {
    DECLARE_DYNCREATE(CTolvaView)
public:
    CTolvaView();
    ~CTolvaView() override;

    CTolvaDoc *GetDocument() const;
    BOOL PreCreateWindow(CREATESTRUCTA &cs) override;
    void OnInitialUpdate() override;
    // Hint 1: the rows of the document's current node again.
    void OnUpdate(CView *pSender, LPARAM lHint, CObject *pHint) override;

    void CreateColumns();
    // The node's shown children, in its children's order.
    void Fill(CNVTree *pNode);
    BOOL InsertRow(CNNode *pChild);
    // An empty name is "(default)"; a name starting with a control
    // character shows that byte in hexadecimal: "/01/abc".
    static CString GetDisplayName(LPCSTR lpszName);

protected:
    static int CALLBACK CompareRows(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);

    afx_msg void OnColumnClick(NMHDR *pNMHDR, LRESULT *pResult);

    CImageList m_smallImages;
    CImageList m_largeImages;
    BOOL m_bColumns;

    DECLARE_MESSAGE_MAP()
};
