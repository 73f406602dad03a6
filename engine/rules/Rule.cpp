/*
 * A rule tests the item of a context and answers with an action, or with 0 when it leaves the
 * decision open. The default rule looks only at existence, while a custom rule passes the item
 * through a chain of tests before giving its stored action. The tag ties a rule to its class, so
 * that one can be created before its body is read, or copied through a base pointer.
 */
#include "engine/rules/Rule.h"

#include "engine/archive/ArcArchive.h"
#include "engine/rules/RuleContext.h"

#include <string.h>

void CRule::Serialize(CArcArchive &ar)
{
    if (ar.IsStoring())
        WriteArcString(ar, m_strName);
    else
        ReadArcString(ar, m_strName);
}

CDefaultRule::CDefaultRule() : CRule(RULE_TAG_DEFAULT, "<Default>") {}

int CDefaultRule::Evaluate(CRuleAction &action, CRuleContext &context) const
{
    action.SetAction(context.GetNode() && !context.ExistsOnTarget() ? CRuleAction::actionCopy
                                                                    : CRuleAction::actionNone);
    return action.GetAction();
}

CCustomRule::CCustomRule() : CRule(RULE_TAG_CUSTOM, ""), m_dwFlags(RULE_FLAGS_NEW) {}

CCustomRule::CCustomRule(LPCSTR lpszPattern, DWORD dwFlags, const CRuleAction &action, const CRuleName &name)
    : CRule(RULE_TAG_CUSTOM, name), m_dwFlags(dwFlags), m_action(action)
{
    SetPattern(lpszPattern);
}

void CCustomRule::SetPattern(LPCSTR lpszPattern)
{
    // "A\B\*.txt" gives the path "A\B" and the name "*.txt". A leading backslash, as in "\x",
    // gives an empty path pattern, which matches only the empty path of the top node.
    const char *slash = strrchr(lpszPattern, '\\');
    if (!slash) {
        m_pathPatterns.Set("*");
        m_namePatterns.Set(lpszPattern);
        return;
    }
    m_pathPatterns.Set(CString(lpszPattern, static_cast<int>(slash - lpszPattern)));
    m_namePatterns.Set(slash + 1);
}

int CCustomRule::Evaluate(CRuleAction &action, CRuleContext &context) const
{
    action.SetAction(CRuleAction::actionNone);
    if (!context.GetNode())
        return 0;
    // Flags 13 let a leaf through here and stop a subtree, because 13 & RULE_TREE is 0.
    if (!(m_dwFlags & (context.IsSubtree() ? RULE_TREE : RULE_LEAF)))
        return 0;
    if (!(m_dwFlags & (context.ExistsOnTarget() ? RULE_PRESENT : RULE_ABSENT)))
        return 0;
    // The path is tested after the flags because the first GetPath call for a parent has to build
    // it.
    if (!m_pathPatterns.Match(context.GetPath()))
        return 0;
    if (!m_namePatterns.Match(context.GetName()))
        return 0;
    // Copies the whole code, so the special-copy kind goes along with the action.
    action = m_action;
    return action.GetAction();
}

void CCustomRule::Serialize(CArcArchive &ar)
{
    // The order of the fields is the file format: name, flags, action, path patterns, name
    // patterns.
    CRule::Serialize(ar);
    if (ar.IsStoring())
        WriteVarCount(ar, m_dwFlags);
    else
        m_dwFlags = ReadVarCount(ar);
    m_action.Serialize(ar);
    m_pathPatterns.Serialize(ar);
    m_namePatterns.Serialize(ar);
}

CRule *CreateRuleByTag(int nTag)
{
    switch (nTag) {
    case RULE_TAG_CUSTOM:
        return new CCustomRule;
    case RULE_TAG_DEFAULT:
        return new CDefaultRule;
    default:
        return nullptr;
    }
}

CRule *CloneRule(const CRule *pRule)
{
    switch (pRule->GetTag()) {
    case RULE_TAG_CUSTOM:
        // The cast relies on the tag: CCustomRule's constructors set RULE_TAG_CUSTOM. The caller
        // owns the copy.
        return new CCustomRule(*static_cast<const CCustomRule *>(pRule));
    case RULE_TAG_DEFAULT:
        return new CDefaultRule(*static_cast<const CDefaultRule *>(pRule));
    default:
        return nullptr;
    }
}
