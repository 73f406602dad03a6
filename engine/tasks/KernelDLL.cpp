/*
 * Looks up SetThreadExecutionState in Kernel32.dll at run time, so the program does not need the
 * system to have it. Callers share one instance, which tries the override before the system's
 * call.
 */
#include "KernelDLL.h"

CKernelDLL &CKernelDLL::Instance()
{
    static CKernelDLL s_kernel;
    return s_kernel;
}

CKernelDLL::CKernelDLL()
    : m_hModule(nullptr), m_bResolved(FALSE), m_pfnSetThreadExecutionState(nullptr), m_pfnOverride(nullptr)
{
}

CKernelDLL::~CKernelDLL()
{
    if (m_hModule)
        FreeLibrary(m_hModule);
}

BOOL CKernelDLL::Load()
{
    if (!m_hModule)
        m_hModule = LoadLibraryA("Kernel32.dll");
    if (m_hModule && !m_bResolved) {
        m_pfnSetThreadExecutionState = reinterpret_cast<PFN_SETTHREADEXECUTIONSTATE>(
            reinterpret_cast<void *>(GetProcAddress(m_hModule, "SetThreadExecutionState")));
        // Set even when the lookup found nothing, so a system without the call is asked once, not
        // on each use.
        m_bResolved = TRUE;
    }
    return m_hModule != nullptr;
}

EXECUTION_STATE CKernelDLL::SetThreadExecutionState(EXECUTION_STATE esFlags)
{
    if (m_pfnOverride)
        return m_pfnOverride(esFlags);
    if (!Load() || !m_pfnSetThreadExecutionState)
        return 0;
    return m_pfnSetThreadExecutionState(esFlags);
}

void CKernelDLL::Reset()
{
    // The module handle and the override are kept; only the lookup is repeated.
    m_bResolved = FALSE;
    m_pfnSetThreadExecutionState = nullptr;
}

CKernelDLL::PFN_SETTHREADEXECUTIONSTATE CKernelDLL::OverrideSetThreadExecutionState(PFN_SETTHREADEXECUTIONSTATE pfn)
{
    PFN_SETTHREADEXECUTIONSTATE prev = m_pfnOverride;
    m_pfnOverride = pfn;
    return prev;
}
