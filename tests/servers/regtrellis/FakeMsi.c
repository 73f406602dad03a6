/* An installer library of version 1.1 that a bare-name load could find on
   the search path in place of the system's own. */
#include <windows.h>
#include <shlwapi.h>

HRESULT WINAPI DllGetVersion(DLLVERSIONINFO *info)
{
    info->dwMajorVersion = 1;
    info->dwMinorVersion = 1;
    info->dwBuildNumber = 0;
    info->dwPlatformID = DLLVER_PLATFORM_WINDOWS;
    return S_OK;
}
