// Resource ids of the journal windows: their texts (also used by the
// wizard and the failure lists) and the sort arrows of their header. The
// texts are in JournalWindows.rc.
#ifndef TOVANEL_JOURNAL_WINDOW_RES_H
#define TOVANEL_JOURNAL_WINDOW_RES_H

#define IDB_SORT_ARROWS 131

#define IDS_ROOT_TITLE 2022
#define IDS_DEFAULT_VALUE 2023
#define IDS_COLUMN_NAME 2025
#define IDS_COLUMN_ACTION 2027
#define IDS_COLUMN_STATUS 2028
#define IDS_INTERNAL_ERROR 2029
#define IDS_ACTION_NONE 2030
#define IDS_ACTION_COPY 2031
#define IDS_ACTION_COPY_SPECIAL 2032
#define IDS_ACTION_DELETE 2033
#define IDS_STATUS_NOT_PROCESSED 2034
#define IDS_STATUS_SUCCEEDED 2035
#define IDS_STATUS_FAILED 2036
#define IDS_STATUS_USER_STOP 2098

#endif
