/*
 * Makes journal nodes from flags words and routes calls that take either kind of node to the
 * subtree or leaf behind it. The subtree class calls back into these functions for its children,
 * so sizing, counting, writing and skipping recurse through the dispatchers here. Paths are put
 * together on demand: a top-level node holds its parent's path, and nested nodes get theirs from
 * their ancestors. The dispatchers pass over a node of neither kind without an error.
 */
#include "engine/journal/ChangeNodes.h"

#include "engine/journal/ChangeJournal.h"
#include "engine/snapshot/TreeBranch.h"

#include "engine/archive/ArcArchive.h"
#include "engine/tasks/services/PathHelpers.h"
#include "engine/tasks/services/ProgressScope.h"

CNNode *CreateChangeNode(DWORD dwFlags, CChangeJournal *pJournal)
{
    CNNode *node;
    // The subtree bit is tested first, so a subtree with the special-copy action still becomes a
    // CChangeTree.
    if (dwFlags & NODE_SUBTREE)
        node = new CChangeTree(pJournal);
    else if (NodeAction(dwFlags) == NODE_ACTION_COPYSPECIAL)
        node = new CSpecialChangeLeaf(pJournal);
    else
        node = new CChangeLeaf(pJournal);
    node->SetFlags(dwFlags);
    return node;
}

CChangeTree *ToChangeTree(CNNode *pNode)
{
    return pNode && pNode->IsSubtree() ? dynamic_cast<CChangeTree *>(pNode) : nullptr;
}

CChangeLeaf *ToChangeLeaf(CNNode *pNode)
{
    return pNode && !pNode->IsSubtree() ? dynamic_cast<CChangeLeaf *>(pNode) : nullptr;
}

// The change must be a journal node and already stand under its parent, if it is to have one:
// GetParent() decides here whether the parent path is filled in or left empty.
void TakeChangeSource(CNNode &change, CNNode &source)
{
    CChange *journalNode = change.AsChange();
    CChangeJournal *journal = journalNode->GetJournal();
    CTreeBranch *branch = journal ? journal->GetSourceBranch() : nullptr;
    change.BorrowName(source);
    if (!change.GetParent() && source.GetParent() && branch)
        journalNode->SetParentPath(branch->GetRelativePath(source.GetParent()));
    else
        journalNode->SetParentPath("");
}

void SerializeChangeName(CArcArchive &ar, CNNode &change)
{
    // The qualified call is needed: CChangeTree::SerializeData comes here, so a virtual call would
    // recurse without end.
    change.CNNode::SerializeData(ar);
    CChange *journalNode = change.AsChange();
    if (ar.IsStoring()) {
        WriteArcString(ar, journalNode->GetParentPath());
    } else {
        CString path;
        ReadArcString(ar, path);
        journalNode->SetParentPath(path);
    }
}

BOOL IsCopyAction(DWORD dwFlags)
{
    const DWORD action = NodeAction(dwFlags);
    return action == NODE_ACTION_COPY || action == NODE_ACTION_COPYSPECIAL;
}

// For a top-level node C with parent path A\B, the node E in its child D gives A\B joined with C
// and then with D\E.
CString ChangePathBelowBranch(const CNNode &node)
{
    const CNNode *top = &node;
    while (top->GetParent())
        top = top->GetParent();
    const CChange *change = const_cast<CNNode *>(top)->AsChange();
    CString path = change ? change->GetParentPath() : "";
    AppendPath(path, top->GetName());
    if (top != &node)
        AppendPath(path, node.GetRelativePath(top));
    return path;
}

CString ChangeLocation(const CNNode &node)
{
    const CChange *change = const_cast<CNNode &>(node).AsChange();
    CChangeJournal *journal = change ? change->GetJournal() : nullptr;
    CTreeBranch *branch = journal ? journal->GetLocationBranch() : nullptr;
    CString location = branch ? branch->GetBasePath() : "";
    AppendPath(location, ChangePathBelowBranch(node));
    return location;
}

ULONGLONG ChangeCopySize(const CNNode &node)
{
    CNNode &n = const_cast<CNNode &>(node);
    if (CChangeTree *tree = ToChangeTree(&n))
        return tree->GetTotalSize();
    if (CChangeLeaf *leaf = ToChangeLeaf(&n))
        return leaf->GetCopySize();
    return 0;
}

void CountChangeItems(const CNNode &node, JournalTotals &totals)
{
    CNNode &n = const_cast<CNNode &>(node);
    if (CChangeTree *tree = ToChangeTree(&n))
        tree->CountItems(totals);
    else if (CChangeLeaf *leaf = ToChangeLeaf(&n))
        leaf->CountItems(totals);
}

void WriteChangeToVan(CNNode &node, CChangeExecContext &ctx, CProgressStep &step, COpenItem *pSourceParent)
{
    if (CChangeTree *tree = ToChangeTree(&node))
        tree->WriteToVan(ctx, step, pSourceParent);
    else if (CChangeLeaf *leaf = ToChangeLeaf(&node))
        leaf->WriteToVan(ctx, step, pSourceParent);
}

void SkipChangeFromVan(CNNode &node, CChangeExecContext &ctx, CProgressStep &step)
{
    if (CChangeTree *tree = ToChangeTree(&node))
        tree->SkipFromVan(ctx, step);
    else if (CChangeLeaf *leaf = ToChangeLeaf(&node))
        leaf->SkipFromVan(ctx, step);
}

void SerializeChangeNodes(CArcArchive &ar, CChangeJournal *pJournal, OwningPtrVector<CNNode> &nodes)
{
    CProgressScope scope("", &ar, CProgressScope::modeNone);
    if (ar.IsStoring()) {
        WriteVarCount(ar, static_cast<DWORD>(nodes.size()));
        for (CNNode *node : nodes) {
            // The flags go ahead of the record because loading has to know the class before there
            // is an object to load.
            WriteVarCount(ar, node->GetFlags());
            node->Serialize(ar, scope);
        }
        return;
    }
    // Nothing is reserved from the count: a damaged one ends where the file does.
    const DWORD n = ReadVarCount(ar);
    if (n > CNVTree::kMaxChildren)
        AfxThrowArchiveException(CArchiveException::badIndex);
    for (DWORD i = 0; i < n; ++i) {
        CNNode *node = CreateChangeNode(ReadVarCount(ar), pJournal);
        // The vector takes the node before its record is read, so a read that throws leaves it
        // owned.
        nodes.push_back(node);
        node->Serialize(ar, scope);
    }
}
