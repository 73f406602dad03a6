/*
 * Stores a branch's rules with its include mark and evaluates several such sets in list order, so
 * an earlier set takes precedence over a later one.
 */
#include "engine/rules/RuleSet.h"

#include "engine/archive/ArcArchive.h"

void CBranchRuleSet::Serialize(CArcArchive &ar)
{
    if (ar.IsStoring()) {
        WriteVarCount(ar, m_nInclude ? 1 : 0);
    } else if (ReadVarCount(ar) == 0) {
        // Exclusion only ever spreads: a later file cannot include again
        // what an earlier one left out.
        m_nInclude = 0;
    }
    m_rules.Serialize(ar);
}

int EvaluateBranchRuleSets(CRuleAction &action, const CBranchRuleSetList &list, CRuleContext &context)
{
    for (const CBranchRuleSet *pSet : list) {
        if (pSet->GetRules().Evaluate(action, context) != CRuleAction::actionNone)
            return action.GetAction();
    }
    // Clears whatever action the caller passed in, which matters when the list has no sets.
    action.SetAction(CRuleAction::actionNone);
    return 0;
}

bool IsAnyExcluded(const CBranchRuleSetList &list)
{
    for (const CBranchRuleSet *pSet : list) {
        if (pSet->GetInclude() == 0)
            return true;
    }
    return false;
}
