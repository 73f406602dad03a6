// The application base: machine-wide settings read without regard to the
// value's type, deletes of entries and sections, the framework's profile
// when no registry key is set, the start-up and exit hooks and the module
// folder.
#include <gtest/gtest.h>

#include "applib/BxApp.h"
#include "tests/support/TestSupport.h"

#include <shlwapi.h>

#include <stdlib.h>
#include <string.h>

#include <new>
#include <string>

namespace {

// While set, the program's heap blocks come with non-zero bytes behind
// them: a reader that runs past the end of its buffer meets those, not the
// zeros a fresh heap often holds there.
bool g_poisonHeap = false;
const size_t kSlack = 32;

// Switches the filling on for one scope. It does not nest, since the end of an inner object
// switches it off for the outer one too.
class PoisonedHeap {
public:
    PoisonedHeap() { g_poisonHeap = true; }
    ~PoisonedHeap() { g_poisonHeap = false; }
};

} // namespace

// Out of line, so that no caller sees a new paired with free().
__attribute__((noinline)) void *operator new(size_t size)
{
    // The slack is added whether or not poisoning is on. With it on, a 4-byte request gets 36
    // bytes: 35 of 'X' and a zero at index 35, where a string read that runs past its buffer stops
    // while still inside the allocation.
    char *p = static_cast<char *>(malloc(size + kSlack));
    if (!p)
        throw std::bad_alloc();
    if (g_poisonHeap) {
        memset(p, 'X', size + kSlack - 1);
        p[size + kSlack - 1] = '\0';
    }
    return p;
}

__attribute__((noinline)) void operator delete(void *p) noexcept
{
    free(p);
}

// Replaced along with the unsized form, because blocks from the operator new above come from
// malloc and must go back through free whichever form is called.
__attribute__((noinline)) void operator delete(void *p, size_t) noexcept
{
    free(p);
}

namespace {

// Both hooks add to one string, so a test can check their order and that each ran once.
class CProbeApp : public CBxApp {
public:
    void ReadSettings() override { steps += "read "; }
    void SaveSettings() override { steps += "save "; }
    std::string steps;
};

class BxAppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A name of its own for each test keeps it off the machine's real settings and away from
        // what other tests left.
        maker = tov::UniqueName("TovBx");
        AfxWinInit(GetModuleHandleA(nullptr), nullptr, const_cast<LPSTR>(""), SW_SHOW);
        ASSERT_TRUE(app.InitApplication());
    }
    void TearDown() override
    {
        // Tests write under both roots, so both trees go. A key that was never made just gives an
        // error code, which is ignored.
        SHDeleteKeyA(HKEY_LOCAL_MACHINE, ("software\\" + maker).c_str());
        SHDeleteKeyA(HKEY_CURRENT_USER, ("Software\\" + maker).c_str());
    }
    std::string SectionPath(const char *section) const { return "software\\" + maker + "\\ApplibTest\\" + section; }
    bool KeyExists(HKEY root, const std::string &path) const
    {
        HKEY key = nullptr;
        if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            return false;
        RegCloseKey(key);
        return true;
    }
    // Writes straight to the registry, so that a test can pick the type and the size freely. A
    // failed ASSERT leaves this helper, not the test that called it.
    void SetValue(const char *section, const char *name, DWORD type, const void *data, DWORD size)
    {
        HKEY key = nullptr;
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_LOCAL_MACHINE, SectionPath(section).c_str(), 0, nullptr, 0,
                                                 KEY_ALL_ACCESS, nullptr, &key, nullptr));
        ASSERT_EQ(ERROR_SUCCESS, RegSetValueExA(key, name, 0, type, static_cast<const BYTE *>(data), size));
        RegCloseKey(key);
    }

    std::string maker;
    CProbeApp app;
};

TEST_F(BxAppTest, CleanMachineGivesDefaultsAndCreatesTheKeys)
{
    app.SetRegistryKey(maker.c_str());
    // Naming the maker creates nothing by itself. The reads that follow create the section keys,
    // even though they return defaults.
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, "software\\" + maker));
    EXPECT_EQ(29717u, app.GetProfileInt("Settings", "Broadcast Port", 29717));
    EXPECT_STREQ("Tovanel", app.GetProfileString("Install", "Title", "Tovanel"));
    EXPECT_STREQ("", app.GetProfileString("Install", "User"));
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, SectionPath("Settings")));
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, SectionPath("Install")));
    // The per-user profile is untouched and still reachable.
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, "Software\\" + maker));
    // The qualified call goes past CBxApp and writes per user. The last read looks machine-wide,
    // finds no such entry and gives its default.
    EXPECT_TRUE(app.CWinApp::WriteProfileString("Settings", "Max File Size", "x"));
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, "Software\\" + maker + "\\ApplibTest\\Settings"));
    EXPECT_STREQ("d", app.GetProfileString("Settings", "Max File Size", "d"));
}

TEST_F(BxAppTest, ReadsIgnoreTheValueType)
{
    app.SetRegistryKey(maker.c_str());
    const DWORD dword = 0x00414243;   // bytes 43 42 41 00
    const DWORD noZero = 0x41424344;  // bytes 44 43 42 41, no zero at all
    const BYTE eight[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const BYTE two[2] = {0x34, 0x12};
    SetValue("S", "text12", REG_SZ, "12", 3);
    SetValue("S", "dword", REG_DWORD, &dword, 4);
    SetValue("S", "nozero", REG_DWORD, &noZero, 4);
    SetValue("S", "bin8", REG_BINARY, eight, 8);
    SetValue("S", "bin2", REG_BINARY, two, 2);
    SetValue("S", "empty", REG_SZ, "", 0);

    // A value of up to four bytes is read as a little-endian number, filled up with zeros: "12"
    // with its zero is 31 32 00 and gives 0x00003231. Eight bytes do not fit, so the default 77
    // comes back, while an empty value counts as 0 and not as missing. As text, the bytes are
    // taken as they are, up to the first zero or the end of the data.
    const struct {
        const char *entry;
        UINT asInt;
        const char *asText;
    } cases[] = {
        {"text12", 0x00003231u, "12"},
        {"dword", 0x00414243u, "CBA"},
        {"nozero", 0x41424344u, "DCBA"},
        {"bin8", 77u, "\x01\x02\x03\x04\x05\x06\x07\x08"},
        {"bin2", 0x1234u, "4\x12"},
        {"empty", 0u, ""},
        {"missing", 77u, "default"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.asInt, app.GetProfileInt("S", c.entry, 77)) << c.entry;
        CString text;
        {
            // Filling is on just for the read. Values such as nozero carry no zero of their own,
            // so a reader that added none would return trailing X characters.
            PoisonedHeap poisoned;
            text = app.GetProfileString("S", c.entry, "default");
        }
        EXPECT_STREQ(c.asText, text) << c.entry;
    }
}

TEST_F(BxAppTest, WritesAndDeletes)
{
    app.SetRegistryKey(maker.c_str());
    EXPECT_TRUE(app.WriteProfileString("Computer", "Friendly Name", "Old PC"));
    EXPECT_TRUE(app.WriteProfileString("Computer", "ID", "{guid}"));
    EXPECT_STREQ("Old PC", app.GetProfileString("Computer", "Friendly Name"));

    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_LOCAL_MACHINE, SectionPath("Computer").c_str(), 0, KEY_READ, &key));
    char data[32];
    DWORD type = 0, size = sizeof data;
    EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExA(key, "Friendly Name", nullptr, &type, reinterpret_cast<BYTE *>(data), &size));
    RegCloseKey(key);
    EXPECT_EQ(static_cast<DWORD>(REG_SZ), type);
    EXPECT_EQ(7u, size); // the text and its zero

    // Null value: the entry goes; deleting it again fails.
    EXPECT_TRUE(app.WriteProfileString("Computer", "ID", nullptr));
    EXPECT_STREQ("none", app.GetProfileString("Computer", "ID", "none"));
    EXPECT_FALSE(app.WriteProfileString("Computer", "ID", nullptr));
    // Null entry: the whole section key goes.
    EXPECT_TRUE(app.WriteProfileString("Computer", nullptr, nullptr));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, SectionPath("Computer")));
}

TEST_F(BxAppTest, WithoutRegistryKeyTheFrameworkProfileServes)
{
    tov::TempDir dir;
    std::string ini = dir / "applib.ini";
    app.SetProfileName(ini.c_str());
    EXPECT_TRUE(app.WriteProfileString("Settings", "Name", "v"));
    EXPECT_STREQ("v", app.GetProfileString("Settings", "Name", "d"));
    EXPECT_EQ(5u, app.GetProfileInt("Settings", "Port", 5));
    // Written by the framework's own method and read back through the application, which shows
    // that both use the same profile here.
    EXPECT_TRUE(app.CWinApp::WriteProfileInt("Settings", "Port", 6));
    EXPECT_EQ(6u, app.GetProfileInt("Settings", "Port", 5));
    EXPECT_TRUE(app.WriteProfileString("Settings", "Name", nullptr));
    EXPECT_STREQ("d", app.GetProfileString("Settings", "Name", "d"));
    EXPECT_TRUE(tov::FileExists(ini));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, "software\\" + maker));
}

TEST_F(BxAppTest, HooksRunAroundTheFrameworkStartAndExit)
{
    EXPECT_EQ(&app, GetApp());
    EXPECT_TRUE(app.InitInstance());
    EXPECT_EQ(0, app.ExitInstance());
    EXPECT_EQ("read save ", app.steps);
    EXPECT_TRUE(app.IsNT());
    // The size of the plain version structure: five DWORDs of 4 bytes and 128 characters, 20 + 128
    // = 148.
    EXPECT_EQ(148u, app.m_osVersion.dwOSVersionInfoSize);
}

TEST_F(BxAppTest, ModuleFolderEndsWithABackslash)
{
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    EXPECT_STREQ(path, app.GetModulePath());
    const CString &folder = app.GetModuleFolder();
    // An empty folder would make the index below -1, so the test stops here.
    ASSERT_FALSE(folder.IsEmpty());
    EXPECT_EQ('\\', folder[folder.GetLength() - 1]);
    // Holds only when the test program is built as applib_test.exe; upper and lower case do not
    // matter.
    EXPECT_EQ(0, (folder + "applib_test.exe").CompareNoCase(path));
}

} // namespace
