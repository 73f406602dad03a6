// The built-in rule sets: what the disk, registry and INI tree types add to
// each of the fourteen rule-set files that the engine writes at start-up.
// The sets are named by their string ids (IDS_RULESET_*, RulesRes.h). The
// tree types reach this table through CTreeType::AddDefaultRules, which is
// defined here, so that the snapshot library never links the rules.
#pragma once

#include <windows.h>

#include "engine/rules/RulesRes.h"

class CGlobalRuleSet;

// Adds the rules of one tree type (100, 114, 105) for the rule set of that
// string id. A type that has nothing for the id creates no type rule set.
void AddBuiltinRules(CGlobalRuleSet *pRuleSet, DWORD dwTypeId, UINT nRuleSetId);
