// CGlobalRuleSet: a whole rule set, the type rule sets of every storage kind
// plus the default rule, which decides when no branch rule set does. It is
// stored in a rule-set file (.qdr); loading into a set that holds rules
// already merges the file into it.
#pragma once

#include "engine/rules/TypeRuleSet.h"

class CGlobalRuleSet {
public:
    CGlobalRuleSet() = default;
    CGlobalRuleSet(const CGlobalRuleSet &other);
    CGlobalRuleSet &operator=(const CGlobalRuleSet &other);
    virtual ~CGlobalRuleSet() = default;

    int GetCount() const { return m_typeSets.GetSize(); }
    CTypeRuleSet *GetAt(int i) const { return m_typeSets[static_cast<size_t>(i)]; }

    CTypeRuleSet *FindTypeRuleSet(int nTypeId) const;
    // A missing one is made and appended.
    CTypeRuleSet *GetTypeRuleSet(int nTypeId);

    const CDefaultRule &GetDefaultRule() const { return m_defaultRule; }

    // Count, then per type rule set its id and body (the file's body; the
    // default rule is never stored). Loading merges.
    void Serialize(CArcArchive &ar);

    // Read a rule-set file into this set (merging) / write this set to a
    // file; nonzero on success. Failures are shown by the archive layer.
    BOOL Load(LPCSTR lpszPath);
    BOOL Save(LPCSTR lpszPath);

    void RemoveEmptyBranchSets();

private:
    OwningPtrVector<CTypeRuleSet> m_typeSets;
    CDefaultRule m_defaultRule;
};
