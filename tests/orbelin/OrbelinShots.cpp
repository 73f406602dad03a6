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
#include "tests/orbelin/OrbelinRun.h"
#include "tests/support/RemoteGui.h"

namespace {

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
    // Written aside and renamed: the script reads the file as soon as it
    // sees it, and a file still being written gave a picture without a name.
    const std::string partial = ready + ".part";
    if (FILE *f = fopen(partial.c_str(), "w")) {
        fprintf(f, "%s %ld %ld %ld %ld\n", name, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
        fclose(f);
        MoveFileA(partial.c_str(), ready.c_str());
    }
    tov::PumpUntil([&] { return GetFileAttributesA(taken.c_str()) != INVALID_FILE_ATTRIBUTES; }, 60000);
}

// The sheet, moved where the pictures expect it.
bool OpenSheet(orbtest::OrbelinRun &orbelin)
{
    if (!orbelin.OpenSheet())
        return false;
    SetWindowPos(orbelin.Handle(), nullptr, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return true;
}

void SheetScene()
{
    orbtest::OrbelinRun orbelin(g_exe);
    if (!OpenSheet(orbelin))
        return;
    // The locked entry selected: it cannot be enabled, disabled or removed.
    orbelin.Select({orbelin.List().Find("Antivirus")});
    Shoot("orbelin-sheet", orbelin.Handle());
    orbelin.Close();
}

// A modal dialog of the program, opened by a posted message, photographed
// where the pictures expect it and closed.
void DialogScene(orbtest::OrbelinRun &orbelin, const char *name, const char *caption, int x, int y)
{
    if (HWND hDialog = orbelin.Program().WaitForWindow(caption)) {
        SetWindowPos(hDialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        Shoot(name, hDialog);
        tov::SendTo(hDialog, WM_COMMAND, IDCANCEL);
    }
}

void PropertiesScene()
{
    orbtest::OrbelinRun orbelin(g_exe);
    if (!OpenSheet(orbelin))
        return;
    orbelin.Select({orbelin.List().Find("Registry Editor")});
    // The dialog runs modally inside the click: post it.
    HWND hPage = orbelin.Page();
    PostMessageA(hPage, WM_COMMAND, MAKEWPARAM(IDC_PROPERTIES, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(hPage, IDC_PROPERTIES)));
    DialogScene(orbelin, "orbelin-properties", "Properties", 80, 120);
    orbelin.Close();
}

void AboutScene()
{
    orbtest::OrbelinRun orbelin(g_exe);
    if (!OpenSheet(orbelin))
        return;
    PostMessageA(orbelin.Handle(), WM_SYSCOMMAND, ID_APP_ABOUT, 0);
    DialogScene(orbelin, "orbelin-about", "About Orbelin", 40, 40);
    orbelin.Close();
}

void WelcomeScene()
{
    orbtest::OrbelinRun orbelin(g_exe);
    if (!orbelin.Start("/Startup"))
        return;
    if (HWND hWelcome = orbelin.Program().WaitForWindow("Orbelin", IDC_DISPLAY_AT_START)) {
        Shoot("orbelin-welcome", hWelcome);
        tov::SendTo(hWelcome, WM_COMMAND, IDOK);
    }
    if (orbelin.WaitForSheet())
        orbelin.Close();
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
