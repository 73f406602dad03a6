// CKernelDLL: the system library's calls that older systems lack, resolved
// once on first use (0 where the system has none).
#pragma once

#include <windows.h>

#include "common/PDLL.h"

class CKernelDLL : public PDLL {
public:
    typedef EXECUTION_STATE(WINAPI *PFN_SETTHREADEXECUTIONSTATE)(EXECUTION_STATE);

    static CKernelDLL &Instance();

    // 0 when the system has no such call. A test's replacement in the
    // system-call table (common/SystemCalls.h) is called instead.
    EXECUTION_STATE SetThreadExecutionState(EXECUTION_STATE esFlags);
    // Forgets the resolved addresses (they are looked up again on next use).
    void Reset() { ResetProcs(); }

private:
    CKernelDLL();
    void ResetProcs() override;

    BYTE m_resolvedSetState = 0;
    FARPROC m_procSetState = nullptr;
};
