// String-table ids and command ids of the project items and snapshot
// roots (plain defines: the resource compiler reads this file). The texts
// are in Snapshot.rc, which every program and test that shows them compiles in.
#pragma once

#define IDS_SNAP_OPEN 2005            // "&Open"
#define IDS_SNAP_CATEGORIES 2120      // "Categories"
#define IDS_SNAP_NO_SNAPSHOT 2125     // "No snapshot is available"
#define IDS_SNAP_BRANCH_TITLE 2126    // "%1: %2"
#define IDS_SNAP_FULL 2127            // "Full Snapshot"
#define IDS_SNAP_FULL_TITLE 2128      // "%1: %2 %3"
#define IDS_SNAP_PROPERTIES 2183      // "&Properties"
#define IDS_SNAP_NO_PROPERTIES 2184   // "No properties to display"
// The default prompt host's restart question.
#define IDS_ASK_REBOOT 2185           // "In order for all of the changes ... reboot now?"

#define ID_ITEM_PROPERTIES 32783
#define ID_ITEM_OPEN 32784
