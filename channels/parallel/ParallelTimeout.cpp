/*
 * Answers the cable's wait-again question from a hook if one is set, otherwise from a modal
 * dialog.
 */
#include "channels/parallel/ParallelTimeout.h"

#include "channels/parallel/ParallelRes.h"
#include "channels/parallel/ParallelTimeoutPrompt.h"

namespace {
PARALLEL_TIMEOUT_HOOK g_pfnHook = nullptr;
void *g_pHookContext = nullptr;
} // namespace

CParallelTimeout::CParallelTimeout(CWnd *pParentWnd) : CDialog(IDD_PARALLEL_TIMEOUT, pParentWnd) {}

PARALLEL_TIMEOUT_HOOK SetParallelTimeoutHook(PARALLEL_TIMEOUT_HOOK pfnHook, void *pContext, void **ppPrevContext)
{
    PARALLEL_TIMEOUT_HOOK prev = g_pfnHook;
    // Hook and context are handed back as a pair, before the new ones overwrite them, so a caller
    // can restore both.
    if (ppPrevContext)
        *ppPrevContext = g_pHookContext;
    g_pfnHook = pfnHook;
    g_pHookContext = pContext;
    return prev;
}

BOOL AskParallelTimeout()
{
    if (g_pfnHook)
        return g_pfnHook(g_pHookContext);
    CParallelTimeout dialog;
    // Any result but IDOK, a dialog that failed to open included, ends the wait.
    return dialog.DoModal() == IDOK;
}
