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

#define ID_TASK_SAVE_JOURNAL 32804
// Delete is one command for every item that can be deleted.
#define ID_TASK_DELETE ID_COMPUTER_DELETE
