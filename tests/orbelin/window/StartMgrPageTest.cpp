// The page's button table, the three columns, the icons, the command line
// and the properties dialog, without a program around them.
#include <gtest/gtest.h>

#include <array>

#include "orbelin/OrbelinRes.h"
#include "orbelin/window/ItemPropertiesDialog.h"
#include "orbelin/window/StartMgrApp.h"
#include "orbelin/window/StartMgrPage.h"
#include "orbelin/window/StartupColumns.h"
#include "orbelin/window/WelcomeDialog.h"
#include "tests/support/AboutTestApp.h"
#include "tests/support/GuiDriver.h"

namespace {

typedef std::array<BOOL, CStartMgrPage::kButtonCount> States;

// Enable, Disable, Remove, Properties, Run Now.
std::string Show(const BOOL *states)
{
    // One digit for each button, the first button leftmost, so a failure prints the whole row of
    // states. Any nonzero value shows as 1.
    std::string text;
    for (int i = 0; i < CStartMgrPage::kButtonCount; ++i)
        text += states[i] ? '1' : '0';
    return text;
}

CStartupItem Item(LPCSTR name, BOOL wantEnabled, BOOL locked = FALSE, LPCSTR description = "A description")
{
    // The setters follow Init, which would otherwise clear the wish and the lock again.
    CStartupItem item;
    item.Init(name, description, "C:\\apps\\x.exe");
    item.SetWantEnabled(wantEnabled);
    item.SetLocked(locked);
    return item;
}

TEST(StartMgrPageTest, ButtonStatesFollowTheSelection)
{
    // The three numbers are counts of rows: how many are selected, and how many of those want to
    // be enabled or are locked. With 2 selected and 1 wanting it, one row can be enabled and the
    // other disabled, so both buttons light. Properties needs exactly one row. A single locked row
    // among three turns off Enable, Disable and Remove for the whole selection, while Run Now
    // stays.
    struct {
        int selected, wantEnabled, locked;
        const char *states;
    } rows[] = {
        {0, 0, 0, "00000"}, // nothing selected
        {1, 0, 0, "10111"}, // one disabled
        {1, 1, 0, "01111"}, // one enabled
        {2, 1, 0, "11101"}, // one of each: Enable and Disable
        {2, 2, 0, "01101"}, {2, 0, 0, "10101"},
        {1, 1, 1, "00011"}, // locked: Run Now, and Properties for the only row
        {3, 2, 1, "00001"}, {3, 0, 3, "00001"},
    };
    for (const auto &r : rows) {
        BOOL states[CStartMgrPage::kButtonCount];
        // The array is filled beforehand so that ButtonStates has to write the slots itself; a
        // slot it skipped would show as 1 where 0 is expected.
        for (BOOL &s : states)
            s = 2; // garbage
        CStartMgrPage::ButtonStates(r.selected, r.wantEnabled, r.locked, states);
        EXPECT_EQ(r.states, Show(states)) << r.selected << " " << r.wantEnabled << " " << r.locked;
    }
}

TEST(StartMgrPageTest, ColumnsShowTheWishNotTheLiveState)
{
    CStartupNameColumn name;
    CStartupDescriptionColumn description;
    CStartupStatusColumn status;
    EXPECT_STREQ("Name", name.m_strTitle);
    EXPECT_EQ(128, name.m_nWidth);
    EXPECT_STREQ("Description", description.m_strTitle);
    EXPECT_EQ(256, description.m_nWidth);
    EXPECT_STREQ("Status", status.m_strTitle);
    EXPECT_EQ(64, status.m_nWidth);

    // All four pairs of wish and live state. Text and colour change with the wish alone, so an
    // edit shows in the list before it is applied.
    struct {
        BOOL wantEnabled, active;
        const char *status;
        COLORREF colour;
    } rows[] = {
        {TRUE, TRUE, "Enabled", RGB(0, 128, 0)},
        {FALSE, TRUE, "Disabled", RGB(255, 0, 0)}, // disabled, not applied yet
        {FALSE, FALSE, "Disabled", RGB(255, 0, 0)},
        {TRUE, FALSE, "Enabled", RGB(0, 128, 0)},
    };
    for (const auto &r : rows) {
        CStartupItem item = Item("Foo.lnk", r.wantEnabled);
        item.SetActive(r.active);
        EXPECT_STREQ("Foo.lnk", name.GetText(&item));
        EXPECT_STREQ("A description", description.GetText(&item));
        EXPECT_STREQ(r.status, status.GetText(&item));
        NMLVCUSTOMDRAW draw = {};
        // A colour that neither column gives, so an answer left unwritten is noticed.
        draw.clrText = 0x123456;
        name.GetTextColour(&draw, &item);
        EXPECT_EQ(r.colour, draw.clrText);
        // Set again before the second column, or the name column's colour would still be in the
        // structure. The status column has to answer CLR_DEFAULT itself, because a colour set for
        // one subitem carries over to the next one drawn.
        draw.clrText = 0x123456;
        status.GetTextColour(&draw, &item);
        EXPECT_EQ(CLR_DEFAULT, draw.clrText);
    }
    // A null item gives an empty text instead of being followed.
    EXPECT_STREQ("", name.GetText(nullptr));
    EXPECT_STREQ("", status.GetText(nullptr));
}

TEST(StartMgrPageTest, AFileWithoutAnIconHasNone)
{
    // Notepad is taken from the system folder as a file that has an icon. Its index depends on the
    // order in which the system image list was filled, so the test asks just for 0 or more.
    char system[MAX_PATH];
    GetSystemDirectoryA(system, MAX_PATH);
    std::string notepad = std::string(system) + "\\notepad.exe";
    EXPECT_GE(SystemIconIndex(notepad.c_str()), 0);
    EXPECT_EQ(I_IMAGENONE, SystemIconIndex(""));
    EXPECT_EQ(I_IMAGENONE, SystemIconIndex(nullptr));
    EXPECT_EQ(I_IMAGENONE, SystemIconIndex("C:\\nothere\\missing.exe"));

    CStartupNameColumn name;
    CStartupItem item = Item("Missing", TRUE);
    // The path decides the icon, not the command line: the item's command line stays the same
    // through both checks, and the answer changes with SetPath alone.
    item.SetPath("C:\\nothere\\missing.exe");
    EXPECT_EQ(I_IMAGENONE, name.GetImage(&item));
    item.SetPath(notepad.c_str());
    EXPECT_EQ(SystemIconIndex(notepad.c_str()), name.GetImage(&item));
    // The list keeps the answer.
    LVITEMA request = {};
    // The request as the list would send it for an image. LVIF_DI_SETITEM in the answer's mask
    // tells the control to store the index; without it the control would ask again and the icon
    // would be looked up each time.
    request.mask = LVIF_IMAGE;
    name.OnImageRequest(request, &item);
    EXPECT_EQ(SystemIconIndex(notepad.c_str()), request.iImage);
    EXPECT_TRUE(request.mask & LVIF_DI_SETITEM);
}

TEST(StartMgrPageTest, SwitchesInAnyCaseAfterSlashOrHyphen)
{
    // A switch counts only with a slash or hyphen in front and as a whole word: /Exit is too short
    // and /StartupX too long. The empty row shows that both flags start as FALSE.
    struct {
        std::vector<const char *> args;
        BOOL exitImmediately, startup;
    } rows[] = {
        {{}, FALSE, FALSE},
        {{"/ExitImmediately"}, TRUE, FALSE},
        {{"-exitimmediately"}, TRUE, FALSE},
        {{"/STARTUP"}, FALSE, TRUE},
        {{"-Startup", "/exitImmediately"}, TRUE, TRUE},
        // Not flags, or other words.
        {{"ExitImmediately", "Startup"}, FALSE, FALSE},
        {{"/Exit", "/StartupX", "/Start"}, FALSE, FALSE},
    };
    for (const auto &r : rows) {
        // The program's name takes the first place, as in a real argv, and the switches follow it.
        std::vector<const char *> argv = {"Orbelin.exe"};
        argv.insert(argv.end(), r.args.begin(), r.args.end());
        CStartMgrCommandLineInfo info;
        AfxParseCommandLine(info, static_cast<int>(argv.size()), argv.data());
        // The empty row has no first element, so it must not be indexed.
        SCOPED_TRACE(r.args.empty() ? "(none)" : r.args[0]);
        EXPECT_EQ(r.exitImmediately, info.m_bExitImmediately);
        EXPECT_EQ(r.startup, info.m_bStartup);
    }
}

TEST(StartMgrPageTest, PropertiesChangeTheDescriptionAndTheWishUnlessLocked)
{
    // The changed column is what ApplyChanges returns. For a locked item an edited wish is
    // dropped: with the description untouched the answer is FALSE, and with an edited description
    // it is TRUE although the wish stays as it was.
    struct {
        BOOL locked, wantEnabled;
        const char *editedDescription;
        BOOL editedEnabled;
        BOOL changed;
        const char *description;
        BOOL wish;
    } rows[] = {
        {FALSE, TRUE, "A description", TRUE, FALSE, "A description", TRUE},
        {FALSE, TRUE, "a description", TRUE, TRUE, "a description", TRUE}, // case counts
        {FALSE, TRUE, "A description", FALSE, TRUE, "A description", FALSE},
        {FALSE, FALSE, "New", TRUE, TRUE, "New", TRUE},
        {TRUE, FALSE, "A description", TRUE, FALSE, "A description", FALSE}, // the wish stays
        {TRUE, FALSE, "Edited", TRUE, TRUE, "Edited", FALSE},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << r.locked << r.wantEnabled << r.editedDescription << r.editedEnabled);
        CStartupItem item = Item("Foo", r.wantEnabled, r.locked);
        // The constructor copies the item's values into the dialog's members, so they can be
        // checked and edited here without opening a window.
        CItemPropertiesDialog dialog(&item);
        EXPECT_STREQ("Foo", dialog.m_strName);
        EXPECT_STREQ("C:\\apps\\x.exe", dialog.m_strCommandLine);
        EXPECT_STREQ("A description", dialog.m_strDescription);
        EXPECT_EQ(r.wantEnabled, dialog.m_bEnabled);
        // Stands in for the user's edits. The item itself changes only in ApplyChanges below.
        dialog.m_strDescription = r.editedDescription;
        dialog.m_bEnabled = r.editedEnabled;
        EXPECT_EQ(r.changed, dialog.ApplyChanges());
        EXPECT_STREQ(r.description, item.GetDescription());
        EXPECT_EQ(r.wish, item.IsWantEnabled());
    }
}

// The dialog shows the item, greys Enabled for a locked item and takes the
// edits on OK.
TEST(StartMgrPageTest, PropertiesDialogOfALockedItem)
{
    CAboutTestApp app;
    CStartupItem item = Item("Locked one", TRUE, TRUE);
    CItemPropertiesDialog dialog(&item);
    // Starts as true, so the check for a greyed box fails if the posted action never got to read
    // it.
    bool enabledBox = true;
    std::string name, commandLine;
    // DoModal does not return until the dialog ends, so the work is posted beforehand and runs
    // from the dialog's own message loop. The texts are copied into the outer variables because
    // the controls are gone once DoModal returns.
    tov::PostAction([&] {
        HWND h = tov::FindThreadWindow("Properties", false);
        ASSERT_NE(nullptr, h);
        enabledBox = IsWindowEnabled(GetDlgItem(h, IDC_ITEM_ENABLED)) != FALSE;
        name = tov::WindowText(GetDlgItem(h, IDC_ITEM_NAME));
        commandLine = tov::WindowText(GetDlgItem(h, IDC_ITEM_COMMAND_LINE));
        SetDlgItemTextA(h, IDC_ITEM_DESCRIPTION, "Edited");
        // The click comes last, since it ends the dialog and the edit has to be in the box by
        // then.
        tov::ClickButton(h, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_FALSE(enabledBox);
    EXPECT_EQ("Locked one", name);
    EXPECT_EQ("C:\\apps\\x.exe", commandLine);
    // Still reports a change after OK: closing the dialog filled its members but did not touch the
    // item. Whoever opens the dialog has to call ApplyChanges.
    EXPECT_TRUE(dialog.ApplyChanges());
    EXPECT_STREQ("Edited", item.GetDescription());
}

TEST(StartMgrPageTest, WelcomeKeepsTheStartWithWindowsUnlessCleared)
{
    CAboutTestApp app;
    // The first round leaves the box as it opens, the second clears it. Each round makes a new
    // dialog, so the cleared box cannot carry over.
    for (bool clear : {false, true}) {
        CWelcomeDialog welcome;
        EXPECT_TRUE(welcome.m_bDisplayAtStart);
        // Capturing clear by reference holds because DoModal runs the action within the same
        // round.
        tov::PostAction([&] {
            HWND h = tov::FindThreadWindow("Orbelin", false);
            ASSERT_NE(nullptr, h);
            if (clear)
                CheckDlgButton(h, IDC_DISPLAY_AT_START, BST_UNCHECKED);
            tov::ClickButton(h, IDOK);
        });
        EXPECT_EQ(IDOK, welcome.DoModal());
        // The member must follow the box in both rounds: TRUE when it was left alone, FALSE when
        // it was cleared.
        EXPECT_EQ(!clear, !!welcome.m_bDisplayAtStart);
    }
}

} // namespace
