/*
 * Keeps branch pointers in the order they were added and answers look-ups by walking them from the
 * front, so the first match wins when two branches share a key. The look-ups by id or node give
 * the pointer or null, the one by name a position. The owning flag set at construction decides in
 * DeleteAll whether the branches die with the list.
 */
#include "engine/snapshot/TreeBranchList.h"
#include "engine/snapshot/TreeBranch.h"
#include "engine/snapshot/TreeRoot.h"
#include "engine/snapshot/TreeType.h"

#include <mbstring.h>

CTreeBranchList::CTreeBranchList(BOOL bOwns) : m_bOwns(bOwns) {}

CTreeBranchList::~CTreeBranchList()
{
    DeleteAll();
}

void CTreeBranchList::DeleteAll()
{
    if (m_bOwns)
        for (CTreeBranch *branch : m_branches)
            delete branch;
    // Runs for a non-owning list too, which merely forgets its pointers. After it a second
    // DeleteAll, such as the destructor's, finds nothing to delete twice.
    m_branches.clear();
}

CTreeBranch *CTreeBranchList::FindById(DWORD dwId) const
{
    for (CTreeBranch *branch : m_branches)
        if (branch->GetId() == dwId)
            return branch;
    return nullptr;
}

size_t CTreeBranchList::FindByName(LPCSTR lpszTitle) const
{
    // A null title is compared as an empty one.
    for (size_t i = 0; i < m_branches.size(); ++i)
        if (_mbsicmp(reinterpret_cast<const unsigned char *>(static_cast<LPCSTR>(m_branches[i]->GetName())),
                     reinterpret_cast<const unsigned char *>(lpszTitle ? lpszTitle : "")) == 0)
            return i;
    return m_branches.size();
}

CTreeBranch *CTreeBranchList::FindByNode(const CNNode *pNode) const
{
    // Without this test a null node would match the first branch that has no node.
    if (!pNode)
        return nullptr;
    for (CTreeBranch *branch : m_branches)
        if (branch->GetNode() == pNode)
            return branch;
    return nullptr;
}

namespace {

// A branch without a root, or whose root has no type, matches no type id.
bool IsOfType(const CTreeBranch *branch, DWORD dwTypeId)
{
    const CTreeRoot *root = branch->GetTreeRoot();
    return root && root->GetTreeType() && root->GetTreeType()->GetTypeId() == dwTypeId;
}

} // namespace

CTreeBranch *CTreeBranchList::FindByIdAndType(DWORD dwTypeId, DWORD dwId) const
{
    for (CTreeBranch *branch : m_branches)
        if (branch->GetId() == dwId && IsOfType(branch, dwTypeId))
            return branch;
    return nullptr;
}

CTreeBranch *CTreeBranchList::FindByNodeAndType(DWORD dwTypeId, const CNNode *pNode) const
{
    if (!pNode)
        return nullptr;
    for (CTreeBranch *branch : m_branches)
        if (branch->GetNode() == pNode && IsOfType(branch, dwTypeId))
            return branch;
    return nullptr;
}
