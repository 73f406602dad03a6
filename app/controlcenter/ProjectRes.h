// String-table ids and command ids of the project and its commands (plain
// defines: the resource compiler reads this file). The texts are in
// Project.rc.
#ifndef TOVANEL_PROJECT_RES_H
#define TOVANEL_PROJECT_RES_H

#include "engine/snapshot/TreeTypesRes.h"

#define IDS_UNDO_CONFIRM 2060            // "Are you sure you want to undo the most recent migration?"
#define IDS_FILL_TASK_EXISTS 2061        // "You cannot load a fill moving journal now. ..."
#define IDS_UNLOAD_TASK_EXISTS 2062      // "You cannot load an unload moving journal now. ..."
#define IDS_UNDO_TASK_EXISTS 2063        // "You cannot load an undo moving journal now. ..."
#define IDS_EXIT_PROGRAMS_BEFORE_FILL 2069
#define IDS_PORT_CONNECTION 2070         // "Parallel Port Connection"
// A second unload is refused before its van is accepted.
#define IDS_UNLOAD_REFUSED 2110

// The main menu's commands that the project serves (32803, Take Snapshot,
// is also the computer's; 32804, Save Moving Journal, also the task's).
#define ID_FILE_ADD_COMPUTER 32779
#define ID_TASKS_PREPARE_FOR_MOVE 32780
#define ID_TASKS_FILL_VAN 32781
#define ID_TASKS_UNLOAD_VAN 32782
#define ID_TASKS_UNDO_MIGRATION 32789
#define ID_FILE_LOAD_MOVING_JOURNAL 32792
#define ID_EDIT_RULE_SET 32797
#define ID_FILE_TAKE_SNAPSHOT ID_COMPUTER_TAKE_SNAPSHOT
#define ID_FILE_SAVE_MOVING_JOURNAL 32804
#define ID_TASKS_WAIT_FOR_PARALLEL_PORT 32812

#endif
