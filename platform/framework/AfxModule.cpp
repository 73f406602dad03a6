/*
 * Holds the one AFX_MODULE_STATE of the program and answers the framework's questions about it.
 * The handle getters fall back in steps: resource handle, then instance handle, then the
 * executable's own module.
 */
#include "platform/framework/AfxModule.h"

namespace {
AFX_MODULE_STATE g_moduleState = {nullptr, nullptr, nullptr, nullptr};
}

AFX_MODULE_STATE *AfxGetModuleState()
{
    return &g_moduleState;
}

CWinApp *AfxGetApp()
{
    return g_moduleState.m_pCurrentWinApp;
}

HINSTANCE AfxGetInstanceHandle()
{
    return g_moduleState.m_hCurrentInstanceHandle ? g_moduleState.m_hCurrentInstanceHandle
                                                  : GetModuleHandleA(nullptr);
}

HINSTANCE AfxGetResourceHandle()
{
    return g_moduleState.m_hCurrentResourceHandle ? g_moduleState.m_hCurrentResourceHandle
                                                  : AfxGetInstanceHandle();
}

void AfxSetResourceHandle(HINSTANCE hInstResource)
{
    // Null returns string and dialog loading to the instance handle.
    g_moduleState.m_hCurrentResourceHandle = hInstResource;
}

LPCSTR AfxGetAppName()
{
    return g_moduleState.m_lpszCurrentAppName;
}
