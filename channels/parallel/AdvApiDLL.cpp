#include "channels/parallel/AdvApiDLL.h"

namespace {
const CAdvApiDLL::ServiceProcs *g_pProcs = nullptr;
}

const CAdvApiDLL::ServiceProcs *CAdvApiDLL::SetServiceProcs(const ServiceProcs *pProcs)
{
    const ServiceProcs *prev = g_pProcs;
    g_pProcs = pProcs;
    return prev;
}

CAdvApiDLL::CAdvApiDLL()
{
    SetFileName("AdvApi32.dll");
}

void CAdvApiDLL::ResetProcs()
{
    PDLL_RESET(LibOpenSCManagerA);
    PDLL_RESET(LibCloseServiceHandle);
    PDLL_RESET(LibOpenServiceA);
    PDLL_RESET(LibControlService);
    PDLL_RESET(LibQueryServiceStatus);
    PDLL_RESET(LibStartServiceA);
}

SC_HANDLE CAdvApiDLL::OpenSCManagerA(LPCSTR lpMachine, LPCSTR lpDatabase, DWORD dwAccess)
{
    return g_pProcs ? g_pProcs->pfnOpenSCManagerA(lpMachine, lpDatabase, dwAccess)
                    : LibOpenSCManagerA(lpMachine, lpDatabase, dwAccess);
}

BOOL CAdvApiDLL::CloseServiceHandle(SC_HANDLE hService)
{
    return g_pProcs ? g_pProcs->pfnCloseServiceHandle(hService) : LibCloseServiceHandle(hService);
}

SC_HANDLE CAdvApiDLL::OpenServiceA(SC_HANDLE hManager, LPCSTR lpName, DWORD dwAccess)
{
    return g_pProcs ? g_pProcs->pfnOpenServiceA(hManager, lpName, dwAccess)
                    : LibOpenServiceA(hManager, lpName, dwAccess);
}

BOOL CAdvApiDLL::ControlService(SC_HANDLE hService, DWORD dwControl, LPSERVICE_STATUS pStatus)
{
    return g_pProcs ? g_pProcs->pfnControlService(hService, dwControl, pStatus)
                    : LibControlService(hService, dwControl, pStatus);
}

BOOL CAdvApiDLL::QueryServiceStatus(SC_HANDLE hService, LPSERVICE_STATUS pStatus)
{
    return g_pProcs ? g_pProcs->pfnQueryServiceStatus(hService, pStatus) : LibQueryServiceStatus(hService, pStatus);
}

BOOL CAdvApiDLL::StartServiceA(SC_HANDLE hService, DWORD dwArgs, LPCSTR *lpArgs)
{
    return g_pProcs ? g_pProcs->pfnStartServiceA(hService, dwArgs, lpArgs) : LibStartServiceA(hService, dwArgs, lpArgs);
}
