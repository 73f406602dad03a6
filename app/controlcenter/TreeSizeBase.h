// CTreeSizeBase: the size page of a snapshot (a tree root or one branch):
// how many trees and leaves it holds and the bytes of the leaves. A loaded
// or completely read snapshot is counted at once; a live one is counted by
// Complete, which reads every part not yet read from the tree servers and
// then marks the root (or the branch) as a current snapshot.
#pragma once

#include "app/controlcenter/SizePageBase.h"

class CNVTree;
class CProgressStep;
class CTreeBranch;
class CTreeRoot;

class CTreeSizeBase : public CSizePageBase {
public:
    CTreeSizeBase(UINT nIDTemplate, CTreeRoot *pRoot, CWnd *pParentWnd = nullptr);
    // A branch page: the branch's tree root, counting the branch alone.
    CTreeSizeBase(UINT nIDTemplate, CTreeBranch *pBranch, CWnd *pParentWnd = nullptr);

    BOOL OnInitDialog() override;
    // Counts within the step and shows the numbers unless it was stopped.
    void CountAndShow(CProgressStep &step);

protected:
    void OnCompleteSnapshot();
    void CountSubtree(CNVTree *pNode, CProgressStep &parent);

    CTreeBranch *m_pBranch;
    CTreeRoot *m_pRoot;

    DECLARE_MESSAGE_MAP()
};

// Dialog 187 "Tree Root Properties".
class CTreeRootPropDialog : public CTreeSizeBase {
public:
    explicit CTreeRootPropDialog(CTreeRoot *pRoot, CWnd *pParentWnd = nullptr);
};

// Dialog 188 "Tree Branch Properties": also the branch's location.
class CTreeBranchPropDialog : public CTreeSizeBase {
public:
    explicit CTreeBranchPropDialog(CTreeBranch *pBranch, CWnd *pParentWnd = nullptr);

    CString m_strLocation;

protected:
    void DoDataExchange(CDataExchange *pDX) override;
};
