// The notice after an unload (232), and the Control Center's answer to
// whether the wizard runs: while it does, the unload's report shows neither
// the notice nor the restart question.
#include "app/controlcenter/CenterPromptHost.h"
#include "app/controlcenter/UnloadNoticeDialog.h"
#include "app/controlcenter/WizardRunningMark.h"
#include "engine/tasks/UnloadVanTask.h"
#include "tests/app/controlcenter/CenterDialogsTest.h"
#include "tests/support/MessageBoxCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What a notice shows: its caption, the texts of its statics and of its
// buttons, in order.
struct NoticeView {
    std::string caption;
    std::vector<std::string> texts, buttons;
};

NoticeView LookAtNotice(HWND hDlg)
{
    NoticeView view;
    view.caption = tov::WindowText(hDlg);
    for (HWND h = ::GetWindow(hDlg, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        char cls[32] = "";
        ::GetClassNameA(h, cls, sizeof cls);
        if (!::IsWindowVisible(h))
            continue;
        if (!lstrcmpiA(cls, "Static"))
            view.texts.push_back(tov::WindowText(h));
        else if (!lstrcmpiA(cls, "Button"))
            view.buttons.push_back(tov::WindowText(h));
    }
    return view;
}

const std::vector<std::string> kNoticeTexts = {
    "Moving Van Unloaded!",
    "Remember, some of the applications that you moved may not be compatible with this new operating system if you "
    "came from Windows 95/98/Me.",
    "If you discover that one of your applications will not work, just re-install it from the original disks. All "
    "of your documents are already here and available.",
};

const char kRebootQuestion[] = "In order for all of the changes in your system to take effect, it may be necessary "
                               "to reboot your computer. Do you want Tovanel to reboot now?";

// The Control Center's prompt host installed while the object lives.
struct InstalledHost {
    InstalledHost() { previous = SetUIPromptHost(&host); }
    ~InstalledHost() { SetUIPromptHost(previous); }
    CCenterPromptHost host;
    CUIPromptHost *previous = nullptr;
};

} // namespace

TEST(UnloadNotice, ShowsItsThreeLinesUnderTovanelWithOneOk)
{
    // Clicked, by Enter (OK is the default button), and by Esc.
    for (int how : {IDOK, 0, IDCANCEL}) {
        SCOPED_TRACE(how);
        CUnloadNoticeDialog dlg;
        NoticeView view;
        INT_PTR result = tov::RunDialog(dlg, [&] {
            view = LookAtNotice(dlg.m_hWnd);
            if (how == IDOK)
                tov::ClickButton(dlg.m_hWnd, IDOK);
            else if (how == 0)
                ::SendMessageA(dlg.m_hWnd, WM_COMMAND, LOWORD(::SendMessageA(dlg.m_hWnd, DM_GETDEFID, 0, 0)), 0);
            else
                ::SendMessageA(dlg.m_hWnd, WM_COMMAND, IDCANCEL, 0);
        });
        EXPECT_EQ(result, how ? how : IDOK);
        EXPECT_EQ(view.caption, "Tovanel");
        EXPECT_EQ(view.texts, kNoticeTexts);
        EXPECT_EQ(view.buttons, std::vector<std::string>{"OK"});
    }
}

TEST(UnloadNotice, IsWhatTheUnloadReportShowsUnlessTheWizardRuns)
{
    InstalledHost installed;
    CUnloadVanTask unload;
    tov::MessageBoxCapture boxes(IDNO);

    EXPECT_FALSE(installed.host.IsWizardRunning());
    NoticeView view;
    tov::WhenDialogUp("Tovanel", [&](HWND h) {
        view = LookAtNotice(h);
        tov::ClickButton(h, IDOK);
    });
    unload.ReportUnloadResult();
    EXPECT_EQ(view.texts, kNoticeTexts);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.LastText(), kRebootQuestion);

    // While the wizard runs nothing shows: a notice that did would be
    // closed at once and noted.
    {
        CWizardRunningMark running;
        EXPECT_TRUE(installed.host.IsWizardRunning());
        {
            CWizardRunningMark nested;
            EXPECT_TRUE(installed.host.IsWizardRunning());
        }
        EXPECT_TRUE(installed.host.IsWizardRunning());
        bool noticeShown = false;
        tov::PostAction([&] {
            if (HWND h = tov::FindThreadWindow("Tovanel", false)) {
                noticeShown = true;
                tov::ClickButton(h, IDOK);
            }
        });
        unload.ReportUnloadResult();
        unload.ReportUndoResult();
        tov::PumpPending();
        EXPECT_FALSE(noticeShown);
        EXPECT_EQ(boxes.Count(), 1u) << boxes.LastText();
    }
    EXPECT_FALSE(installed.host.IsWizardRunning());
}
