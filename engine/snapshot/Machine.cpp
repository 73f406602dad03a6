#include "Machine.h"
#include "TreeBranch.h"
#include "TreeRoot.h"
#include "TreeType.h"

CMachine::CMachine() : m_bThisComputer(0), m_identity(GUID_NULL) {}

CMachine::~CMachine()
{
    for (CTreeRoot *root : m_roots)
        delete root;
}

int CMachine::GetChildCount()
{
    return static_cast<int>(m_roots.size());
}

CUIRoot *CMachine::GetChild(int nIndex)
{
    return nIndex >= 0 && static_cast<size_t>(nIndex) < m_roots.size() ? m_roots[nIndex] : nullptr;
}

void CMachine::AddTreeRoot(CTreeRoot *pRoot)
{
    pRoot->SetMachine(this);
    m_roots.push_back(pRoot);
}

CTreeRoot *CMachine::FindTreeRoot(DWORD dwTypeId) const
{
    for (CTreeRoot *root : m_roots)
        if (root->GetTreeType() && root->GetTreeType()->GetTypeId() == dwTypeId)
            return root;
    return nullptr;
}

CTreeBranch *CMachine::FindBranchById(DWORD dwTypeId, DWORD dwId) const
{
    CTreeRoot *root = FindTreeRoot(dwTypeId);
    return root ? root->FindBranchById(dwId) : nullptr;
}

CTreeBranch *CMachine::FindBranchByNode(DWORD dwTypeId, const CNNode *pNode) const
{
    CTreeRoot *root = FindTreeRoot(dwTypeId);
    return root ? root->FindBranchByNode(pNode) : nullptr;
}
