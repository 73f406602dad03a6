/*
 * Holds the one application object that the frame tests share, set up during static
 * initialization, before the tests run. Help requests end up in its m_help list instead of a help
 * program. The pumping helpers feed queued messages through that same object.
 */
#include "tests/platform/framework/window/FrameTestApp.h"
#include "tests/platform/framework/window/FrameTestRes.h"
#include "tests/support/SystemCallOverride.h"
#include "tests/support/TestSupport.h"

BEGIN_MESSAGE_MAP(CFrameTestApp, CWinApp)
    ON_COMMAND(ID_APPCMD, OnAppCommand)
END_MESSAGE_MAP()

CFrameTestApp::CFrameTestApp()
{
    AfxWinInit(GetModuleHandleA(nullptr), nullptr, const_cast<LPSTR>(""), SW_SHOW);
    InitApplication();
}

namespace {

CFrameTestApp theApp;

BOOL WINAPI RecordHelp(HWND, LPCSTR, UINT uCommand, ULONG_PTR dwData)
{
    theApp.m_help.push_back({dwData, uCommand});
    return TRUE;
}

// No help program runs in these tests.
tov::SystemCallOverride<BOOL(WINAPI *)(HWND, LPCSTR, UINT, ULONG_PTR)> g_help(&CSystemCalls::WinHelpA, &RecordHelp);

} // namespace

CFrameTestApp &TestApp()
{
    return theApp;
}

void PumpApp()
{
    MSG msg;
    // Peeking without removal leaves the message for PumpMessage to fetch. A WM_QUIT ends the loop
    // and stays queued for the caller.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE) && msg.message != WM_QUIT)
        theApp.PumpMessage();
}

bool PumpAppUntil(const std::function<bool()> &pred, DWORD timeoutMs)
{
    return tov::PumpUntil(pred, timeoutMs, &PumpApp);
}

void DestroyFrame(CWnd *pFrame)
{
    if (theApp.m_pMainWnd == pFrame)
        theApp.m_pMainWnd = nullptr;
    if (pFrame && pFrame->m_hWnd)
        pFrame->DestroyWindow();
}
