// What the cable asks the user when the other end stops answering: wait
// again, or close the connection. The question is dialog 225
// (CParallelTimeout) unless a prompt hook answers it, as tests do. Deep
// code of the cable includes only this header, no window header.
#pragma once

#include <windows.h>

// Answers the question: TRUE for "&Wait", FALSE for "&Close Connection".
typedef BOOL (*PARALLEL_TIMEOUT_HOOK)(void *pContext);
// Returns the previous hook (and its context); null shows the dialog again.
PARALLEL_TIMEOUT_HOOK SetParallelTimeoutHook(PARALLEL_TIMEOUT_HOOK pfnHook, void *pContext,
                                             void **ppPrevContext = nullptr);

// TRUE when the user chose to wait again.
BOOL AskParallelTimeout();
