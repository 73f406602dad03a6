// CMachine: one computer of the project and the owner of its tree roots.
// Here are the parts that tree roots and branch records rely on.
#pragma once

#include "UIRoot.h"

#include <vector>

class CNNode;
class CTreeBranch;
class CTreeRoot;

class CMachine : public CUIRoot {
public:
    CMachine();
    ~CMachine() override;

    int GetChildCount() override;
    CUIRoot *GetChild(int nIndex) override;

    // Takes the root over.
    void AddTreeRoot(CTreeRoot *pRoot);
    CTreeRoot *FindTreeRoot(DWORD dwTypeId) const;
    CTreeBranch *FindBranchById(DWORD dwTypeId, DWORD dwId) const;
    CTreeBranch *FindBranchByNode(DWORD dwTypeId, const CNNode *pNode) const;
    size_t GetTreeRootCount() const { return m_roots.size(); }
    CTreeRoot *GetTreeRoot(size_t i) const { return i < m_roots.size() ? m_roots[i] : nullptr; }

    CString m_strComputerName;
    CString m_strUserName;
    int m_bThisComputer;
    GUID m_identity;

protected:
    std::vector<CTreeRoot *> m_roots;
};
