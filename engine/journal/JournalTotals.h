// JournalTotals: what a migration copies, counted over journals for the
// wizard's summary page.
#pragma once

#include <windows.h>

struct JournalTotals {
    ULONGLONG bytes = 0;  // the sizes of the leaves copied
    ULONGLONG leaves = 0; // leaves copied
    ULONGLONG trees = 0;  // subtrees copied
};
