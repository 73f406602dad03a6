// The application object of the frame tests: it records the help it is
// asked to show (the help program's system call is replaced for the whole
// test program) and the commands it handles, and pumps messages the way the
// application's loop does (accelerators and PreTranslateMessage included).
#pragma once

#include "platform/framework/window/FrameworkWnd.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

class CFrameTestApp : public CWinApp {
public:
    CFrameTestApp();

    afx_msg void OnAppCommand() { m_log.push_back("app"); }

    std::vector<std::pair<DWORD_PTR, UINT>> m_help;
    std::vector<std::string> m_log;

    DECLARE_MESSAGE_MAP()
};

CFrameTestApp &TestApp();

// Dispatches every queued message through the application's own pump.
void PumpApp();
// Pumps through the application until pred() holds or the time is up.
bool PumpAppUntil(const std::function<bool()> &pred, DWORD timeoutMs = 5000);
// Destroys a frame that may be the main window without ending the loop.
void DestroyFrame(CWnd *pFrame);
