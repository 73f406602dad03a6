// Where the rule files live: the program's "Rules" folder holds the rule-set
// files (.qdr), the branch groups file "Groups.ini" and the migration
// modifications "MigMod.ini". The application names the folder at start-up;
// until it does, it is the "Rules" folder beside the running executable.
#pragma once

#include "platform/framework/Framework.h"

// folder with or without a trailing backslash; null or empty goes back to
// the folder beside the executable.
void SetRulesFolder(LPCSTR lpszFolder);
// The folder, with its trailing backslash.
CString GetRulesFolder();
// A file of the folder.
CString GetRulesFilePath(LPCSTR lpszName);
// The file of a named rule set: the folder, the name and ".qdr".
CString GetRuleSetFilePath(LPCSTR lpszRuleSetName);

#define RULESET_FILE_EXT ".qdr"
#define GROUPS_FILE_NAME "Groups.ini"
#define MIGMOD_FILE_NAME "MigMod.ini"
