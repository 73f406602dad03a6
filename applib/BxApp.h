// CBxApp: the application base of both programs. It knows the program's
// file and folder and the Windows family, and keeps the program's settings
// machine-wide under HKEY_LOCAL_MACHINE\software\<key>\<profile>\<section>
// beside the framework's per-user profile (still reachable as CWinApp::).
#pragma once

#include "platform/framework/Framework.h"

class CBxApp : public CWinApp {
public:
    // Without a name the program's title string names it (see CWinApp).
    explicit CBxApp(LPCSTR lpszAppName = nullptr);
    ~CBxApp() override;

    BOOL InitApplication() override;
    BOOL InitInstance() override;
    int ExitInstance() override;

    // Hooks for the programs; empty here.
    virtual void ReadSettings();
    virtual void SaveSettings();
    virtual void ShowAbout();

    // The NT family.
    BOOL IsNT() const;
    // The program's folder, with its trailing backslash.
    const CString &GetModuleFolder() const { return m_strModuleFolder; }
    const CString &GetModulePath() const { return m_strModulePath; }

    // The machine-wide profile. Keys are created when missing; the caller
    // closes the handles. Without a registry key the three profile calls
    // are the framework's.
    HKEY GetAppRegistryKey();
    HKEY GetSectionKey(LPCSTR lpszSection);
    // The value's first four bytes, whatever its type (shorter values
    // zero-extended); the default when it is missing or longer.
    UINT GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault);
    // The value's bytes up to the first zero, whatever its type.
    CString GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault = nullptr);
    // A null entry removes the section key, a null value the entry.
    BOOL WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue);

    OSVERSIONINFOA m_osVersion;

protected:
    CString m_strModuleFolder;
    CString m_strModulePath;
};

// The program's one application object.
CBxApp *GetApp();
