// The property-sheet base: application-window mode, its system menu and
// About command, the title font and the palette it remembers.
#include "applib/dialogs/PropSheetBase.h"
#include "tests/support/AboutTestApp.h"
#include "tests/support/GuiDriver.h"

#include <gtest/gtest.h>

namespace {

int CountItems(HMENU hMenu, UINT id)
{
    int n = 0;
    for (int i = 0; i < ::GetMenuItemCount(hMenu); ++i)
        if (::GetMenuItemID(hMenu, i) == id)
            ++n;
    return n;
}

// Takes Minimize and Restore into a known state before the base looks at
// the system menu: both there (prefilled), or both gone (stripped; Wine's
// dialog menu has them, a Windows property sheet's lacks them).
class CMenuStateSheet : public CPropSheetBase {
public:
    explicit CMenuStateSheet(bool present) : CPropSheetBase(present ? "Prefilled" : "Stripped"), m_present(present) {}
    BOOL OnInitDialog() override
    {
        HMENU hMenu = ::GetSystemMenu(m_hWnd, FALSE);
        for (UINT id : {SC_MINIMIZE, SC_RESTORE}) {
            if (m_present && CountItems(hMenu, id) == 0)
                ::InsertMenuA(hMenu, 0, MF_BYPOSITION | MF_STRING, id, id == SC_MINIMIZE ? "Mini" : "Rest");
            while (!m_present && CountItems(hMenu, id) > 0)
                ::DeleteMenu(hMenu, id, MF_BYCOMMAND);
        }
        return CPropSheetBase::OnInitDialog();
    }

private:
    bool m_present;
};

// The position of the command's item and its text.
std::string ItemAt(HMENU hMenu, UINT id)
{
    for (int i = 0; i < ::GetMenuItemCount(hMenu); ++i) {
        if (::GetMenuItemID(hMenu, i) != id)
            continue;
        char text[64] = "";
        ::GetMenuStringA(hMenu, i, text, sizeof text, MF_BYPOSITION);
        return std::to_string(i) + " " + text;
    }
    return "none";
}

struct MenuSeen {
    int minimize = -1, restore = -1, about = -1, separatorsBeforeAbout = 0;
    std::string minimizeItem, restoreItem; // position and text
    std::string aboutText;
    DWORD style = 0, exStyle = 0;
    HICON bigIcon = nullptr;
};

MenuSeen Inspect(CWnd &sheet)
{
    MenuSeen m;
    HMENU hMenu = ::GetSystemMenu(sheet.m_hWnd, FALSE);
    m.minimize = CountItems(hMenu, SC_MINIMIZE);
    m.restore = CountItems(hMenu, SC_RESTORE);
    m.about = CountItems(hMenu, ID_APP_ABOUT);
    m.minimizeItem = ItemAt(hMenu, SC_MINIMIZE);
    m.restoreItem = ItemAt(hMenu, SC_RESTORE);
    int n = ::GetMenuItemCount(hMenu);
    if (n >= 2 && ::GetMenuItemID(hMenu, n - 1) == ID_APP_ABOUT) {
        char text[64] = "";
        ::GetMenuStringA(hMenu, n - 1, text, sizeof text, MF_BYPOSITION);
        m.aboutText = text;
        MENUITEMINFOA info;
        memset(&info, 0, sizeof info);
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE;
        ::GetMenuItemInfoA(hMenu, n - 2, TRUE, &info);
        m.separatorsBeforeAbout = (info.fType & MFT_SEPARATOR) ? 1 : 0;
    }
    m.style = sheet.GetStyle();
    m.exStyle = sheet.GetExStyle();
    m.bigIcon = reinterpret_cast<HICON>(sheet.SendMessage(WM_GETICON, ICON_BIG));
    return m;
}

} // namespace

TEST(PropSheetBaseTest, AppWindowModeAddsItsMenuOnceAndRunsAbout)
{
    CAboutTestApp app;
    enum Menu { kAsMade, kPrefilled, kStripped };
    struct Row {
        Menu menu;
        UINT icon;
    } rows[] = {{kAsMade, 0}, {kAsMade, 104}, {kPrefilled, 0}, {kStripped, 0}};
    for (const Row &r : rows) {
        SCOPED_TRACE(r.icon);
        SCOPED_TRACE(r.menu);
        CPropertyPage page(300);
        CMenuStateSheet prefilled(true), stripped(false);
        CPropSheetBase plain("Plain");
        CPropSheetBase &sheet = r.menu == kPrefilled ? prefilled : r.menu == kStripped ? stripped : plain;
        sheet.AddPage(&page);
        sheet.EnableAppWindow(r.icon);
        sheet.EnableAppWindow(128); // later calls change nothing
        MenuSeen seen;
        int aboutBefore = app.m_about;
        tov::PostAction([&] {
            seen = Inspect(sheet);
            sheet.SendMessage(WM_SYSCOMMAND, ID_APP_ABOUT, 0);
            // Other system commands behave as usual: Close ends the sheet.
            sheet.SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
        });
        EXPECT_EQ(sheet.DoModal(), IDCANCEL);
        EXPECT_EQ(app.m_about, aboutBefore + 1);
        EXPECT_EQ(seen.minimize, 1);
        EXPECT_EQ(seen.restore, 1);
        if (r.menu == kStripped) {
            // Put in by the base with its own texts: Minimize at position 1,
            // then Restore at 0 (which moves Minimize to 2).
            EXPECT_EQ("0 &Restore", seen.restoreItem);
            EXPECT_EQ("2 Mi&nimize", seen.minimizeItem);
        }
        EXPECT_EQ(seen.about, 1);
        EXPECT_EQ(seen.separatorsBeforeAbout, 1);
        EXPECT_EQ(seen.aboutText, "&About...");
        EXPECT_TRUE(seen.style & WS_MINIMIZEBOX);
        EXPECT_TRUE(seen.style & WS_SYSMENU);
        EXPECT_TRUE(seen.exStyle & WS_EX_APPWINDOW);
        EXPECT_EQ(seen.bigIcon, ::LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(r.icon ? r.icon : 128)));
        EXPECT_TRUE(sheet.IsAppWindow());
    }
}

TEST(PropSheetBaseTest, WithoutAppWindowModeNothingIsAdded)
{
    CAboutTestApp app;
    CPropertyPage page(300);
    CPropSheetBase sheet("Plain");
    sheet.AddPage(&page);
    MenuSeen seen;
    tov::PostAction([&] {
        seen = Inspect(sheet);
        sheet.SendMessage(WM_SYSCOMMAND, ID_APP_ABOUT, 0);
        sheet.PressButton(PSBTN_CANCEL);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(seen.about, 0);
    EXPECT_FALSE(seen.style & WS_MINIMIZEBOX);
    EXPECT_FALSE(seen.exStyle & WS_EX_APPWINDOW);
    // The About command still goes to the application.
    EXPECT_EQ(app.m_about, 1);
    EXPECT_FALSE(sheet.IsAppWindow());
}

TEST(PropSheetBaseTest, TitleFontAndRememberedPalette)
{
    CAboutTestApp app;
    CPropSheetBase sheet("Fonts");
    HDC hdc = ::GetDC(nullptr);
    int dpi = ::GetDeviceCaps(hdc, LOGPIXELSY);
    ::ReleaseDC(nullptr, hdc);
    CFont *pFont = sheet.GetTitleFont();
    ASSERT_NE(pFont->m_hObject, nullptr);
    EXPECT_EQ(sheet.GetTitleFont(), pFont);
    LOGFONTA lf = {};
    pFont->GetLogFont(&lf);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_EQ(lf.lfHeight, dpi * 12 / -72);
    if (dpi == 96) {
        EXPECT_EQ(lf.lfHeight, -16);
    }

    // A palette given before the sheet exists is handed over again once it is hooked.
    LOGPALETTE lp = {0x300, 1, {{10, 20, 30, 0}}};
    CPalette palette;
    ASSERT_TRUE(palette.CreatePalette(&lp));
    sheet.GetPalMsgHandler().SetPalette(&palette);
    CPropertyPage page(300);
    sheet.AddPage(&page);
    bool hooked = false;
    CPalette *current = nullptr;
    tov::PostAction([&] {
        hooked = sheet.GetPalMsgHandler().GetHookedWindow() == sheet.m_hWnd;
        current = sheet.GetPalMsgHandler().GetPalette();
        sheet.PressButton(PSBTN_CANCEL);
    });
    sheet.DoModal();
    EXPECT_TRUE(hooked);
    EXPECT_EQ(current, &palette);
    EXPECT_EQ(sheet.GetPalMsgHandler().GetLastPalette(), &palette);
    EXPECT_FALSE(sheet.GetPalMsgHandler().IsHooked()); // the window went, and the hook with it
}
