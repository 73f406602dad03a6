// The module's global state: its application object, its instance and the
// module whose resources (string table, dialogs) the framework loads.
#pragma once

#include "platform/framework/FrameworkDefs.h"

struct AFX_MODULE_STATE {
    CWinApp *m_pCurrentWinApp;
    HINSTANCE m_hCurrentInstanceHandle;
    HINSTANCE m_hCurrentResourceHandle;
    LPCSTR m_lpszCurrentAppName;
};

AFX_MODULE_STATE *AfxGetModuleState();

// The one application object, or null before it is constructed.
CWinApp *AfxGetApp();
// The program's instance (the executable's module when no application set it).
HINSTANCE AfxGetInstanceHandle();
// Where string-table texts are loaded from (the instance unless changed).
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE hInstResource);
// The application's name, or null.
LPCSTR AfxGetAppName();
