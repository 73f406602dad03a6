/*
 * Puts the start-up locations in the registry and the file system into a known state around each
 * test, and lets tests write and read them directly instead of through the sources under test.
 * SetUp empties them, then makes a temporary program folder and names it to CStartupSource;
 * TearDown undoes this in an order that matters. The helpers for live values and for records work
 * alike: build a path below a root, open or create the key, handle the values, close it. The
 * sources are made from kStartupSources by position, so the accessors depend on that table's
 * order.
 */
#include "tests/orbelin/OrbelinFixture.h"

#include <shlobj.h>
#include <shlwapi.h>

#include "orbelin/OrbelinRecords.h"
#include "orbelin/StartupSourceTable.h"

namespace orbtest {

namespace {

const HKEY kRoots[] = {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER};

// Opens the key if it exists and otherwise creates it with any missing parents. The caller owns
// the handle and must close it. A failure is recorded against the running test, but the helper
// still returns, then with a null handle.
HKEY CreateKey(HKEY root, const std::string &path)
{
    HKEY key = nullptr;
    EXPECT_EQ(ERROR_SUCCESS,
              RegCreateKeyExA(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr))
        << path;
    return key;
}

// Asks twice: first for the size alone, then for the bytes. The result is the raw data, including
// any terminating zero, so string callers pass it through Text. On failure *data is left as it
// was.
bool QueryValue(HKEY key, const char *name, DWORD *type, std::string *data)
{
    DWORD size = 0;
    if (RegQueryValueExA(key, name, nullptr, type, nullptr, &size) != ERROR_SUCCESS)
        return false;
    std::string bytes(size, '\0');
    if (RegQueryValueExA(key, name, nullptr, type, reinterpret_cast<BYTE *>(&bytes[0]), &size) != ERROR_SUCCESS)
        return false;
    bytes.resize(size);
    *data = bytes;
    return true;
}

// A REG_SZ's text without its terminating zero.
std::string Text(const std::string &bytes)
{
    // Without a zero, find returns npos and substr keeps everything; the four bytes "abc\0" give
    // "abc".
    return bytes.substr(0, bytes.find('\0'));
}

// Removes what lies in the folder but keeps the folder itself.
void DeleteShortcuts(const std::string &folder)
{
    for (const std::string &name : tov::ListFolder(folder))
        tov::DeleteTree(folder + "\\" + name);
}

} // namespace

std::string LiveKeyPath(const char *keyName) { return std::string(ORBELIN_WINDOWS_RUN_KEYS "\\") + keyName; }

std::string SourceKeyPath(const char *keyName) { return std::string(ORBELIN_RECORDS_KEY "\\") + keyName; }

// A computer as Windows leaves it: Run of both roots and the machine's
// RunServices exist and are empty; the user has no RunServices.
void OrbelinTest::Clear()
{
    // SHDeleteKeyA takes the subkeys along. Its result is ignored because a key that is already
    // missing is just as good here.
    for (HKEY root : kRoots) {
        SHDeleteKeyA(root, ORBELIN_RECORDS_KEY);
        SHDeleteKeyA(root, ORBELIN_WINDOWS_RUN_KEY);
        SHDeleteKeyA(root, ORBELIN_WINDOWS_RUN_SERVICES_KEY);
    }
    // Only the existence of these keys matters, so each handle is closed at once. This has to
    // follow the loop, which has just deleted them.
    RegCloseKey(CreateKey(HKEY_LOCAL_MACHINE, ORBELIN_WINDOWS_RUN_KEY));
    RegCloseKey(CreateKey(HKEY_LOCAL_MACHINE, ORBELIN_WINDOWS_RUN_SERVICES_KEY));
    RegCloseKey(CreateKey(HKEY_CURRENT_USER, ORBELIN_WINDOWS_RUN_KEY));
    DeleteShortcuts(Folder(CSIDL_STARTUP));
    DeleteShortcuts(Folder(CSIDL_COMMON_STARTUP));
    tov::DeleteTree(Folder(CSIDL_APPDATA) + "\\Bexolt");
    tov::DeleteTree(Folder(CSIDL_COMMON_APPDATA) + "\\Bexolt");
}

void OrbelinTest::SetUp()
{
    // MakeShortcut needs COM on this thread; TearDown's CoUninitialize is the counterpart.
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    Clear();
    m_programFolder.reset(new tov::TempDir);
    CStartupSource::SetProgramFolder((m_programFolder->Path() + "\\").c_str());
}

void OrbelinTest::TearDown()
{
    // The folder setting is static and outlives the test object, so it is reset before the
    // temporary folder it names is deleted.
    CStartupSource::SetProgramFolder("");
    m_programFolder.reset();
    Clear();
    CoUninitialize();
}

namespace {

// The cast is unchecked: the table entry at this index must produce a Source. The caller owns the
// new object.
template <class Source>
std::unique_ptr<Source> Make(size_t index)
{
    return std::unique_ptr<Source>(static_cast<Source *>(CreateStartupSource(kStartupSources[index])));
}

} // namespace

// The numbers are positions in kStartupSources, four registry sources followed by two folder
// sources. Reordering the table without changing them here would return the wrong source, or cast
// it to the wrong class.
std::unique_ptr<CRunKeySource> OrbelinTest::MachineRun() { return Make<CRunKeySource>(0); }
std::unique_ptr<CRunKeySource> OrbelinTest::MachineServices() { return Make<CRunKeySource>(1); }
std::unique_ptr<CRunKeySource> OrbelinTest::UserRun() { return Make<CRunKeySource>(2); }
std::unique_ptr<CRunKeySource> OrbelinTest::UserServices() { return Make<CRunKeySource>(3); }
std::unique_ptr<CStartupFolderSource> OrbelinTest::StartupGroup() { return Make<CStartupFolderSource>(4); }
std::unique_ptr<CStartupFolderSource> OrbelinTest::CommonStartup() { return Make<CStartupFolderSource>(5); }

// Stores the text with its terminating zero, so "abc" takes four bytes. The key is created on
// demand, which is how the user's RunServices, left out by Clear, comes into being.
void OrbelinTest::SetLive(HKEY root, const char *keyName, const char *name, const std::string &data, DWORD type)
{
    HKEY key = CreateKey(root, LiveKeyPath(keyName));
    EXPECT_EQ(ERROR_SUCCESS, RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE *>(data.c_str()),
                                            static_cast<DWORD>(data.size() + 1)));
    RegCloseKey(key);
}

// Pass null for data to ask just whether the value exists. When it is missing, *data keeps its
// content, so a caller can preset a default.
bool OrbelinTest::GetLive(HKEY root, const char *keyName, const char *name, std::string *data)
{
    HKEY key;
    if (RegOpenKeyExA(root, LiveKeyPath(keyName).c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return false;
    DWORD type;
    std::string bytes;
    bool found = QueryValue(key, name, &type, &bytes);
    RegCloseKey(key);
    if (found && data)
        *data = Text(bytes);
    return found;
}

// Stores exactly the bytes given, unlike SetLive: a caller that wants a terminating zero must
// include it in data. This also lets binary values such as the flags pass through.
void OrbelinTest::WriteRecordText(HKEY root, const char *keyName, const char *item, const char *value,
                                  const std::string &data, DWORD type)
{
    HKEY key = CreateKey(root, SourceKeyPath(keyName) + "\\" + item);
    EXPECT_EQ(ERROR_SUCCESS, RegSetValueExA(key, value, 0, type, reinterpret_cast<const BYTE *>(data.data()),
                                            static_cast<DWORD>(data.size())));
    RegCloseKey(key);
}

void OrbelinTest::WriteRecordFlags(HKEY root, const char *keyName, const char *item, DWORD flags)
{
    // The length is given explicitly because the bytes of a DWORD usually contain zeros: flags 1
    // is 01 00 00 00 and would otherwise be cut after the first byte.
    WriteRecordText(root, keyName, item, ORBELIN_VALUE_FLAGS,
                    std::string(reinterpret_cast<const char *>(&flags), sizeof flags), REG_DWORD);
}

// A null command line or description leaves that value out of the record, which differs from
// storing an empty one. The flags are written in either case.
void OrbelinTest::WriteRecord(HKEY root, const char *keyName, const char *item, const char *commandLine,
                              const char *description, DWORD flags)
{
    if (commandLine)
        WriteRecordText(root, keyName, item, ORBELIN_VALUE_COMMAND_LINE, std::string(commandLine) + '\0');
    if (description)
        WriteRecordText(root, keyName, item, ORBELIN_VALUE_DESCRIPTION, std::string(description) + '\0');
    WriteRecordFlags(root, keyName, item, flags);
}

Record OrbelinTest::ReadRecord(HKEY root, const char *keyName, const char *item)
{
    // Starts as "nothing there"; a missing key returns it unchanged, and each value found sets its
    // own has-flag.
    Record record;
    HKEY key;
    if (RegOpenKeyExA(root, (SourceKeyPath(keyName) + "\\" + item).c_str(), 0, KEY_QUERY_VALUE, &key) !=
        ERROR_SUCCESS)
        return record;
    record.exists = true;
    DWORD type;
    std::string bytes;
    if ((record.hasCommandLine = QueryValue(key, ORBELIN_VALUE_COMMAND_LINE, &type, &bytes)))
        record.commandLine = Text(bytes);
    if ((record.hasDescription = QueryValue(key, ORBELIN_VALUE_DESCRIPTION, &type, &bytes)))
        record.description = Text(bytes);
    // The has-flag receives the result of the whole condition, so a value of any size other than
    // four bytes counts as absent and flags stays 0.
    if ((record.hasFlags = QueryValue(key, ORBELIN_VALUE_FLAGS, &type, &bytes) && bytes.size() == 4))
        memcpy(&record.flags, bytes.data(), 4);
    RegCloseKey(key);
    return record;
}

void OrbelinTest::MakeShortcut(const std::string &path, const std::string &target, const std::string &arguments,
                               const std::string &description)
{
    IShellLinkA *link = nullptr;
    ASSERT_TRUE(SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                           reinterpret_cast<void **>(&link))));
    link->SetPath(target.c_str());
    link->SetArguments(arguments.c_str());
    link->SetDescription(description.c_str());
    IPersistFile *file = nullptr;
    ASSERT_TRUE(SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void **>(&file))));
    // IPersistFile takes a wide path. Each char is widened by itself, without a code page, so the
    // path has to be plain ASCII.
    std::wstring wide(path.begin(), path.end());
    EXPECT_TRUE(SUCCEEDED(file->Save(wide.c_str(), TRUE))) << path;
    file->Release();
    link->Release();
}

std::string OrbelinTest::Folder(int csidl)
{
    char path[MAX_PATH] = "";
    EXPECT_TRUE(SUCCEEDED(SHGetFolderPathA(nullptr, csidl, nullptr, 0, path))) << csidl;
    return path;
}

// Call it before the program under test starts, and after SetUp, which makes the folder.
void OrbelinTest::WriteLockList(const std::string &text)
{
    ASSERT_TRUE(tov::WriteFileBytes(*m_programFolder / "Orbelin.dat", text));
}

} // namespace orbtest
