// Orbelin's resource ids.
#pragma once

// The display names of the six start-up sources (page captions and the
// names of their lock-list sections).
#define IDS_SOURCE_MACHINE_RUN 102
#define IDS_SOURCE_USER_RUN 103
#define IDS_SOURCE_MACHINE_SERVICES 105
#define IDS_SOURCE_USER_SERVICES 106
#define IDS_SOURCE_STARTUP_GROUP 107
#define IDS_SOURCE_COMMON_STARTUP 108

// The program and its window.
#define IDI_ORBELIN 128
#define IDS_ORBELIN_CAPTION 104
#define IDS_MENU_ABOUT 101
#define IDS_MENU_MINIMIZE 2007
#define IDS_MENU_RESTORE 2008
// The list's columns and the texts of its Status column.
#define IDS_COLUMN_NAME 2002
#define IDS_COLUMN_DESCRIPTION 2003
#define IDS_COLUMN_STATUS 2004
#define IDS_STATUS_ENABLED 2005
#define IDS_STATUS_DISABLED 2006

// A source's page.
#define IDD_STARTMGR_PAGE 129
#define IDC_ITEM_LIST 1000
#define IDC_ENABLE 1001
#define IDC_REMOVE 1002
#define IDC_PROPERTIES 1003
#define IDC_RUN_NOW 1004
#define IDC_DISABLE 1005

// An item's properties.
#define IDD_ITEM_PROPERTIES 130
#define IDC_ITEM_NAME 1006
#define IDC_ITEM_COMMAND_LINE 1007
#define IDC_ITEM_DESCRIPTION 1008
#define IDC_ITEM_ENABLED 1009

// The welcome dialog of a Windows start after a migration.
#define IDD_WELCOME 133
#define IDC_DISPLAY_AT_START 1010

// The About box.
#define IDD_ORBELIN_ABOUT 100
#define IDB_ORBELIN_ABOUT 247
#define IDC_ABOUT_PICTURE 247
#define IDC_ABOUT_TITLE 1011
#define IDC_ABOUT_VERSION 1137
#define IDC_ABOUT_ICON 1117
#define IDC_ABOUT_NOTICE 1118
#define IDC_ABOUT_INSTALLED_BY 1006
#define IDC_ABOUT_WEB_ADDRESS 1013
