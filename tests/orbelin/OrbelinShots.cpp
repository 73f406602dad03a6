// Not a test: puts start-up entries into the computer (enabled, disabled by
// a migration, locked, one whose file is missing), then shows the real
// Orbelin.exe's windows one scene after the other for tools/screenshots:
// the sheet, the properties dialog, the welcome dialog and the About box.
// For each scene it writes <folder>\ready-<n> with the name and the
// window's rectangle ("name x y width height") and goes on once the script
// has written <folder>\taken-<n>.
//   orbelin_shots.exe <folder>
#include "tests/orbelin/OrbelinFixture.h"

#include <shlobj.h>
#include <stdio.h>

#include "orbelin/OrbelinRecords.h"
#include "orbelin/OrbelinRes.h"
#include "platform/framework/FrameworkRes.h"
#include "tests/support/RemoteGui.h"

namespace {

// The property sheet's Apply button: only the sheet has one.
const int kApplyButton = 0x3021;

// The fixture's helpers, outside a test.
class Fixtures : public orbtest::OrbelinTest {
public:
    void TestBody() override {}
    using OrbelinTest::Clear;
    using OrbelinTest::Folder;
    using OrbelinTest::MakeShortcut;
    using OrbelinTest::SetLive;
    using OrbelinTest::WriteRecord;
};

std::string g_folder;
std::string g_exe;
int g_scene = 0;

std::string System(const char *file)
{
    char folder[MAX_PATH] = "";
    GetSystemDirectoryA(folder, MAX_PATH);
    return std::string(folder) + "\\" + file;
}

void SetEntries()
{
    Fixtures::Clear();
    const HKEY hklm = HKEY_LOCAL_MACHINE, hkcu = HKEY_CURRENT_USER;
    Fixtures::SetLive(hklm, ORBELIN_SOURCE_RUN, "Notepad", System("notepad.exe"));
    Fixtures::SetLive(hklm, ORBELIN_SOURCE_RUN, "Antivirus", System("winemine.exe") + " /watch");
    Fixtures::SetLive(hklm, ORBELIN_SOURCE_RUN, ORBELIN_AUTOSTART_VALUE, g_exe + " /Startup");
    // Moved from the old computer and disabled by the migration.
    Fixtures::WriteRecord(hklm, ORBELIN_SOURCE_RUN, "Registry Editor", "regedit.exe", "Registry Editor",
                          kOrbelinFlagDisabledByMigration);
    Fixtures::WriteRecord(hklm, ORBELIN_SOURCE_RUN, "Updater", "C:\\Program Files\\Updater\\update.exe /background",
                          nullptr, kOrbelinFlagDisabledByMigration);
    Fixtures::SetLive(hkcu, ORBELIN_SOURCE_RUN, "Calculator", System("calc.exe"));
    Fixtures::WriteRecord(hkcu, ORBELIN_SOURCE_RUN, "Task Manager", System("taskmgr.exe").c_str(), "Task Manager",
                          0);
    Fixtures::MakeShortcut(Fixtures::Folder(CSIDL_STARTUP) + "\\Daily Notes.lnk", System("notepad.exe"),
                           "C:\\notes.txt", "Daily notes");
}

// Waits for the script to photograph the window.
void Shoot(const char *name, HWND hWnd)
{
    RECT rc;
    GetWindowRect(hWnd, &rc);
    // Let everything paint.
    tov::PumpUntil([] { return false; }, 700);
    ++g_scene;
    std::string ready = g_folder + "\\ready-" + std::to_string(g_scene);
    std::string taken = g_folder + "\\taken-" + std::to_string(g_scene);
    if (FILE *f = fopen(ready.c_str(), "w")) {
        fprintf(f, "%s %ld %ld %ld %ld\n", name, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
        fclose(f);
    }
    tov::PumpUntil([&] { return GetFileAttributesA(taken.c_str()) != INVALID_FILE_ATTRIBUTES; }, 60000);
}

HWND StartSheet(tov::RemoteProgram &orbelin, const char *switches = "")
{
    if (!orbelin.Start("\"" + g_exe + "\" " + switches))
        return nullptr;
    return orbelin.WaitForWindow("Orbelin", kApplyButton);
}

void Press(HWND hSheet, int button)
{
    tov::SendTo(hSheet, PSM_PRESSBUTTON, static_cast<WPARAM>(button));
    tov::NudgeIdle(hSheet);
}

tov::RemoteListView List(tov::RemoteProgram &orbelin, HWND hSheet)
{
    HWND hPage = reinterpret_cast<HWND>(tov::SendTo(hSheet, PSM_GETCURRENTPAGEHWND));
    return tov::RemoteListView(orbelin.Process(), GetDlgItem(hPage, IDC_ITEM_LIST));
}

void SheetScene()
{
    tov::RemoteProgram orbelin;
    HWND hSheet = StartSheet(orbelin);
    if (!hSheet)
        return;
    SetWindowPos(hSheet, nullptr, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    tov::RemoteListView list = List(orbelin, hSheet);
    // The locked entry selected: it cannot be enabled, disabled or removed.
    list.Select({list.Find("Antivirus")});
    tov::NudgeIdle(hSheet);
    Shoot("orbelin-sheet", hSheet);
    Press(hSheet, PSBTN_CANCEL);
    orbelin.WaitForExit();
}

void PropertiesScene()
{
    tov::RemoteProgram orbelin;
    HWND hSheet = StartSheet(orbelin);
    if (!hSheet)
        return;
    SetWindowPos(hSheet, nullptr, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    tov::RemoteListView list = List(orbelin, hSheet);
    list.Select({list.Find("Registry Editor")});
    HWND hPage = reinterpret_cast<HWND>(tov::SendTo(hSheet, PSM_GETCURRENTPAGEHWND));
    // The dialog runs modally inside the click: post it.
    PostMessageA(hPage, WM_COMMAND, MAKEWPARAM(IDC_PROPERTIES, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(hPage, IDC_PROPERTIES)));
    if (HWND hDialog = orbelin.WaitForWindow("Properties")) {
        SetWindowPos(hDialog, nullptr, 80, 120, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        Shoot("orbelin-properties", hDialog);
        tov::SendTo(hDialog, WM_COMMAND, IDCANCEL);
    }
    Press(hSheet, PSBTN_CANCEL);
    orbelin.WaitForExit();
}

void WelcomeScene()
{
    tov::RemoteProgram orbelin;
    if (!orbelin.Start("\"" + g_exe + "\" /Startup"))
        return;
    if (HWND hWelcome = orbelin.WaitForWindow("Orbelin", IDC_DISPLAY_AT_START)) {
        Shoot("orbelin-welcome", hWelcome);
        tov::SendTo(hWelcome, WM_COMMAND, IDOK);
    }
    if (HWND hSheet = orbelin.WaitForWindow("Orbelin", kApplyButton))
        Press(hSheet, PSBTN_CANCEL);
    orbelin.WaitForExit();
}

void AboutScene()
{
    tov::RemoteProgram orbelin;
    HWND hSheet = StartSheet(orbelin);
    if (!hSheet)
        return;
    PostMessageA(hSheet, WM_SYSCOMMAND, ID_APP_ABOUT, 0);
    if (HWND hAbout = orbelin.WaitForWindow("About Orbelin")) {
        SetWindowPos(hAbout, nullptr, 40, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        Shoot("orbelin-about", hAbout);
        tov::SendTo(hAbout, WM_COMMAND, IDOK);
    }
    Press(hSheet, PSBTN_CANCEL);
    orbelin.WaitForExit();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
        return 2;
    g_folder = argv[1];
    CoInitialize(nullptr);
    // Orbelin with a lock list beside it, in the computer's program files.
    std::string folder = "C:\\Program Files\\Orbelin";
    tov::MakeDirs(folder);
    g_exe = folder + "\\Orbelin.exe";
    CopyFileA((tov::ProgramFolder() + "\\Orbelin\\Orbelin.exe").c_str(), g_exe.c_str(), FALSE);
    tov::WriteFileBytes(folder + "\\Orbelin.dat", "[Machine Run - Locked]\r\nAntivirus\r\n");
    SetEntries();
    SheetScene();
    PropertiesScene();
    WelcomeScene();
    AboutScene();
    Fixtures::Clear();
    CoUninitialize();
    return 0;
}
