// A node of a snapshot tree: a name, a parent and the flags word. Subtrees
// (CNVTree) own their children; the journal classes derive from these too.
#pragma once

#include <windows.h>

#include "engine/snapshot/NodeFlags.h"
#include "platform/framework/AfxString.h"
#include "servers/contract/BxContract.h"

class CArcArchive;
class CProgressStep;
class CNVTree;
class CTreeBranch;
class CChange;

class CNNode {
public:
    explicit CNNode(DWORD flags = 0);
    virtual ~CNNode();

    // Storing, the caller has written this node's flags word; loading, the
    // node was made from the flags word just read.
    virtual void Serialize(CArcArchive &ar, CProgressStep &step);
    // The node's own data (name and the fields of its kind).
    virtual void SerializeData(CArcArchive &ar);
    // Case-insensitive multibyte comparison of this node's name with name.
    virtual int CompareName(LPCSTR name) const;
    virtual void SetFromInfo(const BXTREEINFO &info);
    // Fills the "Size" column (1) of a list-view row; FALSE only when the
    // control rejects the change.
    virtual BOOL SetListItem(HWND hList, int nItem);
    // List-window order of two rows on a column (1, -1 or 0).
    virtual int CompareForSort(const CNNode &other, int nColumn) const;
    virtual CTreeBranch *GetBranch() const;
    virtual ULONGLONG GetSize() const;
    // This node as a journal node; null for snapshot nodes.
    virtual CChange *AsChange();

    LPCSTR GetName() const { return m_pszName; }
    void SetName(LPCSTR name);
    // Takes the name of a node that outlives this one, without a copy of
    // its own (a journal node shares its name with the snapshot node it
    // stands for).
    void BorrowName(const CNNode &other);
    // The flags word as files store it.
    DWORD GetFlags() const { return m_dwFlags & ~kNameBorrowed; }
    void SetFlags(DWORD flags) { m_dwFlags = (flags & ~kNameBorrowed) | (m_dwFlags & kNameBorrowed); }
    BOOL IsSubtree() const { return (m_dwFlags & NODE_SUBTREE) != 0; }
    BOOL IsLoaded() const { return (m_dwFlags & NODE_LOADED) != 0; }
    // The node as a subtree, null for a leaf (subtrees are always CNVTree).
    CNVTree *AsTree();
    const CNVTree *AsTree() const;

    CNVTree *GetParent() const { return m_pParent; }
    void SetParent(CNVTree *parent) { m_pParent = parent; }
    // Names below ancestor down to this node, joined by "\"; empty for the
    // ancestor itself (which must lie on the parent chain, or be null for
    // the path from the top).
    CString GetRelativePath(const CNNode *ancestor) const;
    CNNode *GetRoot();
    BOOL IsAncestorOf(const CNNode *node) const;
    // Depth below the top: 0 for the top node.
    int GetDepth() const;

protected:
    // Names are kept in one exact-size allocation (or a shared empty text):
    // a snapshot holds hundreds of thousands of them.
    static LPSTR DupName(LPCSTR name);
    static void FreeName(LPSTR name);
    static LPSTR NameFromInfo(const BXTREEINFO &info);
    void AdoptName(LPSTR name);

private:
    // Beside the flags word's bits, never stored: the name belongs to another node.
    static const DWORD kNameBorrowed = 0x80000000;

    CNVTree *m_pParent;
    LPSTR m_pszName;
    DWORD m_dwFlags;

    CNNode(const CNNode &) = delete;
    CNNode &operator=(const CNNode &) = delete;
};
