/*
 * Builds, shows and tears down one computer's snapshot of a storage kind, together with the two
 * entries that present it as a whole and by category. Init comes first, because the manager and
 * the root tree are made from the type it sets. Top branches need ReserveTopBranches before
 * AddTopBranch. Nested branches are checked against what the root holds at that moment, so the top
 * branches have to be in place by then. Either way the root takes the branch over and deletes it
 * when it refuses it.
 */
#include "engine/snapshot/TreeRoot.h"
#include "engine/snapshot/Machine.h"
#include "engine/snapshot/SnapshotRes.h"
#include "engine/snapshot/TreeBranch.h"
#include "engine/snapshot/TreeType.h"
#include "engine/snapshot/UIWindowHost.h"

#include "platform/framework/AfxMsgBox.h"

// ---- "Full Snapshot"

BEGIN_MESSAGE_MAP(CTreeRootFull, CUIRoot)
    ON_COMMAND(ID_ITEM_OPEN, Open)
END_MESSAGE_MAP()

CTreeRootFull::CTreeRootFull(CTreeRoot *pRoot) : m_pRoot(pRoot)
{
    m_strName = SnapshotText(IDS_SNAP_FULL);
}

void CTreeRootFull::AppendContextMenu(HMENU hMenu)
{
    AppendMenuText(hMenu, ID_ITEM_OPEN, IDS_SNAP_OPEN);
    CUIRoot::AppendContextMenu(hMenu);
}

void CTreeRootFull::Open()
{
    if (m_pRoot->GetState() == CTreeRoot::stateNoSnapshot) {
        AfxMessageBox(SnapshotText(IDS_SNAP_NO_SNAPSHOT));
        return;
    }
    // One window per entry: if one is already open, no second is made.
    if (ActivateOpenWindow())
        return;
    CString machine = m_pRoot->GetMachine() ? m_pRoot->GetMachine()->GetName() : CString();
    CString title;
    // FormatMessage fills numbered inserts, so a translated text can put the computer, the root
    // and the entry name in another order. The computer name is empty when the root has no
    // machine.
    title.FormatMessage(static_cast<LPCSTR>(SnapshotText(IDS_SNAP_FULL_TITLE)), static_cast<LPCSTR>(machine),
                        static_cast<LPCSTR>(m_pRoot->GetName()), static_cast<LPCSTR>(m_strName));
    // GetRootTree() is null until the tree has been made, and the window needs one to show.
    m_pRoot->EnsureRootTree();
    if (CUIWindowHost *host = GetUIWindowHost())
        host->OpenSnapshotWindow(m_pRoot->GetRootTree(), nullptr, m_pRoot, this, title);
}

void CTreeRootFull::ShowProperties()
{
    m_pRoot->ShowProperties();
}

// ---- "Categories"

CTreeRootItems::CTreeRootItems(CTreeRoot *pRoot) : m_pRoot(pRoot)
{
    m_strName = SnapshotText(IDS_SNAP_CATEGORIES);
}

int CTreeRootItems::GetChildCount()
{
    return static_cast<int>(m_pRoot->GetBranches().GetCount());
}

CUIRoot *CTreeRootItems::GetChild(int nIndex)
{
    // A negative index must be caught before the cast, which would turn it into a huge position.
    // GetAt itself answers null past the end.
    return nIndex >= 0 ? m_pRoot->GetBranches().GetAt(static_cast<size_t>(nIndex)) : nullptr;
}

void CTreeRootItems::ShowProperties()
{
    if (CUIWindowHost *host = GetUIWindowHost())
        host->ShowCategoryProperties(m_pRoot);
}

// ---- the tree root

CTreeRoot *CTreeRoot::Create(CMachine *pMachine)
{
    CTreeRoot *root = new CTreeRoot;
    root->m_pMachine = pMachine;
    return root;
}

CTreeRoot::CTreeRoot()
    : m_pMachine(nullptr), m_pTreeType(nullptr), m_nState(stateNoSnapshot), m_pRootTree(nullptr), m_pTreeMgr(nullptr)
{
}

CTreeRoot::~CTreeRoot()
{
    delete m_pRootTree;
    m_pRootTree = nullptr;
    if (m_pTreeMgr)
        m_pTreeMgr->Release();
    m_pTreeMgr = nullptr;
    // Called here and not left to the list's destructor, so the branches go while the root's other
    // members still exist.
    m_branches.DeleteAll();
}

BOOL CTreeRoot::Init(CTreeType *pType, LPCSTR lpszName, int nImage, int nState)
{
    // Set before GetTreeManager() is called below, which gives null as long as there is no type.
    m_pTreeType = pType;
    m_strName = lpszName;
    SetGroupImage(nImage);
    m_nState = nState;
    if (nState == stateLive)
        return GetTreeManager() != nullptr;
    return TRUE;
}

IBxTreeMgr *CTreeRoot::GetTreeManager()
{
    if (m_pTreeMgr || !m_pTreeType)
        return m_pTreeMgr;
    IBxTreeMgr *mgr = nullptr;
    // COM must be initialised on the calling thread, otherwise this fails and the root stays
    // without a manager.
    HRESULT hr = CoCreateInstance(m_pTreeType->GetClassId(), nullptr, CLSCTX_INPROC_SERVER, IID_IBxTreeMgr,
                                  reinterpret_cast<void **>(&mgr));
    if (FAILED(hr)) {
        if (mgr)
            mgr->Release();
        return nullptr;
    }
    // The root keeps the single reference and releases it in its destructor. Callers borrow the
    // pointer and must not release it.
    m_pTreeMgr = mgr;
    return m_pTreeMgr;
}

void CTreeRoot::EnsureRootTree()
{
    if (m_pRootTree)
        return;
    // A root without a type gets a plain tree, so callers may use m_pRootTree without a test after
    // this.
    m_pRootTree = m_pTreeType ? m_pTreeType->NewRootTree() : new CNVTree;
    m_pRootTree->SetFlags(m_pRootTree->GetFlags() | NODE_SUBTREE | NODE_LOADED);
}

void CTreeRoot::ReserveTopBranches(UINT n)
{
    EnsureRootTree();
    m_pRootTree->Reserve(n, 0, m_topCursor);
}

BOOL CTreeRoot::AddTopBranch(CTreeBranch *pBranch)
{
    EnsureRootTree();
    // nTrees is the number of reserved places still free. After ReserveTopBranches(1) the first
    // branch takes it from 1 to 0, and a second one is refused here.
    if (!m_topCursor.nTrees) {
        delete pBranch;
        return FALSE;
    }
    pBranch->SetTreeRoot(this);
    pBranch->SetNested(FALSE);
    UINT before = m_topCursor.nTrees;
    pBranch->InitTopNode(m_pRootTree, m_topCursor);
    // A branch without a top node still takes its reserved place.
    if (m_topCursor.nTrees == before)
        --m_topCursor.nTrees;
    m_branches.Add(pBranch);
    return TRUE;
}

namespace {

// "C:\Data\" becomes "C:\Data", and a path of backslashes alone becomes empty, which
// AddNestedBranch refuses.
CString WithoutTrailingSlashes(LPCSTR path)
{
    CString s = path;
    s.TrimRight('\\');
    return s;
}

} // namespace

BOOL CTreeRoot::AddNestedBranch(CTreeBranch *pBranch)
{
    EnsureRootTree();
    // An empty base path would bind the whole snapshot to the branch, and a
    // top branch's base path a whole drive or hive.
    CString base = WithoutTrailingSlashes(pBranch->GetBasePath());
    BOOL refuse = base.IsEmpty();
    for (size_t i = 0; !refuse && i < m_branches.GetCount(); ++i) {
        CTreeBranch *other = m_branches.GetAt(i);
        // Compared without case and closing backslashes, so "c:" is refused beside a top branch at
        // "C:\". Nested branches are passed over: this test lets two of them share a base path.
        if (!other->IsNested() && base.CompareNoCase(WithoutTrailingSlashes(other->GetBasePath())) == 0)
            refuse = TRUE;
    }
    if (!refuse) {
        // A path that names a top node (or the root tree) by another spelling.
        CNNode *found = m_pRootTree->FindByPath(pBranch->GetBasePath());
        // Only the root tree and its direct children count as whole top branches. A node deeper
        // down, or none found, lets the branch in.
        refuse = found && (found == m_pRootTree || found->GetParent() == m_pRootTree);
    }
    if (refuse) {
        delete pBranch;
        return FALSE;
    }
    pBranch->SetTreeRoot(this);
    pBranch->SetNested(TRUE);
    pBranch->InitNestedNode(m_pRootTree);
    m_branches.Add(pBranch);
    return TRUE;
}

BOOL CTreeRoot::HasOpenWindows()
{
    if (GetFull().HasOpenWindow())
        return TRUE;
    for (size_t i = 0; i < m_branches.GetCount(); ++i)
        if (m_branches.GetAt(i)->HasOpenWindow())
            return TRUE;
    return FALSE;
}

int CTreeRoot::CloseWindows()
{
    GetFull().CloseOpenWindow();
    for (size_t i = 0; i < m_branches.GetCount(); ++i)
        m_branches.GetAt(i)->CloseOpenWindow();
    // The result is 1 in every case; HasOpenWindows() tells whether a window is still open.
    return 1;
}

void CTreeRoot::ShowProperties()
{
    if (CUIWindowHost *host = GetUIWindowHost())
        host->ShowTreeRootProperties(this);
}
