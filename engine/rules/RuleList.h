// CRuleList: an ordered list of owned rules; the first rule that decides wins.
#pragma once

#include "common/OwningPtrVector.h"
#include "engine/rules/Rule.h"

class CRuleList {
public:
    CRuleList() = default;
    CRuleList(const CRuleList &other) { CopyFrom(other); }
    CRuleList &operator=(const CRuleList &other);

    // The first rule, in order, that gives an action other than 0 decides
    // (action and kind); none gives 0.
    int Evaluate(CRuleAction &action, CRuleContext &context) const;

    // Count, then per rule its tag and body. Loaded rules are appended; a
    // tag of no known rule is a damaged file (the archive exception).
    void Serialize(CArcArchive &ar);

    // Takes ownership.
    void Add(CRule *pRule) { m_rules.push_back(pRule); }
    void Delete(int i) { m_rules.Delete(static_cast<size_t>(i)); }
    // The rules at i and j change places.
    void Exchange(int i, int j);
    void RemoveAll() { m_rules.Clear(); }
    int GetCount() const { return m_rules.GetSize(); }
    CRule *GetAt(int i) const { return m_rules[static_cast<size_t>(i)]; }

    // The built-in tables' helpers: each appends one custom rule made from a
    // pattern text (split at its last "\") and returns it.
    CCustomRule *AddCustomRule(LPCSTR lpszPattern, DWORD dwFlags, const CRuleAction &action, const CRuleName &name);
    CCustomRule *AddIgnoreRule(LPCSTR lpszPattern, DWORD dwFlags, const CRuleName &name);
    CCustomRule *AddIgnoreLeafRule(LPCSTR lpszPattern, const CRuleName &name);
    CCustomRule *AddIgnoreTreeRule(LPCSTR lpszPattern, const CRuleName &name);
    CCustomRule *AddCopyRule(LPCSTR lpszPattern, DWORD dwFlags, const CRuleName &name);
    CCustomRule *AddCopyLeafRule(LPCSTR lpszPattern, const CRuleName &name);

private:
    void CopyFrom(const CRuleList &other);

    OwningPtrVector<CRule> m_rules;
};
