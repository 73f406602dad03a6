// CSimpleFrame: the document window of a journal window, a plain frame
// around its one view.
#pragma once

#include "platform/framework/window/WindowHalf.h"

#include "platform/toolkit/SECMDIFrameWnd.h"

class CSimpleFrame : public SECMDIChildWnd {
    DECLARE_DYNCREATE(CSimpleFrame)
};
