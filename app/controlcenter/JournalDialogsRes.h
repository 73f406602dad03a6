// Resource ids of Prepare for Move (dialog 250), the task properties (191)
// and a moving journal's properties (190), and their texts.
#ifndef TOVANEL_JOURNAL_DIALOGS_RES_H
#define TOVANEL_JOURNAL_DIALOGS_RES_H

#define IDD_CHANGE_LIST_PROPERTIES 190
#define IDD_TASK_PROPERTIES 191
#define IDD_PREPARE_MOVE 250

// The journal's properties (with the size page's controls).
#define IDC_JOURNAL_OLD_LOCATION 1078
#define IDC_JOURNAL_NEW_LOCATION 1079

// The task's properties.
#define IDC_TASK_KIND 1015
#define IDC_TASK_OLD 1016
#define IDC_TASK_NEW 1028
#define IDC_TASK_BASE 1140
#define IDC_TASK_ADDONS 1141
#define IDC_TASK_VIEW_RULES 1142

// Prepare for Move.
#define IDC_PREPARE_OLD 1017
#define IDC_PREPARE_NEW 1018
#define IDC_PREPARE_CURRENT 1143
#define IDC_PREPARE_APPLY 1144
#define IDC_PREPARE_MODIFICATIONS 1145

#define IDS_SAME_COMPUTERS 2008
#define IDS_TASK_KIND_FILL 2115
#define IDS_TASK_KIND_UNLOAD 2116
#define IDS_TASK_KIND_UNDO 2117

#endif
