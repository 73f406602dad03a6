/*
 * Forwards six service-control calls to AdvApi32.dll, with an entry in the SystemCalls table
 * taking precedence. Each wrapper reads the table anew, so a replacement can be put in or removed
 * between calls. Arguments and results pass through unchanged, which leaves error checks and the
 * closing of handles to the caller.
 */
#include "channels/parallel/AdvApiDLL.h"

#include "common/SystemCalls.h"

CAdvApiDLL::CAdvApiDLL()
{
    SetFileName("AdvApi32.dll");
}

void CAdvApiDLL::ResetProcs()
{
    // A function added to the header needs its own line here.
    PDLL_RESET(LibOpenSCManagerA);
    PDLL_RESET(LibCloseServiceHandle);
    PDLL_RESET(LibOpenServiceA);
    PDLL_RESET(LibControlService);
    PDLL_RESET(LibQueryServiceStatus);
    PDLL_RESET(LibStartServiceA);
}

// Each call goes to a test's replacement when the table holds one.

SC_HANDLE CAdvApiDLL::OpenSCManagerA(LPCSTR lpMachine, LPCSTR lpDatabase, DWORD dwAccess)
{
    if (auto call = SystemCalls().OpenSCManagerA)
        return call(lpMachine, lpDatabase, dwAccess);
    // The Lib prefix tells the library's function from this wrapper; without it the wrapper would
    // call itself.
    return LibOpenSCManagerA(lpMachine, lpDatabase, dwAccess);
}

BOOL CAdvApiDLL::CloseServiceHandle(SC_HANDLE hService)
{
    // A handle made by a replacement means nothing to the library, so replacements for opening and
    // closing belong together.
    if (auto call = SystemCalls().CloseServiceHandle)
        return call(hService);
    return LibCloseServiceHandle(hService);
}

SC_HANDLE CAdvApiDLL::OpenServiceA(SC_HANDLE hManager, LPCSTR lpName, DWORD dwAccess)
{
    if (auto call = SystemCalls().OpenServiceA)
        return call(hManager, lpName, dwAccess);
    return LibOpenServiceA(hManager, lpName, dwAccess);
}

BOOL CAdvApiDLL::ControlService(SC_HANDLE hService, DWORD dwControl, LPSERVICE_STATUS pStatus)
{
    if (auto call = SystemCalls().ControlService)
        return call(hService, dwControl, pStatus);
    return LibControlService(hService, dwControl, pStatus);
}

BOOL CAdvApiDLL::QueryServiceStatus(SC_HANDLE hService, LPSERVICE_STATUS pStatus)
{
    if (auto call = SystemCalls().QueryServiceStatus)
        return call(hService, pStatus);
    return LibQueryServiceStatus(hService, pStatus);
}

BOOL CAdvApiDLL::StartServiceA(SC_HANDLE hService, DWORD dwArgs, LPCSTR *lpArgs)
{
    if (auto call = SystemCalls().StartServiceA)
        return call(hService, dwArgs, lpArgs);
    return LibStartServiceA(hService, dwArgs, lpArgs);
}
