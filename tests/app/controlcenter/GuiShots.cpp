// Shows the About box and a three-page wizard side by side, writes the
// marker file named on the command line once both are painted, and ends
// after the given number of seconds. tools/screenshots photographs them.
#include "app/controlcenter/AboutDialog.h"
#include "applib/dialogs/PropSheetBase.h"

#include <stdio.h>
#include <stdlib.h>

namespace {

// Runs two modeless windows in a message loop of WinMain's own, so they can both be on screen
// together without either blocking the other. Each wizard page keeps a pointer to the sheet and
// uses it for the shared buttons and the title font, so the sheet has to outlive its pages'
// windows.
class CShotsApp : public CBxApp {
public:
    void ShowAbout() override {}
};

class CShotPage : public CPropertyPage {
public:
    CShotPage(CPropSheetBase *pSheet) : CPropertyPage(300), m_pSheet(pSheet) {}
    BOOL OnSetActive() override
    {
        // Set on each activation, because the buttons belong to the sheet and not to the page.
        m_pSheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
        return CPropertyPage::OnSetActive();
    }
    BOOL OnInitDialog() override
    {
        CPropertyPage::OnInitDialog();
        // A heading in the sheet's title font, as the wizard's pages have.
        HWND h = ::CreateWindowExA(0, "STATIC", "Welcome to Tovanel", WS_CHILD | WS_VISIBLE, 10, 40, 300, 30, m_hWnd,
                                   nullptr, nullptr, nullptr);
        ::SendMessageA(h, WM_SETFONT, reinterpret_cast<WPARAM>(m_pSheet->GetTitleFont()->m_hObject), TRUE);
        return TRUE;
    }
    CPropSheetBase *m_pSheet;
};

} // namespace

int WINAPI WinMain(HINSTANCE hInst, HINSTANCE, LPSTR lpCmdLine, int)
{
    CShotsApp app;
    AfxWinInit(hInst, nullptr, lpCmdLine, SW_SHOW);
    app.InitApplication();
    const char *marker = __argc > 1 ? __argv[1] : nullptr;
    // Without arguments no marker is written and the windows stay for 10 seconds.
    int seconds = __argc > 2 ? atoi(__argv[2]) : 10;

    CAboutDialog about;
    about.Create(251);
    about.SetWindowPos(nullptr, 40, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    about.ShowWindow(SW_SHOW);

    CPropSheetBase sheet("Tovanel Wizard");
    CShotPage p1(&sheet), p2(&sheet), p3(&sheet);
    sheet.AddPage(&p1);
    sheet.AddPage(&p2);
    sheet.AddPage(&p3);
    sheet.SetWizardMode();
    sheet.EnableAppWindow(104);
    sheet.Create();
    sheet.SetWindowPos(nullptr, 520, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    sheet.SetActivePage(1);

    DWORD start = GetTickCount();
    bool marked = false;
    MSG msg;
    // Unsigned subtraction keeps the elapsed time right even if the tick count wraps to zero.
    while (GetTickCount() - start < static_cast<DWORD>(seconds) * 1000) {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (!AfxPreTranslateMessage(&msg)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
        }
        // The marker waits for more than 1500 ms of message handling and is tried once.
        if (!marked && GetTickCount() - start > 1500 && marker) {
            if (FILE *f = fopen(marker, "w")) {
                fputs("ready\n", f);
                fclose(f);
            }
            marked = true;
        }
        // Sleeps until input arrives, but 50 ms at most, so the time checks run in an idle program
        // too.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
    sheet.DestroyWindow();
    about.DestroyWindow();
    return 0;
}
