// Resource ids of the migration wizard: its pages, their pictures, their
// controls and its texts (app/wizard/Wizard.rc).
#ifndef TOVANEL_WIZARD_RES_H
#define TOVANEL_WIZARD_RES_H

#include "app/controlcenter/JournalWindowRes.h"
#include "app/controlcenter/MigModRes.h"
#include "app/controlcenter/progress/ProgressRes.h"

// The pages.
#define IDD_WIZ_WELCOME 162
#define IDD_WIZ_NETQUERY 163
#define IDD_WIZ_OLDORNEW 164
#define IDD_WIZ_ONMACHINE 165
#define IDD_WIZ_ON_PREPARE 166
#define IDD_WIZ_ONDONE 167
#define IDD_WIZ_NN_PROGRESS 168
#define IDD_WIZ_OFSNAPSHOT 170
#define IDD_WIZ_OF_PREPARE 171
#define IDD_WIZ_OFVAN 172
#define IDD_WIZ_OF_FILL 173
#define IDD_WIZ_OFDONE 174
#define IDD_WIZ_NFSNAPSHOT 175
#define IDD_WIZ_NF_SNAPSHOT 176
#define IDD_WIZ_NFGOTOOLD 177
#define IDD_WIZ_NFVAN 178
#define IDD_WIZ_NF_UNLOAD 179
#define IDD_WIZ_NDONE 180
#define IDD_WIZ_PPORTQUERY 196
#define IDD_WIZ_OP_PREPARE 197
#define IDD_WIZ_NP_PROGRESS 198
#define IDD_WIZ_UNDOORMIGRATE 199
#define IDD_WIZ_UNDO_PROGRESS 200
#define IDD_WIZ_UNDODONE 201
#define IDD_WIZ_OLDBEFORE 202
#define IDD_WIZ_NEWBEFORE 203
#define IDD_WIZ_MIGMODS 236
#define IDD_WIZ_ONFAILED 239
#define IDD_WIZ_NFAILED 240
#define IDD_WIZ_OLDREADY 241
#define IDD_WIZ_ON_FILL 243
#define IDD_WIZ_OP_FILL 244

// The header pictures (50 by 275 pixels, 256 colours).
#define IDB_WIZ_NEW_FILES 204
#define IDB_WIZ_NEW_NETWORK 205
#define IDB_WIZ_NEW_METHOD 206
#define IDB_WIZ_NEW_CABLE 207
#define IDB_WIZ_OLD_DONE 208
#define IDB_WIZ_OLD_FILES 209
#define IDB_WIZ_OLD_NETWORK 210
#define IDB_WIZ_OLD_METHOD 211
#define IDB_WIZ_OLD_CABLE 212
#define IDB_WIZ_NEW_DONE 213
#define IDB_WIZ_UNDO_CHOICE 214
#define IDB_WIZ_UNDO_PROGRESS 215
#define IDB_WIZ_UNDO_DONE 216
#define IDB_WIZ_NEW_CHECKLIST 222
#define IDB_WIZ_OLD_CHECKLIST 223
#define IDB_WIZ_MIGMODS 230
#define IDB_WIZ_WELCOME 252
#define IDB_WIZ_WHICH 253

// The sheet's icon when it is the program's window.
#define IDI_WIZARD 104

// Controls every page has.
#define IDC_WIZ_HEADING 1032
#define IDC_WIZ_HEADER 1111
// Progress pages: the description (ready text, or ready and running text
// split at the first line break), the running text when it has its own
// control, and Stop. The action, item, processed, bar, time and label
// controls are the progress windows' (ProgressRes.h).
#define IDC_WIZ_DESCRIPTION 1099
#define IDC_WIZ_RUNNING_TEXT 1100
#define IDC_WIZ_STOP 1040

// Choice pages.
#define IDC_WIZ_UNDO 1094
#define IDC_WIZ_MIGRATE 1095
#define IDC_WIZ_OLD 1027
#define IDC_WIZ_NEW 1028
#define IDC_WIZ_NETWORK 1029
#define IDC_WIZ_FILES 1030
#define IDC_WIZ_PARALLEL 1031
#define IDC_WIZ_PORTS 1089
// Checklists.
#define IDC_WIZ_CHECK1 1100
#define IDC_WIZ_CHECK2 1101
#define IDC_WIZ_CHECK3 1102
// The new computer's name.
#define IDC_WIZ_COMPUTER_NAME 1022
#define IDC_WIZ_BROWSE_NETWORK 1024
// File-name pages.
#define IDC_WIZ_FILE_NAME 1035
#define IDC_WIZ_BROWSE_FILE 1036
#define IDC_WIZ_SKIP_SNAPSHOT 1037
#define IDC_WIZ_TAKE_SNAPSHOT 1038
// Migration modifications (the check list and help text are MigModRes.h's).
#define IDC_WIZ_ADVANCED 1134
// The summary before the transfer.
#define IDC_WIZ_FILES_TOTAL 1151
#define IDC_WIZ_SETTINGS_TOTAL 1152
#define IDC_WIZ_DATA_TOTAL 1153
// Done pages.
#define IDC_WIZ_REBOOT 1091

// Texts.
#define IDS_WIZ_CAPTION 2206
#define IDS_WIZ_IN_PROGRESS 2207
#define IDS_WIZ_READY 2208
#define IDS_WIZ_WELCOME_CAPTION 2209
#define IDS_WIZ_PORT_UNAVAILABLE 2210
#define IDS_WIZ_ADD_COMPUTER 2211
#define IDS_WIZ_BUILD_JOURNALS 2212
#define IDS_WIZ_TRANSFER_VAN 2213
#define IDS_WIZ_CONNECTING 2214
#define IDS_WIZ_WAITING_CONNECTION 2215
#define IDS_WIZ_MOVE_FAILED 2216
#define IDS_WIZ_WAITING_SNAPSHOT 2217
#define IDS_WIZ_UNLOAD_VAN 2218
#define IDS_WIZ_MOVE_COMPLETE 2219
#define IDS_WIZ_TAKE_SNAPSHOT_STEP 2220
#define IDS_WIZ_WAITING_UNLOAD 2221
#define IDS_WIZ_FILE_ADD_COMPUTER 2222
#define IDS_WIZ_FILE_BUILD_JOURNALS 2223
#define IDS_WIZ_TAKE_SNAPSHOT 2224
#define IDS_WIZ_CANNOT_LOAD_SNAPSHOT 2225
#define IDS_WIZ_CANNOT_CONNECT 2226
#define IDS_WIZ_SNAPSHOT_FILE 2227

#endif
