/*
 * Supplies the runtime class through which the framework creates this frame.
 */
#include "app/controlcenter/SimpleFrame.h"

IMPLEMENT_DYNCREATE(CSimpleFrame, SECMDIChildWnd)
