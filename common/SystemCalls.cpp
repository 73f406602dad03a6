#include "common/SystemCalls.h"

#include <shellapi.h>
#include <shlobj.h>

CSystemCalls &SystemCalls()
{
    static CSystemCalls s_calls = {
        ::ExitWindowsEx, ::SystemParametersInfoA, nullptr, ::ShellExecuteA, ::GetTickCount,
        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, // the service manager: CAdvApiDLL's
        nullptr, nullptr,                                     // the ports: the port-I/O library's
        ::SHGetFolderPathA,
        ::WinHelpA, nullptr, nullptr,                         // the file dialogs: comdlg32's
        ::GetComputerNameA, nullptr,                          // the sockets' start: AfxSocketInit's
    };
    return s_calls;
}
