// The built-in rule sets: what the disk, registry and INI tree types add to
// each of the fourteen rule-set files that the engine writes at start-up.
#pragma once

#include <windows.h>

class CGlobalRuleSet;

// The string ids that name the built-in rule sets (the text is the file name).
enum : UINT {
    BUILTIN_RULESET_DESKTOP = 2242,
    BUILTIN_RULESET_PST = 2243,
    BUILTIN_RULESET_WORDSET = 2244,
    BUILTIN_RULESET_IESET = 2245,
    BUILTIN_RULESET_COMPNOSYS = 2246,
    BUILTIN_RULESET_FILESONLY = 2247,
    BUILTIN_RULESET_ORBELIN = 2248,
    BUILTIN_RULESET_BASE = 2249,
    BUILTIN_RULESET_NULL = 2256,
    BUILTIN_RULESET_INI = 2262,
    BUILTIN_RULESET_COMPSYS = 2264,
    BUILTIN_RULESET_DRIVECONLY = 2267,
    BUILTIN_RULESET_NOWINDOWS = 2269,
    BUILTIN_RULESET_NOACCESSORIES = 2270,
};

// Adds the rules of one tree type (100, 114, 105) for the rule set of that
// string id. A type that has nothing for the id creates no type rule set.
void AddBuiltinRules(CGlobalRuleSet *pRuleSet, DWORD dwTypeId, UINT nRuleSetId);
