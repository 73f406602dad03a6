// CTolvaDoc: the document of a snapshot window. It shows the subtrees of a
// snapshot from a top node (the tree root's, or a branch's top node) and
// keeps the node selected in the tree pane, which the list pane lists.
// With a branch filter only the nodes of that branch are shown, so the
// window of a branch does not descend into branches nested in it.
#pragma once

#include "platform/framework/window/WindowHalf.h"

#include "platform/framework/window/FrameworkWnd.h"

class CNNode;
class CNVTree;
class CTreeBranch;
class CTreeRoot;
class CTreeType;
class CUIRoot;

class CTolvaDoc : public CDocument {
    DECLARE_DYNCREATE(CTolvaDoc)
public:
    // What a selection change tells the other views: fill from the current node.
    enum { hintCurrentNode = 1 };

    CTolvaDoc();
    ~CTolvaDoc() override;

    // Makes the document the opening item's open document.
    BOOL Init(CNVTree *pTopNode, CTreeBranch *pBranch, CTreeRoot *pRoot, CUIRoot *pItem);

    CNVTree *GetTopNode() const { return m_pTopNode; }
    const CString &GetRootTitle() const { return m_strRootTitle; }
    void SetCurrentNode(CNVTree *pNode) { m_pCurrentNode = pNode; }
    CNVTree *GetCurrentNode() const { return m_pCurrentNode; }
    CTreeType *GetTreeType() const;
    CTreeRoot *GetTreeRoot() const { return m_pTreeRoot; }
    CTreeBranch *GetBranchFilter() const { return m_pBranch; }
    // Every node without a branch filter; with one, the nodes of that branch.
    BOOL IsShown(const CNNode *pNode) const;

    // The opening item forgets the window first.
    void OnCloseDocument() override;

protected:
    CNVTree *m_pTopNode;
    CNVTree *m_pCurrentNode;
    CTreeBranch *m_pBranch;
    CTreeRoot *m_pTreeRoot;
    CUIRoot *m_pItem;
    CString m_strRootTitle;
};
