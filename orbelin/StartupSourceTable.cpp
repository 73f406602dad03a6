/*
 * Describes the start-up sources as table rows and turns a row into the object that handles it,
 * which the caller then owns.
 */
#include "orbelin/StartupSourceTable.h"

#include <shlobj.h>

#include "orbelin/OrbelinRecords.h"
#include "orbelin/OrbelinRes.h"
#include "orbelin/RunKeySource.h"
#include "orbelin/StartupFolderSource.h"

// The Run rows for machine and user share a key name, as do the RunServices rows; the root key
// alone keeps their records apart.
const StartupSourceEntry kStartupSources[kStartupSourceCount] = {
    {IDS_SOURCE_MACHINE_RUN, HKEY_LOCAL_MACHINE, ORBELIN_SOURCE_RUN, 0, 0},
    {IDS_SOURCE_MACHINE_SERVICES, HKEY_LOCAL_MACHINE, ORBELIN_SOURCE_RUN_SERVICES, 0, 0},
    {IDS_SOURCE_USER_RUN, HKEY_CURRENT_USER, ORBELIN_SOURCE_RUN, 0, 0},
    {IDS_SOURCE_USER_SERVICES, HKEY_CURRENT_USER, ORBELIN_SOURCE_RUN_SERVICES, 0, 0},
    {IDS_SOURCE_STARTUP_GROUP, HKEY_CURRENT_USER, ORBELIN_SOURCE_STARTUP, CSIDL_STARTUP, CSIDL_APPDATA},
    {IDS_SOURCE_COMMON_STARTUP, HKEY_LOCAL_MACHINE, ORBELIN_SOURCE_COMMON_STARTUP, CSIDL_COMMON_STARTUP,
     CSIDL_COMMON_APPDATA},
};

CStartupSource *CreateStartupSource(const StartupSourceEntry &entry)
{
    // A folder id of 0 selects the Run kind, so a row whose shell folder id is itself 0 could not
    // be expressed here.
    if (entry.liveFolderId == 0)
        return new CRunKeySource(entry.displayNameId, entry.root, entry.keyName);
    return new CStartupFolderSource(entry.displayNameId, entry.root, entry.keyName, entry.liveFolderId,
                                    entry.persistBaseId);
}
