// The disk server's special folders: the system and Windows folders, the
// program folders, the profiles and every shell folder the settings name.
// The first source that names a folder keeps it.
#pragma once

#include "servers/core/BxSpecialTreeMap.h"

void BuildDiskSpecialFolders(CBxSpecialTreeMap *map);
