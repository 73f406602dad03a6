/*
 * Connects a branch's base path on a tree server with the nodes that show it. SetBasePath must
 * come first; then InitTopNode creates the top node from the server's record, or InitNestedNode
 * adopts a node that already exists in the tree. LoadChildren later fills one folder at a time,
 * with a path relative to that top node. Server access here runs through OpenTree, whose caller
 * must release the tree it gets. The menu command and Open both end in OnOpen, which passes the
 * branch to the window host.
 */
#include "engine/snapshot/TreeBranch.h"
#include "engine/snapshot/Machine.h"
#include "engine/snapshot/SnapshotRes.h"
#include "engine/snapshot/TreeRoot.h"
#include "engine/snapshot/UIWindowHost.h"

#include "platform/framework/AfxMsgBox.h"

#include <cstring>
#include <mbstring.h>

BEGIN_MESSAGE_MAP(CTreeBranch, CUIRoot)
    ON_COMMAND(ID_ITEM_OPEN, OnOpen)
END_MESSAGE_MAP()

CTreeBranch *CTreeBranch::Create(CTreeRoot *pRoot)
{
    CTreeBranch *branch = new CTreeBranch;
    branch->m_pTreeRoot = pRoot;
    return branch;
}

CTreeBranch::CTreeBranch()
    : m_pTreeRoot(nullptr), m_pTopNode(nullptr), m_dwId(0), m_pTreeMgr(nullptr), m_bNested(FALSE),
      m_bCounted(FALSE)
{
}

CTreeBranch::~CTreeBranch() {}

void CTreeBranch::SetBasePath(LPCSTR lpszPath, BOOL bWantShort)
{
    char path[260];
    lstrcpynA(path, lpszPath ? lpszPath : "", sizeof path);
    size_t n = std::strlen(path);
    // "C:\" has length 3 and keeps its backslash, while "C:\Temp\" has length 8 and becomes
    // "C:\Temp".
    if (n > 3 && path[n - 1] == '\\')
        path[n - 1] = '\0';
    m_strBasePath = path;
    m_strShortBasePath.Empty();
    if (bWantShort) {
        char shortPath[260];
        DWORD got = GetShortPathNameA(path, shortPath, sizeof shortPath);
        // GetShortPathNameA returns 0 on failure and the size it needs when the buffer is too
        // small; both leave the short path empty.
        if (got && got < sizeof shortPath && m_strBasePath.CompareNoCase(shortPath) != 0)
            m_strShortBasePath = shortPath;
    }
}

CString CTreeBranch::BuildPath(LPCSTR lpszRelative) const
{
    CString path = m_strBasePath;
    if (lpszRelative && *lpszRelative) {
        if (!path.IsEmpty() && path[path.GetLength() - 1] != '\\')
            path += '\\';
        path += lpszRelative;
    }
    return path;
}

CString CTreeBranch::GetRelativePath(const CNNode *pNode) const
{
    if (!m_pTopNode || !pNode)
        return CString();
    return pNode->GetRelativePath(m_pTopNode);
}

BOOL CTreeBranch::GetTreeManager()
{
    // Fetched again on each call, so a manager that the root has changed or dropped is not used
    // from an old pointer.
    m_pTreeMgr = m_pTreeRoot ? m_pTreeRoot->GetTreeManager() : nullptr;
    return m_pTreeMgr != nullptr;
}

IBxTree *CTreeBranch::OpenTree(LPCSTR lpszRelative)
{
    if (!GetTreeManager())
        return nullptr;
    CDualString path(static_cast<LPCSTR>(BuildPath(lpszRelative)));
    IBxTree *tree = nullptr;
    HRESULT hr = m_pTreeMgr->OpenBxTree(path, nullptr, STGM_SHARE_DENY_WRITE, nullptr, 0, &tree);
    if (FAILED(hr)) {
        if (tree)
            tree->Release();
        return nullptr;
    }
    return tree;
}

void CTreeBranch::InitTopNode(CNVTree *pRootTree, CBlockCursor &cursor)
{
    // Cleared first, so a failure to open the tree, read its record or create the node leaves the
    // branch without a top node.
    m_pTopNode = nullptr;
    IBxTree *tree = OpenTree("");
    if (!tree)
        return;
    BXTREEINFO info;
    std::memset(&info, 0, sizeof info);
    if (SUCCEEDED(tree->Info(&info, STATFLAG_NONAME))) {
        info.dwType = BXTYPE_TREE; // the base path is a tree whatever the record says
        CNNode *node = BindNewChild(pRootTree, info, cursor);
        // Both blocks belong to this caller and are freed whether or not a node was made. The
        // memset above keeps unset pointers null, which CoTaskMemFree ignores.
        CoTaskMemFree(info.pProp);
        CoTaskMemFree(info.pwcsName);
        if (node) {
            // A drive root is named by its letter and colon, so that paths
            // on the drive are found from the root tree.
            if (m_strBasePath.GetLength() == 3 && m_strBasePath[1] == ':' && m_strBasePath[2] == '\\')
                node->SetName(m_strBasePath.Left(2));
            else
                node->SetName(m_strBasePath);
            m_pTopNode = dynamic_cast<CNVBTree *>(node);
        }
    }
    tree->Release();
}

void CTreeBranch::InitNestedNode(CNVTree *pRootTree)
{
    CNNode *node = pRootTree->FindByPath(m_strBasePath);
    m_pTopNode = node && node->IsSubtree() ? dynamic_cast<CNVBTree *>(node) : nullptr;
    // The outer branch is read before BindSubtree replaces it on the node, since it decides which
    // nodes below change hands.
    if (m_pTopNode)
        BindSubtree(m_pTopNode, m_pTopNode->GetBranch());
}

CNNode *CTreeBranch::BindNewChild(CNVTree *pParent, const BXTREEINFO &info, CBlockCursor &cursor)
{
    CNNode *child = pParent->CreateChildFromInfo(info, cursor);
    if (child && child->IsSubtree())
        child->AsTree()->SetBranch(this);
    return child;
}

void CTreeBranch::BindSubtree(CNVTree *pNode, CTreeBranch *pOldBranch)
{
    pNode->SetBranch(this);
    // An unloaded folder has no children to rebind; they get their branch from BindNewChild when
    // LoadChildren creates them.
    if (!pNode->IsLoaded())
        return;
    for (size_t i = 0; i < pNode->GetChildCount(); ++i) {
        CNNode *child = pNode->GetChild(i);
        // The walk stops at a subtree held by a different branch, so another nested branch inside
        // this one keeps its nodes.
        if (child->IsSubtree() && child->GetBranch() == pOldBranch)
            BindSubtree(child->AsTree(), pOldBranch);
    }
}

void CTreeBranch::LoadChildren(CNVTree *pNode)
{
    // Without a top node GetRelativePath returns an empty path, and OpenTree would then list the
    // base path's children under whatever folder was asked for.
    if (!m_pTreeRoot || m_pTreeRoot->GetState() != CTreeRoot::stateLive || !m_pTopNode)
        return;
    IBxTree *tree = OpenTree(GetRelativePath(pNode));
    if (!tree)
        return;
    DWORD nTrees = 0, nLeaves = 0;
    CBlockCursor cursor;
    // Room must be reserved before a child is created, because CTLAllocator builds children in one
    // block of exactly the counted size. It also refuses a second Reserve, so a folder is filled
    // once.
    if (FAILED(tree->CountChildren(&nTrees, &nLeaves)) ||
        !pNode->Reserve(nTrees, nLeaves, cursor)) {
        tree->Release();
        return;
    }
    IEnumBxTreeInfo *e = nullptr;
    if (SUCCEEDED(tree->EnumChildren(0, nullptr, 0, &e)) && e) {
        BXTREEINFO info;
        ULONG got = 0;
        std::memset(&info, 0, sizeof info);
        while (e->Next(1, &info, &got) == S_OK && got == 1) {
            // The server may list more than it counted (the folder changed
            // in between): the surplus of a kind is dropped.
            UINT &left = info.dwType == BXTYPE_TREE ? cursor.nTrees : cursor.nLeaves;
            if (left) {
                UINT before = left;
                BindNewChild(pNode, info, cursor);
                // CTLAllocator::CreateChild lowers the count itself; the test avoids lowering it
                // twice. With 2 leaves counted and 3 listed, left goes 2, 1, 0 and the third is
                // dropped. A child that could not be created also uses up its place.
                if (left == before) // a kind whose cursor does not count
                    --left;
            }
            // Outside the test above, so that dropped entries are freed too.
            CoTaskMemFree(info.pwcsName);
            CoTaskMemFree(info.pProp);
            // Makes a field that the next call leaves unset null instead of a pointer that was
            // just freed.
            std::memset(&info, 0, sizeof info);
            got = 0;
        }
        e->Release();
    }
    pNode->LoadComplete(cursor);
    tree->Release();
}

void CTreeBranch::AppendContextMenu(HMENU hMenu)
{
    AppendMenuText(hMenu, ID_ITEM_OPEN, IDS_SNAP_OPEN);
    CUIRoot::AppendContextMenu(hMenu);
}

void CTreeBranch::Open()
{
    OnOpen();
}

void CTreeBranch::OnOpen()
{
    if (!m_pTreeRoot)
        return;
    if (m_pTreeRoot->GetState() == CTreeRoot::stateNoSnapshot) {
        AfxMessageBox(SnapshotText(IDS_SNAP_NO_SNAPSHOT));
        return;
    }
    // A window already open for this item is brought up instead of opening a second one.
    if (ActivateOpenWindow())
        return;
    // A root without a machine gives an empty name. With machine "PC1" and branch "Fonts", the
    // pattern "%1: %2" gives "PC1: Fonts".
    CString machine = m_pTreeRoot->GetMachine() ? m_pTreeRoot->GetMachine()->GetName() : CString();
    CString title;
    title.FormatMessage(static_cast<LPCSTR>(SnapshotText(IDS_SNAP_BRANCH_TITLE)), static_cast<LPCSTR>(machine),
                        static_cast<LPCSTR>(m_strName));
    // Without a registered host the command ends here with no window.
    if (CUIWindowHost *host = GetUIWindowHost())
        host->OpenSnapshotWindow(m_pTopNode, this, m_pTreeRoot, this, title);
}

void CTreeBranch::ShowProperties()
{
    if (CUIWindowHost *host = GetUIWindowHost())
        host->ShowBranchProperties(this);
}
