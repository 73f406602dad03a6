// The six start-up sources, in the order the program creates, loads and
// shows them: the Run and RunServices keys of the machine and of the user,
// then the user's and the common Startup folder.
#pragma once

#include "orbelin/StartupSource.h"

struct StartupSourceEntry {
    UINT displayNameId;
    HKEY root;
    LPCSTR keyName;
    // Startup folders only: the shell folder ids of the live folder and of
    // the base of the persist folder (0 for a Run key).
    int liveFolderId;
    int persistBaseId;
};

const size_t kStartupSourceCount = 6;
extern const StartupSourceEntry kStartupSources[kStartupSourceCount];

// A new source of the entry's kind, not yet loaded.
CStartupSource *CreateStartupSource(const StartupSourceEntry &entry);
