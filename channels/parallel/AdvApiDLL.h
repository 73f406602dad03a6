// CAdvApiDLL: the service-control functions of "AdvApi32.dll", each looked
// up at its first use and then kept; the parallel-port list stops and
// restarts the print spooler through them. A call that a test put into the
// system-call table (common/SystemCalls.h) is used in place of the
// library's, so that no test touches a real service.
#pragma once

#include "common/PDLL.h"

#include <winsvc.h>

class CAdvApiDLL : public PDLL {
public:
    CAdvApiDLL();

    SC_HANDLE OpenSCManagerA(LPCSTR lpMachine, LPCSTR lpDatabase, DWORD dwAccess);
    BOOL CloseServiceHandle(SC_HANDLE hService);
    SC_HANDLE OpenServiceA(SC_HANDLE hManager, LPCSTR lpName, DWORD dwAccess);
    BOOL ControlService(SC_HANDLE hService, DWORD dwControl, LPSERVICE_STATUS pStatus);
    BOOL QueryServiceStatus(SC_HANDLE hService, LPSERVICE_STATUS pStatus);
    BOOL StartServiceA(SC_HANDLE hService, DWORD dwArgs, LPCSTR *lpArgs);

protected:
    void ResetProcs() override;

private:
    PDLL_PROC_AS(SC_HANDLE, WINAPI, LibOpenSCManagerA, "OpenSCManagerA", (LPCSTR m, LPCSTR d, DWORD a), (m, d, a))
    PDLL_PROC_AS(BOOL, WINAPI, LibCloseServiceHandle, "CloseServiceHandle", (SC_HANDLE h), (h))
    PDLL_PROC_AS(SC_HANDLE, WINAPI, LibOpenServiceA, "OpenServiceA", (SC_HANDLE h, LPCSTR n, DWORD a), (h, n, a))
    PDLL_PROC_AS(BOOL, WINAPI, LibControlService, "ControlService", (SC_HANDLE h, DWORD c, LPSERVICE_STATUS s),
                 (h, c, s))
    PDLL_PROC_AS(BOOL, WINAPI, LibQueryServiceStatus, "QueryServiceStatus", (SC_HANDLE h, LPSERVICE_STATUS s), (h, s))
    PDLL_PROC_AS(BOOL, WINAPI, LibStartServiceA, "StartServiceA", (SC_HANDLE h, DWORD n, LPCSTR *a), (h, n, a))
};
