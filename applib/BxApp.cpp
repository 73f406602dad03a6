/*
 * Gathers the Windows version and the program's path at start-up, runs the settings hooks around
 * the framework's own start and end, and reads and writes profile values in the registry. The
 * value calls go to CWinApp while m_pszRegistryKey is null; otherwise the reads open the section
 * key through the application key, query it and close it again.
 */
#include "applib/BxApp.h"

#include <string.h>

#include <vector>

namespace {

// Every key of the machine-wide profile is opened with this access.
const REGSAM kProfileAccess = KEY_READ | KEY_SET_VALUE | KEY_CREATE_SUB_KEY;

} // namespace

CBxApp::CBxApp(LPCSTR lpszAppName) : CWinApp(lpszAppName)
{
    memset(&m_osVersion, 0, sizeof m_osVersion);
    // GetVersionExA fails unless the structure's size is set first; after a failure the zeroed
    // platform id makes IsNT answer FALSE.
    m_osVersion.dwOSVersionInfoSize = sizeof m_osVersion;
    GetVersionExA(&m_osVersion);
}

CBxApp::~CBxApp() = default;

BOOL CBxApp::InitApplication()
{
    if (!CWinApp::InitApplication())
        return FALSE;
    char path[MAX_PATH] = {};
    DWORD n = GetModuleFileNameA(m_hInstance, path, MAX_PATH);
    // A return of MAX_PATH means the path was cut off, so it is dropped. An empty path also leaves
    // the folder empty, since ReverseFind's -1 plus 1 is 0.
    m_strModulePath = CString(path, n < MAX_PATH ? static_cast<int>(n) : 0);
    m_strModuleFolder = m_strModulePath.Left(m_strModulePath.ReverseFind('\\') + 1);
    return TRUE;
}

BOOL CBxApp::InitInstance()
{
    ReadSettings();
    return CWinApp::InitInstance();
}

int CBxApp::ExitInstance()
{
    SaveSettings();
    return CWinApp::ExitInstance();
}

void CBxApp::ReadSettings() {}
void CBxApp::SaveSettings() {}
void CBxApp::ShowAbout() {}

BOOL CBxApp::IsNT() const
{
    return m_osVersion.dwPlatformId == VER_PLATFORM_WIN32_NT;
}

HKEY CBxApp::GetAppRegistryKey()
{
    return AfxOpenProfileKey(HKEY_LOCAL_MACHINE, "software", m_pszRegistryKey, m_pszProfileName, kProfileAccess);
}

HKEY CBxApp::GetSectionKey(LPCSTR lpszSection)
{
    HKEY app = GetAppRegistryKey();
    if (!app)
        return nullptr;
    HKEY section = AfxCreateRegSubKey(app, lpszSection, kProfileAccess);
    // The section handle stays valid without its parent, so the caller has just one handle to
    // close.
    RegCloseKey(app);
    return section;
}

UINT CBxApp::GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault)
{
    if (!m_pszRegistryKey)
        return CWinApp::GetProfileInt(lpszSection, lpszEntry, nDefault);
    HKEY key = GetSectionKey(lpszSection);
    if (!key)
        return static_cast<UINT>(nDefault);
    BYTE data[4] = {0, 0, 0, 0};
    DWORD size = sizeof data;
    // A value over four bytes fails here with ERROR_MORE_DATA, which leads to the default.
    LONG rc = RegQueryValueExA(key, lpszEntry, nullptr, nullptr, data, &size);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS)
        return static_cast<UINT>(nDefault);
    // Puts the bytes together lowest first, as a REG_DWORD is stored: 10 27 00 00 (hex) gives
    // 10000.
    return static_cast<UINT>(data[0]) | static_cast<UINT>(data[1]) << 8 | static_cast<UINT>(data[2]) << 16 |
           static_cast<UINT>(data[3]) << 24;
}

CString CBxApp::GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault)
{
    if (!m_pszRegistryKey)
        return CWinApp::GetProfileString(lpszSection, lpszEntry, lpszDefault);
    HKEY key = GetSectionKey(lpszSection);
    if (!key)
        return CString(lpszDefault);
    CString result(lpszDefault);
    DWORD size = 0;
    if (RegQueryValueExA(key, lpszEntry, nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS) {
        // One byte more than the value and zero-filled: a value without a
        // zero byte (a REG_DWORD, a REG_BINARY) still ends in the buffer.
        std::vector<char> buffer(static_cast<size_t>(size) + 1, '\0');
        DWORD got = size;
        // If the value has grown since its size was asked, this query fails and the default stays
        // in result.
        if (RegQueryValueExA(key, lpszEntry, nullptr, nullptr, reinterpret_cast<BYTE *>(buffer.data()), &got) ==
            ERROR_SUCCESS)
            result = buffer.data();
    }
    RegCloseKey(key);
    return result;
}

BOOL CBxApp::WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue)
{
    if (!m_pszRegistryKey)
        return CWinApp::WriteProfileString(lpszSection, lpszEntry, lpszValue);
    return AfxWriteProfileKeyString(GetAppRegistryKey(), lpszSection, lpszEntry, lpszValue, kProfileAccess);
}

CBxApp *GetApp()
{
    return static_cast<CBxApp *>(AfxGetApp());
}
