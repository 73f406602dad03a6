// The branch's storage operations on behalf of the moving journals: every
// name and path reaches the server as the branch's base path joined with a
// path below it, or, with an open parent tree, as the child's name alone.
#include "engine/snapshot/Change.h"
#include "engine/snapshot/OpenItem.h"
#include "engine/snapshot/TreeBranch.h"

namespace {

// Read access is 0 among the STGM flags, so this mode asks for reading while it keeps other
// writers out.
const DWORD kOpenMode = STGM_SHARE_DENY_WRITE;                          // 0x20
// By the STGM convention STGM_CREATE replaces an item that already has the name, where a plain
// create would fail.
const DWORD kCreateMode = STGM_CREATE | STGM_SHARE_DENY_WRITE | STGM_WRITE; // 0x1021

// Turns the outcome of a server call into one pointer to test. After a failure, an interface that
// the call still left in the out pointer is released so that it cannot leak. After a success the
// reference passes to the caller, who must still test for null, because a null out pointer comes
// back unchanged.
template <class I>
I *Result(HRESULT hr, I *p)
{
    if (FAILED(hr)) {
        if (p)
            p->Release();
        return nullptr;
    }
    return p;
}

} // namespace

// Null for a missing item and for a leaf item alike. The child methods take a null tree as "no
// open parent" and go through the manager by path instead.
IBxTree *CTreeBranch::TreeOf(COpenItem *pItem)
{
    return pItem && pItem->GetKind() == COpenItem::kindTree ? pItem->GetTree() : nullptr;
}

// AsChange() is not const, hence the cast. A node that is no change yields an empty parent path,
// so its name is then taken as lying directly below the branch's base path.
LPCSTR CTreeBranch::ParentPathOf(const CNNode &node)
{
    const CChange *change = const_cast<CNNode &>(node).AsChange();
    return change ? change->GetParentPath() : "";
}

// The node's path below the base path. Parent path "A\B" and name "c" give "A\B\c"; an empty
// parent path gives "c" alone, and an empty name gives "A\B" without a backslash at its end.
CString CTreeBranch::NodeRelativePath(const CNNode &node)
{
    CString path = ParentPathOf(node);
    LPCSTR name = node.GetName();
    if (!path.IsEmpty() && *name)
        path += '\\';
    path += name;
    return path;
}

IBxTree *CTreeBranch::OpenChildTree(IBxTree *pParent, const CNNode &node)
{
    // Tested before the parent is looked at, so that without a manager the call fails the same way
    // with or without an open parent.
    if (!GetTreeManager())
        return nullptr;
    if (!pParent)
        return OpenTree(NodeRelativePath(node));
    CDualString name(node.GetName());
    IBxTree *tree = nullptr;
    HRESULT hr = pParent->OpenBxTree(name, kOpenMode, nullptr, 0, &tree);
    return Result(hr, tree);
}

IBxLeaf *CTreeBranch::OpenLeaf(LPCSTR lpszLeafName, LPCSTR lpszTreePath)
{
    // Has to succeed before anything else, since m_pTreeMgr is used directly further down.
    if (!GetTreeManager())
        return nullptr;
    CDualString name(lpszLeafName);
    CDualString path(static_cast<LPCSTR>(BuildPath(lpszTreePath)));
    IBxLeaf *leaf = nullptr;
    HRESULT hr = m_pTreeMgr->OpenBxLeaf(name, path, nullptr, kOpenMode, 0, &leaf);
    return Result(hr, leaf);
}

IBxLeaf *CTreeBranch::OpenChildLeaf(IBxTree *pParent, const CNNode &leaf)
{
    if (!GetTreeManager())
        return nullptr;
    // The server takes a leaf's name and the path of its tree as two arguments, so the parent path
    // goes along here and not NodeRelativePath, which would contain the leaf's name as well.
    if (!pParent)
        return OpenLeaf(leaf.GetName(), ParentPathOf(leaf));
    CDualString name(leaf.GetName());
    IBxLeaf *result = nullptr;
    HRESULT hr = pParent->OpenBxLeaf(name, nullptr, kOpenMode, 0, &result);
    return Result(hr, result);
}

IBxTree *CTreeBranch::CreateTree(LPCSTR lpszRelative, DWORD nPropSize, const BYTE *pProp)
{
    if (!GetTreeManager())
        return nullptr;
    // lpszRelative is a path below the branch; BuildPath puts the base path in front, so a caller
    // must not pass a complete path.
    CDualString path(static_cast<LPCSTR>(BuildPath(lpszRelative)));
    IBxTree *tree = nullptr;
    HRESULT hr = m_pTreeMgr->CreateBxTree(path, kCreateMode, nPropSize, pProp, &tree);
    return Result(hr, tree);
}

IBxTree *CTreeBranch::CreateChildTree(IBxTree *pParent, const CNNode &node, DWORD nPropSize, const BYTE *pProp)
{
    if (!GetTreeManager())
        return nullptr;
    if (!pParent)
        return CreateTree(NodeRelativePath(node), nPropSize, pProp);
    CDualString name(node.GetName());
    IBxTree *tree = nullptr;
    HRESULT hr = pParent->CreateBxTree(name, kCreateMode, nPropSize, pProp, &tree);
    return Result(hr, tree);
}

IBxLeaf *CTreeBranch::CreateLeaf(LPCSTR lpszLeafName, LPCSTR lpszTreePath, DWORD nPropSize, const BYTE *pProp)
{
    if (!GetTreeManager())
        return nullptr;
    CDualString name(lpszLeafName);
    CDualString path(static_cast<LPCSTR>(BuildPath(lpszTreePath)));
    IBxLeaf *leaf = nullptr;
    HRESULT hr = m_pTreeMgr->CreateBxLeaf(name, path, kCreateMode, nPropSize, pProp, &leaf);
    return Result(hr, leaf);
}

IBxLeaf *CTreeBranch::CreateChildLeaf(IBxTree *pParent, const CNNode &leaf, DWORD nPropSize, const BYTE *pProp)
{
    if (!GetTreeManager())
        return nullptr;
    if (!pParent)
        return CreateLeaf(leaf.GetName(), ParentPathOf(leaf), nPropSize, pProp);
    CDualString name(leaf.GetName());
    IBxLeaf *result = nullptr;
    HRESULT hr = pParent->CreateBxLeaf(name, kCreateMode, nPropSize, pProp, &result);
    return Result(hr, result);
}

// Unlike CreateLeaf, this takes the tree path as complete and does not pass it through BuildPath,
// so the leaf may be made outside the branch's base path. The caller gets a new item to delete, or
// null.
COpenItem *CTreeBranch::CreateLeafAt(LPCSTR lpszLeafName, LPCSTR lpszFullTreePath, DWORD nPropSize,
                                     const BYTE *pProp)
{
    if (!GetTreeManager())
        return nullptr;
    CDualString name(lpszLeafName);
    CDualString path(lpszFullTreePath ? lpszFullTreePath : "");
    IBxLeaf *leaf = nullptr;
    HRESULT hr = m_pTreeMgr->CreateBxLeaf(name, path, kCreateMode, nPropSize, pProp, &leaf);
    leaf = Result(hr, leaf);
    // No Release follows, so the reference from the server is left to the new item.
    return leaf ? new COpenItem(leaf) : nullptr;
}

BOOL CTreeBranch::DeleteTree(IBxTree *pParent, const CNNode &node)
{
    if (!GetTreeManager())
        return FALSE;
    if (pParent) {
        CDualString name(node.GetName());
        return SUCCEEDED(pParent->DeleteBxTree(name, 0));
    }
    // A tree is deleted by its whole path, its own name included, whereas DeleteLeaf passes the
    // name and the containing tree's path separately.
    CDualString path(static_cast<LPCSTR>(BuildPath(NodeRelativePath(node))));
    return SUCCEEDED(m_pTreeMgr->DeleteBxTree(path, 0));
}

BOOL CTreeBranch::DeleteLeaf(IBxTree *pParent, const CNNode &leaf)
{
    if (!GetTreeManager())
        return FALSE;
    CDualString name(leaf.GetName());
    if (pParent)
        return SUCCEEDED(pParent->DeleteBxLeaf(name, 0));
    CDualString path(static_cast<LPCSTR>(BuildPath(ParentPathOf(leaf))));
    return SUCCEEDED(m_pTreeMgr->DeleteBxLeaf(name, path, 0));
}

// IsSubtree() decides between tree and leaf. The returned item is the caller's to delete, and null
// means that the server did not create it. A parent item that holds a leaf counts as no parent,
// and the node is then created by its path.
COpenItem *CTreeBranch::CreateItem(COpenItem *pParent, const CNNode &node, DWORD nPropSize, const BYTE *pProp)
{
    IBxTree *parent = TreeOf(pParent);
    if (node.IsSubtree()) {
        IBxTree *tree = CreateChildTree(parent, node, nPropSize, pProp);
        return tree ? new COpenItem(tree) : nullptr;
    }
    IBxLeaf *leaf = CreateChildLeaf(parent, node, nPropSize, pProp);
    return leaf ? new COpenItem(leaf) : nullptr;
}

COpenItem *CTreeBranch::OpenItem(COpenItem *pParent, const CNNode &node)
{
    IBxTree *parent = TreeOf(pParent);
    COpenItem *item = nullptr;
    if (node.IsSubtree()) {
        if (IBxTree *tree = OpenChildTree(parent, node))
            item = new COpenItem(tree);
    } else if (IBxLeaf *leaf = OpenChildLeaf(parent, node)) {
        item = new COpenItem(leaf);
    }
    // An item that cannot give its information is dropped here, so a caller that gets an item
    // knows GetInfo() has succeeded once. CreateItem makes no such test.
    if (item && !item->GetInfo()) {
        delete item;
        item = nullptr;
    }
    return item;
}

// The node's kind is not looked at: the caller picks this method for a subtree and DeleteLeafItem
// for a leaf.
BOOL CTreeBranch::DeleteTreeItem(COpenItem *pParent, const CNNode &node)
{
    return DeleteTree(TreeOf(pParent), node);
}

BOOL CTreeBranch::DeleteLeafItem(COpenItem *pParent, const CNNode &leaf)
{
    return DeleteLeaf(TreeOf(pParent), leaf);
}
