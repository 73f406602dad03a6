// Records of snapshot nodes, branches and tree roots. Everything read here
// may come from another computer: counts are bounded before anything is
// allocated, and a record that disagrees with itself is a damaged file.
#include "engine/snapshot/Machine.h"
#include "engine/snapshot/SnapshotNodes.h"
#include "engine/snapshot/TreeBranch.h"
#include "engine/snapshot/TreeRoot.h"
#include "engine/snapshot/TreeType.h"

#include "engine/archive/ArcArchive.h"
#include "engine/tasks/services/ProgressScope.h"

namespace {

[[noreturn]] void ThrowDamaged()
{
    AfxThrowArchiveException(CArchiveException::badIndex);
}

// The least a child record takes: its flags word and an empty name.
const ULONGLONG kMinChildRecord = 2;

// Bytes that can still follow, when the channel knows (a plain or memory
// file); ~0 for channels of unknown length (layered files, sockets).
ULONGLONG BytesLeft(CArchive &ar)
{
    CFile *file = ar.GetFile();
    if (!file)
        return ~0ull;
    CRuntimeClass *cls = file->GetRuntimeClass();
    if (cls != RUNTIME_CLASS(CFile) && cls != RUNTIME_CLASS(CMemFile))
        return ~0ull;
    DWORD length = file->GetLength();
    DWORD pos = file->GetPosition();
    return (pos <= length ? length - pos : 0) + ar.GetBufferedCount();
}

// Throws unless nTrees + nLeaves children can be real.
void CheckChildCounts(CArchive &ar, DWORD nTrees, DWORD nLeaves)
{
    ULONGLONG total = static_cast<ULONGLONG>(nTrees) + nLeaves;
    if (total > CNVTree::kMaxChildren || total * kMinChildRecord > BytesLeft(ar))
        ThrowDamaged();
}

// The folders being read on this thread: how deeply they nest, and how many
// children they have announced that are still to come. A channel of unknown
// length cannot bound a count by what is left of it, so these do: reading
// never nests deeper than kMaxDepth, and the children announced and not yet
// read are never more than one folder may hold, however the counts are
// spread over the levels (each level reserves room for its count).
struct CLoadBudget {
    UINT nDepth;
    ULONGLONG nPending;
};
thread_local CLoadBudget t_budget;

class CLoadLevel {
public:
    explicit CLoadLevel(ULONGLONG nChildren) : m_nLeft(nChildren)
    {
        if (t_budget.nDepth >= CNVTree::kMaxDepth || t_budget.nPending + nChildren > CNVTree::kMaxChildren)
            ThrowDamaged();
        ++t_budget.nDepth;
        t_budget.nPending += nChildren;
    }
    ~CLoadLevel()
    {
        --t_budget.nDepth;
        t_budget.nPending -= m_nLeft;
    }
    CLoadLevel(const CLoadLevel &) = delete;
    CLoadLevel &operator=(const CLoadLevel &) = delete;
    // One announced child is being read.
    void Take()
    {
        --m_nLeft;
        --t_budget.nPending;
    }

private:
    ULONGLONG m_nLeft;
};

} // namespace

// ---- nodes

void CNNode::Serialize(CArcArchive &ar, CProgressStep &)
{
    SerializeData(ar);
}

void CNNode::SerializeData(CArcArchive &ar)
{
    if (ar.IsStoring()) {
        WriteArcString(ar, m_pszName);
    } else {
        CString name;
        ReadArcString(ar, name);
        SetName(name);
    }
}

void CNVTree::SetProgressItem(CProgressStep &step) const
{
    // Only the two levels below the top: deeper names change too fast.
    const CNNode *parent = GetParent();
    if (parent && (!parent->GetParent() || !parent->GetParent()->GetParent()))
        step.SetText(GetName());
}

void CNVTree::Serialize(CArcArchive &ar, CProgressStep &step)
{
    SerializeData(ar);
    if (!IsLoaded())
        return;
    if (ar.IsStoring())
        StoreChildren(ar, step);
    else
        LoadChildren(ar, step);
}

void CNVTree::StoreChildren(CArcArchive &ar, CProgressStep &step)
{
    SetProgressItem(step);
    CProgressStep sub(step, static_cast<int>(m_children.size() + 1));
    if (!sub.Step(1))
        return;
    const DWORD nTrees = CountSubtrees();
    WriteVarCount(ar, nTrees);
    WriteVarCount(ar, static_cast<DWORD>(m_children.size()) - nTrees);
    for (CNNode *child : m_children) {
        if (CNVTree *tree = child->AsTree())
            tree->EnsureLoaded();
        WriteVarCount(ar, child->GetFlags());
        child->Serialize(ar, sub);
        if (!sub.Step(1))
            return;
    }
}

void CNVTree::LoadChildren(CArcArchive &ar, CProgressStep &step)
{
    SetProgressItem(step);
    const DWORD nTrees = ReadVarCount(ar);
    const DWORD nLeaves = ReadVarCount(ar);
    CheckChildCounts(ar, nTrees, nLeaves);
    CLoadLevel level(static_cast<ULONGLONG>(nTrees) + nLeaves);
    CBlockCursor cursor;
    if (!Reserve(nTrees, nLeaves, cursor))
        ThrowDamaged();
    CProgressStep sub(step, static_cast<int>(nTrees + nLeaves + 1));
    if (!sub.Step(1))
        return;
    DWORD treesLeft = nTrees, leavesLeft = nLeaves;
    for (DWORD i = 0; i < nTrees + nLeaves; ++i) {
        const DWORD flags = ReadVarCount(ar);
        // The announced counts hold: a child of a kind that has none left
        // is a damaged file (and would overrun an in-place block).
        DWORD &left = (flags & NODE_SUBTREE) ? treesLeft : leavesLeft;
        if (!left)
            ThrowDamaged();
        --left;
        CNNode *child = CreateChild(flags, cursor);
        if (!child)
            ThrowDamaged();
        level.Take();
        child->Serialize(ar, sub);
        if (!sub.Step(1))
            return;
    }
    LoadComplete(cursor);
}

void CNVBTree::SerializeBranchData(CArcArchive &ar)
{
    CNNode::SerializeData(ar);
    if (ar.IsStoring()) {
        WriteVarCount(ar, m_pBranch ? m_pBranch->GetId() : 0);
        return;
    }
    const DWORD id = ReadVarCount(ar);
    if (!id)
        return;
    CTreeRoot *root = static_cast<CTreeRoot *>(ar.m_pDocument);
    CTreeBranch *branch = root ? root->FindBranchById(id) : nullptr;
    if (!branch)
        return;
    m_pBranch = branch;
    if (!branch->GetNode())
        branch->SetNode(this);
}

void CNVBTree::SerializeData(CArcArchive &ar)
{
    SerializeBranchData(ar);
}

void CDiskTree::SerializeData(CArcArchive &ar)
{
    SerializeBranchData(ar);
    if (ar.IsStoring()) {
        WriteArcString(ar, m_pszShortName);
    } else {
        CString name;
        ReadArcString(ar, name);
        SetShortName(name);
    }
    SerializeProperties(ar);
}

void CDiskLeaf::SerializeData(CArcArchive &ar)
{
    CNNode::SerializeData(ar);
    if (ar.IsStoring())
        WriteVarCount64(ar, m_size);
    else
        m_size = ReadVarCount64(ar);
    SerializeProperties(ar);
}

void CRegLeaf::SerializeData(CArcArchive &ar)
{
    CNNode::SerializeData(ar);
    if (ar.IsStoring())
        WriteVarCount(ar, m_size);
    else
        m_size = ReadVarCount(ar);
}

void CIniLeaf::SerializeData(CArcArchive &ar)
{
    CNNode::SerializeData(ar);
    if (ar.IsStoring())
        WriteVarCount(ar, m_size);
    else
        m_size = ReadVarCount(ar);
}

// ---- project items, branches and roots

void CUIRoot::SerializeRecord(CArcArchive &ar)
{
    if (ar.IsStoring()) {
        WriteArcString(ar, m_strName);
        WriteVarCount(ar, static_cast<DWORD>(m_nImage));
    } else {
        ReadArcString(ar, m_strName);
        m_nImage = static_cast<int>(ReadVarCount(ar));
    }
}

void CTreeBranch::SerializeRecord(CArcArchive &ar)
{
    CUIRoot::SerializeRecord(ar);
    if (ar.IsStoring()) {
        WriteArcString(ar, m_strBasePath);
        WriteArcString(ar, m_strShortBasePath);
        WriteVarCount(ar, m_dwId);
        WriteArcString(ar, m_strKind);
    } else {
        ReadArcString(ar, m_strBasePath, MAX_PATH);
        ReadArcString(ar, m_strShortBasePath, MAX_PATH);
        m_dwId = ReadVarCount(ar);
        ReadArcString(ar, m_strKind);
    }
}

void CTreeRoot::SerializeRecord(CArcArchive &ar)
{
    CGroupUIRoot::SerializeRecord(ar);
    if (ar.IsStoring()) {
        WriteVarCount(ar, m_pTreeType ? m_pTreeType->GetTypeId() : 0);
        WriteVarCount(ar, static_cast<DWORD>(m_branches.GetCount()));
        for (size_t i = 0; i < m_branches.GetCount(); ++i)
            m_branches.GetAt(i)->SerializeRecord(ar);
        return;
    }
    CTreeType *type = CTreeType::FromId(ReadVarCount(ar));
    if (!type)
        ThrowDamaged();
    m_pTreeType = type;
    const DWORD n = ReadVarCount(ar);
    if (n > kMaxBranches || n * kMinChildRecord > BytesLeft(ar))
        ThrowDamaged();
    for (DWORD i = 0; i < n; ++i) {
        CTreeBranch *branch = CTreeBranch::Create(this);
        m_branches.Add(branch);
        branch->SerializeRecord(ar);
    }
}

namespace {

// Makes the tree root the archive's document while its nodes are read or
// written, whatever way the serialisation ends.
class CDocumentSwap {
public:
    CDocumentSwap(CArchive &ar, void *doc) : m_ar(ar), m_prev(ar.m_pDocument) { ar.m_pDocument = doc; }
    ~CDocumentSwap() { m_ar.m_pDocument = m_prev; }

private:
    CArchive &m_ar;
    void *m_prev;
};

} // namespace

void CTreeRoot::SerializeSnapshot(CArcArchive &ar, CProgressStep &step)
{
    EnsureRootTree();
    CDocumentSwap swap(ar, this);
    if (ar.IsStoring())
        WriteVarCount(ar, m_pRootTree->GetFlags());
    else
        m_pRootTree->SetFlags(ReadVarCount(ar) | NODE_SUBTREE);
    m_pRootTree->Serialize(ar, step);
    if (step.IsContinuing())
        m_nState = ar.IsStoring() ? stateWritten : stateLoaded;
}

void CTreeBranchList::Serialize(CArcArchive &ar, CMachine *pMachine)
{
    if (ar.IsStoring()) {
        WriteVarCount(ar, static_cast<DWORD>(m_branches.size()));
        for (CTreeBranch *branch : m_branches) {
            CTreeRoot *root = branch->GetTreeRoot();
            WriteVarCount(ar, root && root->GetTreeType() ? root->GetTreeType()->GetTypeId() : 0);
            branch->SerializeRecord(ar);
        }
        return;
    }
    const DWORD n = ReadVarCount(ar);
    if (n > kMaxTaskBranches || n * kMinChildRecord > BytesLeft(ar))
        ThrowDamaged();
    for (DWORD i = 0; i < n; ++i) {
        const DWORD typeId = ReadVarCount(ar);
        CTreeRoot *root = pMachine ? pMachine->FindTreeRoot(typeId) : nullptr;
        if (!root)
            ThrowDamaged();
        CTreeBranch *branch = CTreeBranch::Create(root);
        m_branches.push_back(branch);
        branch->SerializeRecord(ar);
    }
}
