// The application object's engine services: settings and their stores, the
// program's paths, the engine set-up's folders and undo ring, the run of the
// start-up manager, the tree-type registry and the restart seam.
#include <gtest/gtest.h>

#include "app/TolvaApp.h"
#include "app/TolvaCommandLineInfo.h"
#include "app/controlcenter/Project.h"
#include "channels/network/Network.h"
#include "channels/network/NetworkRes.h"
#include "engine/archive/ArcHelper.h"
#include "engine/rules/RuleFiles.h"
#include "engine/snapshot/DiskTreeType.h"
#include "engine/snapshot/IniTreeType.h"
#include "engine/snapshot/Machine.h"
#include "engine/snapshot/RegTreeType.h"
#include "platform/framework/AfxWinApp.h"
#include "tests/support/MessageBoxCapture.h"
#include "tests/support/ScriptedPeer.h"
#include "tests/support/SystemCallOverride.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TolvaTestApp.h"

#include <shlwapi.h>

#include <string>
#include <vector>

namespace {

using TestApp = tov::TolvaTestApp;

// Gives each test an application rooted in a temporary folder, with its registry data under a
// vendor key of its own in both hives. The helpers write below that same key, so a test can store
// values first and then let the application read them back.
class AppFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The name has to exist before Start, because the application and SectionKey must agree on
        // the same vendor key.
        maker = tov::UniqueName("TovMaker");
        app.Start(maker);
        // Set-up step 10 listens: each test on a port of its own.
        app.m_dwBroadcastPort = tov::FreeUdpPort();
    }
    void TearDown() override
    {
        // Deletes the key with all its subkeys. A test that stored nothing in a hive has no key
        // there, and the error returned for that is ignored.
        SHDeleteKeyA(HKEY_CURRENT_USER, ("Software\\" + maker).c_str());
        SHDeleteKeyA(HKEY_LOCAL_MACHINE, ("software\\" + maker).c_str());
    }
    std::string SectionKey(HKEY root, const std::string &profile, const char *section) const
    {
        // For HKEY_CURRENT_USER, "Tovanel" and "Settings" this gives
        // Software\<maker>\Tovanel\Settings. Registry key names ignore case, so the two spellings
        // of the first part lead to the same place.
        return std::string(root == HKEY_CURRENT_USER ? "Software\\" : "software\\") + maker + "\\" + profile +
               "\\" + section;
    }
    void SetDword(HKEY root, const std::string &profile, const char *section, const char *name, DWORD v)
    {
        // Creates the key when it is missing. A failed ASSERT leaves only this helper: the test is
        // marked as failed but runs on.
        ASSERT_EQ(ERROR_SUCCESS, SHSetValueA(root, SectionKey(root, profile, section).c_str(), name, REG_DWORD, &v,
                                             sizeof v));
    }
    void SetString(HKEY root, const std::string &profile, const char *section, const char *name,
                   const std::string &v)
    {
        // The size of a REG_SZ value includes the terminating null, so "D:\" is stored with 4
        // bytes.
        ASSERT_EQ(ERROR_SUCCESS, SHSetValueA(root, SectionKey(root, profile, section).c_str(), name, REG_SZ,
                                             v.c_str(), static_cast<DWORD>(v.size() + 1)));
    }

    // Declared before the application, which takes its path on construction; members are destroyed
    // in reverse order, so the folder also outlives the application.
    tov::TempDir dir;
    TestApp app{dir.Path()};
    std::string maker;
};

TEST_F(AppFixture, SettingsDefaultsOnACleanComputer)
{
    // A marker in each field shows that ReadSettings really writes all four, including the two
    // whose default is 0.
    app.m_dwMaxFileSize = app.m_dwBroadcastPort = app.m_dwCommandPort = app.m_dwDataPort = 0xdeadbeef;
    app.ReadSettings();
    // 600 * 1024 * 1024 bytes.
    EXPECT_EQ(629145600u, app.m_dwMaxFileSize);
    EXPECT_EQ(29717u, app.m_dwBroadcastPort);
    EXPECT_EQ(0u, app.m_dwCommandPort);
    EXPECT_EQ(0u, app.m_dwDataPort);
}

// The volume size belongs to the user's hive, the three ports to the machine's. The wrong-store
// values of the first half stay in place during the second, so the right store must win with both
// present.
TEST_F(AppFixture, EachSettingComesFromItsOwnStore)
{
    // Each value in the wrong store is ignored ...
    SetDword(HKEY_LOCAL_MACHINE, "Tovanel", "Settings", "Max File Size", 1000000);
    SetDword(HKEY_CURRENT_USER, "Tovanel", "Settings", "Broadcast Port", 1111);
    SetDword(HKEY_CURRENT_USER, "Tovanel", "Settings", "Command Port", 2222);
    SetDword(HKEY_CURRENT_USER, "Tovanel", "Settings", "Data Port", 3333);
    app.ReadSettings();
    EXPECT_EQ(629145600u, app.m_dwMaxFileSize);
    EXPECT_EQ(29717u, app.m_dwBroadcastPort);
    EXPECT_EQ(0u, app.m_dwCommandPort);
    EXPECT_EQ(0u, app.m_dwDataPort);

    // ... and read from the right one.
    SetDword(HKEY_CURRENT_USER, "Tovanel", "Settings", "Max File Size", 2000000);
    // A stored 0 must be told apart from a missing value, which reads as 29717 above.
    SetDword(HKEY_LOCAL_MACHINE, "Tovanel", "Settings", "Broadcast Port", 0);
    SetDword(HKEY_LOCAL_MACHINE, "Tovanel", "Settings", "Command Port", 4444);
    SetDword(HKEY_LOCAL_MACHINE, "Tovanel", "Settings", "Data Port", 5555);
    app.ReadSettings();
    EXPECT_EQ(2000000u, app.m_dwMaxFileSize);
    EXPECT_EQ(0u, app.m_dwBroadcastPort) << "0 selects the mailslot and is kept";
    EXPECT_EQ(4444u, app.m_dwCommandPort);
    EXPECT_EQ(5555u, app.m_dwDataPort);
}

TEST_F(AppFixture, TooSmallVolumeSizeReadsAsTheDefault)
{
    // The limit lies at 65536: one byte less falls back to the default, the limit itself is kept.
    // 700000000 shows that the default is not an upper bound.
    struct {
        DWORD stored, read;
    } cases[] = {{0, 629145600}, {1, 629145600}, {65535, 629145600}, {65536, 65536}, {700000000, 700000000}};
    for (const auto &c : cases) {
        SetDword(HKEY_CURRENT_USER, "Tovanel", "Settings", "Max File Size", c.stored);
        app.ReadSettings();
        EXPECT_EQ(c.read, app.m_dwMaxFileSize) << c.stored;
        // The archive helper holds the size outside the application object, so each ReadSettings
        // has to pass it on.
        EXPECT_EQ(c.read, CArcHelper::GetMaxFileSize()) << "spanned files take the volume size read";
    }
}

TEST_F(AppFixture, ProgramPaths)
{
    // The folder already ends in a backslash, which is why the expected paths are joined without
    // one.
    const std::string f = app.m_folder;
    EXPECT_EQ(f + "Logs\\Fill.qdj", app.GetFillJournalPath().Str());
    EXPECT_EQ(f + "Logs\\FillMods.txt", app.GetFillModsLogPath().Str());
    EXPECT_EQ(f + "Logs\\Unload.qdj", app.GetUnloadJournalPath().Str());
    EXPECT_EQ(f + "Logs\\Undo.qdj", app.GetUndoJournalPath().Str());
    EXPECT_EQ(f + "Rules\\Default.qdr", app.GetDefaultRuleSetListPath().Str());
    EXPECT_EQ(f + "Rules\\Mine.qdr", app.GetRuleSetPath("Mine").Str());
    EXPECT_EQ(f + "Rules\\Base.qdr", app.GetRuleSetPathById(2249).Str());
    // An empty folder adds no second backslash, and in the next line an empty file name leaves the
    // folder with its trailing one.
    EXPECT_EQ(f + "x.txt", app.GetProgramFilePath("", "x.txt").Str());
    EXPECT_EQ(f + "Logs\\", app.GetProgramFilePath("Logs", "").Str());
}

TEST_F(AppFixture, BuiltinRuleSetIdsNameTheirFiles)
{
    // Runs parallel to the ids below: index 1 pairs "CompNoSys-AddOn" with 2246. The table in the
    // application must keep this order too, since it is compared index by index.
    const char *const names[] = {"Base", "CompNoSys-AddOn", "CompSys-AddOn", "Desktop-AddOn",
                                 "DriveCOnly-AddOn", "FilesOnly-AddOn", "IeSet-AddOn", "Ini-AddOn",
                                 "NoAccessories-AddOn", "NoWindows-AddOn", "Null", "Pst-AddOn",
                                 "Orbelin-AddOn", "WordSet-AddOn"};
    const UINT ids[] = {2249, 2246, 2264, 2242, 2267, 2247, 2245, 2262, 2270, 2269, 2256, 2243, 2248, 2244};
    for (size_t i = 0; i < 14; ++i) {
        EXPECT_EQ(ids[i], CTolvaApp::kBuiltinRuleSets[i]) << i;
        EXPECT_EQ(app.m_folder + "Rules\\" + names[i] + ".qdr", app.GetRuleSetPathById(ids[i]).Str());
    }
}

TEST_F(AppFixture, SetUpCreatesMissingFoldersAndScansTheUndoRing)
{
    // Makes sure that the folder found after the set-up was created by it.
    ASSERT_FALSE(tov::FileExists(app.m_folder + "Logs"));
    SetString(HKEY_LOCAL_MACHINE, "Tovanel", "Computer", "ID", "{0A1B2C3D-4E5F-4061-8293-A4B5C6D7E8F9}");
    // Catches the message boxes of the set-up, so that a failure puts its reason into the test
    // output instead of waiting for a click.
    tov::MessageBoxCapture boxes;
    CoInitialize(nullptr);
    ASSERT_TRUE(app.InitSubsystems()) << boxes.LastText();
    EXPECT_TRUE(tov::FileExists(app.m_folder + "Rules"));
    EXPECT_TRUE(tov::FileExists(app.m_folder + "Logs"));
    EXPECT_TRUE(app.m_undoRing.IsScanned());
    EXPECT_TRUE(app.m_undoRing.IsEmpty());
    // With no undo file on disk the numbering starts at 0.
    EXPECT_EQ(app.m_folder + "Logs\\Undo0.qdv", app.m_undoRing.GetNextName().Str());
    // Step 7: this computer is the project's first, and the project owns it.
    ASSERT_NE(nullptr, app.m_pProject);
    ASSERT_EQ(1u, app.m_pProject->GetMachineCount());
    EXPECT_EQ(app.m_pThisMachine, app.m_pProject->GetThisMachine());
    EXPECT_EQ(app.m_folder + "Rules\\Default.qdr", std::string(app.m_pProject->GetRuleSetRef().GetBase()));
    // Step 10: the network listens on the settings' port and serves through the project.
    ASSERT_NE(nullptr, app.m_pNetwork);
    EXPECT_EQ(app.m_pNetwork, GetNetwork());
    // The cast yields the address of the project's host base, which may differ from the address of
    // the project itself.
    EXPECT_EQ(static_cast<CNetworkHost *>(app.m_pProject), app.m_pNetwork->GetHost());

    // A second start finds the ring as the unloads left it.
    ASSERT_TRUE(tov::WriteFileBytes(app.m_folder + "Logs\\Undo0.qdv", "van"));
    ASSERT_TRUE(tov::WriteFileBytes(app.m_folder + "Logs\\Undo1.qdv", "van"));
    ASSERT_TRUE(app.InitSubsystems());
    // Undo0 and Undo1 both exist now, so the higher number is the newest.
    EXPECT_EQ(app.m_folder + "Logs\\Undo1.qdv", app.m_undoRing.GetNewestName().Str());
    EXPECT_EQ(1u, app.m_pProject->GetMachineCount()) << "a new project for the set-up run again";
    EXPECT_TRUE(app.m_pProject->CanUndo());
    // The project goes while COM is still initialised; the order of these two calls matters.
    app.DeleteProject();
    CoUninitialize();
}

// Set-up step 10 when the discovery port is taken: the network says why and
// the set-up fails, so the program ends.
TEST_F(AppFixture, SetUpFailsWhenTheNetworkCannotListen)
{
    SetString(HKEY_LOCAL_MACHINE, "Tovanel", "Computer", "ID", "{0A1B2C3D-4E5F-4061-8293-A4B5C6D7E8F9}");
    WSADATA wsa;
    // The test opens a socket of its own before the set-up runs, so it needs its own start of
    // Winsock, matched by the WSACleanup at the end.
    ASSERT_EQ(0, WSAStartup(MAKEWORD(2, 2), &wsa));
    SOCKET taken = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    sockaddr_in at = {};
    at.sin_family = AF_INET;
    at.sin_port = htons(static_cast<u_short>(app.m_dwBroadcastPort));
    // The zeroed address means all local interfaces, so the application's port is taken on each of
    // them. The socket stays open until the set-up has failed.
    ASSERT_EQ(0, bind(taken, reinterpret_cast<sockaddr *>(&at), sizeof at));
    CoInitialize(nullptr);
    tov::MessageBoxCapture boxes;
    EXPECT_FALSE(app.InitSubsystems());
    // Exactly one box: the failure is reported once, with the text of the string resource.
    ASSERT_EQ(1u, boxes.Count());
    CString expected;
    expected.LoadString(IDS_NET_NO_RESOURCE);
    EXPECT_EQ(std::string(expected), boxes.LastText());
    app.DeleteProject();
    EXPECT_EQ(nullptr, app.m_pNetwork);
    CoUninitialize();
    closesocket(taken);
    WSACleanup();
}

// Set-up step 9 on each family, with the stand-in port library of the test
// listing two ports.
class PortSetUp : public AppFixture, public ::testing::WithParamInterface<bool> {};

// The parameter is true for the 9x family. Both runs offer the same two ports and expect the
// set-up to succeed; they differ in the ports found and the boxes shown.
TEST_P(PortSetUp, FindsTheParallelPortsOrGoesOnWithout)
{
    const bool nineX = GetParam();
    SetString(HKEY_LOCAL_MACHINE, "Tovanel", "Computer", "ID", "{0A1B2C3D-4E5F-4061-8293-A4B5C6D7E8F9}");
    tov::TempRegKey ports;
    // The 4 bytes are the three characters of "1,2" and the terminating null.
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExA(ports.Key(), "Ports", 0, REG_SZ, reinterpret_cast<const BYTE *>("1,2"), 4));
    SetEnvironmentVariableA("PORTIO_KEY", ports.FullPath().c_str());
    // Changes only the platform the application believes it runs on; the system underneath stays
    // the same.
    if (nineX)
        app.m_osVersion.dwPlatformId = VER_PLATFORM_WIN32_WINDOWS;
    CoInitialize(nullptr);
    tov::MessageBoxCapture boxes;
    EXPECT_TRUE(app.InitSubsystems()) << boxes.LastText();
    EXPECT_EQ(&app.m_portList, CParallelPortList::GetApplicationList());
    if (nineX) {
        // The 9x family's port driver cannot be opened here: its message,
        // and the program goes on without ports.
        EXPECT_EQ(0, app.m_portList.GetPortCount());
        ASSERT_EQ(1u, boxes.Count());
        // A result of 0 from find means that the text begins with these words; the name that
        // follows is left open.
        EXPECT_EQ(0u, boxes.LastText().find("Cannot access VXD named \\\\.\\")) << boxes.LastText();
    } else {
        EXPECT_EQ(2, app.m_portList.GetPortCount());
        EXPECT_EQ(0u, boxes.Count()) << boxes.LastText();
    }
    app.DeleteProject();
    CoUninitialize();
    SetEnvironmentVariableA("PORTIO_KEY", nullptr);
}

INSTANTIATE_TEST_SUITE_P(Families, PortSetUp, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) { return info.param ? "Win9x" : "NT"; });

TEST_F(AppFixture, FindTreeTypeTable)
{
    EXPECT_EQ(nullptr, app.FindTreeType(100)) << "empty registry";
    // The set-up's own registration: disk, registry, INI, each once.
    app.RegisterTreeTypes();
    // The repeated call must add nothing: the count below stays at 3, not 6.
    app.RegisterTreeTypes();
    SetRulesFolder(nullptr);
    ASSERT_EQ(3u, app.GetTreeTypeCount());
    const struct {
        UINT id;
        bool found;
    } cases[] = {{100, true}, {114, true}, {105, true}, {0, false}, {101, false}, {0x8000, false}};
    for (const auto &c : cases) {
        CTreeType *type = app.FindTreeType(c.id);
        ASSERT_EQ(c.found, type != nullptr) << c.id;
        if (type) {
            EXPECT_EQ(c.id, type->GetTypeId()) << c.id;
        }
    }
    // The order of registration is fixed as well: disk at index 0, registry at 1, INI at 2.
    EXPECT_NE(nullptr, dynamic_cast<CDiskTreeType *>(app.GetTreeType(0)));
    EXPECT_NE(nullptr, dynamic_cast<CRegTreeType *>(app.GetTreeType(1)));
    // The INI type builds no tree roots and is found all the same.
    EXPECT_NE(nullptr, dynamic_cast<CIniTreeType *>(app.GetTreeType(2)));
    EXPECT_EQ(app.GetTreeType(2), app.FindTreeType(105));
}

class StartupManagerFixture : public AppFixture {
protected:
    // The stub in a folder with blanks, under a name with a blank.
    std::string Install(const std::string &exeName)
    {
        std::string folder = dir / "Start Up Manager";
        tov::MakeDirs(folder);
        // Goes up two levels from the folder of the test program, so this depends on the layout of
        // the build folders.
        std::string stub = tov::ProgramFolder() + "\\..\\..\\tests\\bin\\startup_stub.exe";
        EXPECT_TRUE(CopyFileA(stub.c_str(), (folder + "\\" + exeName).c_str(), FALSE)) << stub;
        return folder;
    }
    std::string RecordedCommandLine(const std::string &folder)
    {
        std::string text;
        std::string file = folder + "\\cmdline.txt";
        // The stub is a separate process and creates its file before filling it, so an empty file
        // counts as not ready. After 20 seconds the empty text is returned and the caller's
        // comparison fails.
        tov::PumpUntil([&] { return tov::ReadFileBytes(file, &text) && !text.empty(); }, 20000);
        return text;
    }
};

TEST_F(StartupManagerFixture, RunsTheInstalledExecutableQuoted)
{
    std::string folder = Install("Stub Orbelin.exe");
    SetString(HKEY_LOCAL_MACHINE, "Orbelin", "Install", "InstallDirectory", folder + "\\");
    SetString(HKEY_LOCAL_MACHINE, "Orbelin", "Install", "Executable", "Stub Orbelin.exe");
    // The install values lie under the "Orbelin" profile, not the application's own. The profile
    // name must be unchanged after the launch, or later settings would be looked up under the
    // wrong key.
    LPCSTR profileBefore = app.m_pszProfileName;
    app.LaunchStartupManager();
    EXPECT_STREQ(profileBefore, app.m_pszProfileName);
    EXPECT_STREQ("Tovanel", app.m_pszProfileName);
    EXPECT_EQ(folder, app.m_strStartupManagerFolder.Str()) << "the trailing backslash is cut";
    EXPECT_EQ(folder + "\\Stub Orbelin.exe", app.m_strStartupManagerExe.Str());
    // The quotes keep the path in one piece despite the blanks in the folder and file names.
    EXPECT_EQ("\"" + folder + "\\Stub Orbelin.exe\" /ExitImmediately", RecordedCommandLine(folder));
}

TEST_F(StartupManagerFixture, DefaultsAndOddValues)
{
    // Nothing installed: the program folder's Orbelin\Orbelin.exe, which is
    // missing here; nothing is reported.
    app.LaunchStartupManager();
    EXPECT_EQ(app.m_folder + "Orbelin", app.m_strStartupManagerFolder.Str());
    EXPECT_EQ(app.m_folder + "Orbelin\\Orbelin.exe", app.m_strStartupManagerExe.Str());

    // A drive root keeps its backslash.
    SetString(HKEY_LOCAL_MACHINE, "Orbelin", "Install", "InstallDirectory", "D:\\");
    app.LaunchStartupManager();
    // "D:" without the backslash would mean the current folder of that drive, not its root. The
    // path below is then joined without doubling the backslash.
    EXPECT_EQ("D:\\", app.m_strStartupManagerFolder.Str());
    EXPECT_EQ("D:\\Orbelin.exe", app.m_strStartupManagerExe.Str());

    // An empty executable name makes the folder the executable.
    std::string folder = Install("Orbelin.exe");
    SetString(HKEY_LOCAL_MACHINE, "Orbelin", "Install", "InstallDirectory", folder);
    // A stored empty name differs from a missing one, for which "Orbelin.exe" was used above.
    SetString(HKEY_LOCAL_MACHINE, "Orbelin", "Install", "Executable", "");
    app.LaunchStartupManager();
    EXPECT_EQ(folder, app.m_strStartupManagerExe.Str());
    // The stub was installed under the default name, so falling back to that name would have found
    // something to run.
    EXPECT_FALSE(tov::FileExists(folder + "\\cmdline.txt"));
}

// The restart as the system would see it: the flags, and whether the
// shutdown privilege was enabled at that moment.
UINT g_exitFlags;
// The replacement for the system call is a plain function and cannot capture a test's locals, so
// its findings travel through these globals. The test resets the counter and the privilege flag
// before the call.
int g_exitCalls;
BOOL g_privilegeDuringExit;

// Tells whether the privilege is enabled at this moment, not merely held by the process. A token
// that cannot be opened reads as FALSE.
BOOL ShutdownPrivilegeEnabled()
{
    HANDLE token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return FALSE;
    PRIVILEGE_SET set = {};
    set.PrivilegeCount = 1;
    LookupPrivilegeValueA(nullptr, "SeShutdownPrivilege", &set.Privilege[0].Luid);
    BOOL enabled = FALSE;
    PrivilegeCheck(token, &set, &enabled);
    CloseHandle(token);
    return enabled;
}

// Switches the shutdown privilege of this process on or off; FALSE when
// the system refused.
BOOL SetShutdownPrivilege(BOOL enable)
{
    HANDLE token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token))
        return FALSE;
    TOKEN_PRIVILEGES tp = {};
    tp.PrivilegeCount = 1;
    // An attribute of 0 disables the privilege but leaves it in the token, so it can be enabled
    // again later.
    tp.Privileges[0].Attributes = enable ? SE_PRIVILEGE_ENABLED : 0;
    // AdjustTokenPrivileges also returns success when the token lacks the privilege; only the last
    // error tells. It is read straight after that call, before CloseHandle can change it.
    BOOL ok = LookupPrivilegeValueA(nullptr, "SeShutdownPrivilege", &tp.Privileges[0].Luid) &&
              AdjustTokenPrivileges(token, FALSE, &tp, 0, nullptr, nullptr) && GetLastError() == ERROR_SUCCESS;
    CloseHandle(token);
    return ok;
}

// Takes the privilege's state inside the call, since it is switched back by the time the caller
// returns. Reports success without restarting anything.
BOOL WINAPI RecordExit(UINT flags, DWORD)
{
    g_exitFlags = flags;
    ++g_exitCalls;
    g_privilegeDuringExit = ShutdownPrivilegeEnabled();
    return TRUE;
}

TEST_F(AppFixture, RestartEnablesTheShutdownPrivilegeAroundTheCall)
{
    // Remembered so that the last line can put the process back as it was, whatever state it
    // started in.
    const BOOL original = ShutdownPrivilegeEnabled();
    // Off first, as in a process that never asked for it.
    ASSERT_TRUE(SetShutdownPrivilege(FALSE));
    ASSERT_FALSE(ShutdownPrivilegeEnabled());
    g_exitCalls = 0;
    g_privilegeDuringExit = FALSE;
    {
        // The block limits the life of the override to this one call.
        tov::SystemCallOverride exitCall(&CSystemCalls::ExitWindowsEx, &RecordExit);
        EXPECT_TRUE(app.ExitWindowsWithPrivilege(EWX_REBOOT));
    }
    EXPECT_EQ(1, g_exitCalls);
    EXPECT_EQ(static_cast<UINT>(EWX_REBOOT), g_exitFlags);
    EXPECT_TRUE(g_privilegeDuringExit);
    EXPECT_FALSE(ShutdownPrivilegeEnabled()) << "the previous state comes back";
    SetShutdownPrivilege(original);
}

// The title: the installed product title in wizard mode, "Tovanel Control
// Center" in the Control Center, whose help file lies in the program folder.
// The application takes the window title as its name, but its settings stay
// under the "Tovanel" key.
TEST_F(AppFixture, TheTitleRenamesTheApplicationButNotItsSettings)
{
    SetString(HKEY_LOCAL_MACHINE, "Tovanel", "Install", "Title", "Tovanel Deluxe");
    SetDword(HKEY_LOCAL_MACHINE, "Tovanel", "Settings", "Broadcast Port", 4321);
    struct {
        BOOL wizard;
        const char *appName;
        const char *help;
    } rows[] = {{TRUE, "Tovanel Deluxe", nullptr}, {FALSE, "Tovanel Control Center", "TovanelCC.hlp"}};
    // Both rows settle the same application, wizard mode first, so the second also shows that a
    // name set earlier is replaced. The installed title stays in m_strTitle in both modes; only
    // the application name differs.
    for (const auto &row : rows) {
        TestApp &one = app;
        one.m_cmdInfo.m_bWizardMode = row.wizard;
        one.SettleTitle();
        EXPECT_STREQ("Tovanel Deluxe", one.m_strTitle);
        EXPECT_STREQ(row.appName, one.m_pszAppName);
        EXPECT_STREQ(row.appName, AfxGetAppName()) << "the module state names it too";
        EXPECT_STREQ("Tovanel", one.m_pszProfileName);
        // The port stored before the renaming is still found, which fails if the settings key
        // follows the application name.
        EXPECT_EQ(4321u, one.GetProfileInt("Settings", "Broadcast Port", 0)) << "the same key";
        if (row.help) {
            EXPECT_STREQ((dir.Path() + "\\" + row.help).c_str(), one.m_pszHelpFilePath);
        }
    }
}

// The command line: Tovanel's switches with "/" or "-" in any case, the
// framework's switches and a document name, and the mode they settle.
TEST(CommandLine, SwitchesAndDocumentsSettleTheMode)
{
    using Info = CCommandLineInfo;
    // Each row gives the arguments, then the expected state. Of /menu and /wizard the later one
    // wins: "/MENU /wizard" ends in the wizard, "-Wizard /menu" does not. In each row with a shell
    // command other than FileNothing the wizard is off.
    struct Row {
        std::vector<const char *> args;
        BOOL wizard;
        BOOL noSplash;
        int command;
        const char *file;
        BOOL showSplash;
    } rows[] = {
        {{}, TRUE, FALSE, Info::FileNothing, "", TRUE},
        {{"/menu"}, FALSE, FALSE, Info::FileNothing, "", TRUE},
        {{"-MeNu"}, FALSE, FALSE, Info::FileNothing, "", TRUE},
        {{"/MENU", "/wizard"}, TRUE, FALSE, Info::FileNothing, "", TRUE},
        {{"-Wizard", "/menu"}, FALSE, FALSE, Info::FileNothing, "", TRUE},
        {{"/nosplash"}, TRUE, TRUE, Info::FileNothing, "", TRUE},
        {{"-NoSplash", "-menu"}, FALSE, TRUE, Info::FileNothing, "", TRUE},
        // A document switches the wizard off, before or after /wizard.
        {{"/wizard", "C:\\Old PC.qds"}, FALSE, FALSE, Info::FileOpen, "C:\\Old PC.qds", TRUE},
        {{"C:\\Old PC.qds", "/wizard"}, FALSE, FALSE, Info::FileOpen, "C:\\Old PC.qds", TRUE},
        {{"/nosplash", "D:\\van.qdv"}, FALSE, TRUE, Info::FileOpen, "D:\\van.qdv", TRUE},
        // The framework's own switches.
        {{"/dde"}, FALSE, FALSE, Info::FileDDE, "", FALSE},
        {{"/p", "a.qdj"}, FALSE, FALSE, Info::FilePrint, "a.qdj", TRUE},
        {{"/Embedding"}, TRUE, FALSE, Info::FileNothing, "", FALSE},
        {{"/unregserver"}, FALSE, FALSE, Info::AppUnregister, "", TRUE},
        // Not a switch of ours: the framework ignores it.
        {{"/menus"}, TRUE, FALSE, Info::FileNothing, "", TRUE},
        {{"menu"}, FALSE, FALSE, Info::FileOpen, "menu", TRUE},
    };
    for (const Row &row : rows) {
        // The first element stands for the program's own name, as in main, and is not parsed as an
        // argument.
        std::vector<const char *> argv = {"Tovanel.exe"};
        argv.insert(argv.end(), row.args.begin(), row.args.end());
        std::string line;
        for (const char *a : row.args)
            line += std::string(a) + " ";
        CTolvaCommandLineInfo info;
        info.m_strFileName = "";
        AfxParseCommandLine(info, static_cast<int>(argv.size()), argv.data());
        // Has to follow the parsing: a document may come before or after /wizard, so the mode can
        // be settled only once all arguments are known.
        info.SettleMode();
        EXPECT_EQ(row.wizard, info.m_bWizardMode) << line;
        EXPECT_EQ(row.noSplash, info.m_bNoSplash) << line;
        EXPECT_EQ(row.command, static_cast<int>(info.m_nShellCommand)) << line;
        EXPECT_STREQ(row.file, info.m_strFileName) << line;
        // Separate from m_bNoSplash: /nosplash leaves this flag TRUE, while /dde and /Embedding
        // clear it.
        EXPECT_EQ(row.showSplash, info.m_bShowSplash) << line;
    }
}

} // namespace
