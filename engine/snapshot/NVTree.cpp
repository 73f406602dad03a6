#include "engine/snapshot/NVTree.h"
#include "engine/snapshot/TreeBranch.h"

#include <algorithm>
#include <cstring>
#include <mbstring.h>

CNVTree::CNVTree(DWORD flags) : CNNode(flags) {}

CNVTree::~CNVTree()
{
    ClearChildren();
}

BOOL CNVTree::Reserve(UINT nTrees, UINT nLeaves, CBlockCursor &cursor)
{
    cursor = CBlockCursor();
    if (static_cast<ULONGLONG>(nTrees) + nLeaves > kMaxChildren)
        return FALSE;
    m_children.reserve(m_children.size() + nTrees + nLeaves);
    cursor.nTrees = nTrees;
    cursor.nLeaves = nLeaves;
    return TRUE;
}

CNNode *CNVTree::CreateChild(DWORD flags, CBlockCursor &)
{
    CNNode *child = (flags & NODE_SUBTREE) ? static_cast<CNNode *>(new CNVTree(flags)) : new CNNode(flags);
    AppendChild(child);
    return child;
}

void CNVTree::LoadComplete(CBlockCursor &) {}

void CNVTree::DeleteChild(CNNode *child)
{
    delete child;
}

void CNVTree::SetBranch(CTreeBranch *) {}

void CNVTree::MarkSorted()
{
    SetFlags(GetFlags() | NODE_SORTED);
}

CNNode *CNVTree::CreateChildFromInfo(const BXTREEINFO &info, CBlockCursor &cursor)
{
    const DWORD flags = info.dwType == BXTYPE_TREE ? NODE_SUBTREE : NODE_LOADED;
    CNNode *child = CreateChild(flags, cursor);
    if (child)
        child->SetFromInfo(info);
    return child;
}

void CNVTree::AppendChild(CNNode *child)
{
    child->SetParent(this);
    m_children.push_back(child);
}

CNNode *CNVTree::ReleaseChild(size_t i)
{
    CNNode *child = m_children[i];
    m_children.erase(m_children.begin() + static_cast<std::ptrdiff_t>(i));
    child->SetParent(nullptr);
    return child;
}

void CNVTree::ClearChildren()
{
    for (CNNode *child : m_children) {
        child->SetParent(nullptr);
        DeleteChild(child);
    }
    m_children.clear();
}

void CNVTree::EnsureLoaded()
{
    if (IsLoaded())
        return;
    // Set first: a server that reports this folder inside itself (a link
    // loop) must not make the load recurse.
    SetFlags(GetFlags() | NODE_LOADED);
    if (CTreeBranch *branch = GetBranch()) {
        branch->LoadChildren(this);
        SortChildren();
        MarkSorted();
    }
}

bool CNVTree::ChildLess(const CNNode *a, const CNNode *b)
{
    int c = _mbsicmp(reinterpret_cast<const unsigned char *>(a->GetName()),
                     reinterpret_cast<const unsigned char *>(b->GetName()));
    if (c != 0)
        return c < 0;
    return a->IsSubtree() && !b->IsSubtree();
}

void CNVTree::SortChildren()
{
    std::stable_sort(m_children.begin(), m_children.end(), &CNVTree::ChildLess);
}

UINT CNVTree::CountSubtrees() const
{
    UINT n = 0;
    for (const CNNode *child : m_children)
        if (child->IsSubtree())
            ++n;
    return n;
}

size_t CNVTree::FindChildPos(LPCSTR name)
{
    EnsureLoaded();
    if (!name)
        name = "";
    if (GetFlags() & NODE_SORTED) {
        size_t lo = 0, hi = m_children.size();
        while (lo < hi) {
            size_t mid = lo + (hi - lo) / 2;
            if (m_children[mid]->CompareName(name) < 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        if (lo < m_children.size() && m_children[lo]->CompareName(name) == 0)
            return lo;
        return m_children.size();
    }
    for (size_t i = 0; i < m_children.size(); ++i)
        if (m_children[i]->CompareName(name) == 0)
            return i;
    return m_children.size();
}

CNNode *CNVTree::FindChild(LPCSTR name)
{
    size_t pos = FindChildPos(name);
    return pos < m_children.size() ? m_children[pos] : nullptr;
}

CNNode *CNVTree::FindByPath(LPCSTR path)
{
    char copy[520];
    lstrcpynA(copy, path ? path : "", sizeof copy);
    CNNode *current = this;
    char *p = copy;
    while (*p) {
        while (*p == '\\')
            ++p;
        if (!*p)
            break;
        char *piece = p;
        // Split on "\" bytes that are not the second byte of a DBCS character.
        while (*p && *p != '\\')
            p = CharNextA(p);
        if (*p)
            *p++ = '\0';
        CNVTree *tree = current->AsTree();
        if (!tree)
            return nullptr;
        current = tree->FindChild(piece);
        if (!current)
            return nullptr;
    }
    return current;
}

CNVBTree::CNVBTree(DWORD flags) : CNVTree(flags), m_pBranch(nullptr) {}
