/*
 * Supplies the runtime class definitions for the three array classes.
 */
#include "platform/framework/AfxCollections.h"

IMPLEMENT_DYNAMIC(CStringArray, CObject)
IMPLEMENT_DYNAMIC(CPtrArray, CObject)
IMPLEMENT_DYNAMIC(CObArray, CObject)
