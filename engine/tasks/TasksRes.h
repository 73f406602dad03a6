// String-table ids of the engine's texts (the program's string table holds them).
#ifndef TOVANEL_TASKS_RES_H
#define TOVANEL_TASKS_RES_H

#define IDS_ASK_STOP_PROCESS 2196
#define IDS_SIZE_BYTES 2197
#define IDS_SIZE_KILOBYTES 2198
#define IDS_SIZE_MEGABYTES 2199
#define IDS_DURATION_HMS 2200
#define IDS_DURATION_MS 2201
#define IDS_DURATION_S 2202
#define IDS_SIZE_GIGABYTES 2268

// The built-in rule sets: the string of each id is its file name in the
// program's Rules folder.
#define IDS_RULESET_DESKTOP 2242
#define IDS_RULESET_PST 2243
#define IDS_RULESET_WORDSET 2244
#define IDS_RULESET_IESET 2245
#define IDS_RULESET_COMPNOSYS 2246
#define IDS_RULESET_FILESONLY 2247
#define IDS_RULESET_ORBELIN 2248
#define IDS_RULESET_BASE 2249
#define IDS_RULESET_NULL 2256
#define IDS_RULESET_INI 2262
#define IDS_RULESET_COMPSYS 2264
#define IDS_RULESET_DRIVECONLY 2267
#define IDS_RULESET_NOWINDOWS 2269
#define IDS_RULESET_NOACCESSORIES 2270

#endif
