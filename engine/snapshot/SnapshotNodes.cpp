/*
 * Fills disk, registry and INI nodes from server records, compares them for the size column, and
 * lets a disk folder be found by a second, 8.3 name. Each SetFromInfo lets CNNode take the common
 * part of the BXTREEINFO first, then keeps what its own kind adds. The 8.3 name is stored only
 * when it differs from the long one, so an empty string means there is nothing extra to match.
 */
#include "engine/snapshot/SnapshotNodes.h"

#include <cstring>
#include <mbstring.h>

namespace {

int Sign(ULONGLONG a, ULONGLONG b)
{
    return a > b ? 1 : (a < b ? -1 : 0);
}

// Disk and registry rows sort on the size column only, within their kind.
template <class Tree, class Leaf>
int CompareSizes(const CNNode &self, const CNNode &other, int nColumn)
{
    if (nColumn != 1)
        return 0;
    // Rows of another kind tie with 0, as do other columns.
    if (!dynamic_cast<const Tree *>(&other) && !dynamic_cast<const Leaf *>(&other))
        return 0;
    // Folders count as size 0: two folders tie, and a folder against a 10-byte file gives Sign(0,
    // 10) = -1.
    return Sign(self.IsSubtree() ? 0 : self.GetSize(), other.IsSubtree() ? 0 : other.GetSize());
}

} // namespace

// ---- disk

CDiskTree::CDiskTree(DWORD flags) : CTLAllocator(flags), m_pszShortName(DupName(nullptr)) {}

CDiskTree::~CDiskTree()
{
    FreeName(m_pszShortName);
}

void CDiskTree::SetShortName(LPCSTR name)
{
    // The copy comes before the free, so name may point into the current short name.
    LPSTR copy = DupName(name);
    FreeName(m_pszShortName);
    m_pszShortName = copy;
}

int CDiskTree::CompareName(LPCSTR name) const
{
    // The first byte is read without a null test, so the field must always hold a string. Only an
    // exact match on the 8.3 name ends here; the order otherwise follows the long name.
    if (*m_pszShortName && name &&
        _mbsicmp(reinterpret_cast<const unsigned char *>(m_pszShortName),
                 reinterpret_cast<const unsigned char *>(name)) == 0)
        return 0;
    return CNNode::CompareName(name);
}

void CDiskTree::SetFromInfo(const BXTREEINFO &info)
{
    CNNode::SetFromInfo(info);
    SetPropertiesFromInfo(info);
    // One byte longer than the record's field and zeroed, so a name that fills the whole field
    // still ends in a null.
    char shortName[sizeof(BXDISKPROPS::szShortName) + 1] = {0};
    if (info.pProp && info.nPropSize >= BXDISK_PROP_SIZE) {
        const BXDISKPROPS *props = reinterpret_cast<const BXDISKPROPS *>(info.pProp);
        std::memcpy(shortName, props->szShortName, sizeof props->szShortName);
    }
    // The comparison needs the long name that CNNode::SetFromInfo has just set. An absent or too
    // short property block leaves shortName empty, which clears an earlier 8.3 name.
    if (shortName[0] && _mbsicmp(reinterpret_cast<const unsigned char *>(shortName),
                                 reinterpret_cast<const unsigned char *>(GetName())) != 0)
        SetShortName(shortName);
    else
        SetShortName(nullptr);
}

int CDiskTree::CompareForSort(const CNNode &other, int nColumn) const
{
    return CompareSizes<CDiskTree, CDiskLeaf>(*this, other, nColumn);
}

void CDiskTree::MarkSorted()
{
    // A folder with subfolders stays unsorted: its subfolders must also be
    // found by their 8.3 names, which the name order does not follow.
    if (CountSubtrees() == 0)
        CNVTree::MarkSorted();
}

CDiskLeaf::CDiskLeaf(DWORD flags) : CNNode(flags), m_size(0) {}

void CDiskLeaf::SetFromInfo(const BXTREEINFO &info)
{
    CNNode::SetFromInfo(info);
    SetPropertiesFromInfo(info);
    m_size = info.cbSize.QuadPart;
}

int CDiskLeaf::CompareForSort(const CNNode &other, int nColumn) const
{
    return CompareSizes<CDiskTree, CDiskLeaf>(*this, other, nColumn);
}

// ---- registry

CRegTree::CRegTree(DWORD flags) : CTLAllocator(flags) {}

int CRegTree::CompareForSort(const CNNode &other, int nColumn) const
{
    return CompareSizes<CRegTree, CRegLeaf>(*this, other, nColumn);
}

CRegLeaf::CRegLeaf(DWORD flags) : CNNode(flags), m_size(0) {}

void CRegLeaf::SetFromInfo(const BXTREEINFO &info)
{
    CNNode::SetFromInfo(info);
    m_size = info.cbSize.LowPart;
}

int CRegLeaf::CompareForSort(const CNNode &other, int nColumn) const
{
    return CompareSizes<CRegTree, CRegLeaf>(*this, other, nColumn);
}

// ---- INI

CIniTree::CIniTree(DWORD flags) : CTLAllocator(flags) {}

CIniLeaf::CIniLeaf(DWORD flags) : CNNode(flags), m_size(0) {}

void CIniLeaf::SetFromInfo(const BXTREEINFO &info)
{
    CNNode::SetFromInfo(info);
    m_size = info.cbSize.LowPart;
}
