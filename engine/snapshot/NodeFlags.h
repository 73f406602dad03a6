// The flags word of every snapshot and journal node. Snapshot files, moving
// vans and journal files store it as it is, so the bit positions are part of
// those formats.
#pragma once

#include <windows.h>

enum : DWORD {
    NODE_SUBTREE = 0x1,      // a tree node; clear for a leaf
    NODE_LOADED = 0x2,       // children present: nothing more is read from a server
    NODE_STATUS_MASK = 0xC,
    NODE_STATUS_NONE = 0x0,
    NODE_STATUS_SUCCEEDED = 0x4,
    NODE_STATUS_FAILED = 0x8,
    NODE_STATUS_USERSTOP = 0xC,
    NODE_ACTION_MASK = 0x70,
    NODE_ACTION_SHIFT = 4,
    NODE_SPECIAL_MASK = 0xF80,
    NODE_SPECIAL_SHIFT = 7,
    NODE_SORTED = 0x1000,    // children in name order: may be binary-searched
};

enum : DWORD {
    NODE_ACTION_NONE = 0,
    NODE_ACTION_DELETE = 2,
    NODE_ACTION_COPY = 3,
    NODE_ACTION_COPYSPECIAL = 4,
};

inline DWORD NodeAction(DWORD flags) { return (flags & NODE_ACTION_MASK) >> NODE_ACTION_SHIFT; }
inline DWORD NodeSpecialKind(DWORD flags) { return (flags & NODE_SPECIAL_MASK) >> NODE_SPECIAL_SHIFT; }
