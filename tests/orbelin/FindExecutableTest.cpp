// Finding the file a command line runs, the search list, and descriptions
// from version resources.
#include "tests/orbelin/OrbelinFixture.h"

#include "orbelin/FindCommandExecutable.h"
#include "orbelin/OrbelinRecords.h"

using namespace orbtest;

namespace {

// The path comes back without a trailing backslash, so callers add one before a file name.
std::string SystemFolder()
{
    char path[MAX_PATH];
    GetSystemDirectoryA(path, MAX_PATH);
    return path;
}

std::string WindowsFolder()
{
    char path[MAX_PATH];
    GetWindowsDirectoryA(path, MAX_PATH);
    return path;
}

// PATH as it was, put back when the object dies.
class SavedPath {
public:
    // On success the call returns the length without the final zero, and on a short buffer the
    // size it needs, so n < sizeof value tells the two apart. A missing PATH and an empty one both
    // give 0 and count as not had.
    SavedPath()
    {
        char value[32768];
        DWORD n = GetEnvironmentVariableA("PATH", value, sizeof value);
        m_had = n > 0 && n < sizeof value;
        if (m_had)
            m_value = value;
    }
    // A null value deletes the variable, so a PATH that was missing or empty before is gone again
    // afterwards.
    ~SavedPath() { SetEnvironmentVariableA("PATH", m_had ? m_value.c_str() : nullptr); }

private:
    bool m_had;
    std::string m_value;
};

// Copies the folders out in index order, so that a whole list can be compared by one EXPECT_EQ and
// printed when it differs.
std::vector<std::string> Folders(const ExecutableSearchList &list)
{
    std::vector<std::string> folders;
    for (size_t i = 0; i < list.GetCount(); ++i)
        folders.push_back(static_cast<LPCSTR>(list.GetFolder(i)));
    return folders;
}

// "C:\Program Files\Foo\foo.exe": a program with a version resource, in a
// folder whose name has a blank.
class FindExecutableTest : public OrbelinTest {
protected:
    // The base part is set up first here and torn down last below, so the folder is made and
    // deleted while the fixture's own state still stands.
    void SetUp() override
    {
        OrbelinTest::SetUp();
        ASSERT_TRUE(tov::MakeDirs("C:\\Program Files\\Foo"));
        // FALSE lets the copy replace a foo.exe left by an earlier run instead of failing on it.
        ASSERT_TRUE(CopyFileA(tov::TestBinPath("VersionProbe.exe").c_str(), kFoo, FALSE));
    }
    void TearDown() override
    {
        tov::DeleteTree("C:\\Program Files\\Foo");
        OrbelinTest::TearDown();
    }

    static constexpr const char *kFoo = "C:\\Program Files\\Foo\\foo.exe";
};

} // namespace

TEST_F(FindExecutableTest, CommandLines)
{
    const std::string sys = SystemFolder() + "\\";
    const ExecutableSearchList &list = ExecutableSearchList::ForProgram();
    // When nothing is found, the path handed back is the last candidate tried, and for a bare name
    // that lies in the last folder of the list. Folders carry their trailing backslash, hence last
    // + "nosuch.dll.dll".
    const std::string last = static_cast<LPCSTR>(list.GetFolder(list.GetCount() - 1));
    // Without quotes a blank may belong to the name, so the longest reading comes first, and each
    // reading is tried as written and then with the extension. "C:\Program Files\Foo" is a folder
    // and does not count; the next reading is "C:\Program", and the last candidate is
    // "C:\Program.exe". For rundll32 the file wanted is the DLL before the comma, with ".dll"
    // added if needed; with no comma the answer is rundll32.exe itself.
    struct Case {
        const char *commandLine;
        bool found;
        std::string path; // found, or the last candidate tried
    } cases[] = {
        {"C:\\Program Files\\Foo\\foo.exe /min", true, kFoo},
        {"C:\\Program Files\\Foo\\foo /min", true, kFoo},
        {"\"C:\\Program Files\\Foo\\foo.exe\"", true, kFoo},
        {"\"C:\\Program Files\\Foo\\foo.exe\" /min \"a b\"", true, kFoo},
        {"c:\\program files\\foo\\FOO.EXE", true, "c:\\program files\\foo\\FOO.EXE"},
        {"notepad", true, sys + "notepad.exe"},
        {"notepad.exe C:\\notes.txt", true, sys + "notepad.exe"},
        {"rundll32.exe shell32.dll,Control_RunDLL", true, sys + "shell32.dll"},
        {"RUNDLL32 shell32,Control_RunDLL desk.cpl", true, sys + "shell32.dll"},
        {"rundll32.exe", true, sys + "rundll32.exe"},
        {"rundll32.exe shell32.dll", true, sys + "rundll32.exe"},
        {"rundll32.exe nosuch.dll,Entry", false, last + "nosuch.dll.dll"},
        {"C:\\nowhere\\nothing.exe -x", false, "C:\\nowhere\\nothing.exe.exe"},
        {"C:\\Program Files\\Foo", false, "C:\\Program.exe"},
        {"", false, last + ".exe"},
    };
    for (const Case &c : cases) {
        // The starting text must be gone afterwards in the failing cases too: the path is written
        // whether or not a file is found.
        CString path("garbage");
        EXPECT_EQ(c.found, !!FindCommandExecutable(c.commandLine, &path)) << c.commandLine;
        EXPECT_STREQ(c.path.c_str(), path) << c.commandLine;
    }
}

TEST_F(FindExecutableTest, SearchListOrderAndPath)
{
    // Declared before anything changes PATH, so that the old value returns even when an ASSERT
    // leaves the test early.
    SavedPath saved;
    const std::string sys = SystemFolder() + "\\", windows = WindowsFolder() + "\\";
    const std::vector<std::string> system = {sys, windows + "SYSTEM\\", windows};
    std::vector<std::string> program = Folders(ExecutableSearchList::ForProgram());
    // Guards begin() + 3 below, which would run past the end of a shorter list. The folders after
    // the third depend on the PATH of the machine and are not compared.
    ASSERT_LE(3u, program.size());
    EXPECT_EQ(system, std::vector<std::string>(program.begin(), program.begin() + 3));

    tov::TempDir probes;
    ASSERT_TRUE(CopyFileA(tov::TestBinPath("PlainProbe.exe").c_str(), (probes / "tovprobe.exe").c_str(), FALSE));
    // The entries are the probes folder, an empty one, the system folder again, the probes folder
    // with a backslash, and D:\. With the three system folders in front, five remain: the repeats
    // are recognised with or without the trailing backslash.
    std::string path = probes.Path() + ";;" + SystemFolder() + ";" + probes.Path() + "\\;D:\\";
    SetEnvironmentVariableA("PATH", path.c_str());
    // Built after PATH is set, because the list takes its folders when it is constructed. It is
    // passed to the lookup explicitly, so the answer rests on this PATH.
    ExecutableSearchList list;
    std::vector<std::string> expect = system;
    expect.push_back(probes.Path() + "\\");
    expect.push_back("D:\\");
    EXPECT_EQ(expect, Folders(list)) << "each once, empty entries skipped";
    CString found;
    EXPECT_TRUE(FindCommandExecutable("tovprobe -quiet", &found, list));
    EXPECT_EQ(probes / "tovprobe.exe", static_cast<LPCSTR>(found));

    // A PATH of 260 characters or more is not searched at all; 259 is.
    for (size_t length : {259u, 260u, 400u}) {
        // The x's extend "C:\" into one long folder name, which brings PATH to exactly the wanted
        // length. The probes path may have at most 255 characters, since ";C:\" adds 4 and the
        // shortest length is 259; beyond that the unsigned subtraction would wrap.
        std::string padded = probes.Path() + ";C:\\";
        padded += std::string(length - padded.size(), 'x');
        ASSERT_EQ(length, padded.size());
        SetEnvironmentVariableA("PATH", padded.c_str());
        // Build reads PATH anew and replaces the earlier folders: at 259 there are 3 + 2 = 5, at
        // 260 just the 3 system folders.
        list.Build();
        EXPECT_EQ(length < 260, !!FindCommandExecutable("tovprobe", &found, list)) << length;
        EXPECT_EQ(length < 260 ? 5u : 3u, list.GetCount()) << length;
    }
}

TEST_F(FindExecutableTest, FileDescriptionOfTheFirstTranslation)
{
    struct Case {
        std::string path;
        bool found;
        const char *description;
    } cases[] = {
        {tov::TestBinPath("VersionProbe.exe"), true, "Tovanel version probe"},
        {tov::TestBinPath("VersionProbeNoTranslation.exe"), false, nullptr},
        {tov::TestBinPath("VersionProbeNoDescription.exe"), false, nullptr},
        {tov::TestBinPath("PlainProbe.exe"), false, nullptr},
        {"C:\\nowhere\\missing.exe", false, nullptr},
    };
    for (const Case &c : cases) {
        // A failing call must leave this text as it was, unlike FindCommandExecutable, which
        // writes its path even on failure.
        CString description("garbage");
        EXPECT_EQ(c.found, !!GetFileDescription(c.path.c_str(), &description)) << c.path;
        EXPECT_STREQ(c.found ? c.description : "garbage", description) << c.path;
    }
}

TEST_F(FindExecutableTest, RunEntriesResolveTheirFileAndDescription)
{
    // Three sources of a description, in order of rank: the text stored in the record
    // ("Described"), the version resource of the file found ("Foo"), and the entry's own name when
    // no file is found ("Nothing"). The path of "Nothing" is again the last candidate, with ".exe"
    // added to the name as written.
    const HKEY user = HKEY_CURRENT_USER;
    SetLive(user, ORBELIN_SOURCE_RUN, "Foo", "C:\\Program Files\\Foo\\foo.exe /min");
    SetLive(user, ORBELIN_SOURCE_RUN, "Nothing", "C:\\nothing\\here.exe");
    WriteRecord(user, ORBELIN_SOURCE_RUN, "Described", "C:\\Program Files\\Foo\\foo.exe", "My own words", 0);
    auto source = Loaded(UserRun());
    struct Case {
        const char *name, *path, *description;
    } cases[] = {
        {"Foo", kFoo, "Tovanel version probe"},
        {"Nothing", "C:\\nothing\\here.exe.exe", "Nothing"},
        {"Described", kFoo, "My own words"},
    };
    for (const Case &c : cases) {
        CStartupItem *item = source->FindItem(c.name);
        ASSERT_NE(nullptr, item) << c.name;
        EXPECT_STREQ(c.path, item->GetPath()) << c.name;
        EXPECT_STREQ(c.description, item->GetDescription()) << c.name;
        // The load also writes the description it settled on into the record, so "Foo" and
        // "Nothing" have one here although the test wrote them no record.
        EXPECT_EQ(c.description, ReadRecord(user, ORBELIN_SOURCE_RUN, c.name).description) << c.name;
    }
}
