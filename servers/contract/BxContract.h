// The storage tree servers' contract as C++ sees it: the generated
// interfaces and identifiers, with the records' layout pinned down. Snapshots
// and vans store property blocks byte for byte, so these sizes are part of
// the file formats.
#pragma once

#include <windows.h>
#include <objbase.h>

#include "servers/contract/BxTreeContract.h"

#include <cstddef>

static_assert(sizeof(BXTREEINFO) == 24, "tagBXTREEINFO is 24 bytes");
static_assert(offsetof(BXTREEINFO, pwcsName) == 0, "pwcsName at 0");
static_assert(offsetof(BXTREEINFO, dwType) == 4, "dwType at 4");
static_assert(offsetof(BXTREEINFO, cbSize) == 8, "cbSize at 8");
static_assert(offsetof(BXTREEINFO, nPropSize) == 16, "nPropSize at 16");
static_assert(offsetof(BXTREEINFO, pProp) == 20, "pProp at 20");
static_assert(alignof(BXTREEINFO) == 8, "tagBXTREEINFO is 8-byte aligned");
static_assert(sizeof(SPECIALBXTREE) == 8, "tagSPECIALBXTREE is 8 bytes");
static_assert(offsetof(SPECIALBXTREE, pwcsPath) == 4, "pwcsPath at 4");

static_assert(sizeof(BXREGPROPS) == BXREG_PROP_SIZE, "registry block is 12 bytes");
static_assert(offsetof(BXREGPROPS, dwKind) == 8, "registry kind at 8");
static_assert(sizeof(BXDISKPROPS) == BXDISK_PROP_SIZE, "disk block is 44 bytes");
static_assert(offsetof(BXDISKPROPS, ftLastAccess) == 8, "disk last access at 8");
static_assert(offsetof(BXDISKPROPS, ftCreation) == 16, "disk creation at 16");
static_assert(offsetof(BXDISKPROPS, dwAttributes) == 24, "disk attributes at 24");
static_assert(offsetof(BXDISKPROPS, szShortName) == 28, "disk short name at 28");
static_assert(offsetof(BXDISKPROPS, wReserved) == 42, "disk padding at 42");
static_assert(sizeof(BXINIPROPS) == BXINI_PROP_SIZE, "INI block is 8 bytes");
