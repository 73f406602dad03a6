// Resource ids of the network: its texts and its three dialogs. Plain
// #defines only: the resource compiler reads this file too.
#ifndef TOVANEL_NETWORK_RES_H
#define TOVANEL_NETWORK_RES_H

#define IDS_NET_NO_RESOURCE 2050
#define IDS_NET_SOCKET_INIT 2052
#define IDS_NET_CONNECTING 2053
#define IDS_NET_CONNECT_FAILED 2054
#define IDS_NET_CONNECTED 2055
#define IDS_NET_BUSY 2056
#define IDS_NET_CREATING_DATA 2057
#define IDS_NET_CANNOT_CONNECT 2064
#define IDS_NET_NO_DATA_CONNECTION 2065
#define IDS_NET_CONFIRM_PEER 2400

#define IDD_NET_CONNECT 158
#define IDD_NET_IN_PROGRESS 159
#define IDD_NET_BROWSE 161

#define IDC_NET_STATUS 1019
#define IDC_NET_LIST 1025
#define IDC_NET_PEER 1067

#endif
