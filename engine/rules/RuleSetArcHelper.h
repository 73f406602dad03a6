// CRuleSetArcHelper: reads and writes rule-set files ('Rule', version 5);
// the body is the rule set itself.
#pragma once

#include "engine/archive/ArcHelper.h"

class CGlobalRuleSet;

class CRuleSetArcHelper : public CArcHelper {
public:
    explicit CRuleSetArcHelper(CGlobalRuleSet *pRuleSet);

    BOOL Body(CArcArchive &ar) override;

private:
    CGlobalRuleSet *m_pRuleSet;
};
