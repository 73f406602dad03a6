#include "engine/tasks/services/KernelDLL.h"

CKernelDLL &CKernelDLL::Instance()
{
    // Freed at exit by PDLL's destructor.
    static CKernelDLL s_kernel;
    return s_kernel;
}

CKernelDLL::CKernelDLL() { SetFileName("Kernel32.dll"); }

void CKernelDLL::ResetProcs()
{
    m_resolvedSetState = 0;
    m_procSetState = nullptr;
}

EXECUTION_STATE CKernelDLL::SetThreadExecutionState(EXECUTION_STATE esFlags)
{
    if (m_pfnOverride)
        return m_pfnOverride(esFlags);
    if (!Load())
        return 0;
    auto pfn = reinterpret_cast<PFN_SETTHREADEXECUTIONSTATE>(
        reinterpret_cast<void *>(Resolve(m_resolvedSetState, m_procSetState, "SetThreadExecutionState")));
    return pfn ? pfn(esFlags) : 0;
}

CKernelDLL::PFN_SETTHREADEXECUTIONSTATE CKernelDLL::OverrideSetThreadExecutionState(PFN_SETTHREADEXECUTIONSTATE pfn)
{
    PFN_SETTHREADEXECUTIONSTATE prev = m_pfnOverride;
    m_pfnOverride = pfn;
    return prev;
}
