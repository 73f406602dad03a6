// CTreeRoot: one computer's snapshot of one storage kind: the node tree,
// the branches that mark its categories and the tree-server manager that a
// live snapshot is read through.
#pragma once

#include "engine/snapshot/GroupUIRoot.h"
#include "engine/snapshot/NVTree.h"
#include "engine/snapshot/TreeBranchList.h"

#include "servers/contract/BxContract.h"

class CMachine;
class CProgressStep;
class CTreeRoot;
class CTreeType;

// "Full Snapshot": the whole tree of the root.
class CTreeRootFull : public CUIRoot {
public:
    explicit CTreeRootFull(CTreeRoot *pRoot);
    void AppendContextMenu(HMENU hMenu) override;
    void Open() override;
    void ShowProperties() override;

protected:
    CTreeRoot *m_pRoot;
    DECLARE_MESSAGE_MAP()
};

// "Categories": the branches of the root.
class CTreeRootItems : public CUIRoot {
public:
    explicit CTreeRootItems(CTreeRoot *pRoot);
    int GetChildCount() override;
    CUIRoot *GetChild(int nIndex) override;
    void ShowProperties() override;

protected:
    CTreeRoot *m_pRoot;
};

class CTreeRoot : public CGroupUIRoot<CTreeRoot, CTreeRootFull, CTreeRootItems> {
public:
    enum { stateLive = 0, stateLoaded = 1, stateNoSnapshot = 2, stateWritten = 3 };
    // Most branches a root record read from a file may hold. A computer has
    // one per drive, special folder and program folder: a few dozen. Every
    // node that names a branch searches them, so the bound keeps loading a
    // damaged file linear in its size.
    static const UINT kMaxBranches = 1024;

    static CTreeRoot *Create(CMachine *pMachine);
    CTreeRoot();
    ~CTreeRoot() override;

    // A live root (state 0) creates its manager at once and fails without one.
    BOOL Init(CTreeType *pType, LPCSTR lpszName, int nImage, int nState);
    // Created on first use; null when the server cannot be created (each
    // later call tries again).
    IBxTreeMgr *GetTreeManager();
    void EnsureRootTree();
    CNVTree *GetRootTree() const { return m_pRootTree; }
    void ReserveTopBranches(UINT n);
    // FALSE when more top branches are added than were reserved (the branch
    // is then deleted).
    BOOL AddTopBranch(CTreeBranch *pBranch);
    // A branch inside another one. One with an empty base path, or one that
    // would stand for a whole top branch, is refused and deleted (FALSE).
    BOOL AddNestedBranch(CTreeBranch *pBranch);
    CTreeBranch *FindBranchById(DWORD dwId) const { return m_branches.FindById(dwId); }
    CTreeBranch *FindBranchByNode(const CNNode *pNode) const { return m_branches.FindByNode(pNode); }

    // Item record, tree type id, branch count and each branch's record.
    void SerializeRecord(CArcArchive &ar) override;
    // The root tree's flags word and record; the root is the archive's
    // document meanwhile.
    void SerializeSnapshot(CArcArchive &ar, CProgressStep &step);

    BOOL HasOpenWindows();
    int CloseWindows();
    void ShowProperties() override;

    CMachine *GetMachine() const { return m_pMachine; }
    void SetMachine(CMachine *pMachine) { m_pMachine = pMachine; }
    CTreeType *GetTreeType() const { return m_pTreeType; }
    int GetState() const { return m_nState; }
    void SetState(int nState) { m_nState = nState; }
    CTreeBranchList &GetBranches() { return m_branches; }
    const CTreeBranchList &GetBranches() const { return m_branches; }

protected:
    CMachine *m_pMachine;
    CTreeType *m_pTreeType;
    CTreeBranchList m_branches;
    int m_nState;
    CBlockCursor m_topCursor;
    CNVTree *m_pRootTree;
    IBxTreeMgr *m_pTreeMgr;
};
