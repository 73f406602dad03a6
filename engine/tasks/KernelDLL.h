// CKernelDLL: the system library's calls that older systems lack, resolved
// once on first use (null where the system has none).
#pragma once

#include <windows.h>

class CKernelDLL {
public:
    typedef EXECUTION_STATE(WINAPI *PFN_SETTHREADEXECUTIONSTATE)(EXECUTION_STATE);

    static CKernelDLL &Instance();

    // 0 when the system has no such call.
    EXECUTION_STATE SetThreadExecutionState(EXECUTION_STATE esFlags);
    // Forgets the resolved addresses (they are looked up again on next use).
    void Reset();

    // Tests put a recorder in place of the system's call; null restores it.
    PFN_SETTHREADEXECUTIONSTATE OverrideSetThreadExecutionState(PFN_SETTHREADEXECUTIONSTATE pfn);

    ~CKernelDLL();

private:
    CKernelDLL();
    BOOL Load();

    HMODULE m_hModule;
    BOOL m_bResolved;
    PFN_SETTHREADEXECUTIONSTATE m_pfnSetThreadExecutionState;
    PFN_SETTHREADEXECUTIONSTATE m_pfnOverride;
};
