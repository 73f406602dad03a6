// An ordered list of branches with look-ups, and the record of a list of
// branches that exist for one task only.
#pragma once

#include <windows.h>

#include <vector>

class CArcArchive;
class CMachine;
class CNNode;
class CTreeBranch;

class CTreeBranchList {
public:
    // An owning list deletes its branches when it dies.
    explicit CTreeBranchList(BOOL bOwns = TRUE);
    ~CTreeBranchList();

    void Add(CTreeBranch *pBranch) { m_branches.push_back(pBranch); }
    size_t GetCount() const { return m_branches.size(); }
    CTreeBranch *GetAt(size_t i) const { return i < m_branches.size() ? m_branches[i] : nullptr; }
    void DeleteAll();

    CTreeBranch *FindById(DWORD dwId) const;
    // Position of the first branch titled so (ignoring case), GetCount() when none.
    size_t FindByName(LPCSTR lpszTitle) const;
    CTreeBranch *FindByNode(const CNNode *pNode) const;
    CTreeBranch *FindByIdAndType(DWORD dwTypeId, DWORD dwId) const;
    CTreeBranch *FindByNodeAndType(DWORD dwTypeId, const CNNode *pNode) const;

    // Count, then per branch its tree root's type id and its record; each
    // loaded branch belongs to the tree root of that type of the computer.
    // A list read from a file or a channel holds at most kMaxTaskBranches.
    void Serialize(CArcArchive &ar, CMachine *pMachine);

    // A task's own branches (proposed folders for missing drives, nested
    // folders, installer feature keys) are counted in tens, like a root's
    // branches: more is a damaged file, not thousands of branch objects.
    static const DWORD kMaxTaskBranches = 1024;

private:
    std::vector<CTreeBranch *> m_branches;
    BOOL m_bOwns;

    CTreeBranchList(const CTreeBranchList &) = delete;
    CTreeBranchList &operator=(const CTreeBranchList &) = delete;
};
