#include "RuleList.h"

#include "ArcArchive.h"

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
        if (CRule *pCopy = CloneRule(pRule))
            m_rules.push_back(pCopy);
    }
}

int CRuleList::Evaluate(CRuleAction &action, CRuleContext &context) const
{
    for (const CRule *pRule : m_rules) {
        if (pRule->Evaluate(action, context) != CRuleAction::actionNone)
            return action.GetAction();
    }
    action.SetAction(CRuleAction::actionNone);
    return 0;
}

void CRuleList::Serialize(CArcArchive &ar)
{
    if (ar.IsStoring()) {
        WriteVarCount(ar, static_cast<DWORD>(m_rules.size()));
        for (CRule *pRule : m_rules) {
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
        m_rules.push_back(pRule);
        pRule->Serialize(ar);
    }
}

CCustomRule *CRuleList::Append(CCustomRule *pRule)
{
    m_rules.push_back(pRule);
    return pRule;
}

CCustomRule *CRuleList::AddCustomRule(LPCSTR lpszPattern, DWORD dwFlags, const CRuleAction &action, LPCSTR lpszName)
{
    return Append(new CCustomRule(lpszPattern, dwFlags, action, lpszName));
}

CCustomRule *CRuleList::AddCustomRule(LPCSTR lpszPattern, DWORD dwFlags, const CRuleAction &action, UINT nNameID)
{
    return Append(new CCustomRule(lpszPattern, dwFlags, action, nNameID));
}

CCustomRule *CRuleList::AddIgnoreRule(LPCSTR lpszPattern, DWORD dwFlags, LPCSTR lpszName)
{
    return AddCustomRule(lpszPattern, dwFlags, CRuleAction(CRuleAction::actionIgnore), lpszName);
}

CCustomRule *CRuleList::AddIgnoreRule(LPCSTR lpszPattern, DWORD dwFlags, UINT nNameID)
{
    return AddCustomRule(lpszPattern, dwFlags, CRuleAction(CRuleAction::actionIgnore), nNameID);
}

CCustomRule *CRuleList::AddIgnoreLeafRule(LPCSTR lpszPattern, LPCSTR lpszName)
{
    return AddIgnoreRule(lpszPattern, RULE_FLAGS_LEAVES, lpszName);
}

CCustomRule *CRuleList::AddIgnoreLeafRule(LPCSTR lpszPattern, UINT nNameID)
{
    return AddIgnoreRule(lpszPattern, RULE_FLAGS_LEAVES, nNameID);
}

CCustomRule *CRuleList::AddIgnoreTreeRule(LPCSTR lpszPattern, LPCSTR lpszName)
{
    return AddIgnoreRule(lpszPattern, RULE_FLAGS_TREES, lpszName);
}

CCustomRule *CRuleList::AddIgnoreTreeRule(LPCSTR lpszPattern, UINT nNameID)
{
    return AddIgnoreRule(lpszPattern, RULE_FLAGS_TREES, nNameID);
}

CCustomRule *CRuleList::AddCopyRule(LPCSTR lpszPattern, DWORD dwFlags, LPCSTR lpszName)
{
    return AddCustomRule(lpszPattern, dwFlags, CRuleAction(CRuleAction::actionCopy), lpszName);
}

CCustomRule *CRuleList::AddCopyRule(LPCSTR lpszPattern, DWORD dwFlags, UINT nNameID)
{
    return AddCustomRule(lpszPattern, dwFlags, CRuleAction(CRuleAction::actionCopy), nNameID);
}

CCustomRule *CRuleList::AddCopyLeafRule(LPCSTR lpszPattern, LPCSTR lpszName)
{
    return AddCopyRule(lpszPattern, RULE_FLAGS_LEAVES, lpszName);
}

CCustomRule *CRuleList::AddCopyLeafRule(LPCSTR lpszPattern, UINT nNameID)
{
    return AddCopyRule(lpszPattern, RULE_FLAGS_LEAVES, nNameID);
}
