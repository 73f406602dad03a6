// The system calls that a test must be able to replace: ending the Windows
// session (a real restart would end the test session), the system's settings
// (the screen saver's), keeping the computer awake, opening an address with
// the shell, the millisecond clock, the service manager (the print spooler
// that the parallel ports stop), the processor's port instructions (the
// cable), the shell's folder look-up (a test makes it fail for Orbelin's
// Startup folders), and the help program and the file dialogs (which would
// run programs and wait for a user). They are one table of function
// pointers, each the system's own call until a test swaps it for a while
// (tests/support/SystemCallOverride.h); the code calls through the table.
// The network's entries are this computer's name (which discovery sends)
// and the start of the socket library.
#pragma once

#include <windows.h>
#include <commdlg.h>
#include <winsvc.h>

struct CSystemCalls {
    BOOL(WINAPI *ExitWindowsEx)(UINT uFlags, DWORD dwReason);
    BOOL(WINAPI *SystemParametersInfoA)(UINT uiAction, UINT uiParam, PVOID pvParam, UINT fWinIni);
    // Null stands for the system's own, which older systems lack: CKernelDLL
    // looks it up in the system library.
    EXECUTION_STATE(WINAPI *SetThreadExecutionState)(EXECUTION_STATE esFlags);
    HINSTANCE(WINAPI *ShellExecuteA)(HWND hwnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters,
                                     LPCSTR lpDirectory, INT nShowCmd);
    DWORD(WINAPI *GetTickCount)();

    // The service manager, through which the parallel ports stop and
    // restart the print spooler. Null stands for the system's own, which
    // CAdvApiDLL looks up in the system library.
    SC_HANDLE(WINAPI *OpenSCManagerA)(LPCSTR lpMachineName, LPCSTR lpDatabaseName, DWORD dwDesiredAccess);
    BOOL(WINAPI *CloseServiceHandle)(SC_HANDLE hSCObject);
    SC_HANDLE(WINAPI *OpenServiceA)(SC_HANDLE hSCManager, LPCSTR lpServiceName, DWORD dwDesiredAccess);
    BOOL(WINAPI *ControlService)(SC_HANDLE hService, DWORD dwControl, LPSERVICE_STATUS lpServiceStatus);
    BOOL(WINAPI *QueryServiceStatus)(SC_HANDLE hService, LPSERVICE_STATUS lpServiceStatus);
    BOOL(WINAPI *StartServiceA)(SC_HANDLE hService, DWORD dwNumServiceArgs, LPCSTR *lpServiceArgVectors);

    // The processor's port instructions, which fault in user mode. Null
    // stands for the port-I/O library's own pair (platform/portio); a test
    // puts an in-memory cable here.
    BYTE(WINAPI *PortIn)(WORD wPort);
    void(WINAPI *PortOut)(WORD wPort, BYTE bValue);

    // The shell's folder look-up (the Startup folders, the application-data
    // folders, the Windows folder).
    HRESULT(WINAPI *SHGetFolderPathA)(HWND hwnd, int csidl, HANDLE hToken, DWORD dwFlags, LPSTR pszPath);

    // The help program (the framework's CWinApp::WinHelp).
    BOOL(WINAPI *WinHelpA)(HWND hWndMain, LPCSTR lpszHelp, UINT uCommand, ULONG_PTR dwData);
    // The Open and Save As dialogs (the framework's CFileDialog). Null
    // stands for the system's own, so that only programs with dialogs load
    // their library.
    BOOL(WINAPI *GetOpenFileNameA)(LPOPENFILENAMEA lpofn);
    BOOL(WINAPI *GetSaveFileNameA)(LPOPENFILENAMEA lpofn);

    // This computer's name, as discovery sends it.
    BOOL(WINAPI *GetComputerNameA)(LPSTR lpBuffer, LPDWORD nSize);
    // The start of the socket library. Null stands for the system's own,
    // which only the programs with sockets link (AfxSocketInit).
    int(WINAPI *WSAStartup)(WORD wVersionRequested, LPWSADATA lpWSAData);
};

// The table; made on first use, so that it stands for static constructors too.
CSystemCalls &SystemCalls();
