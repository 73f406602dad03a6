// The application object of the dialog tests: a CBxApp with a throwaway maker
// key, whose About command is counted.
#pragma once

#include "applib/BxApp.h"
#include "tests/support/TestSupport.h"

#include <shlwapi.h>

class CAboutTestApp : public CBxApp {
public:
    // Named by the program's title string unless given a name.
    explicit CAboutTestApp(LPCSTR lpszAppName = nullptr) : CBxApp(lpszAppName)
    {
        AfxWinInit(GetModuleHandleA(nullptr), nullptr, const_cast<LPSTR>(""), SW_SHOW);
        InitApplication();
        m_maker = tov::UniqueName("TovAboutTest");
        SetRegistryKey(m_maker.c_str());
    }
    ~CAboutTestApp() override
    {
        std::string path = "software\\" + m_maker;
        SHDeleteKeyA(HKEY_LOCAL_MACHINE, path.c_str());
    }
    void ShowAbout() override { ++m_about; }

    int m_about = 0;
    std::string m_maker;
};
