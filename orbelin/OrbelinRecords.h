// The registry layout that Orbelin keeps its start-up records in, and the
// one Run value that starts Orbelin. Orbelin writes these; the migration
// carries the records with its built-in start-up rules, disables them on the
// new computer and registers Orbelin's start there. Both programs read the
// names from here, so a change of layout is one change.
#pragma once

#include <windows.h>

// One key per source below HKEY_LOCAL_MACHINE or HKEY_CURRENT_USER, named
// by the source ("Software\Bexolt\Orbelin\Run"); one subkey per item below
// it, named by the item.
#define ORBELIN_RECORDS_KEY "Software\\Bexolt\\Orbelin"
#define ORBELIN_RECORD_KEY_FORMAT "%s\\%s"

// The source keys.
#define ORBELIN_SOURCE_RUN "Run"
#define ORBELIN_SOURCE_RUN_SERVICES "RunServices"
#define ORBELIN_SOURCE_STARTUP "Startup"
#define ORBELIN_SOURCE_COMMON_STARTUP "CommonStartup"

// The values of one record: two REG_SZ (their size counts the zero) and one
// REG_DWORD of 4 bytes.
#define ORBELIN_VALUE_COMMAND_LINE "Command Line"
#define ORBELIN_VALUE_DESCRIPTION "Description"
#define ORBELIN_VALUE_FLAGS "Flags"
// On a Startup-folder source's key itself (not a record): the folder that
// holds the copies of its shortcuts.
#define ORBELIN_VALUE_PERSIST_DIRECTORY "PersistDirectory"
// A value some installations keep on the Run records' key; not a record and
// never carried to another computer.
#define ORBELIN_VALUE_SYSTEM_TRAY "SystemTray"

// Where Windows starts programs from: these keys below either root.
#define ORBELIN_WINDOWS_RUN_KEYS "Software\\Microsoft\\Windows\\CurrentVersion"
#define ORBELIN_WINDOWS_RUN_KEY ORBELIN_WINDOWS_RUN_KEYS "\\" ORBELIN_SOURCE_RUN
#define ORBELIN_WINDOWS_RUN_SERVICES_KEY ORBELIN_WINDOWS_RUN_KEYS "\\" ORBELIN_SOURCE_RUN_SERVICES

// The value of the machine's Run key that starts Orbelin after a migration
// (the full path of Orbelin.exe in quotes, so that a folder with blanks
// cannot start another program, then "/Startup").
#define ORBELIN_AUTOSTART_VALUE "Orbelin"
#define ORBELIN_AUTOSTART_FORMAT "\"%s\" /Startup"
// Orbelin's switches: record every live entry and end; greet the user.
#define ORBELIN_SWITCH_EXIT_IMMEDIATELY "ExitImmediately"
#define ORBELIN_SWITCH_STARTUP "Startup"

// Access to the source keys and the records: query and set values, create
// and enumerate subkeys.
const REGSAM kOrbelinRecordAccess = KEY_QUERY_VALUE | KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_ENUMERATE_SUB_KEYS;

// Bits of a record's "Flags". Orbelin itself reads only the first; every
// other bit travels unchanged.
const DWORD kOrbelinFlagWantEnabled = 0x1;
const DWORD kOrbelinFlagDisabledByMigration = 0x2;

// What the migration does to the first byte of a moved "Flags" value: an
// enabled entry arrives disabled and marked as disabled by the migration.
// *disabled says whether it was one.
inline BYTE OrbelinMigratedFlagsByte(BYTE flags, bool *disabled)
{
    *disabled = (flags & kOrbelinFlagWantEnabled) != 0;
    if (!*disabled)
        return flags;
    return static_cast<BYTE>((flags & ~kOrbelinFlagWantEnabled) | kOrbelinFlagDisabledByMigration);
}
