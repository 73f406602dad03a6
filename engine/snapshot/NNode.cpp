#include "engine/snapshot/NNode.h"
#include "engine/snapshot/NVTree.h"

#include "platform/framework/AfxException.h"

#include <cstdlib>
#include <cstring>
#include <mbstring.h>

namespace {
char g_emptyName[1] = {0};
}

CNNode::CNNode(DWORD flags) : m_pParent(nullptr), m_pszName(g_emptyName), m_dwFlags(flags & ~kNameBorrowed) {}

CNNode::~CNNode()
{
    if (!(m_dwFlags & kNameBorrowed))
        FreeName(m_pszName);
}

LPSTR CNNode::DupName(LPCSTR name)
{
    if (!name || !*name)
        return g_emptyName;
    const size_t n = std::strlen(name) + 1;
    LPSTR copy = static_cast<LPSTR>(std::malloc(n));
    if (!copy)
        AfxThrowMemoryException();
    std::memcpy(copy, name, n);
    return copy;
}

void CNNode::FreeName(LPSTR name)
{
    if (name != g_emptyName)
        std::free(name);
}

LPSTR CNNode::NameFromInfo(const BXTREEINFO &info)
{
    if (!info.pwcsName || !*info.pwcsName)
        return g_emptyName;
    int n = WideCharToMultiByte(CP_ACP, 0, info.pwcsName, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1)
        return g_emptyName;
    LPSTR name = static_cast<LPSTR>(std::malloc(static_cast<size_t>(n)));
    if (!name)
        AfxThrowMemoryException();
    WideCharToMultiByte(CP_ACP, 0, info.pwcsName, -1, name, n, nullptr, nullptr);
    return name;
}

void CNNode::AdoptName(LPSTR name)
{
    if (!(m_dwFlags & kNameBorrowed))
        FreeName(m_pszName);
    m_dwFlags &= ~kNameBorrowed;
    m_pszName = name;
}

void CNNode::BorrowName(const CNNode &other)
{
    AdoptName(g_emptyName);
    m_pszName = other.m_pszName;
    m_dwFlags |= kNameBorrowed;
}

void CNNode::SetName(LPCSTR name)
{
    AdoptName(DupName(name));
}

int CNNode::CompareName(LPCSTR name) const
{
    return _mbsicmp(reinterpret_cast<const unsigned char *>(m_pszName),
                    reinterpret_cast<const unsigned char *>(name ? name : ""));
}

void CNNode::SetFromInfo(const BXTREEINFO &info)
{
    AdoptName(NameFromInfo(info));
}

BOOL CNNode::SetListItem(HWND, int)
{
    return TRUE;
}

int CNNode::CompareForSort(const CNNode &, int) const
{
    return 0;
}

CTreeBranch *CNNode::GetBranch() const
{
    return m_pParent ? m_pParent->GetBranch() : nullptr;
}

ULONGLONG CNNode::GetSize() const
{
    return 0;
}

CChange *CNNode::AsChange()
{
    return nullptr;
}

CNVTree *CNNode::AsTree()
{
    return IsSubtree() ? static_cast<CNVTree *>(this) : nullptr;
}

const CNVTree *CNNode::AsTree() const
{
    return IsSubtree() ? static_cast<const CNVTree *>(this) : nullptr;
}

CString CNNode::GetRelativePath(const CNNode *ancestor) const
{
    // Collect the chain first so the path is built front to back once.
    const CNNode *chain[256];
    std::vector<const CNNode *> deep;
    int n = 0;
    for (const CNNode *p = this; p && p != ancestor; p = p->m_pParent) {
        if (n < 256)
            chain[n++] = p;
        else
            deep.push_back(p);
    }
    CString path;
    for (size_t i = deep.size(); i-- > 0;) {
        if (!path.IsEmpty())
            path += '\\';
        path += deep[i]->m_pszName;
    }
    while (n-- > 0) {
        if (!path.IsEmpty())
            path += '\\';
        path += chain[n]->m_pszName;
    }
    return path;
}

CNNode *CNNode::GetRoot()
{
    CNNode *p = this;
    while (p->m_pParent)
        p = p->m_pParent;
    return p;
}

BOOL CNNode::IsAncestorOf(const CNNode *node) const
{
    for (const CNNode *p = node; p; p = p->m_pParent)
        if (p == this)
            return TRUE;
    return FALSE;
}

int CNNode::GetDepth() const
{
    int depth = 0;
    for (const CNNode *p = m_pParent; p; p = p->m_pParent)
        ++depth;
    return depth;
}
