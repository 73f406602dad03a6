/*
 * Reaches the system's sleep control through one shared Kernel32.dll object, finding the function
 * by name at run time so that a missing one yields 0.
 */
#include "engine/tasks/services/KernelDLL.h"

#include "common/SystemCalls.h"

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
    // The replacement comes before Load, so with one installed this call does not load the DLL.
    if (auto replacement = SystemCalls().SetThreadExecutionState)
        return replacement(esFlags);
    if (!Load())
        return 0;
    auto pfn = reinterpret_cast<PFN_SETTHREADEXECUTIONSTATE>(
        reinterpret_cast<void *>(Resolve(m_resolvedSetState, m_procSetState, "SetThreadExecutionState")));
    return pfn ? pfn(esFlags) : 0;
}
