// CRuleSet holds a list of rules; CBranchRuleSet is the one that applies to
// the branches of its name, and can leave them out of a migration.
#pragma once

#include "engine/rules/RuleList.h"

#include <vector>

class CRuleSet {
public:
    CRuleSet() = default;
    CRuleSet(const CRuleSet &other) = default;
    CRuleSet &operator=(const CRuleSet &other) = default;
    virtual ~CRuleSet() = default;

    CRuleList &GetRules() { return m_rules; }
    const CRuleList &GetRules() const { return m_rules; }

protected:
    CRuleList m_rules;
};

class CBranchRuleSet : public CRuleSet {
public:
    CBranchRuleSet() : m_nInclude(1) {}
    explicit CBranchRuleSet(LPCSTR lpszName) : m_strName(lpszName), m_nInclude(1) {}
    CBranchRuleSet(const CBranchRuleSet &other) = default;
    CBranchRuleSet &operator=(const CBranchRuleSet &other) = default;

    // Include, then the rules. Loading merges: a stored 0 excludes, any
    // other value leaves Include as it is, and the rules are appended.
    void Serialize(CArcArchive &ar);

    const CString &GetName() const { return m_strName; }
    void SetName(LPCSTR lpszName) { m_strName = lpszName; }
    // 0: branches of this name are left out of the migration.
    int GetInclude() const { return m_nInclude; }
    void SetInclude(int nInclude) { m_nInclude = nInclude; }

private:
    CString m_strName;
    int m_nInclude;
};

// Branch rule sets gathered for one journal, in evaluation order (borrowed).
typedef std::vector<CBranchRuleSet *> CBranchRuleSetList;

// The first set whose rules give an action other than 0 decides, else 0.
int EvaluateBranchRuleSets(CRuleAction &action, const CBranchRuleSetList &list, CRuleContext &context);
// True when any set of the list leaves its branches out (Include 0).
bool IsAnyExcluded(const CBranchRuleSetList &list);
