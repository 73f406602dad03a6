// Startup-folder sources: shortcuts, their copies in the persist folder, and
// a source whose folders the system does not report.
#include "tests/orbelin/OrbelinFixture.h"

#include <shlobj.h>

#include <set>

#include "orbelin/OrbelinRecords.h"
#include "tests/support/SystemCallOverride.h"

using namespace orbtest;

namespace {

const char kStartup[] = ORBELIN_SOURCE_STARTUP;
const HKEY kUser = HKEY_CURRENT_USER;

// Ids for which the replacement below fails. It is global because a plain function put in place of
// a system call has nowhere else to keep state.
std::set<int> g_unreported;

// Passes the call on to the real function directly; going through CSystemCalls would lead back
// here while the override is in place. The id is compared whole, so an id combined with a flag bit
// would not match.
HRESULT WINAPI FolderPathExcept(HWND window, int id, HANDLE token, DWORD flags, LPSTR path)
{
    if (g_unreported.count(id))
        return E_FAIL;
    return SHGetFolderPathA(window, id, token, flags, path);
}

// The shell reports no path for these folders while the object lives.
class UnreportedFolders {
public:
    // The set is shared and is replaced, not added to, so just one such object may live at a time.
    UnreportedFolders(std::initializer_list<int> ids)
        : m_override(&CSystemCalls::SHGetFolderPathA, FolderPathExcept)
    {
        g_unreported = ids;
    }
    // The body runs before m_override is destroyed; in between, the replacement is still installed
    // but lets each id through.
    ~UnreportedFolders() { g_unreported.clear(); }

private:
    tov::SystemCallOverride<decltype(CSystemCalls::SHGetFolderPathA)> m_override;
};

std::string StoredPersistDirectory(HKEY root, const char *keyName)
{
    HKEY key;
    if (RegOpenKeyExA(root, SourceKeyPath(keyName).c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return "<none>";
    // The registry may return a string without its final zero. The buffer starts out zeroed and is
    // one byte larger than the size passed, so the text is terminated even then.
    char data[MAX_PATH + 1] = "";
    DWORD size = MAX_PATH, type = 0;
    LONG result = RegQueryValueExA(key, ORBELIN_VALUE_PERSIST_DIRECTORY, nullptr, &type,
                                   reinterpret_cast<BYTE *>(data), &size);
    RegCloseKey(key);
    return result == ERROR_SUCCESS && type == REG_SZ ? data : "<none>";
}

// A failed ASSERT leaves this helper but not the test that called it. The size written is size() +
// 1, to include the final zero.
void SetPersistDirectory(HKEY root, const char *keyName, const std::string &folder)
{
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(root, SourceKeyPath(keyName).c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                                             nullptr, &key, nullptr));
    RegSetValueExA(key, ORBELIN_VALUE_PERSIST_DIRECTORY, 0, REG_SZ, reinterpret_cast<const BYTE *>(folder.c_str()),
                   static_cast<DWORD>(folder.size() + 1));
    RegCloseKey(key);
}

// A missing file reads as "<missing>", not as empty, so a comparison with known contents shows
// which of the two happened.
std::string Bytes(const std::string &path)
{
    std::string bytes;
    return tov::ReadFileBytes(path, &bytes) ? bytes : "<missing>";
}

class FolderSourceTest : public OrbelinTest {
protected:
    void SetUp() override
    {
        OrbelinTest::SetUp();
        // Both folder members end in a backslash, as the sources report theirs, so a file name can
        // be appended directly.
        m_live = Folder(CSIDL_STARTUP) + "\\";
        m_persist = Folder(CSIDL_APPDATA) + "\\Bexolt\\Orbelin\\Startup\\";
        m_target = Folder(CSIDL_SYSTEM) + "\\notepad.exe";
    }

    std::string m_live, m_persist, m_target;
};

} // namespace

TEST_F(FolderSourceTest, ShortcutsAreListedWithTheirTexts)
{
    MakeShortcut(m_live + "Foo.lnk", m_target, "", "");
    MakeShortcut(m_live + "Bar.lnk", m_target, "/x file.txt", "Bar Tool");
    // An extension is enough to be listed: this file cannot be read as a shortcut, yet it becomes
    // an item with empty texts and an empty path. The folder named Folder.lnk and the text file
    // are passed over, which leaves 3 items out of 5 names.
    ASSERT_TRUE(tov::WriteFileBytes(m_live + "Bad.pif", "not a shortcut"));
    ASSERT_TRUE(tov::MakeDirs(m_live + "Folder.lnk"));
    ASSERT_TRUE(tov::WriteFileBytes(m_live + "Notes.txt", "text"));

    auto source = Loaded(StartupGroup());
    EXPECT_EQ(m_live, static_cast<LPCSTR>(source->GetLiveFolder()));
    EXPECT_EQ(m_persist, static_cast<LPCSTR>(source->GetPersistFolder()));
    // The registry holds the folder without the trailing backslash that GetPersistFolder adds.
    EXPECT_EQ(m_persist.substr(0, m_persist.size() - 1), StoredPersistDirectory(kUser, kStartup));
    ASSERT_EQ(3u, source->GetItems().size());
    // With no description in the shortcut, the file name without its extension is used: "Foo.lnk"
    // gives "Foo". The command line is the target, then a blank and the arguments if there are
    // some.
    struct Case {
        const char *name, *description;
        std::string commandLine, path;
    } cases[] = {
        {"Foo.lnk", "Foo", m_target, m_target},
        {"Bar.lnk", "Bar Tool", m_target + " /x file.txt", m_target},
        {"Bad.pif", "", "", ""},
    };
    for (const Case &c : cases) {
        CStartupItem *item = source->FindItem(c.name);
        ASSERT_NE(nullptr, item) << c.name;
        EXPECT_TRUE(item->IsActive()) << c.name;
        EXPECT_STREQ(c.description, item->GetDescription()) << c.name;
        EXPECT_EQ(c.commandLine, static_cast<LPCSTR>(item->GetCommandLine())) << c.name;
        EXPECT_EQ(c.path, static_cast<LPCSTR>(item->GetPath())) << c.name;
        // The load itself writes a record with flags 1 for each shortcut it finds, before any
        // Apply.
        Record record = ReadRecord(kUser, kStartup, c.name);
        EXPECT_EQ(1u, record.flags) << c.name;
        EXPECT_EQ(c.commandLine, record.commandLine) << c.name;
        EXPECT_EQ(Bytes(m_live + c.name), Bytes(m_persist + c.name)) << "copied aside at the load: " << c.name;
    }
}

TEST_F(FolderSourceTest, DisableMovesTheShortcutAsideAndEnableCopiesItBack)
{
    MakeShortcut(m_live + "Foo.lnk", m_target, "/min", "Foo Tool");
    // Taken now because disabling removes the live file. Comparing bytes shows that the copy is
    // the shortcut itself, not one rebuilt from its texts.
    const std::string shortcut = Bytes(m_live + "Foo.lnk");
    {
        auto source = Loaded(StartupGroup());
        source->FindItem("Foo.lnk")->SetWantEnabled(FALSE);
        source->Apply();
        EXPECT_EQ(kStartupNoFailure, source->FindItem("Foo.lnk")->GetFailure());
    }
    EXPECT_FALSE(tov::FileExists(m_live + "Foo.lnk"));
    EXPECT_EQ(shortcut, Bytes(m_persist + "Foo.lnk"));
    EXPECT_EQ(0u, ReadRecord(kUser, kStartup, "Foo.lnk").flags);

    // A new source knows the item just from its record and the copy, since the live file is gone.
    // The lookup uses other letter case on purpose: names are matched without regard to it.
    auto source = Loaded(StartupGroup());
    CStartupItem *item = source->FindItem("foo.lnk");
    ASSERT_NE(nullptr, item);
    EXPECT_FALSE(item->IsActive());
    EXPECT_EQ(m_target, static_cast<LPCSTR>(item->GetPath())) << "the path comes from the copy";
    EXPECT_STREQ("Foo Tool", item->GetDescription());
    // A file of that name that came since is overwritten by the copy.
    ASSERT_TRUE(tov::WriteFileBytes(m_live + "Foo.lnk", "stale"));
    item->SetWantEnabled(TRUE);
    source->Apply();
    EXPECT_EQ(kStartupNoFailure, item->GetFailure());
    EXPECT_EQ(shortcut, Bytes(m_live + "Foo.lnk"));
    EXPECT_EQ(1u, ReadRecord(kUser, kStartup, "Foo.lnk").flags);
}

TEST_F(FolderSourceTest, RemovingAShortcutRemovesItsCopyAndRecord)
{
    MakeShortcut(m_live + "Foo.lnk", m_target, "", "");
    auto source = Loaded(StartupGroup());
    // Makes sure that the load did create the copy; otherwise its absence after Apply would prove
    // nothing.
    ASSERT_TRUE(tov::FileExists(m_persist + "Foo.lnk"));
    // Marking alone changes nothing on disk. Apply then deletes the live file, the copy and the
    // record and takes the item out of the list, so the item is looked up again rather than kept
    // in a variable.
    source->FindItem("Foo.lnk")->MarkForRemoval();
    source->Apply();
    EXPECT_EQ(0u, source->GetItems().size());
    EXPECT_FALSE(tov::FileExists(m_live + "Foo.lnk"));
    EXPECT_FALSE(tov::FileExists(m_persist + "Foo.lnk"));
    EXPECT_FALSE(ReadRecord(kUser, kStartup, "Foo.lnk").exists);
}

TEST_F(FolderSourceTest, InactiveItemTakesWhatItLacksFromItsCopy)
{
    // The source is dropped at once; it is loaded for its side effect. The persist folder must
    // exist before shortcuts can be written into it below.
    Loaded(StartupGroup()); // settles the persist folder
    MakeShortcut(m_persist + "Old.lnk", m_target, "-q", "Old Tool");
    // This record holds flags and no texts, so the description and command line must come from the
    // copy. Flags 0 keep the item listed without a live file.
    WriteRecordFlags(kUser, kStartup, "Old.lnk", 0);
    WriteRecord(kUser, kStartup, "Kept.lnk", "kept.exe", "Kept", 0);
    MakeShortcut(m_persist + "Kept.lnk", m_target, "", "From the copy");

    auto source = Loaded(StartupGroup());
    CStartupItem *old = source->FindItem("Old.lnk");
    ASSERT_NE(nullptr, old);
    EXPECT_STREQ("Old Tool", old->GetDescription());
    EXPECT_EQ(m_target + " -q", static_cast<LPCSTR>(old->GetCommandLine()));
    EXPECT_EQ(m_target, static_cast<LPCSTR>(old->GetPath()));
    CStartupItem *kept = source->FindItem("Kept.lnk");
    ASSERT_NE(nullptr, kept);
    EXPECT_STREQ("Kept", kept->GetDescription()) << "known texts stay";
    EXPECT_STREQ("kept.exe", kept->GetCommandLine());
    // The path is not a stored text: it follows the copy's target even though the kept command
    // line names kept.exe.
    EXPECT_EQ(m_target, static_cast<LPCSTR>(kept->GetPath()));
}

// The stored folder wins over the computed one, as long as it is a full
// path: copies are never made relative to wherever the program runs.
TEST_F(FolderSourceTest, PersistFolderIsStoredAndReused)
{
    tov::TempDir moved;
    SetPersistDirectory(kUser, kStartup, moved / "Persist");
    // The source is created but not loaded: choosing the folder, making it on disk and storing its
    // name are already done by then.
    auto source = StartupGroup();
    EXPECT_EQ(moved / "Persist\\", static_cast<LPCSTR>(source->GetPersistFolder()));
    EXPECT_TRUE(tov::FileExists(moved / "Persist"));
    EXPECT_EQ(moved / "Persist", StoredPersistDirectory(kUser, kStartup));

    // A relative name is dropped in favour of the computed folder, which also replaces it in the
    // registry.
    SetPersistDirectory(kUser, kStartup, "Persist");
    source = StartupGroup();
    EXPECT_EQ(m_persist, static_cast<LPCSTR>(source->GetPersistFolder()));
    EXPECT_EQ(m_persist.substr(0, m_persist.size() - 1), StoredPersistDirectory(kUser, kStartup));
}

TEST_F(FolderSourceTest, PersistFolderWithoutApplicationData)
{
    // Asked for before any folder is hidden, because the second case makes this id fail too.
    const std::string windows = Folder(CSIDL_WINDOWS);
    // The fallbacks in turn: without application data, a folder below the Windows folder; with
    // that unknown as well, the fixed C:\WINDOWS; and for the common source, a folder beside the
    // program.
    struct Case {
        std::initializer_list<int> unreported;
        bool common;
        std::string persist;
    } cases[] = {
        {{CSIDL_APPDATA}, false, windows + "\\Application Data\\Bexolt\\Orbelin\\Startup\\"},
        {{CSIDL_APPDATA, CSIDL_WINDOWS}, false, "C:\\WINDOWS\\Application Data\\Bexolt\\Orbelin\\Startup\\"},
        {{CSIDL_COMMON_APPDATA}, true, "CommonStartup\\"}, // in the program's folder
    };
    for (const Case &c : cases) {
        // Run for each case, so that a persist folder stored by one case is not what the next one
        // finds. m_programFolder is read after it for the same reason.
        SetUp();
        {
            const std::string persist = c.common ? m_programFolder->Path() + "\\" + c.persist : c.persist;
            UnreportedFolders unreported(c.unreported);
            // Must be created while the folders are hidden, since the persist folder is chosen at
            // this point.
            auto source = c.common ? CommonStartup() : StartupGroup();
            EXPECT_EQ(persist, static_cast<LPCSTR>(source->GetPersistFolder()));
            EXPECT_TRUE(tov::FileExists(persist)) << persist;
        }
        tov::DeleteTree(windows + "\\Application Data");
        TearDown();
    }
}

// A source whose Startup folder is unknown has no folder to name files in:
// nothing it does may touch a file named relative to the current folder.
TEST_F(FolderSourceTest, UnknownStartupFolderTouchesNoFile)
{
    WriteRecord(kUser, kStartup, "Foo.lnk", "foo.exe", "Foo", 0);
    WriteRecord(kUser, kStartup, "Bar.lnk", "bar.exe", "Bar", 0);
    tov::TempDir current;
    // A decoy with the name of a record. With the current folder moved here, a bare "Foo.lnk" used
    // as a path would run, overwrite or delete it.
    ASSERT_TRUE(tov::WriteFileBytes(current / "Foo.lnk", "not ours"));
    char saved[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, saved);
    ASSERT_TRUE(SetCurrentDirectoryA(current.Path().c_str()));
    {
        UnreportedFolders unreported({CSIDL_STARTUP});
        auto source = Loaded(StartupGroup());
        EXPECT_STREQ("", source->GetLiveFolder());
        EXPECT_STREQ("", source->GetPersistFolder());
        // The records live in the registry, so the items are still listed without a Startup
        // folder.
        ASSERT_EQ(2u, source->GetItems().size());
        CStartupItem *foo = source->FindItem("Foo.lnk");
        CStartupItem *bar = source->FindItem("Bar.lnk");
        EXPECT_FALSE(source->RunItem(foo));
        foo->SetWantEnabled(TRUE);
        // Removal needs no folder: the record goes, while enabling foo fails and leaves its flags
        // at 0.
        bar->MarkForRemoval();
        source->Apply();
        EXPECT_EQ(kStartupNotEnabled, foo->GetFailure());
        EXPECT_EQ(0u, ReadRecord(kUser, kStartup, "Foo.lnk").flags);
        EXPECT_FALSE(ReadRecord(kUser, kStartup, "Bar.lnk").exists);
        // A second round, because deletion is another way to reach the decoy and foo's first Apply
        // tried only to enable it.
        foo->MarkForRemoval();
        source->Apply();
    }
    // Done before the temporary folder is deleted, as Windows does not remove a folder that is a
    // process's current one.
    SetCurrentDirectoryA(saved);
    EXPECT_EQ("not ours", Bytes(current / "Foo.lnk"));
    // The decoy is still the single entry, so no copy was created here either.
    EXPECT_EQ(1u, tov::ListFolder(current.Path()).size());
    EXPECT_EQ("<none>", StoredPersistDirectory(kUser, kStartup));
}

// Record names come from the registry, possibly from another computer: as
// file names they must stay inside the two folders.
TEST_F(FolderSourceTest, NamesThatLeaveTheFolderAreNoFileNames)
{
    // A slash separates folders just as a backslash does, and a colon can name a drive or a stream
    // of a file. A backslash is not in the list because a registry key name cannot contain one.
    const char *names[] = {"..", ".", "a:b.lnk", "x/y.lnk"};
    for (const char *name : names)
        WriteRecord(kUser, kStartup, name, "x.exe", "X", 0);
    auto source = Loaded(StartupGroup());
    ASSERT_EQ(4u, source->GetItems().size());
    for (const char *name : names) {
        CStartupItem *item = source->FindItem(name);
        ASSERT_NE(nullptr, item) << name;
        // An empty path stands for no file; the run and the enabling below must then fail, and the
        // record stays disabled.
        EXPECT_STREQ("", source->GetLivePath(item)) << name;
        EXPECT_STREQ("", source->GetPersistedPath(item)) << name;
        EXPECT_FALSE(source->RunItem(item)) << name;
        item->SetWantEnabled(TRUE);
    }
    source->Apply();
    for (const char *name : names) {
        EXPECT_EQ(kStartupNotEnabled, source->FindItem(name)->GetFailure()) << name;
        EXPECT_EQ(0u, ReadRecord(kUser, kStartup, name).flags) << name;
    }
    // The counterpart: an ordinary name gets both paths, so the empty ones above are due to the
    // names. This item was never added to the source, which shows that the paths depend on its
    // name and the two folders.
    CStartupItem plain;
    plain.Init("Plain.lnk", nullptr, nullptr);
    EXPECT_EQ(m_live + "Plain.lnk", static_cast<LPCSTR>(source->GetLivePath(&plain)));
    EXPECT_EQ(m_persist + "Plain.lnk", static_cast<LPCSTR>(source->GetPersistedPath(&plain)));
}

// A shortcut leaves the Startup folder only once its copy is aside, and
// comes back only from a copy.
TEST_F(FolderSourceTest, ShortcutStaysWhenItCannotBeCopiedAside)
{
    tov::TempDir blocked;
    ASSERT_TRUE(tov::WriteFileBytes(blocked / "file", "a file, not a folder"));
    // A folder cannot be made below a file, so the persist folder never comes into being. The path
    // is a full one and is therefore not replaced by the computed folder.
    SetPersistDirectory(kUser, kStartup, blocked / "file\\Persist");
    MakeShortcut(m_live + "Foo.lnk", m_target, "", "");
    // A command line in the record is not enough to enable an item; without a copy there is no
    // file to put back.
    WriteRecord(kUser, kStartup, "NoCopy.lnk", "nocopy.exe", "No copy", 0);
    const std::string shortcut = Bytes(m_live + "Foo.lnk");
    auto source = Loaded(StartupGroup());
    CStartupItem *foo = source->FindItem("Foo.lnk");
    CStartupItem *noCopy = source->FindItem("NoCopy.lnk");
    ASSERT_TRUE(foo && noCopy);
    foo->SetWantEnabled(FALSE);
    noCopy->SetWantEnabled(TRUE);
    source->Apply();
    EXPECT_EQ(shortcut, Bytes(m_live + "Foo.lnk"));
    // After a failure the wish goes back to the real state: foo is still enabled with flags 1,
    // noCopy still disabled with flags 0. The failure code alone tells that something was asked
    // for.
    EXPECT_TRUE(foo->IsWantEnabled());
    EXPECT_EQ(kStartupNotDisabled, foo->GetFailure());
    EXPECT_EQ(1u, ReadRecord(kUser, kStartup, "Foo.lnk").flags);
    EXPECT_FALSE(noCopy->IsWantEnabled());
    EXPECT_EQ(kStartupNotEnabled, noCopy->GetFailure());
    EXPECT_EQ(0u, ReadRecord(kUser, kStartup, "NoCopy.lnk").flags);
    EXPECT_FALSE(tov::FileExists(m_live + "NoCopy.lnk"));
}

TEST_F(FolderSourceTest, CommonStartupKeepsItsOwnRecordsAndCopies)
{
    const std::string live = Folder(CSIDL_COMMON_STARTUP) + "\\";
    const std::string persist = Folder(CSIDL_COMMON_APPDATA) + "\\Bexolt\\Orbelin\\CommonStartup\\";
    MakeShortcut(live + "All.lnk", m_target, "", "For everyone");
    auto source = Loaded(CommonStartup());
    EXPECT_STREQ("Common Startup", source->GetDisplayName());
    EXPECT_EQ(live, static_cast<LPCSTR>(source->GetLiveFolder()));
    EXPECT_EQ(persist, static_cast<LPCSTR>(source->GetPersistFolder()));
    ASSERT_NE(nullptr, source->FindItem("All.lnk"));
    // The records of this source are under HKEY_LOCAL_MACHINE, those of the user's group under
    // HKEY_CURRENT_USER.
    EXPECT_EQ("For everyone", ReadRecord(HKEY_LOCAL_MACHINE, ORBELIN_SOURCE_COMMON_STARTUP, "All.lnk").description);
    EXPECT_TRUE(tov::FileExists(persist + "All.lnk"));
    // The user's own group stays empty: a common shortcut shows up in neither its folder nor its
    // records.
    EXPECT_EQ(0u, Loaded(StartupGroup())->GetItems().size());
}
