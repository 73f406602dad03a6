// The five deliverables exist in the program folder as 32-bit Windows files,
// the programs start and end, the servers load and export their entry points.
#include <gtest/gtest.h>

#include <shlwapi.h>

#include "tests/support/ScriptedPeer.h"
#include "tests/support/TestSupport.h"

namespace {

struct FoundWindow {
    DWORD pid;
    HWND hwnd;
};

BOOL CALLBACK FindProcessWindow(HWND hwnd, LPARAM lp)
{
    auto *found = reinterpret_cast<FoundWindow *>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid == found->pid && IsWindowVisible(hwnd)) {
        found->hwnd = hwnd;
        return FALSE;
    }
    return TRUE;
}

WORD MachineOf(const std::string &path)
{
    std::string bytes;
    if (!tov::ReadFileBytes(path, &bytes) || bytes.size() < 0x40 || bytes[0] != 'M' || bytes[1] != 'Z')
        return 0;
    DWORD peOffset = *reinterpret_cast<const DWORD *>(&bytes[0x3C]);
    if (peOffset + 6 > bytes.size() || bytes.compare(peOffset, 4, std::string("PE\0\0", 4)) != 0)
        return 0;
    return *reinterpret_cast<const WORD *>(&bytes[peOffset + 4]);
}

// Starts a GUI program, waits for its first visible window, closes it and
// returns the exit code; the window's class goes to *windowClass. A program
// that shows nothing within the limit is ended and counts as failed.
int RunAndClose(const std::string &exe, std::string *windowClass, const std::string &args = "")
{
    // The program listens for the other computer: on a port of this start's
    // own, as other tests of this computer may run the program at once.
    DWORD port = tov::FreeUdpPort();
    SHSetValueA(HKEY_LOCAL_MACHINE, "Software\\Bexolt\\Tovanel\\Settings", "Broadcast Port", REG_DWORD, &port,
                sizeof port);
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    std::string cmd = "\"" + exe + "\"" + args;
    if (!CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return -1;
    CloseHandle(pi.hThread);
    FoundWindow found = {pi.dwProcessId, nullptr};
    bool shown = tov::PumpUntil([&] {
        EnumWindows(FindProcessWindow, reinterpret_cast<LPARAM>(&found));
        return found.hwnd != nullptr;
    }, 30000);
    int code = -3;
    char name[256] = "(none)";
    if (shown)
        GetClassNameA(found.hwnd, name, sizeof name);
    *windowClass = name;
    if (shown) {
        PostMessageA(found.hwnd, WM_CLOSE, 0, 0);
        if (WaitForSingleObject(pi.hProcess, 30000) == WAIT_OBJECT_0) {
            DWORD exitCode = 0;
            GetExitCodeProcess(pi.hProcess, &exitCode);
            code = static_cast<int>(exitCode);
        }
    }
    if (code < 0)
        TerminateProcess(pi.hProcess, 255);
    CloseHandle(pi.hProcess);
    return code;
}

const char *const kDeliverables[] = {"Tovanel.exe", "Regtrellis.dll", "Disktrellis.dll", "Initrellis.dll",
                                     "ntport.dll", "Orbelin\\Orbelin.exe"};
const char *const kServers[] = {"Regtrellis.dll", "Disktrellis.dll", "Initrellis.dll"};
const char *const kServerExports[] = {"DllGetClassObject", "DllCanUnloadNow", "DllRegisterServer",
                                      "DllUnregisterServer"};

} // namespace

TEST(Smoke, DeliverablesArePE32i386)
{
    for (const char *name : kDeliverables) {
        std::string path = tov::ProgramFolder() + "\\" + name;
        EXPECT_EQ(IMAGE_FILE_MACHINE_I386, MachineOf(path)) << path;
    }
}

TEST(Smoke, ProgramFolderHasItsFolders)
{
    for (const char *name : {"Orbelin", "Rules", "Logs"}) {
        DWORD attrs = GetFileAttributesA((tov::ProgramFolder() + "\\" + name).c_str());
        EXPECT_TRUE(attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_DIRECTORY)) << name;
    }
}

TEST(Smoke, ServersLoadAndExportEntryPoints)
{
    for (const char *name : kServers) {
        std::string path = tov::ProgramFolder() + "\\" + name;
        HMODULE module = LoadLibraryA(path.c_str());
        ASSERT_NE(nullptr, module) << path << " error " << GetLastError();
        for (const char *entry : kServerExports)
            EXPECT_NE(nullptr, reinterpret_cast<void *>(GetProcAddress(module, entry))) << name << " " << entry;
        FreeLibrary(module);
    }
}

TEST(Smoke, TovanelStartsAndExits)
{
    std::string windowClass = "garbage";
    // The Control Center's main window; a message box first would mean
    // that the start-up failed.
    EXPECT_EQ(0, RunAndClose(tov::ProgramFolder() + "\\Tovanel.exe", &windowClass, " /menu /nosplash"));
    EXPECT_STREQ("TovanelApp", windowClass.c_str());
}

// Tovanel in a program folder of its own whose built-in rule set "Base" is
// damaged (cut to its first 20 bytes) and whose default rule set is missing:
// the set-up composes the default rule set from the damaged file. It must
// still start, and repair the built-in file from its own table.
TEST(Smoke, TovanelStartsWithADamagedBuiltinRuleSet)
{
    tov::TempDir folder("C:\\");
    ASSERT_TRUE(CopyFileA((tov::ProgramFolder() + "\\Tovanel.exe").c_str(), (folder / "Tovanel.exe").c_str(), FALSE));
    ASSERT_TRUE(tov::MakeDirs(folder / "Rules"));
    for (const char *name : {"Groups.ini", "MigMod.ini"})
        ASSERT_TRUE(CopyFileA((tov::ProgramFolder() + "\\Rules\\" + name).c_str(),
                              (folder / "Rules\\" + name).c_str(), FALSE));
    // A rule-set header and the start of its compressed content: the reader
    // runs out of data and asks for a next volume.
    const std::string cut("\x65\x6C\x75\x52\x05\x00\x00\x00\x01\x78\x9C\x9C\x56\x5B\x6F\xDB\x36\x14\x36\x7D", 20);
    ASSERT_TRUE(tov::WriteFileBytes(folder / "Rules\\Base.qdr", cut));

    std::string windowClass = "garbage";
    EXPECT_EQ(0, RunAndClose(folder / "Tovanel.exe", &windowClass, " /menu /nosplash"));
    EXPECT_STREQ("TovanelApp", windowClass.c_str());
    std::string base;
    ASSERT_TRUE(tov::ReadFileBytes(folder / "Rules\\Base.qdr", &base));
    EXPECT_GT(base.size(), cut.size());
    EXPECT_TRUE(tov::FileExists(folder / "Rules\\Default.qdr"));
}

TEST(Smoke, OrbelinExitsImmediatelyOnRequest)
{
    EXPECT_EQ(0, tov::RunProgram("\"" + tov::ProgramFolder() + "\\Orbelin\\Orbelin.exe\" /ExitImmediately"));
}
