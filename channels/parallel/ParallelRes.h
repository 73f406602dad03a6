// Resource ids of the parallel cable: its texts and its two dialogs. Plain
// #defines only: the resource compiler reads this file too.
#ifndef TOVANEL_PARALLEL_RES_H
#define TOVANEL_PARALLEL_RES_H

#define IDS_PORT_DRIVER_FAILED 2058
#define IDS_PORT_TIMED_OUT 2059
#define IDS_PORT_IN_USE 2066
#define IDS_PORT_WAITING 2067
#define IDS_PORT_CANNOT_CONNECT 2068
#define IDS_PORT_CONNECTED 2071
#define IDS_PORT_COMMAND_TIMEOUT 2072
#define IDS_PORT_INVALID_COMMAND 2073

#define IDD_SELECT_PORT 195
#define IDD_PARALLEL_TIMEOUT 225

#define IDC_PORT_LIST 1090

#endif
