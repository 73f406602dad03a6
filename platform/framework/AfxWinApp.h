// CWinThread and CWinApp without windows: the application object, its
// start-up and exit, the message loop, the per-user profile and the
// command line. The window half of the framework plugs into the loop and
// the start-up through AFX_WINDOW_HOOKS.
#pragma once

#include "platform/framework/AfxCmdTarget.h"
#include "platform/framework/AfxCommandLine.h"

class CWinThread : public CCmdTarget {
    DECLARE_DYNAMIC(CWinThread)
public:
    CWinThread();
    ~CWinThread() override;

    virtual BOOL InitInstance();
    // Pumps messages until WM_QUIT, idling in between; returns ExitInstance().
    virtual int Run();
    virtual BOOL PreTranslateMessage(MSG *pMsg);
    // Takes and dispatches one message; FALSE on WM_QUIT.
    virtual BOOL PumpMessage();
    // TRUE while more idle work remains.
    virtual BOOL OnIdle(LONG lCount);
    virtual BOOL IsIdleMessage(MSG *pMsg);
    virtual int ExitInstance();

    CWnd *GetMainWnd() const { return m_pMainWnd; }

    CWnd *m_pMainWnd;   // the main window (set by the window half), or null
    CWnd *m_pActiveWnd;
    BOOL m_bAutoDelete;
    HANDLE m_hThread;
    DWORD m_nThreadID;
    MSG m_msgCur;
};

class CWinApp : public CWinThread {
    DECLARE_DYNAMIC(CWinApp)
public:
    // Without a name the application takes string 57344 (or the program's
    // file title) at start-up.
    explicit CWinApp(LPCSTR lpszAppName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitApplication();
    BOOL InitInstance() override;
    int ExitInstance() override;
    int Run() override;
    BOOL OnIdle(LONG lCount) override;

    // Settings go under HKEY_CURRENT_USER\Software\<key>\<profile name>;
    // the profile name becomes the application's name.
    void SetRegistryKey(LPCSTR lpszRegistryKey);
    void SetRegistryKey(UINT nIDRegistryKey);
    // Replaces the profile name (registry subkey, or the INI file when no
    // registry key is set).
    void SetProfileName(LPCSTR lpszProfileName);
    // Renames the application (the caption of its message boxes), also in
    // the module state when that named it by the old text. The profile name
    // stays what it was: the settings do not move to another key.
    void SetAppName(LPCSTR lpszAppName);
    void SetHelpFilePath(LPCSTR lpszHelpFilePath);

    // The per-user profile: the registry when a registry key is set,
    // otherwise the INI file named by the profile name.
    UINT GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault);
    BOOL WriteProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nValue);
    CString GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault = nullptr);
    // A null entry removes the section, a null value the entry.
    BOOL WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue);
    // Open keys of the per-user profile (created when missing), or null;
    // the caller closes them.
    HKEY GetAppRegistryKey();
    HKEY GetSectionKey(LPCSTR lpszSection);

    // Parses the process's command line into rCmdInfo.
    void ParseCommandLine(CCommandLineInfo &rCmdInfo);
    // Kept for the programs' start-up; the framework keeps no recent-file
    // list, so this only remembers the count.
    void LoadStdProfileSettings(UINT nMaxMRU = 4);
    // Three-dimensional controls are the system's look already.
    BOOL Enable3dControls() { return TRUE; }

    // Fills the members that come from the module (instance, names, help
    // file); AfxWinInit calls it.
    void SetCurrentHandles();

    // Help: WinHelp on the help file, owned by the main window (through
    // the table of system calls, common/SystemCalls.h).
    virtual void WinHelp(DWORD_PTR dwData, UINT nCmd = HELP_CONTEXT);

    // Documents. These live in the framework's window half: only programs
    // that link it call them. The document manager is made by the first
    // AddDocTemplate and owns the templates.
    void AddDocTemplate(CDocTemplate *pTemplate);
    POSITION GetFirstDocTemplatePosition() const;
    CDocTemplate *GetNextDocTemplate(POSITION &rPos) const;
    int GetOpenDocumentCount() const;
    // The template that fits the file opens it (nothing when none exists).
    CDocument *OpenDocumentFile(LPCSTR lpszFileName);
    void CloseAllDocuments(BOOL bEndSession);
    BOOL SaveAllModified();
    // The framework's file dialog with the template's filter (every
    // template's when null) and "All Files"; TRUE when a file was chosen.
    BOOL DoPromptFileName(CString &fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                          CDocTemplate *pTemplate);
    // Carries out the command line's shell command; FALSE ends the program.
    BOOL ProcessShellCommand(CCommandLineInfo &rCmdInfo);
    // Lets the shell open files in the running program: the main frame
    // answers DDE conversations on the program's name and topic "system".
    void EnableShellOpen();
    // One DDE command of the shell ("[open("path")]"); TRUE when it was understood.
    BOOL OnDDECommand(LPSTR lpszCommand);
    afx_msg void OnFileNew();
    afx_msg void OnFileOpen();
    // Exit (ID_APP_EXIT, in the application's own map): closes the main
    // window, or ends the loop when there is none.
    afx_msg void OnAppExit();

    HINSTANCE m_hInstance;
    HINSTANCE m_hPrevInstance;
    LPSTR m_lpCmdLine;
    int m_nCmdShow;
    // Owned copies (malloc'ed); replace with SetProfileName/SetRegistryKey.
    LPCSTR m_pszAppName;
    LPCSTR m_pszRegistryKey;
    LPCSTR m_pszProfileName;
    LPCSTR m_pszHelpFilePath;
    LPCSTR m_pszExeName;
    UINT m_nMaxMRU;
    CDocManager *m_pDocManager;
    ATOM m_atomApp;          // the shell's DDE conversations (EnableShellOpen)
    ATOM m_atomSystemTopic;

    DECLARE_MESSAGE_MAP()
};

// What the window half of the framework adds to the core's loop and
// start-up. Every member may be null.
struct AFX_WINDOW_HOOKS {
    BOOL (*pfnPreTranslateMessage)(CWinThread *pThread, MSG *pMsg);
    BOOL (*pfnOnIdle)(CWinThread *pThread, LONG lCount);
    // InitInstance failed while a main window exists.
    void (*pfnDestroyMainWnd)(CWinThread *pThread);
    // The application goes: its document manager and shell-open atoms.
    void (*pfnDestroyApp)(CWinApp *pApp);
    // The main window's handle: the owner of the help, what Exit closes.
    HWND (*pfnGetMainHwnd)(CWinThread *pThread);
};
AFX_WINDOW_HOOKS *AfxGetWindowHooks();

// Sets the application's instance, command line and show state and fills
// its module members. Tests call it (then InitApplication / InitInstance)
// to start an application object without entering Run.
BOOL AfxWinInit(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);
// The program's start: AfxWinInit, InitApplication, InitInstance, then Run;
// when InitInstance fails, no message loop runs and ExitInstance still
// does. Returns the exit code.
int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);

// Profile keys in the registry, shared by the per-user profile and the
// programs' own machine-wide one: root\<software>\<key>\<profile>, each
// level opened or created with samDesired; null on any failure.
HKEY AfxOpenProfileKey(HKEY hRoot, LPCSTR lpszSoftware, LPCSTR lpszRegistryKey, LPCSTR lpszProfileName,
                       REGSAM samDesired);
// Creates or opens a subkey; null on failure.
HKEY AfxCreateRegSubKey(HKEY hParent, LPCSTR lpszName, REGSAM samDesired);
// A profile write below an open application key (which it closes): a null
// entry deletes the section's key, a null value the entry, otherwise the
// entry is set as REG_SZ with its zero.
BOOL AfxWriteProfileKeyString(HKEY hAppKey, LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue,
                              REGSAM samDesired);

// OLE for the calling thread, released when the program ends.
BOOL AfxOleInit();
