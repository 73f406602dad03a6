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
