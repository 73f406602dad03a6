// String-table ids and command ids of the tasks and their journals (plain
// defines: the resource compiler reads this file). The texts are in
// Tasks.rc, which every program and test that shows them compiles in.
#pragma once

#include "engine/snapshot/TreeTypesRes.h"

#define IDS_JOURNAL_TITLE 2006          // "%1: %2 Moving Journal"
#define IDS_BUILDING_JOURNAL 2007       // "Building Moving Journal"
#define IDS_TASK_SAVE_JOURNAL 2111      // "&Save Moving Journal..."
#define IDS_TASK_DELETE 2112            // "&Delete Task"
#define IDS_CREATING_JOURNALS 2113      // "Creating Moving Journals"
#define IDS_TASK_JOURNALS_OPEN 2114     // "One or more journals are currently open. ..."
#define IDS_CREATING_JOURNALS_FOR 2118  // "Creating Moving Journals for %1"
#define IDS_FULL_JOURNAL 2119           // "Full Moving Journal"

// The fill.
#define IDS_PROGRAM_FILES 2012          // "Program Files"
#define IDS_FILL_TASK_NAME 2013         // "Move from %1 to %2"
#define IDS_FILL_NOT_SOURCE 2014        // "You can only fill the van from the source computer."
#define IDS_FILL_NO_MEMORY 2015         // "Not enough memory to fill van"
#define IDS_FILL_SUCCEEDED 2016         // "Fill Moving Van succeeded"
#define IDS_FILLING_VAN 2017            // "Filling Moving Van"
#define IDS_FILL_FAILED 2018            // "Fill Moving Van failed"
// The INI merge.
#define IDS_MERGE_INI_FAILED 2051       // "Merge INI files failed"
// The unload and the undo.
#define IDS_UNLOAD_TASK_NAME 2186       // "Unload Van from %1 to %2"
#define IDS_UNLOAD_NO_MEMORY 2187       // "Not enough memory to unload van"
#define IDS_UNLOAD_SUCCEEDED 2188       // "Unload Moving Van succeeded"
#define IDS_UNDO_TASK_NAME 2189         // "Undo Migration to %1"
#define IDS_UNDO_COMPLETE 2191          // "Undo Migration complete"
#define IDS_UNLOADING_VAN 2192          // "Unloading Moving Van"
#define IDS_UNDOING_MIGRATION 2193      // "Undoing Migration"
#define IDS_UNLOAD_FAILED 2194          // "Unload Moving Van failed"

#define ID_TASK_SAVE_JOURNAL 32804
// Delete is one command for every item that can be deleted.
#define ID_TASK_DELETE ID_COMPUTER_DELETE
