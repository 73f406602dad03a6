/*
 * Implements the run-time class record through which IsKindOf recognises a CAccumFile.
 */
#include "engine/archive/AccumFile.h"

IMPLEMENT_DYNAMIC(CAccumFile, CFile)
