// The migration-modification sheet: one page per menu with the menu's text
// on its tab, OK and Apply storing the checks of the pages that were shown,
// Cancel storing nothing, the selected line's help.
#include "app/controlcenter/MigModRes.h"
#include "app/controlcenter/MigModSheet.h"
#include "tests/support/GuiDriver.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Runs the real sheet modally over a menu list loaded from this INI text and compares the list's
// m_checked values with what was clicked. DoModal returns only once the sheet is closed, so each
// test hands its clicks to Run, which posts them to be executed while the sheet is up. The steps
// must therefore end by pressing a button of the sheet.
const char kMigMod[] = "[Advanced Menu List]\r\nMenu1=System\r\nMenu2=Files\r\n\r\n"
                       "[System Menu]\r\nText=System Settings\r\nLine1=A\r\nLine2=B\r\n\r\n"
                       "[A]\r\nText=Alpha\r\nOn RuleSet=AOn\r\nHelp1=About\r\nHelp2=alpha.\r\n\r\n"
                       "[B]\r\nText=Beta\r\nDefault=on\r\n\r\n"
                       "[Files Menu]\r\nLine1=C\r\n\r\n"
                       "[C]\r\nText=Gamma\r\n";

class MigModSheetTest : public ::testing::Test {
protected:
    tov::TempDir m_dir;
    MigModMenuList m_menus;
    void SetUp() override
    {
        std::string path = m_dir / "MigMod.ini";
        ASSERT_TRUE(tov::WriteFileBytes(path, kMigMod));
        m_menus.Load(path.c_str());
        // The tests index menus 0 and 1 without further checks.
        ASSERT_EQ(m_menus.GetCount(), 2);
    }
    // Reads the stored checks from the menu list, not from the list box, so a click shows up here
    // only after OK or Apply. Freshly loaded, menu 0 gives {0, 1}, as only B has Default=on.
    std::vector<int> Checks(int menu)
    {
        std::vector<int> v;
        for (int i = 0; i < m_menus.GetAt(menu)->GetCount(); ++i)
            v.push_back(m_menus.GetAt(menu)->GetLine(i).m_checked);
        return v;
    }
    static HWND List(CPropertySheet &sheet) { return ::GetDlgItem(sheet.GetActivePage()->m_hWnd, IDC_MIGMOD_LIST); }
    // Runs the sheet; steps run once its first page is up.
    INT_PTR Run(CMigModSheet &sheet, const std::function<void()> &steps)
    {
        // Queued before DoModal blocks. The page may not have its window yet when this runs, so it
        // pumps messages for up to 5000 ms. Capturing by reference works because Run does not
        // return before DoModal does.
        tov::PostAction([&] {
            if (tov::PumpUntil([&] { return sheet.GetActivePage() && sheet.GetActivePage()->m_hWnd; }, 5000))
                steps();
        });
        return sheet.DoModal();
    }
};

} // namespace

TEST_F(MigModSheetTest, PagesOfTheMenusAndTheirHelp)
{
    CMigModSheet sheet(m_menus);
    EXPECT_EQ(sheet.GetPageCount(), 2);
    std::vector<std::string> tabs;
    std::string caption, help, noHelp;
    Run(sheet, [&] {
        caption = tov::WindowText(sheet.m_hWnd);
        tabs = tov::TabTexts(sheet.m_hWnd);
        HWND list = List(sheet);
        HWND page = sheet.GetActivePage()->m_hWnd;
        EXPECT_EQ(::SendMessageA(list, LB_GETCOUNT, 0, 0), 2);
        EXPECT_EQ(::SendMessageA(list, LB_GETITEMDATA, 1, 0), 1); // Beta starts checked
        // LB_SETCURSEL sends no LBN_SELCHANGE, so the notification that updates the help text is
        // sent to the page by hand.
        for (int i : {0, 1}) {
            ::SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
            ::SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_MIGMOD_LIST, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
            (i == 0 ? help : noHelp) = tov::WindowText(::GetDlgItem(page, IDC_MIGMOD_HELP));
        }
        sheet.PressButton(PSBTN_CANCEL);
    });
    EXPECT_EQ(caption, "Migration Modifications");
    // A menu without a Text is titled by its name.
    EXPECT_EQ(tabs, (std::vector<std::string>{"System Settings", "Files"}));
    // Help1 and Help2 are joined by a space; Beta has no help lines and clears the text.
    EXPECT_EQ(help, "About alpha.");
    EXPECT_EQ(noHelp, "");
}

TEST_F(MigModSheetTest, OkStoresTheShownPagesCancelNothing)
{
    {
        // Toggled and cancelled: the lines stay.
        CMigModSheet sheet(m_menus);
        EXPECT_EQ(Run(sheet, [&] {
                      tov::ClickCheckListBox(List(sheet), 0);
                      sheet.PressButton(PSBTN_CANCEL);
                  }),
                  IDCANCEL);
        EXPECT_EQ(Checks(0), (std::vector<int>{0, 1}));
    }
    {
        // Toggled, Apply enabled, OK: stored. The page never shown stores nothing.
        m_menus.GetAt(1)->GetLine(0).m_checked = 1;
        // Line C has no Default, so its check of 1 set above differs from the loaded value and
        // would reveal a page that stored something without being shown.
        CMigModSheet sheet(m_menus);
        bool applyOn = false;
        EXPECT_EQ(Run(sheet, [&] {
                      HWND apply = ::GetDlgItem(sheet.m_hWnd, ID_APPLY_NOW);
                      EXPECT_FALSE(::IsWindowEnabled(apply));
                      // The two clicks cover both directions: {0, 1} becomes {1, 0}.
                      tov::ClickCheckListBox(List(sheet), 0);
                      tov::ClickCheckListBox(List(sheet), 1);
                      applyOn = ::IsWindowEnabled(apply) != FALSE;
                      sheet.PressButton(PSBTN_OK);
                  }),
                  IDOK);
        EXPECT_TRUE(applyOn);
        EXPECT_EQ(Checks(0), (std::vector<int>{1, 0}));
        EXPECT_EQ(Checks(1), (std::vector<int>{1}));
        // The Files page never got a window, which confirms that it was not shown.
        EXPECT_EQ(sheet.GetPage(1)->m_hWnd, nullptr);
    }
}

TEST(MigModSheetEmptyTest, AListWithoutMenusGivesASheetWithoutPages)
{
    MigModMenuList none;
    // The sheet is only constructed here, not run.
    CMigModSheet sheet(none);
    EXPECT_EQ(sheet.GetPageCount(), 0);
}
