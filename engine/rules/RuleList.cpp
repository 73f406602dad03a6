/*
 * Keeps rules in order, owns them, and asks them one after another until one gives an action.
 * Copying goes through CloneRule, and loading through CreateRuleByTag, because the list knows its
 * rules only by their base class. The Add...Rule helpers all end in AddCustomRule.
 */
#include "engine/rules/RuleList.h"

#include "engine/archive/ArcArchive.h"

#include <utility>

CRuleList &CRuleList::operator=(const CRuleList &other)
{
    if (this != &other) {
        m_rules.Clear();
        CopyFrom(other);
    }
    return *this;
}

void CRuleList::CopyFrom(const CRuleList &other)
{
    for (const CRule *pRule : other.m_rules) {
        // A rule whose tag CloneRule does not know is left out of the copy.
        if (CRule *pCopy = CloneRule(pRule))
            m_rules.push_back(pCopy);
    }
}

void CRuleList::Exchange(int i, int j)
{
    if (i == j)
        return;
    // With i below j, taking out the later rule first leaves index i valid. For A B C D with i = 1
    // and j = 3, D and then B come out, leaving A C; D goes in at 1 and B at 3, giving A D C B.
    // Inserting in the other order would miss the places.
    if (i > j)
        std::swap(i, j);
    CRule *pLater = m_rules.Release(static_cast<size_t>(j));
    CRule *pEarlier = m_rules.Release(static_cast<size_t>(i));
    m_rules.Insert(static_cast<size_t>(i), pLater);
    m_rules.Insert(static_cast<size_t>(j), pEarlier);
}

int CRuleList::Evaluate(CRuleAction &action, CRuleContext &context) const
{
    for (const CRule *pRule : m_rules) {
        if (pRule->Evaluate(action, context) != CRuleAction::actionNone)
            return action.GetAction();
    }
    // Needed for an empty list too, where no rule has touched the caller's action.
    action.SetAction(CRuleAction::actionNone);
    return 0;
}

void CRuleList::Serialize(CArcArchive &ar)
{
    if (ar.IsStoring()) {
        WriteVarCount(ar, static_cast<DWORD>(m_rules.size()));
        for (CRule *pRule : m_rules) {
            // The tag goes before the body because loading must pick the class before it can call
            // that class's Serialize.
            WriteVarCount(ar, static_cast<DWORD>(pRule->GetTag()));
            pRule->Serialize(ar);
        }
        return;
    }
    // Rule sets also arrive inside vans from another computer: the count
    // does not size anything, and a tag of no known rule means the rest of
    // the file cannot be read as intended.
    DWORD n = ReadVarCount(ar);
    for (DWORD i = 0; i < n; ++i) {
        DWORD tag = ReadVarCount(ar);
        CRule *pRule = tag <= RULE_TAG_DEFAULT ? CreateRuleByTag(static_cast<int>(tag)) : nullptr;
        if (!pRule)
            AfxThrowArchiveException(CArchiveException::badClass);
        // The list takes the rule before its body is read, so the rule has an owner if reading
        // throws.
        m_rules.push_back(pRule);
        pRule->Serialize(ar);
    }
}

CCustomRule *CRuleList::AddCustomRule(LPCSTR lpszPattern, DWORD dwFlags, const CRuleAction &action,
                                      const CRuleName &name)
{
    CCustomRule *pRule = new CCustomRule(lpszPattern, dwFlags, action, name);
    m_rules.push_back(pRule);
    // The list keeps ownership; the pointer is for further changes to the rule.
    return pRule;
}

CCustomRule *CRuleList::AddIgnoreRule(LPCSTR lpszPattern, DWORD dwFlags, const CRuleName &name)
{
    return AddCustomRule(lpszPattern, dwFlags, CRuleAction(CRuleAction::actionIgnore), name);
}

CCustomRule *CRuleList::AddIgnoreLeafRule(LPCSTR lpszPattern, const CRuleName &name)
{
    return AddIgnoreRule(lpszPattern, RULE_FLAGS_LEAVES, name);
}

CCustomRule *CRuleList::AddIgnoreTreeRule(LPCSTR lpszPattern, const CRuleName &name)
{
    return AddIgnoreRule(lpszPattern, RULE_FLAGS_TREES, name);
}

CCustomRule *CRuleList::AddCopyRule(LPCSTR lpszPattern, DWORD dwFlags, const CRuleName &name)
{
    return AddCustomRule(lpszPattern, dwFlags, CRuleAction(CRuleAction::actionCopy), name);
}

CCustomRule *CRuleList::AddCopyLeafRule(LPCSTR lpszPattern, const CRuleName &name)
{
    return AddCopyRule(lpszPattern, RULE_FLAGS_LEAVES, name);
}
