/*
 * Defines one numeric resource identifier, 2136, for a rule name.
 */
#pragma once

#define IDS_TEST_RULE_NAME 2136
