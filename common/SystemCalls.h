// The system calls that a test must be able to replace: ending the Windows
// session (a real restart would end the test session), the system's settings
// (the screen saver's), keeping the computer awake, opening an address with
// the shell, and the millisecond clock. They are one table of function
// pointers, each the system's own call until a test swaps it for a while
// (tests/support/SystemCallOverride.h); the code calls through the table. A
// channel that must fake a system call (the network's sockets, the cable's
// port) adds it here.
#pragma once

#include <windows.h>

struct CSystemCalls {
    BOOL(WINAPI *ExitWindowsEx)(UINT uFlags, DWORD dwReason);
    BOOL(WINAPI *SystemParametersInfoA)(UINT uiAction, UINT uiParam, PVOID pvParam, UINT fWinIni);
    // Null stands for the system's own, which older systems lack: CKernelDLL
    // looks it up in the system library.
    EXECUTION_STATE(WINAPI *SetThreadExecutionState)(EXECUTION_STATE esFlags);
    HINSTANCE(WINAPI *ShellExecuteA)(HWND hwnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters,
                                     LPCSTR lpDirectory, INT nShowCmd);
    DWORD(WINAPI *GetTickCount)();
};

// The table; made on first use, so that it stands for static constructors too.
CSystemCalls &SystemCalls();
