#include "engine/rules/RuleSetArcHelper.h"

#include "engine/rules/GlobalRuleSet.h"

CRuleSetArcHelper::CRuleSetArcHelper(CGlobalRuleSet *pRuleSet) : CArcHelper(g_arcTypeRuleSet), m_pRuleSet(pRuleSet) {}

BOOL CRuleSetArcHelper::Body(CArcArchive &ar)
{
    // Failures arrive as exceptions, which the archive layer reports.
    m_pRuleSet->Serialize(ar);
    return TRUE;
}
