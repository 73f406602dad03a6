// CLeftView: the tree pane of a snapshot window. It shows the subtrees
// of the document's top node and inserts them lazily: a row's children on
// its first expansion, a node's children read (from the tree server, for a
// live snapshot) only when the node is first expanded, selected or asked
// whether it has subtrees. Leaves never show here; selecting a row lists
// its children in the list pane.
#pragma once

#include "platform/framework/window/WindowHalf.h"

#include "platform/framework/window/FrameworkWnd.h"

class CNNode;
class CNVTree;
class CTolvaDoc;

class CLeftView : public CTreeView {
    DECLARE_DYNCREATE(CLeftView)
public:
    CLeftView();
    ~CLeftView() override;

    CTolvaDoc *GetDocument() const;
    BOOL PreCreateWindow(CREATESTRUCTA &cs) override;
    void OnInitialUpdate() override;

    // The node's row as the last child of hParent.
    HTREEITEM InsertNode(CNVTree *pNode, HTREEITEM hParent);
    // The shown subtrees of the node, in its children's order, below its row.
    void InsertSubtrees(CNVTree *pNode, HTREEITEM hItem);
    // Reads the node's children; TRUE when one of them is a shown subtree.
    BOOL HasSubtrees(CNVTree *pNode);

protected:
    CNVTree *NodeOf(HTREEITEM hItem) const;

    afx_msg void OnItemExpanding(NMHDR *pNMHDR, LRESULT *pResult);
    afx_msg void OnSelChanged(NMHDR *pNMHDR, LRESULT *pResult);
    afx_msg void OnGetDispInfo(NMHDR *pNMHDR, LRESULT *pResult);

    CImageList m_images;

    DECLARE_MESSAGE_MAP()
};
