// CRuleSetRef: a rule set by composition: the base rule-set file, the
// add-on files merged after it in order, and, once loaded (or read from a
// van, or handed over by the editor), the merged rule set.
#pragma once

#include "engine/rules/GlobalRuleSet.h"

#include <vector>

class CRuleSetRef {
public:
    CRuleSetRef();
    CRuleSetRef(const CRuleSetRef &other);
    CRuleSetRef &operator=(const CRuleSetRef &other) { Assign(other); return *this; }
    ~CRuleSetRef();

    // Copies the composition and a deep copy of the held set.
    void Assign(const CRuleSetRef &other);
    // No base, no add-ons, no set.
    void Clear();

    // Loads the base and then each add-on into one new rule set, unless one
    // is held already. Nonzero on success; on failure (shown by the archive
    // layer) nothing is held.
    BOOL LoadRuleSets();

    // Base (string), add-ons (count and strings), a byte 1 or 0, and when 1
    // the rule set's body.
    void Serialize(CArcArchive &ar);

    // The composition as text: "Base = ..." and "AddOn n = ..." lines.
    // 1 when written.
    BOOL WriteComposition(LPCSTR lpszPath) const;

    const CString &GetBase() const { return m_strBase; }
    void SetBase(LPCSTR lpszBase) { m_strBase = lpszBase; }
    std::vector<CString> &GetAddOns() { return m_addOns; }
    const std::vector<CString> &GetAddOns() const { return m_addOns; }
    CGlobalRuleSet *GetRuleSet() const { return m_pRuleSet; }
    // Takes ownership of pRuleSet (null drops the held one).
    void SetRuleSet(CGlobalRuleSet *pRuleSet);
    // Gives the held set up to the caller; none is held afterwards.
    CGlobalRuleSet *ReleaseRuleSet();

private:
    CString m_strBase;
    std::vector<CString> m_addOns;
    CGlobalRuleSet *m_pRuleSet;
};
