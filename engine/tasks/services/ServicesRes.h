// String-table ids of the engine services' texts (in Services.rc).
#ifndef TOVANEL_SERVICES_RES_H
#define TOVANEL_SERVICES_RES_H

#define IDS_ASK_STOP_PROCESS 2196
#define IDS_SIZE_BYTES 2197
#define IDS_SIZE_KILOBYTES 2198
#define IDS_SIZE_MEGABYTES 2199
#define IDS_DURATION_HMS 2200
#define IDS_DURATION_MS 2201
#define IDS_DURATION_S 2202
#define IDS_SIZE_GIGABYTES 2268

#endif
