// The node classes of the three kinds of snapshot: disk folders and files,
// registry keys and values, INI sections and keys.
#pragma once

#include "engine/snapshot/TLAllocator.h"

class CDiskLeaf;
class CRegLeaf;
class CIniLeaf;

// Hooks of the disk kinds for the server's property block; a snapshot keeps
// no more of it than the folder's 8.3 name, so they do nothing.
class CDiskProperties {
public:
    void SetPropertiesFromInfo(const BXTREEINFO &) {}
    void SerializeProperties(CArcArchive &) {}
};

class CDiskTree : public CTLAllocator<CDiskTree, CDiskLeaf, CNVBTree>, public CDiskProperties {
public:
    explicit CDiskTree(DWORD flags = NODE_SUBTREE);
    ~CDiskTree() override;

    void SerializeData(CArcArchive &ar) override;
    int CompareName(LPCSTR name) const override;
    void SetFromInfo(const BXTREEINFO &info) override;
    BOOL SetListItem(HWND hList, int nItem) override;
    int CompareForSort(const CNNode &other, int nColumn) const override;
    void MarkSorted() override;

    // The 8.3 name; empty when it equals the long name.
    LPCSTR GetShortName() const { return m_pszShortName; }
    void SetShortName(LPCSTR name);

private:
    LPSTR m_pszShortName;
};

class CDiskLeaf : public CNNode, public CDiskProperties {
public:
    explicit CDiskLeaf(DWORD flags = NODE_LOADED);

    void SerializeData(CArcArchive &ar) override;
    void SetFromInfo(const BXTREEINFO &info) override;
    BOOL SetListItem(HWND hList, int nItem) override;
    int CompareForSort(const CNNode &other, int nColumn) const override;
    ULONGLONG GetSize() const override { return m_size; }
    void SetSize(ULONGLONG size) { m_size = size; }

private:
    // The whole file size: files of 4 GiB and more are common enough.
    ULONGLONG m_size;
};

class CRegTree : public CTLAllocator<CRegTree, CRegLeaf, CNVBTree> {
public:
    explicit CRegTree(DWORD flags = NODE_SUBTREE);
    BOOL SetListItem(HWND hList, int nItem) override;
    int CompareForSort(const CNNode &other, int nColumn) const override;
};

class CRegLeaf : public CNNode {
public:
    explicit CRegLeaf(DWORD flags = NODE_LOADED);

    void SerializeData(CArcArchive &ar) override;
    void SetFromInfo(const BXTREEINFO &info) override;
    BOOL SetListItem(HWND hList, int nItem) override;
    int CompareForSort(const CNNode &other, int nColumn) const override;
    ULONGLONG GetSize() const override { return m_size; }
    void SetSize(DWORD size) { m_size = size; }

private:
    DWORD m_size; // the value's data size
};

class CIniTree : public CTLAllocator<CIniTree, CIniLeaf, CNVBTree> {
public:
    explicit CIniTree(DWORD flags = NODE_SUBTREE);
};

class CIniLeaf : public CNNode {
public:
    explicit CIniLeaf(DWORD flags = NODE_LOADED);

    void SerializeData(CArcArchive &ar) override;
    void SetFromInfo(const BXTREEINFO &info) override;
    ULONGLONG GetSize() const override { return m_size; }
    void SetSize(DWORD size) { m_size = size; }

private:
    DWORD m_size;
};
