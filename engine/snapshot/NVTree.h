// Subtrees: a node with a vector of owned children, and the branch-bound
// subtree that snapshots are made of.
#pragma once

#include "engine/snapshot/NNode.h"

#include <vector>

// Where the next child of a node goes: the rest of its block (for nodes
// that build their children in place) and how many subtrees and leaves
// may still be made from it.
struct CBlockCursor {
    BYTE *pNext = nullptr;
    BYTE *pEnd = nullptr;
    UINT nTrees = 0;
    UINT nLeaves = 0;
};

class CNVTree : public CNNode {
public:
    // Most children a node may announce; a snapshot claiming more is damaged.
    static const UINT kMaxChildren = 1u << 22;
    // Deepest nesting a snapshot may have (the registry allows 512 levels);
    // reading recurses once per level.
    static const UINT kMaxDepth = 1024;

    explicit CNVTree(DWORD flags = NODE_SUBTREE);
    ~CNVTree() override;

    void Serialize(CArcArchive &ar, CProgressStep &step) override;

    // Room for this many children; the cursor tells CreateChild where they
    // go. FALSE when the node cannot take them (never reserved twice).
    virtual BOOL Reserve(UINT nTrees, UINT nLeaves, CBlockCursor &cursor);
    // A child of this kind (subtree for flags bit 0) with the flags word
    // as given, appended; null when the reserved room is used up.
    virtual CNNode *CreateChild(DWORD flags, CBlockCursor &cursor);
    virtual void LoadComplete(CBlockCursor &cursor);
    virtual void DeleteChild(CNNode *child);
    virtual void SetBranch(CTreeBranch *branch);
    virtual void MarkSorted();

    CNNode *CreateChildFromInfo(const BXTREEINFO &info, CBlockCursor &cursor);
    void AppendChild(CNNode *child);
    // Takes the child out of the vector; the caller owns it. Only for
    // subtrees that allocate their children one by one.
    CNNode *ReleaseChild(size_t i);
    void ClearChildren();
    // Reads the children from the branch's server the first time.
    void EnsureLoaded();
    void SortChildren();
    UINT CountSubtrees() const;
    size_t GetChildCount() const { return m_children.size(); }
    CNNode *GetChild(size_t i) const { return i < m_children.size() ? m_children[i] : nullptr; }
    // Position of the child of that name, GetChildCount() when none.
    size_t FindChildPos(LPCSTR name);
    CNNode *FindChild(LPCSTR name);
    CNNode *FindByPath(LPCSTR path);

    static bool ChildLess(const CNNode *a, const CNNode *b);

protected:
    std::vector<CNNode *> m_children;

private:
    void StoreChildren(CArcArchive &ar, CProgressStep &step);
    void LoadChildren(CArcArchive &ar, CProgressStep &step);
    void SetProgressItem(CProgressStep &step) const;
};

class CNVBTree : public CNVTree {
public:
    explicit CNVBTree(DWORD flags = NODE_SUBTREE);

    void SerializeData(CArcArchive &ar) override;
    CTreeBranch *GetBranch() const override { return m_pBranch; }
    void SetBranch(CTreeBranch *branch) override { m_pBranch = branch; }

protected:
    // Name and branch id (0 unbound); loading binds to the branch of that
    // id in the archive's tree root.
    void SerializeBranchData(CArcArchive &ar);

private:
    CTreeBranch *m_pBranch;
};
