// The About box and the credits: version texts, the installed-by text,
// the icon of each mode and the notice line's double-click.
#include "app/controlcenter/AboutDialog.h"
#include "tests/support/AboutTestApp.h"
#include "tests/support/GuiDriver.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

class AboutBoxTest : public ::testing::Test {
protected:
    CAboutTestApp m_app;
    void TearDown() override { CAboutDialog::s_bWizardMode = FALSE; }

    // Runs the About box modally and calls f while it is up.
    void WithAboutBox(const std::function<void(CAboutDialog &)> &f)
    {
        CAboutDialog dlg;
        tov::PostAction([&] {
            f(dlg);
            if (dlg.m_hWnd)
                dlg.EndDialog(IDOK);
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
    }
    static std::string Item(CWnd &dlg, int id) { return tov::WindowText(::GetDlgItem(dlg.m_hWnd, id)); }
};

} // namespace

TEST(AboutVersionTest, VersionTextsOfBothPrograms)
{
    struct Row {
        UINT major, minor, build;
        const char *text;
    } rows[] = {
        {2, 32, 563, "Version 2.32 [563]"},
        {2, 1, 551, "Version 2.01 [551]"},
        {10, 0, 0, "Version 10.00 [0]"},
    };
    for (const Row &r : rows)
        EXPECT_STREQ(CBxAboutDialog::FormatVersion("Version %1!d!.%2!02d! [%3!d!]", r.major, r.minor, r.build), r.text);
    UINT major = 99, minor = 99, build = 99;
    EXPECT_TRUE(CBxAboutDialog::GetModuleVersion(GetModuleHandleA(nullptr), &major, &minor, &build));
    EXPECT_EQ(major, 2u);
    EXPECT_EQ(minor, 32u);
    EXPECT_EQ(build, 563u);
}

TEST_F(AboutBoxTest, ShowsNameVersionAndWhoItWasInstalledFor)
{
    // No "Install" section: the default user and an empty second line.
    WithAboutBox([&](CAboutDialog &dlg) {
        EXPECT_EQ(tov::WindowText(dlg.m_hWnd), "About Tovanel");
        EXPECT_EQ(Item(dlg, 1032), "Tovanel");
        EXPECT_EQ(Item(dlg, 1137), "Version 2.32 [563]");
        EXPECT_EQ(Item(dlg, 1057), "(unregistered user)\r\n");
        LOGFONTA lf = {};
        ::GetObjectA(reinterpret_cast<HGDIOBJ>(::SendDlgItemMessageA(dlg.m_hWnd, 1032, WM_GETFONT, 0, 0)), sizeof lf, &lf);
        EXPECT_EQ(lf.lfWeight, FW_BOLD);
        EXPECT_EQ(lf.lfHeight, -18); // 14 points at 96 dpi
        EXPECT_NE(dlg.GetHyperlink(1146), nullptr);
        EXPECT_TRUE(dlg.GetPicture().GetDib().IsValid());
    });

    ASSERT_TRUE(m_app.WriteProfileString("Install", "User", "Ann Example"));
    ASSERT_TRUE(m_app.WriteProfileString("Install", "Company", "Example Removals Ltd"));
    WithAboutBox([&](CAboutDialog &dlg) { EXPECT_EQ(Item(dlg, 1057), "Ann Example\r\nExample Removals Ltd"); });
}

// The name in the caption and the title line is the application's, not
// the dialog template's ("About Tovanel" and "Tovanel").
TEST(AboutBoxName, IsTheApplicationsName)
{
    CAboutTestApp named("Moving Day");
    CAboutDialog dlg;
    std::string caption = "garbage", title = "garbage";
    tov::PostAction([&] {
        caption = tov::WindowText(dlg.m_hWnd);
        title = tov::WindowText(::GetDlgItem(dlg.m_hWnd, 1032));
        dlg.EndDialog(IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ("About Moving Day", caption);
    EXPECT_EQ("Moving Day", title);
}

TEST_F(AboutBoxTest, IconOfEachMode)
{
    HICON program = ::LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(128));
    HICON wizard = ::LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(104));
    ASSERT_NE(program, wizard);
    struct Row {
        BOOL wizardMode;
        HICON icon;
    } rows[] = {{FALSE, program}, {TRUE, wizard}};
    for (const Row &r : rows) {
        CAboutDialog::s_bWizardMode = r.wizardMode;
        WithAboutBox([&](CAboutDialog &dlg) {
            EXPECT_EQ(reinterpret_cast<HICON>(::SendDlgItemMessageA(dlg.m_hWnd, 1117, STM_GETICON, 0, 0)), r.icon);
        });
    }
}

TEST_F(AboutBoxTest, DoubleClickOnTheNoticeOpensTheCredits)
{
    bool sawCredits = false;
    std::string credits;
    WithAboutBox([&](CAboutDialog &dlg) {
        HWND notice = ::GetDlgItem(dlg.m_hWnd, 1118);
        ASSERT_TRUE(notice);
        // A single click does nothing.
        ::SendMessageA(notice, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
        ::SendMessageA(notice, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
        tov::PumpPending();
        EXPECT_EQ(tov::FindThreadWindow("Credits"), nullptr);
        EXPECT_TRUE(dlg.IsWindowEnabled());

        // A double-click runs the credits modally over the About box; OK closes them.
        tov::PostAction([&] {
            HWND hCredits = nullptr;
            tov::PumpUntil([&] { return (hCredits = tov::FindThreadWindow("Credits", false)) != nullptr; }, 5000);
            sawCredits = hCredits != nullptr;
            if (!hCredits)
                return;
            EXPECT_FALSE(dlg.IsWindowEnabled());
            credits = tov::WindowText(::GetDlgItem(hCredits, 1119));
            tov::ClickButton(hCredits, IDOK);
        });
        ::SendMessageA(notice, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(2, 2));
        // Back in the About box, which is usable again.
        EXPECT_TRUE(dlg.IsWindowEnabled());
        EXPECT_EQ(tov::FindThreadWindow("Credits"), nullptr);
    });
    EXPECT_TRUE(sawCredits);
    EXPECT_NE(credits.find("zlib"), std::string::npos);
    EXPECT_EQ(credits.substr(credits.size() - 2), "\r\n");
}
