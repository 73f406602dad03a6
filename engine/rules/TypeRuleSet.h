// CTypeRuleSet: the branch rule sets of one storage kind (disk 100,
// registry 114, INI 105), in order of creation, names unique ignoring case.
#pragma once

#include "engine/rules/RuleSet.h"

enum {
    RULE_TYPE_DISK = 100,
    RULE_TYPE_REGISTRY = 114,
    RULE_TYPE_INI = 105
};

class CTypeRuleSet {
public:
    explicit CTypeRuleSet(int nTypeId = 0) : m_nTypeId(nTypeId) {}
    CTypeRuleSet(const CTypeRuleSet &other);
    CTypeRuleSet &operator=(const CTypeRuleSet &other);
    virtual ~CTypeRuleSet() = default;

    int GetTypeId() const { return m_nTypeId; }
    int GetCount() const { return m_branchSets.GetSize(); }
    CBranchRuleSet *GetAt(int i) const { return m_branchSets[static_cast<size_t>(i)]; }
    void Delete(int i) { m_branchSets.Delete(static_cast<size_t>(i)); }

    // The set of that name (ignoring case), or null.
    CBranchRuleSet *FindBranchRuleSet(LPCSTR lpszName) const;
    // The same; a missing set is made (Include 1, no rules) and appended.
    CBranchRuleSet *GetBranchRuleSet(LPCSTR lpszName);

    // Appends to the list the set of that name, then, through "Groups.ini",
    // the sets of every name its group lists, depth first and in order.
    // A set already in the list is not added again, and each name is
    // expanded at most once, so cycles of group names end.
    void GatherBranchRuleSets(LPCSTR lpszName, CBranchRuleSetList &list) const;

    // Count, then per set its name and body. Loading merges into the sets
    // of the same names and appends the others.
    void Serialize(CArcArchive &ar);

    // Deletes every set with Include not 0 that holds no rule.
    void RemoveEmptyBranchSets();

private:
    void Gather(const CString &name, const CString &groupsFile, LPCSTR lpszSection, CBranchRuleSetList &list,
                std::vector<CString> &expanded) const;

    int m_nTypeId;
    OwningPtrVector<CBranchRuleSet> m_branchSets;
};

// The "Groups.ini" section of a type id; null for a type without groups.
LPCSTR GroupsSectionOfType(int nTypeId);
