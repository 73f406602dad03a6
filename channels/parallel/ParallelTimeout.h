// CParallelTimeout: dialog 225 "Parallel Port Timeout", shown when a wait
// on the cable timed out: "&Wait" (OK) waits again, "&Close Connection"
// (Cancel) gives up. The cable asks through AskParallelTimeout.
#pragma once

#include "platform/framework/window/FrameworkWnd.h"

class CParallelTimeout : public CDialog {
public:
    explicit CParallelTimeout(CWnd *pParentWnd = nullptr);
};
