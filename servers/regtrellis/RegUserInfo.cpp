#include "servers/regtrellis/RegUserInfo.h"

#include <shlwapi.h>

#include <vector>

namespace {

CSidApiDLL g_sidApi;

} // namespace

CSidApiDLL::CSidApiDLL() { SetFileName("AdvApi32.dll"); }

void CSidApiDLL::ResetProcs()
{
    PDLL_RESET(OpenProcessToken);
    PDLL_RESET(GetTokenInformation);
    PDLL_RESET(ConvertSidToStringSidA);
}

CDualString GetCurrentUserSid()
{
    CDualString sid;
    HANDLE token = nullptr;
    if (!g_sidApi.OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return sid;
    DWORD needed = 0;
    g_sidApi.GetTokenInformation(token, TokenUser, nullptr, 0, &needed);
    std::vector<BYTE> info(needed ? needed : 1);
    char *text = nullptr;
    if (needed && g_sidApi.GetTokenInformation(token, TokenUser, info.data(), needed, &needed) &&
        g_sidApi.ConvertSidToStringSidA(reinterpret_cast<TOKEN_USER *>(info.data())->User.Sid, &text) && text) {
        sid.SetAnsi(text);
        LocalFree(text);
    }
    CloseHandle(token);
    return sid;
}

DWORD IsInstallerVersion2()
{
    char path[MAX_PATH + 16];
    UINT n = GetSystemDirectoryA(path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return 0;
    lstrcatA(path, "\\MSI.DLL");
    HMODULE msi = LoadLibraryA(path);
    if (!msi)
        return 0;
    DWORD version = 0;
    typedef HRESULT(CALLBACK * GetVersionProc)(DLLVERSIONINFO *);
    GetVersionProc proc = reinterpret_cast<GetVersionProc>(
        reinterpret_cast<void *>(GetProcAddress(msi, "DllGetVersion")));
    DLLVERSIONINFO info = {};
    info.cbSize = 20;
    if (proc && SUCCEEDED(proc(&info)))
        version = (info.dwMajorVersion << 16) | (info.dwMinorVersion & 0xFFFF);
    FreeLibrary(msi);
    return version;
}
