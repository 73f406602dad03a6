// CTreeBranch: a named category of a snapshot (a drive root, a registry
// hive, a special folder) that marks one node of the tree as its top and
// reaches its storage on a tree server through its base path.
#pragma once

#include "engine/snapshot/NVTree.h"
#include "engine/snapshot/UIRoot.h"

#include "common/DualString.h"

class COpenItem;
class CTreeRoot;

class CTreeBranch : public CUIRoot {
public:
    static CTreeBranch *Create(CTreeRoot *pRoot);
    CTreeBranch();
    ~CTreeBranch() override;

    // Keeps at most 259 bytes, drops one trailing "\" beyond a drive root;
    // with bWantShort also the 8.3 form when it differs.
    void SetBasePath(LPCSTR lpszPath, BOOL bWantShort);
    void InitTopNode(CNVTree *pRootTree, CBlockCursor &cursor);
    void InitNestedNode(CNVTree *pRootTree);
    CNNode *BindNewChild(CNVTree *pParent, const BXTREEINFO &info, CBlockCursor &cursor);
    void BindSubtree(CNVTree *pNode, CTreeBranch *pOldBranch);
    // Reads node's children from the server (live roots only).
    void LoadChildren(CNVTree *pNode);

    CNVBTree *GetNode() const { return m_pTopNode; }
    void SetNode(CNVBTree *pNode) { m_pTopNode = pNode; }
    LPCSTR GetKind() const { return m_strKind; }
    void SetKind(LPCSTR lpszKind) { m_strKind = lpszKind; }
    DWORD GetId() const { return m_dwId; }
    void SetId(DWORD dwId) { m_dwId = dwId; }
    LPCSTR GetBasePath() const { return m_strBasePath; }
    LPCSTR GetShortBasePath() const { return m_strShortBasePath; }
    CTreeRoot *GetTreeRoot() const { return m_pTreeRoot; }
    void SetTreeRoot(CTreeRoot *pRoot) { m_pTreeRoot = pRoot; }
    CString GetRelativePath(const CNNode *pNode) const;

    // The base path, then "\" (unless the base is empty or ends with one)
    // and the relative part when there is one.
    CString BuildPath(LPCSTR lpszRelative) const;

    // The tree root's manager, borrowed; FALSE without one.
    BOOL GetTreeManager();
    IBxTree *OpenTree(LPCSTR lpszRelative);

    // Storage operations for the journals. The journal node names the item
    // (its flags bit 0 tells tree from leaf); a node at the top of its
    // journal also gives its parent's path below the base path. With an open
    // parent only the name goes to the server.
    IBxTree *OpenChildTree(IBxTree *pParent, const CNNode &node);
    IBxLeaf *OpenLeaf(LPCSTR lpszLeafName, LPCSTR lpszTreePath);
    IBxLeaf *OpenChildLeaf(IBxTree *pParent, const CNNode &leaf);
    IBxTree *CreateTree(LPCSTR lpszRelative, DWORD nPropSize, const BYTE *pProp);
    IBxTree *CreateChildTree(IBxTree *pParent, const CNNode &node, DWORD nPropSize, const BYTE *pProp);
    IBxLeaf *CreateLeaf(LPCSTR lpszLeafName, LPCSTR lpszTreePath, DWORD nPropSize, const BYTE *pProp);
    IBxLeaf *CreateChildLeaf(IBxTree *pParent, const CNNode &leaf, DWORD nPropSize, const BYTE *pProp);
    COpenItem *CreateLeafAt(LPCSTR lpszLeafName, LPCSTR lpszFullTreePath, DWORD nPropSize, const BYTE *pProp);
    BOOL DeleteTree(IBxTree *pParent, const CNNode &node);
    BOOL DeleteLeaf(IBxTree *pParent, const CNNode &leaf);

    COpenItem *CreateItem(COpenItem *pParent, const CNNode &node, DWORD nPropSize, const BYTE *pProp);
    COpenItem *OpenItem(COpenItem *pParent, const CNNode &node);
    BOOL DeleteTreeItem(COpenItem *pParent, const CNNode &node);
    BOOL DeleteLeafItem(COpenItem *pParent, const CNNode &leaf);

    // The journal node's path below the base: its parent path, "" and its
    // name. A node that is no journal node has no parent path.
    static CString NodeRelativePath(const CNNode &node);
    static LPCSTR ParentPathOf(const CNNode &node);

    void AppendContextMenu(HMENU hMenu) override;
    void Open() override;
    void OnOpen();
    void ShowProperties() override;
    // Item record, base path, short base path, id, kind label.
    void SerializeRecord(CArcArchive &ar) override;

    // Set by the tree root for branches inside another branch.
    BOOL IsNested() const { return m_bNested; }
    void SetNested(BOOL bNested) { m_bNested = bNested; }
    // Set when the branch of a live snapshot has been counted completely
    // (its size page): it then reads as a current snapshot.
    BOOL IsCounted() const { return m_bCounted; }
    void SetCounted(BOOL bCounted) { m_bCounted = bCounted; }

protected:
    CTreeRoot *m_pTreeRoot;
    CNVBTree *m_pTopNode;
    DWORD m_dwId;
    CString m_strBasePath;
    CString m_strShortBasePath;
    CString m_strKind;
    IBxTreeMgr *m_pTreeMgr; // borrowed from the tree root
    BOOL m_bNested;
    BOOL m_bCounted;

    static IBxTree *TreeOf(COpenItem *pItem);

    DECLARE_MESSAGE_MAP()
};
