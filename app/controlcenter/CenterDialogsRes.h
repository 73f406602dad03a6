// Resource ids of the Control Center's dialogs of transfers, failure lists,
// sizes, confirmations and computers: the transfer-method dialogs (160,
// 184), the failure lists (155-157), the size pages of snapshots (187, 188)
// and of a task-item root (189) and the category lists (192, 193), the
// drive confirmation (194), the wrong-computer warnings (228, 229), the
// unload's notice (232) and the computer properties (249), and their
// texts. The controls and texts the size pages share are in SizePagesRes.h;
// a journal's own page (190) is in JournalDialogsRes.h.
#ifndef TOVANEL_CENTER_DIALOGS_RES_H
#define TOVANEL_CENTER_DIALOGS_RES_H

#define IDD_FILL_DONE 155
#define IDD_UNDO_DONE 156
#define IDD_UNLOAD_DONE 157
#define IDD_ADD_COMPUTER 160
#define IDD_FILL_VAN 184
#define IDD_TREE_ROOT_PROPERTIES 187
#define IDD_TREE_BRANCH_PROPERTIES 188
#define IDD_TASK_ITEM_ROOT_PROPERTIES 189
#define IDD_TREE_ROOT_CATEGORIES 192
#define IDD_TASK_ITEM_ROOT_CATEGORIES 193
#define IDD_CONFIRM_DIRECTORY 194
#define IDD_UNLOAD_WRONG_MACHINE 228
#define IDD_UNDO_WRONG_MACHINE 229
#define IDD_UNLOAD_NOTICE 232
#define IDD_COMPUTER_PROPERTIES 249

// The transfer-method dialogs. The radio group starts at the network
// button; the parallel-port and file buttons follow it in that order.
#define IDC_TRANSFER_NETWORK 1015
#define IDC_TRANSFER_FILE 1021
#define IDC_TRANSFER_NETWORK_NAME 1022
#define IDC_TRANSFER_FILE_NAME 1023
#define IDC_TRANSFER_BROWSE_NETWORK 1024
#define IDC_TRANSFER_BROWSE_FILE 1025
#define IDC_TRANSFER_PARALLEL 1087
#define IDC_TRANSFER_SINGLE_PORT 1088
#define IDC_TRANSFER_PORTS 1089

// The failure lists.
#define IDC_FAILURE_LIST 1018

// The branch's location on its size page, and the category lists.
#define IDC_SIZE_LOCATION 1078
#define IDC_CATEGORY_LIST 1079
#define IDC_CATEGORY_COUNT 1080

// The drive confirmation. The radio group starts at the new directory.
#define IDC_CONFIRM_NEW_DIRECTORY 1079
#define IDC_CONFIRM_EXISTING_DIRECTORY 1080
#define IDC_CONFIRM_DRIVE 1083
#define IDC_CONFIRM_RESTORE_NEW 1086
#define IDC_CONFIRM_RESTORE_EXISTING 1087
#define IDC_CONFIRM_TO_NEW 1120
#define IDC_CONFIRM_TO_EXISTING 1121
#define IDC_CONFIRM_DO_NOT_MIGRATE 1122

// The wrong-computer warnings; Continue (229 only) ends the dialog with
// its own id, so that the undo tells it from Cancel.
#define IDC_WRONG_USER_LINE 1114
#define IDC_WRONG_NAME_LINE 1115
#define IDC_WRONG_CONTINUE 1116

// The computer properties.
#define IDC_COMPUTER_NETWORK_NAME 1015
#define IDC_COMPUTER_FRIENDLY_NAME 1016
#define IDC_COMPUTER_ID 1017
#define IDC_COMPUTER_USER_NAME 1018

// Texts ("(default)" and the "Name" column are the journal windows':
// JournalWindowRes.h; the size pages' are in SizePagesRes.h).
#define IDS_NOT_FULLY_QUALIFIED 2019
#define IDS_DRIVE_NOT_ON_NEW_COMPUTER 2020
#define IDS_LOCATION_EXISTS 2021
#define IDS_LOCATION_MISSING 2024
#define IDS_CATEGORY_COUNT 2121
#define IDS_CATEGORIES_TITLE 2122
#define IDS_COLUMN_OLD_LOCATION 2123
#define IDS_COLUMN_NEW_LOCATION 2124
#define IDS_COLUMN_LOCATION 2129

#endif
