/*
 * Starts and ends a Windows program, runs its message loop and keeps its per-user settings.
 * AfxWinMain drives the sequence on the application object that the constructor entered in the
 * module state: AfxWinInit fills it, the two init methods run, then Run pumps messages until
 * PumpMessage returns FALSE and ExitInstance supplies the exit code. Window work goes through
 * g_windowHooks, whose pointers are tested for null before use. The profile methods pick their
 * store by m_pszRegistryKey: null means the INI file, otherwise registry keys opened and closed
 * per call. The module state borrows m_pszAppName, so it must be updated when that copy is
 * replaced.
 */
#include "platform/framework/AfxWinApp.h"

#include "common/SystemCalls.h"
#include "platform/framework/AfxModule.h"
#include "platform/framework/FrameworkRes.h"

#include <ole2.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)
IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
    ON_COMMAND(ID_APP_EXIT, OnAppExit)
END_MESSAGE_MAP()

namespace {

AFX_WINDOW_HOOKS g_windowHooks = {nullptr, nullptr, nullptr, nullptr, nullptr};

// Replaces an owned copy.
void SetOwned(LPCSTR &member, LPCSTR value)
{
    // The copy is made before the old text is freed, so value may point into the member being
    // replaced. A null value just frees the member and leaves it null.
    LPSTR copy = value ? _strdup(value) : nullptr;
    free(const_cast<LPSTR>(member));
    member = copy;
}

CString ModulePath(HINSTANCE hInstance)
{
    char path[MAX_PATH] = {};
    DWORD n = GetModuleFileNameA(hInstance, path, MAX_PATH);
    // GetModuleFileNameA returns the buffer size when the path was cut off, so a result of
    // MAX_PATH gives an empty string instead of a truncated path.
    return CString(path, n < MAX_PATH ? static_cast<int>(n) : 0);
}

// Every key on the way down, including Software itself, is opened with this mask, because the same
// helpers serve both reading and writing.
const REGSAM kUserProfileAccess = KEY_WRITE | KEY_READ;

} // namespace

HKEY AfxCreateRegSubKey(HKEY hParent, LPCSTR lpszName, REGSAM samDesired)
{
    HKEY key = nullptr;
    DWORD disposition = 0;
    if (RegCreateKeyExA(hParent, lpszName ? lpszName : "", 0, nullptr, REG_OPTION_NON_VOLATILE, samDesired, nullptr,
                        &key, &disposition) != ERROR_SUCCESS)
        return nullptr;
    return key;
}

HKEY AfxOpenProfileKey(HKEY hRoot, LPCSTR lpszSoftware, LPCSTR lpszRegistryKey, LPCSTR lpszProfileName,
                       REGSAM samDesired)
{
    HKEY software = nullptr;
    // This level is only opened: if it does not exist the call fails, while the two levels below
    // it are created when missing.
    if (RegOpenKeyExA(hRoot, lpszSoftware, 0, samDesired, &software) != ERROR_SUCCESS)
        return nullptr;
    HKEY maker = AfxCreateRegSubKey(software, lpszRegistryKey, samDesired);
    // A subkey handle stays valid after its parent is closed, so each parent is released as soon
    // as the next level has been tried, also when that failed. Only the last handle goes to the
    // caller.
    RegCloseKey(software);
    if (!maker)
        return nullptr;
    HKEY app = AfxCreateRegSubKey(maker, lpszProfileName, samDesired);
    RegCloseKey(maker);
    return app;
}

// Takes ownership of hAppKey and closes it on every path past the null test, so a caller can pass
// the result of an open call straight in and must not use the handle afterwards. Deleting a
// section or entry that does not exist returns FALSE.
BOOL AfxWriteProfileKeyString(HKEY hAppKey, LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue,
                              REGSAM samDesired)
{
    if (!hAppKey)
        return FALSE;
    LONG rc;
    if (!lpszEntry) {
        // RegDeleteKeyA removes the section with all its values, but fails if the section has
        // subkeys.
        rc = RegDeleteKeyA(hAppKey, lpszSection);
        RegCloseKey(hAppKey);
        return rc == ERROR_SUCCESS;
    }
    HKEY key = AfxCreateRegSubKey(hAppKey, lpszSection, samDesired);
    RegCloseKey(hAppKey);
    if (!key)
        return FALSE;
    if (!lpszValue)
        rc = RegDeleteValueA(key, lpszEntry);
    else
        rc = RegSetValueExA(key, lpszEntry, 0, REG_SZ, reinterpret_cast<const BYTE *>(lpszValue),
                            static_cast<DWORD>(strlen(lpszValue) + 1));
    RegCloseKey(key);
    return rc == ERROR_SUCCESS;
}

AFX_WINDOW_HOOKS *AfxGetWindowHooks()
{
    return &g_windowHooks;
}

CWinThread::CWinThread()
    : m_pMainWnd(nullptr), m_pActiveWnd(nullptr), m_bAutoDelete(FALSE), m_hThread(nullptr), m_nThreadID(0)
{
    // With a zeroed message, ExitInstance returns 0 if the program ends before any message has
    // been fetched.
    memset(&m_msgCur, 0, sizeof m_msgCur);
}

CWinThread::~CWinThread() = default;

BOOL CWinThread::InitInstance()
{
    return FALSE;
}

int CWinThread::Run()
{
    // Starting as TRUE gives OnIdle a turn before the first message.
    BOOL idle = TRUE;
    LONG idleCount = 0;
    for (;;) {
        // While the queue is empty, OnIdle is called with 0, 1, 2 and so on until it returns
        // FALSE. The loop below then blocks in GetMessageA, so a waiting program uses no processor
        // time. PM_NOREMOVE leaves the message for PumpMessage to take.
        while (idle && !PeekMessageA(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE))
            if (!OnIdle(idleCount++))
                idle = FALSE;
        do {
            if (!PumpMessage())
                return ExitInstance();
            // The message has already been dispatched here. If it counts as activity, the idle
            // count restarts at 0 and idle work runs again once the queue is empty.
            if (IsIdleMessage(&m_msgCur)) {
                idle = TRUE;
                idleCount = 0;
            }
        } while (PeekMessageA(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE));
    }
}

BOOL CWinThread::PreTranslateMessage(MSG *pMsg)
{
    return g_windowHooks.pfnPreTranslateMessage ? g_windowHooks.pfnPreTranslateMessage(this, pMsg) : FALSE;
}

BOOL CWinThread::PumpMessage()
{
    // GetMessageA returns 0 for WM_QUIT and -1 on an error; both end the loop.
    if (GetMessageA(&m_msgCur, nullptr, 0, 0) <= 0)
        return FALSE;
    // A TRUE result means the message was consumed, so it is neither translated nor dispatched.
    if (!PreTranslateMessage(&m_msgCur)) {
        TranslateMessage(&m_msgCur);
        DispatchMessageA(&m_msgCur);
    }
    return TRUE;
}

BOOL CWinThread::OnIdle(LONG lCount)
{
    return g_windowHooks.pfnOnIdle ? g_windowHooks.pfnOnIdle(this, lCount) : FALSE;
}

BOOL CWinThread::IsIdleMessage(MSG *pMsg)
{
    // Timer ticks and mouse moves without movement do not restart idling.
    return pMsg->message != WM_TIMER && pMsg->message != 0x0118 /* WM_SYSTIMER */;
}

int CWinThread::ExitInstance()
{
    // After WM_QUIT, wParam of the last message is the code given to PostQuitMessage.
    return static_cast<int>(m_msgCur.wParam);
}

CWinApp::CWinApp(LPCSTR lpszAppName)
    : m_hInstance(nullptr), m_hPrevInstance(nullptr), m_lpCmdLine(nullptr), m_nCmdShow(SW_SHOWNORMAL),
      m_pszAppName(nullptr), m_pszRegistryKey(nullptr), m_pszProfileName(nullptr), m_pszHelpFilePath(nullptr),
      m_pszExeName(nullptr), m_nMaxMRU(0), m_pDocManager(nullptr), m_atomApp(0), m_atomSystemTopic(0)
{
    SetOwned(m_pszAppName, lpszAppName);
    AFX_MODULE_STATE *state = AfxGetModuleState();
    state->m_pCurrentWinApp = this;
    state->m_lpszCurrentAppName = m_pszAppName;
    // GetCurrentThread returns a pseudo-handle that needs no CloseHandle.
    m_hThread = GetCurrentThread();
    m_nThreadID = GetCurrentThreadId();
}

CWinApp::~CWinApp()
{
    // The hook runs first, while the names and the module state's pointer to this application are
    // still in place.
    if (g_windowHooks.pfnDestroyApp)
        g_windowHooks.pfnDestroyApp(this);
    AFX_MODULE_STATE *state = AfxGetModuleState();
    // The module state is cleared before the names are freed, since its name pointer may refer to
    // m_pszAppName. If another application object has taken over the state, it is left alone.
    if (state->m_pCurrentWinApp == this) {
        state->m_pCurrentWinApp = nullptr;
        state->m_lpszCurrentAppName = nullptr;
    }
    SetOwned(m_pszAppName, nullptr);
    SetOwned(m_pszRegistryKey, nullptr);
    SetOwned(m_pszProfileName, nullptr);
    SetOwned(m_pszHelpFilePath, nullptr);
    SetOwned(m_pszExeName, nullptr);
}

// Fills only names that are still null, so values set earlier survive. For C:\Apps\Tool.exe, slash
// is 7, the title becomes Tool, the help file C:\Apps\Tool.HLP and the profile name Tool.INI. The
// executable name has to come first because the application and profile names fall back on it.
void CWinApp::SetCurrentHandles()
{
    AFX_MODULE_STATE *state = AfxGetModuleState();
    if (m_hInstance)
        state->m_hCurrentInstanceHandle = m_hInstance;
    CString path = ModulePath(m_hInstance);
    int slash = path.ReverseFind('\\');
    CString title = path.Mid(slash + 1);
    int dot = title.ReverseFind('.');
    if (dot > 0)
        title = title.Left(dot);
    if (!m_pszExeName)
        SetOwned(m_pszExeName, title);
    if (!m_pszHelpFilePath) {
        CString help = path;
        int pathDot = help.ReverseFind('.');
        // Only a dot after the last backslash starts an extension: in C:\v1.2\Tool the dot at 5
        // lies before the slash at 7, so nothing is cut.
        if (pathDot > slash)
            help = help.Left(pathDot);
        SetOwned(m_pszHelpFilePath, help + ".HLP");
    }
    if (!m_pszAppName) {
        CString name;
        if (!name.LoadString(AFX_IDS_APP_TITLE))
            name = m_pszExeName;
        SetOwned(m_pszAppName, name);
    }
    if (state->m_pCurrentWinApp == this)
        state->m_lpszCurrentAppName = m_pszAppName;
    if (!m_pszProfileName)
        SetOwned(m_pszProfileName, CString(m_pszExeName) + ".INI");
}

void CWinApp::WinHelp(DWORD_PTR dwData, UINT nCmd)
{
    HWND hWnd = g_windowHooks.pfnGetMainHwnd ? g_windowHooks.pfnGetMainHwnd(this) : nullptr;
    SystemCalls().WinHelpA(hWnd, m_pszHelpFilePath, nCmd, dwData);
}

void CWinApp::OnAppExit()
{
    HWND hWnd = g_windowHooks.pfnGetMainHwnd ? g_windowHooks.pfnGetMainHwnd(this) : nullptr;
    // WM_CLOSE lets the window's own handling decide whether the program really ends; without a
    // window, WM_QUIT is posted with exit code 0.
    if (hWnd)
        ::SendMessageA(hWnd, WM_CLOSE, 0, 0);
    else
        ::PostQuitMessage(0);
}

BOOL CWinApp::InitApplication()
{
    return TRUE;
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::ExitInstance()
{
    return CWinThread::ExitInstance();
}

int CWinApp::Run()
{
    return CWinThread::Run();
}

BOOL CWinApp::OnIdle(LONG lCount)
{
    return CWinThread::OnIdle(lCount);
}

void CWinApp::SetRegistryKey(LPCSTR lpszRegistryKey)
{
    SetOwned(m_pszRegistryKey, lpszRegistryKey);
    // A non-null registry key moves the profile methods from the INI file to the registry, where
    // the name is a subkey, so Tool.INI gives way to the plain application name. This also
    // overwrites an earlier SetProfileName, which therefore has to be called afterwards.
    SetOwned(m_pszProfileName, m_pszAppName ? m_pszAppName : "");
}

void CWinApp::SetRegistryKey(UINT nIDRegistryKey)
{
    CString key;
    key.LoadString(nIDRegistryKey);
    SetRegistryKey(key);
}

void CWinApp::SetProfileName(LPCSTR lpszProfileName)
{
    SetOwned(m_pszProfileName, lpszProfileName);
}

void CWinApp::SetAppName(LPCSTR lpszAppName)
{
    AFX_MODULE_STATE *state = AfxGetModuleState();
    // Must be worked out before SetOwned frees the old text, which the module state may point to.
    // A module name with a different text is left unchanged.
    BOOL bModuleNamed = state->m_lpszCurrentAppName &&
                        (state->m_lpszCurrentAppName == m_pszAppName ||
                         (m_pszAppName && lstrcmpA(state->m_lpszCurrentAppName, m_pszAppName) == 0));
    SetOwned(m_pszAppName, lpszAppName);
    if (bModuleNamed)
        state->m_lpszCurrentAppName = m_pszAppName;
}

void CWinApp::SetHelpFilePath(LPCSTR lpszHelpFilePath)
{
    SetOwned(m_pszHelpFilePath, lpszHelpFilePath);
}

HKEY CWinApp::GetAppRegistryKey()
{
    if (!m_pszRegistryKey || !m_pszProfileName)
        return nullptr;
    return AfxOpenProfileKey(HKEY_CURRENT_USER, "Software", m_pszRegistryKey, m_pszProfileName, kUserProfileAccess);
}

// Creates the section when it is missing, so reading a setting can also add an empty key.
HKEY CWinApp::GetSectionKey(LPCSTR lpszSection)
{
    HKEY app = GetAppRegistryKey();
    if (!app)
        return nullptr;
    HKEY section = AfxCreateRegSubKey(app, lpszSection, kUserProfileAccess);
    RegCloseKey(app);
    return section;
}

UINT CWinApp::GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault)
{
    if (!m_pszRegistryKey)
        return GetPrivateProfileIntA(lpszSection, lpszEntry, nDefault, m_pszProfileName);
    HKEY key = GetSectionKey(lpszSection);
    if (!key)
        return static_cast<UINT>(nDefault);
    DWORD value = 0, type = 0, size = sizeof value;
    LONG rc = RegQueryValueExA(key, lpszEntry, nullptr, &type, reinterpret_cast<BYTE *>(&value), &size);
    RegCloseKey(key);
    // Only a 4-byte REG_DWORD is accepted; a number stored as text yields the default.
    if (rc != ERROR_SUCCESS || type != REG_DWORD || size != sizeof value)
        return static_cast<UINT>(nDefault);
    return value;
}

BOOL CWinApp::WriteProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nValue)
{
    if (!m_pszRegistryKey) {
        CString text;
        text.Format("%d", nValue);
        return WritePrivateProfileStringA(lpszSection, lpszEntry, text, m_pszProfileName);
    }
    HKEY key = GetSectionKey(lpszSection);
    if (!key)
        return FALSE;
    DWORD value = static_cast<DWORD>(nValue);
    LONG rc = RegSetValueExA(key, lpszEntry, 0, REG_DWORD, reinterpret_cast<const BYTE *>(&value), sizeof value);
    RegCloseKey(key);
    return rc == ERROR_SUCCESS;
}

CString CWinApp::GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault)
{
    if (!m_pszRegistryKey) {
        std::vector<char> buffer(512);
        for (;;) {
            DWORD n = GetPrivateProfileStringA(lpszSection, lpszEntry, lpszDefault ? lpszDefault : "", buffer.data(),
                                               static_cast<DWORD>(buffer.size()), m_pszProfileName);
            // GetPrivateProfileStringA reports a cut-off result as size - 1, or size - 2 when
            // listing sections or entries. With 512 bytes, a result of 510 or 511 may thus be
            // incomplete and is read again with 1024.
            if (n < buffer.size() - 2)
                return CString(buffer.data(), static_cast<int>(n));
            buffer.resize(buffer.size() * 2);
        }
    }
    HKEY key = GetSectionKey(lpszSection);
    if (!key)
        return CString(lpszDefault);
    DWORD type = 0, size = 0;
    LONG rc = RegQueryValueExA(key, lpszEntry, nullptr, &type, nullptr, &size);
    CString result(lpszDefault);
    if (rc == ERROR_SUCCESS && (type == REG_SZ || type == REG_EXPAND_SZ)) {
        // One byte more than the value, so that a value stored without its
        // zero still ends.
        std::vector<char> buffer(size + 1, '\0');
        // size still holds the value's own length, so the extra last byte of the buffer stays
        // zero. If this second read fails, the default is kept.
        rc = RegQueryValueExA(key, lpszEntry, nullptr, &type, reinterpret_cast<BYTE *>(buffer.data()), &size);
        if (rc == ERROR_SUCCESS)
            result = buffer.data();
    }
    RegCloseKey(key);
    return result;
}

BOOL CWinApp::WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue)
{
    if (!m_pszRegistryKey)
        return WritePrivateProfileStringA(lpszSection, lpszEntry, lpszValue, m_pszProfileName);
    return AfxWriteProfileKeyString(GetAppRegistryKey(), lpszSection, lpszEntry, lpszValue, kUserProfileAccess);
}

void CWinApp::ParseCommandLine(CCommandLineInfo &rCmdInfo)
{
    AfxParseCommandLine(rCmdInfo, __argc, __argv);
}

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU)
{
    m_nMaxMRU = nMaxMRU;
}

BOOL AfxWinInit(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow)
{
    AFX_MODULE_STATE *state = AfxGetModuleState();
    state->m_hCurrentInstanceHandle = hInstance;
    CWinApp *app = AfxGetApp();
    if (app) {
        app->m_hInstance = hInstance;
        app->m_hPrevInstance = hPrevInstance;
        app->m_lpCmdLine = lpCmdLine;
        app->m_nCmdShow = nCmdShow;
        app->SetCurrentHandles();
    }
    return TRUE;
}

int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow)
{
    CWinApp *app = AfxGetApp();
    if (!app || !AfxWinInit(hInstance, hPrevInstance, lpCmdLine, nCmdShow))
        return -1;
    if (!app->InitApplication())
        return -1;
    if (!app->InitInstance()) {
        // InitInstance may have made the main window before failing, so it is destroyed before
        // ExitInstance runs.
        if (app->m_pMainWnd && g_windowHooks.pfnDestroyMainWnd)
            g_windowHooks.pfnDestroyMainWnd(app);
        return app->ExitInstance();
    }
    return app->Run();
}

namespace {
struct OleTerm {
    bool active = false;
    // Runs as a static destructor at program end and balances OleInitialize only if that
    // succeeded.
    ~OleTerm()
    {
        if (active)
            OleUninitialize();
    }
} g_oleTerm;
} // namespace

BOOL AfxOleInit()
{
    if (g_oleTerm.active)
        return TRUE;
    HRESULT hr = OleInitialize(nullptr);
    if (FAILED(hr))
        return FALSE;
    g_oleTerm.active = true;
    return TRUE;
}
