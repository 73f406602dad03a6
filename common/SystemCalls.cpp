#include "common/SystemCalls.h"

#include <shellapi.h>

CSystemCalls &SystemCalls()
{
    static CSystemCalls s_calls = {
        ::ExitWindowsEx, ::SystemParametersInfoA, nullptr, ::ShellExecuteA, ::GetTickCount,
    };
    return s_calls;
}
