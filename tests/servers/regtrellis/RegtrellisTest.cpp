// The registry tree server: the virtual root, keys and values as trees and
// leaves, property blocks, deletes, the special trees (computed from the
// test computer's own registry and user), and activation through COM.
#include <gtest/gtest.h>

#include <windows.h>
#include <sddl.h>
#include <shlwapi.h>

#include <algorithm>
#include <fstream>
#include <map>

#include "tests/support/ImportPatch.h"
#include "tests/support/ServerClient.h"
#include "tests/support/ServerFixture.h"
#include "tests/support/TestSupport.h"

#include <set>

namespace {

// Pairs of name and registry path in listing order. The tests compare whole lists with ==, so a
// right entry at the wrong position fails as well.
typedef std::vector<std::pair<std::string, std::string>> SpecialList;

// Each Ptr owns one reference, so the inner blocks in the tests below decide when a server object
// is released.
template <class T>
using Ptr = tov::ComPtr<T>;

// Turns a record's property block into comparable text. Only a block of exactly BXREG_PROP_SIZE
// bytes is decoded; any other size becomes "props=N", so a wrong block shows up as a text mismatch
// and is never read out of bounds.
std::string KindText(const tov::TreeRecord &record)
{
    if (record.props.size() != BXREG_PROP_SIZE)
        return "props=" + std::to_string(record.props.size());
    DWORD kind;
    // The kind follows the eight bytes of the last write time; memcpy reads it without relying on
    // the alignment of the byte buffer.
    memcpy(&kind, &record.props[8], 4);
    return "k=" + std::to_string(kind);
}

// The same walk as tov::WalkTree, straight from the registry API.
void WalkRegistry(HKEY key, const std::string &prefix, std::vector<std::string> *lines)
{
    char name[512];
    for (DWORD i = 0;; ++i) {
        // RegEnumKeyExA overwrites size with the length of the name it returned, so the full
        // capacity has to be set again for each index.
        DWORD size = sizeof name;
        if (RegEnumKeyExA(key, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        std::string rel = prefix.empty() ? name : prefix + "\\" + name;
        lines->push_back("T " + rel + " k=217");
        HKEY sub;
        // A subkey that cannot be opened keeps its own line but adds nothing below it. The
        // recursion runs before the next index, so a key's whole subtree stands directly after the
        // key.
        if (RegOpenKeyExA(key, name, 0, KEY_READ, &sub) == ERROR_SUCCESS) {
            WalkRegistry(sub, rel, lines);
            RegCloseKey(sub);
        }
    }
    // Values come after all subkeys, which is the order the server is held to. With a null data
    // pointer the call only reports the size, so a four-byte REG_DWORD named "Number" becomes "L
    // Number 4 k=4".
    for (DWORD i = 0;; ++i) {
        DWORD size = sizeof name, type = 0, data = 0;
        if (RegEnumValueA(key, i, name, &size, nullptr, &type, nullptr, &data) != ERROR_SUCCESS)
            break;
        std::string rel = prefix.empty() ? name : prefix + "\\" + name;
        lines->push_back("L " + rel + " " + std::to_string(data) + " k=" + std::to_string(type));
    }
}

// The size is passed through as given, so callers count the terminating null of strings
// themselves. A failed ASSERT_EQ leaves only this helper; the calling test carries on with the
// failure recorded.
void SetValue(HKEY key, const char *name, DWORD type, const void *data, DWORD size)
{
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExA(key, name, 0, type, static_cast<const BYTE *>(data), size));
}

// Creates or opens the key and returns a handle the caller must close, or nullptr on failure. The
// name may be a path: "Deep\\Deeper" creates both levels and returns the handle of the lower one.
HKEY MakeKey(HKEY parent, const std::string &name)
{
    HKEY key = nullptr;
    RegCreateKeyExA(parent, name.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    return key;
}

// Gives the identifier of the user in this process's token in its text form, the form in which
// HKEY_USERS names its subkeys. It is empty when the token cannot be opened or read, so callers
// check it or the key it names first.
std::string TokenSid()
{
    HANDLE token;
    std::string out;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return out;
    // TokenUser data is a TOKEN_USER whose Sid pointer points further into the same buffer, so the
    // buffer must still be alive when the identifier is converted.
    BYTE buffer[512];
    DWORD size = 0;
    char *text = nullptr;
    if (GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size) &&
        ConvertSidToStringSidA(reinterpret_cast<TOKEN_USER *>(buffer)->User.Sid, &text)) {
        out = text;
        // ConvertSidToStringSidA allocates the text, and the caller has to release it with
        // LocalFree.
        LocalFree(text);
    }
    CloseHandle(token);
    return out;
}

// Packs the installer's version as major in the high word and minor in the low word, so 2.0 is
// 0x20000 and 1.1 is 0x10001, and versions compare as plain numbers. A missing library or function
// gives 0, which counts as older than 2.0.
DWORD InstallerVersion()
{
    char path[MAX_PATH];
    // The full path keeps the loader's search order out of it, so the expected value always comes
    // from the copy in the system folder.
    GetSystemDirectoryA(path, MAX_PATH);
    lstrcatA(path, "\\msi.dll");
    HMODULE msi = LoadLibraryA(path);
    DWORD version = 0;
    typedef HRESULT(CALLBACK * Proc)(DLLVERSIONINFO *);
    Proc proc = msi ? reinterpret_cast<Proc>(reinterpret_cast<void *>(GetProcAddress(msi, "DllGetVersion")))
                    : nullptr;
    DLLVERSIONINFO info = {};
    // DllGetVersion reads cbSize to learn which structure it was given, so it must be set before
    // the call.
    info.cbSize = sizeof info;
    if (proc && SUCCEEDED(proc(&info)))
        version = info.dwMajorVersion << 16 | (info.dwMinorVersion & 0xFFFF);
    if (msi)
        FreeLibrary(msi);
    return version;
}

// The list the server must give on an NT system, from what this computer has.
SpecialList ExpectedNtList(const std::string &sid, bool classes)
{
    // The map does the sorting: names are ordered by lstrcmpiA without regard to case, whatever
    // the order of the assignments below. "DebugObjectRPC" therefore lands between "Current User"
    // and "Default User".
    std::map<std::string, std::string, bool (*)(const std::string &, const std::string &)> list(
        [](const std::string &a, const std::string &b) { return lstrcmpiA(a.c_str(), b.c_str()) < 0; });
    // "Default User" is listed only beside a key of the user's own. Without one, .DEFAULT takes
    // the place of "Current User" and is not listed a second time.
    if (tov::KeyExists(HKEY_USERS, sid)) {
        list["Current User"] = "HKEY_USERS\\" + sid;
        list["Default User"] = "HKEY_USERS\\.DEFAULT";
    } else {
        list["Current User"] = "HKEY_USERS\\.DEFAULT";
    }
    if (classes)
        list["User Classes"] = "HKEY_USERS\\" + sid + "_Classes";
    const std::string v = "\\Software\\Microsoft\\Windows Nt\\CurrentVersion\\";
    list["Fonts Settings"] = "HKEY_LOCAL_MACHINE" + v + "Fonts";
    list["DebugObjectRPC"] = "HKEY_LOCAL_MACHINE" + v + "DebugObjectRPCEnabled";
    list["ICM"] = "HKEY_LOCAL_MACHINE" + v + "ICM";
    list["Time Zones"] = "HKEY_LOCAL_MACHINE" + v + "Time Zones";
    list["WinLogon"] = "HKEY_LOCAL_MACHINE" + v + "WinLogon";
    list["Extensions"] = "HKEY_CURRENT_USER" + v + "Extensions";
    const std::string installer = "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Installer";
    // From 2.0 on the installer's data lies below UserData, one branch per user identifier, and
    // two more entries exist. Older versions have one common branch directly below Installer.
    if (InstallerVersion() >= 0x20000) {
        const std::string user = installer + "\\UserData\\" + sid;
        list["MSI Components"] = user + "\\Components";
        list["MSI Patches"] = user + "\\Patches";
        list["MSI Products V2"] = user + "\\Products";
        list["MSI Common Data"] = installer + "\\UserData\\S-1-5-18";
    } else {
        list["MSI Components"] = installer + "\\Components";
        list["MSI Patches"] = installer + "\\Patches";
    }
    return SpecialList(list.begin(), list.end());
}

std::string Find(const SpecialList &list, const std::string &name)
{
    for (const auto &entry : list)
        if (entry.first == name)
            return entry.second;
    return "<none>";
}

// Runs the probe (with whatever this process set up for it) and reads its
// list; the probe runs from its own folder, or from a copy in folder.
SpecialList ProbeList(const std::string &folder = std::string())
{
    tov::TempDir dir;
    std::string out = dir / "special.txt";
    std::string probe = tov::TestBinPath("RegSpecialProbe.exe");
    if (!folder.empty()) {
        // The copy keeps the program's file name, because the Wine settings the tests make are
        // stored under that name.
        std::string copy = folder + "\\RegSpecialProbe.exe";
        EXPECT_TRUE(CopyFileA(probe.c_str(), copy.c_str(), FALSE));
        probe = copy;
    }
    SpecialList list;
    // Both paths are quoted because they may contain spaces. The probe returns a different nonzero
    // code for each step that fails. EXPECT is used since ASSERT cannot leave a function that
    // returns a value.
    EXPECT_EQ(0, tov::RunProgram("\"" + probe + "\" \"" + out + "\""));
    std::string text;
    tov::ReadFileBytes(out, &text);
    size_t at = 0;
    while (at < text.size()) {
        // A last line without a newline gives npos here; substr then takes the rest of the text,
        // and the step at the end of the loop moves to text.size() and stops it.
        size_t end = text.find('\n', at);
        std::string line = text.substr(at, end - at);
        // The split is at the first '=', so a path may contain further ones. A line without '=' is
        // dropped.
        size_t eq = line.find('=');
        if (eq != std::string::npos)
            list.emplace_back(line.substr(0, eq), line.substr(eq + 1));
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return list;
}

// A key directly below HKEY_USERS, removed with the fixture.
class UsersKey {
public:
    explicit UsersKey(const std::string &name) : m_name(name)
    {
        // An empty name would make the fixture HKEY_USERS itself.
        if (m_name.empty())
            m_name = "TovanelUnnamedFixture";
        // The handle is closed at once: the key stays in the registry without it and can be
        // deleted later.
        HKEY key = MakeKey(HKEY_USERS, name);
        if (key)
            RegCloseKey(key);
    }
    // SHDeleteKeyA removes the key with everything below it. The name must not be empty here,
    // since an empty subkey name addresses HKEY_USERS itself.
    ~UsersKey() { SHDeleteKeyA(HKEY_USERS, m_name.c_str()); }

private:
    std::string m_name;
};

// Runs each test against the server library loaded into this process. Objects a test holds in
// local pointers are released before the scratch key goes, because locals end before the fixture's
// members.
class Regtrellis : public tov::ServerFixture {
protected:
    Regtrellis() : ServerFixture("Regtrellis.dll", CLSID_Regtrellis) {}

    // The scratch key each test fills. SubPath() is its path relative to HKEY_CURRENT_USER, for
    // checks through the registry API, while FullPath() is the form handed to the server.
    tov::TempRegKey m_fixture;
};

TEST_F(Regtrellis, EmptyPathIsTheVirtualRootWithTwoRootKeys)
{
    Ptr<IBxTree> root;
    ASSERT_EQ(S_OK, OpenTree("", &root));
    EXPECT_EQ("Registry", tov::InfoOf(root).name);
    EXPECT_EQ("", tov::FullName(root));
    // The odd starting values show that the server really writes both counts, the zero for leaves
    // included.
    DWORD trees = 99, leaves = 99;
    EXPECT_EQ(S_OK, root->CountChildren(&trees, &leaves));
    EXPECT_EQ(2u, trees);
    EXPECT_EQ(0u, leaves);
    auto children = tov::ListChildren(root);
    ASSERT_EQ(2u, children.size());
    EXPECT_EQ("HKEY_LOCAL_MACHINE", children[0].name);
    EXPECT_EQ("HKEY_USERS", children[1].name);
    Ptr<IBxTree> users;
    EXPECT_EQ(S_OK, root->OpenBxTree(L"HKEY_USERS", STGM_SHARE_DENY_WRITE, nullptr, 0, &users));
    EXPECT_EQ("HKEY_USERS", tov::FullName(users));
}

TEST_F(Regtrellis, FixtureWalkEqualsTheRegistryApiKeysFirst)
{
    // The tree built here has three subkeys and two values at the top, with further ones below
    // Alpha and Beta, so the walk has to cope with nesting, an unnamed value and several types.
    HKEY a = MakeKey(m_fixture.Key(), "Alpha"), b = MakeKey(m_fixture.Key(), "Beta");
    HKEY deep = MakeKey(a, "Deep\\Deeper");
    RegCloseKey(MakeKey(m_fixture.Key(), "Gamma"));
    DWORD number = 42;
    SetValue(m_fixture.Key(), "Number", REG_DWORD, &number, 4);
    // The empty name is the key's default value. The size of 8 is the seven letters and the
    // terminating null.
    SetValue(m_fixture.Key(), "", REG_SZ, "default", 8);
    // Five bytes: "a" and "b" with a null each, then the literal's own null, which ends the list.
    SetValue(deep, "Multi", REG_MULTI_SZ, "a\0b\0", 5);
    SetValue(b, "Blob", REG_BINARY, "\x01\x02\x03", 3);
    // The nine bytes are the text as stored. A server that expanded %TEMP% would report another
    // size.
    SetValue(a, "Path", REG_EXPAND_SZ, "%TEMP%\\x", 9);
    RegCloseKey(a);
    RegCloseKey(b);
    RegCloseKey(deep);

    Ptr<IBxTree> tree;
    ASSERT_EQ(S_OK, OpenTree(m_fixture.FullPath(), &tree));
    auto top = tov::ListChildren(tree);
    // Only direct children count: Alpha, Beta and Gamma, then the two values. Deep belongs to
    // Alpha.
    ASSERT_EQ(5u, top.size());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(static_cast<DWORD>(BXTYPE_TREE), top[i].type) << i;
    for (int i = 3; i < 5; ++i)
        EXPECT_EQ(static_cast<DWORD>(BXTYPE_LEAF), top[i].type) << i;
    DWORD trees = 0, leaves = 0;
    EXPECT_EQ(S_OK, tree->CountChildren(&trees, &leaves));
    EXPECT_EQ(3u, trees);
    EXPECT_EQ(2u, leaves);

    std::vector<std::string> served, direct;
    tov::WalkTree(tree, "", &served, KindText);
    WalkRegistry(m_fixture.Key(), "", &direct);
    // Compares order as well as content. Both walks start with "T Alpha k=217", "T Alpha\\Deep
    // k=217", "T Alpha\\Deep\\Deeper k=217" and "L Alpha\\Deep\\Deeper\\Multi 5 k=7", and only
    // then give "L Alpha\\Path 9 k=2".
    EXPECT_EQ(direct, served);
    EXPECT_EQ(m_fixture.FullPath(), tov::FullName(tree));
}

TEST_F(Regtrellis, KeyRecordsCarryTheirLastWriteTime)
{
    RegCloseKey(MakeKey(m_fixture.Key(), "Timed"));
    Ptr<IBxTree> tree;
    ASSERT_EQ(S_OK, OpenTree(m_fixture.FullPath() + "\\Timed", &tree));
    HKEY key;
    // Opened for reading only, so that the query does not itself change the time being compared.
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(m_fixture.Key(), "Timed", 0, KEY_READ, &key));
    FILETIME written = {};
    RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                     &written);
    RegCloseKey(key);
    auto info = tov::InfoOf(tree);
    // Twelve bytes are the eight of the write time followed by the four of the kind.
    ASSERT_EQ(12u, info.props.size());
    EXPECT_EQ(0, memcmp(&info.props[0], &written, 8));
    EXPECT_EQ("k=217", KindText(info));
    STATSTG stat;
    // Filling the structure with a nonzero pattern exposes fields the server leaves unset.
    // pwcsName, for one, is null below only if the server cleared it.
    memset(&stat, 0xAB, sizeof stat);
    Ptr<IStorage> storage;
    ASSERT_EQ(S_OK, tree->QueryInterface(IID_IStorage, reinterpret_cast<void **>(&storage)));
    ASSERT_EQ(S_OK, storage->Stat(&stat, STATFLAG_NONAME));
    EXPECT_EQ(0, memcmp(&stat.mtime, &written, 8));
    EXPECT_EQ(static_cast<DWORD>(STGM_SHARE_DENY_WRITE), stat.grfMode);
    EXPECT_EQ(nullptr, stat.pwcsName);
}

// Keys and values are told by how they were listed: a value whose type
// number is the key kind (217) is a leaf, read and written with that type.
TEST_F(Regtrellis, ValueOfTheKeyKindsNumberIsALeaf)
{
    HKEY sub = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyA(m_fixture.Key(), "Sub", &sub));
    RegCloseKey(sub);
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExA(m_fixture.Key(), "Odd", 0, BXREG_KIND_KEY,
                                            reinterpret_cast<const BYTE *>("abc"), 3));
    Ptr<IBxTree> tree;
    ASSERT_EQ(S_OK, OpenTree(m_fixture.FullPath(), &tree));
    std::vector<tov::TreeRecord> children = tov::ListChildren(tree);
    ASSERT_EQ(2u, children.size());
    EXPECT_EQ("Sub", children[0].name);
    EXPECT_EQ(1u, children[0].type);
    EXPECT_EQ("Odd", children[1].name);
    EXPECT_EQ(2u, children[1].type);
    EXPECT_EQ(3u, children[1].size);
    // The kind text is the same as a key's, so the record's type is the only thing that tells the
    // two apart.
    EXPECT_EQ("k=217", KindText(children[1]));

    Ptr<IBxLeaf> leaf;
    ASSERT_EQ(S_OK, tree->OpenBxLeaf(L"Odd", nullptr, STGM_SHARE_DENY_WRITE, 0, &leaf));
    tov::TreeRecord info = tov::InfoOf(leaf);
    EXPECT_EQ(2u, info.type);
    EXPECT_EQ("k=217", KindText(info));

    // Written back from its block, it keeps the number.
    BXREGPROPS block = {};
    block.dwKind = BXREG_KIND_KEY;
    {
        // The inner scope releases the leaf before the registry is queried, since a leaf nothing
        // was written to is stored at its release.
        Ptr<IBxLeaf> made;
        ASSERT_EQ(S_OK, tree->CreateBxLeaf(L"Made", 0x1021, sizeof block, reinterpret_cast<BYTE *>(&block), &made));
        EXPECT_EQ(2u, tov::InfoOf(made).type);
    }
    DWORD type = 0;
    EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExA(m_fixture.Key(), "Made", nullptr, &type, nullptr, nullptr));
    EXPECT_EQ(static_cast<DWORD>(BXREG_KIND_KEY), type);
}

TEST_F(Regtrellis, ValuesAreWrittenWithTheirTypes)
{
    Ptr<IBxTree> tree;
    // One call creates both missing levels, New and Key.
    ASSERT_EQ(S_OK, m_manager->CreateBxTree(tov::Wide(m_fixture.FullPath() + "\\New\\Key").c_str(), 0x1021, 0,
                                            nullptr, &tree));
    // No block and nothing written: an empty REG_SZ at release.
    {
        Ptr<IBxLeaf> leaf;
        ASSERT_EQ(S_OK, tree->CreateBxLeaf(L"Empty", 0x1021, 0, nullptr, &leaf));
    }
    // A block of kind REG_DWORD and four bytes written.
    {
        BXREGPROPS block = {};
        block.dwKind = REG_DWORD;
        Ptr<IBxLeaf> leaf;
        ASSERT_EQ(S_OK, tree->CreateBxLeaf(L"Number", 0x1021, sizeof block, reinterpret_cast<BYTE *>(&block),
                                           &leaf));
        Ptr<IStream> stream;
        ASSERT_EQ(S_OK, leaf->QueryInterface(IID_IStream, reinterpret_cast<void **>(&stream)));
        DWORD value = 0x01020304;
        ASSERT_EQ(S_OK, tov::WriteAll(stream, std::string(reinterpret_cast<char *>(&value), 4)));
        // Commit stores the value while stream and leaf are still held; its result is where a
        // failed write would show, as a release cannot report one.
        EXPECT_EQ(S_OK, stream->Commit(0));
    }
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(m_fixture.Key(), "New\\Key", 0, KEY_READ, &key));
    DWORD type = 99, size = 99;
    BYTE data[16];
    EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExA(key, "Empty", nullptr, &type, data, &size));
    EXPECT_EQ(static_cast<DWORD>(REG_SZ), type);
    // An empty string may be stored as no bytes at all or as a lone terminating null, and both are
    // accepted.
    EXPECT_LE(size, 1u);
    // The previous call replaced size with the length of "Empty", so the buffer's capacity must be
    // restored or this query could fail with ERROR_MORE_DATA.
    size = sizeof data;
    EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExA(key, "Number", nullptr, &type, data, &size));
    EXPECT_EQ(static_cast<DWORD>(REG_DWORD), type);
    EXPECT_EQ(4u, size);
    EXPECT_EQ(0x01020304u, *reinterpret_cast<DWORD *>(data));
    RegCloseKey(key);

    // Read back through the server: type, size and bytes.
    Ptr<IBxLeaf> leaf;
    // The lookup ignores case, and the record below returns the name as it was stored, "Number".
    ASSERT_EQ(S_OK, m_manager->OpenBxLeaf(L"number", tov::Wide(m_fixture.FullPath() + "\\New\\Key").c_str(), nullptr,
                                          STGM_SHARE_DENY_WRITE, 0, &leaf));
    auto info = tov::InfoOf(leaf);
    EXPECT_EQ("Number", info.name);
    EXPECT_EQ(4u, info.size);
    EXPECT_EQ("k=4", KindText(info));
    Ptr<IStream> stream;
    ASSERT_EQ(S_OK, leaf->QueryInterface(IID_IStream, reinterpret_cast<void **>(&stream)));
    // 0x01020304 lies in memory lowest byte first, so the stream gives 04 03 02 01: the raw data,
    // not a text form of the number.
    EXPECT_EQ(std::string("\x04\x03\x02\x01", 4), tov::ReadAll(stream));
    // An opened value holds no key to write into: its change is lost.
    EXPECT_EQ(S_OK, tov::WriteAll(stream, "xx"));
    EXPECT_EQ(E_FAIL, stream->Commit(0));
}

TEST_F(Regtrellis, FailuresAndBlockSizes)
{
    std::wstring path = tov::Wide(m_fixture.FullPath());
    // A non-null start value proves that a failed open clears the caller's pointer, so nobody
    // releases a bad one.
    IBxLeaf *leaf = reinterpret_cast<IBxLeaf *>(0x1);
    EXPECT_EQ(STG_E_PATHNOTFOUND, m_manager->OpenBxLeaf(L"Missing", path.c_str(), nullptr, 0x20, 0, &leaf));
    EXPECT_EQ(nullptr, leaf);
    // Deleting something missing reports "file not found", while opening something missing reports
    // "path not found". Callers can tell these codes apart, so both are pinned down.
    EXPECT_EQ(STG_E_FILENOTFOUND, m_manager->DeleteBxLeaf(L"Missing", path.c_str(), 0));
    EXPECT_EQ(STG_E_FILENOTFOUND, m_manager->DeleteBxTree((path + L"\\Missing").c_str(), 0));
    // A root key cannot be deleted, and the call must fail without touching anything below it.
    EXPECT_EQ(STG_E_PATHNOTFOUND, m_manager->DeleteBxTree(L"HKEY_USERS", 0));
    IBxTree *tree = reinterpret_cast<IBxTree *>(0x1);
    EXPECT_EQ(STG_E_PATHNOTFOUND, m_manager->OpenBxTree((path + L"\\Missing").c_str(), nullptr, 0x20, nullptr, 0,
                                                        &tree));
    EXPECT_EQ(nullptr, tree);
    EXPECT_EQ(STG_E_PATHNOTFOUND, m_manager->OpenBxTree(L"HKEY_NOWHERE\\Software", nullptr, 0x20, nullptr, 0, &tree));

    // Sixteen bytes, so that even the oversized length of 13 stays within the buffer.
    BYTE block[16] = {};
    struct {
        DWORD size;
        HRESULT expected;
    } const sizes[] = {{0, S_OK}, {12, S_OK}, {11, STG_E_INVALIDPARAMETER}, {13, STG_E_INVALIDPARAMETER}};
    // A property block is either absent or exactly twelve bytes long; one byte less or more is
    // refused. The refusal has to come before anything is created, which the KeyExists check
    // confirms: Size0 and Size12 exist afterwards, Size11 and Size13 do not.
    for (const auto &c : sizes) {
        std::wstring name = path + L"\\Size" + std::to_wstring(c.size);
        Ptr<IBxTree> made;
        EXPECT_EQ(c.expected, m_manager->CreateBxTree(name.c_str(), 0x1021, c.size, block, &made)) << c.size;
        EXPECT_EQ(SUCCEEDED(c.expected), tov::KeyExists(HKEY_CURRENT_USER, m_fixture.SubPath() + "\\Size" +
                                                                          std::to_string(c.size)))
            << c.size;
        Ptr<IBxLeaf> value;
        EXPECT_EQ(c.expected, m_manager->CreateBxLeaf(L"v", path.c_str(), 0x1021, c.size, block, &value)) << c.size;
    }
}

TEST_F(Regtrellis, DeletesThroughTreesAndManager)
{
    HKEY a = MakeKey(m_fixture.Key(), "A");
    RegCloseKey(MakeKey(a, "Child"));
    SetValue(a, "V", REG_SZ, "x", 2);
    RegCloseKey(a);
    Ptr<IBxTree> tree;
    ASSERT_EQ(S_OK, OpenTree(m_fixture.FullPath() + "\\A", &tree));
    EXPECT_EQ(S_OK, tree->DeleteBxLeaf(L"V", 0));
    EXPECT_EQ(STG_E_FILENOTFOUND, tree->DeleteBxLeaf(L"V", 0));
    EXPECT_EQ(S_OK, tree->DeleteBxTree(L"Child", 0));
    EXPECT_FALSE(tov::KeyExists(HKEY_CURRENT_USER, m_fixture.SubPath() + "\\A\\Child"));
    // The tree object for A is still held here. Windows allows a key to be deleted while handles
    // to it are open, and it can no longer be opened by name afterwards.
    EXPECT_EQ(S_OK, m_manager->DeleteBxTree(tov::Wide(m_fixture.FullPath() + "\\A").c_str(), 0));
    EXPECT_FALSE(tov::KeyExists(HKEY_CURRENT_USER, m_fixture.SubPath() + "\\A"));
}

// A subkey that goes away between the key's count and its enumeration is
// left out, never listed under an empty name.
TEST_F(Regtrellis, VanishedSubkeyIsSkippedNotListedNameless)
{
    for (const char *name : {"One", "Three", "Two"})
        RegCloseKey(MakeKey(m_fixture.Key(), name));
    Ptr<IBxTree> tree;
    ASSERT_EQ(S_OK, OpenTree(m_fixture.FullPath(), &tree));
    DWORD trees = 0, leaves = 0;
    // Counting first fixes the number of subkeys at three before one of them is taken away, which
    // sets up the mismatch the listing must survive.
    ASSERT_EQ(S_OK, tree->CountChildren(&trees, &leaves));
    ASSERT_EQ(3u, trees);
    // "Two" sorts last, so the third counted position has no key when it is enumerated. The
    // listing must end with two records.
    ASSERT_EQ(ERROR_SUCCESS, RegDeleteKeyA(m_fixture.Key(), "Two"));
    auto children = tov::ListChildren(tree);
    ASSERT_EQ(2u, children.size());
    EXPECT_EQ("One", children[0].name);
    EXPECT_EQ("Three", children[1].name);
}

// A user without rights to change the keys of HKEY_USERS, as on Windows for
// an account that may not write there (the test computer runs as an
// administrator and refuses nothing): for the life of the object,
// Regtrellis's opens of HKEY_USERS, of any key below it or through a handle
// of one that ask to change them are refused. With "unlisted", HKEY_USERS
// cannot be read either.
class ReadOnlyUsers {
public:
    // Both replacements go into Regtrellis.dll, which must already be loaded, as the fixture sees
    // to. The state is static, so only one object may exist at a time; the constructor resets the
    // mode and the refusal count.
    explicit ReadOnlyUsers(bool unlisted = false)
        : m_open(Module(), "advapi32.dll", "RegOpenKeyExA", reinterpret_cast<void *>(&Open)),
          m_create(Module(), "advapi32.dll", "RegCreateKeyExA", reinterpret_cast<void *>(&Create))
    {
        s_unlisted = unlisted;
        s_refusals = 0;
    }
    // Handle values are reused once closed, so ones kept from an earlier test could mark an
    // unrelated key as belonging to HKEY_USERS.
    ~ReadOnlyUsers() { s_handles.clear(); }
    // Tests assert this first: if either function were not replaced, nothing would be refused and
    // their results would prove nothing.
    bool IsActive() const { return m_open.IsActive() && m_create.IsActive(); }
    static int Refusals() { return s_refusals; }

private:
    static HMODULE Module() { return GetModuleHandleA("Regtrellis.dll"); }
    // Decides by the handle the call starts from: HKEY_USERS itself or one reached through it.
    // Plain reading passes unless "unlisted" is set, while KEY_ALL_ACCESS contains both tested
    // rights and is refused. Each refusal is counted.
    static bool Refused(HKEY key, REGSAM access)
    {
        if (key != HKEY_USERS && !s_handles.count(key))
            return false;
        if (!s_unlisted && !(access & (KEY_SET_VALUE | KEY_CREATE_SUB_KEY)))
            return false;
        ++s_refusals;
        return true;
    }
    static LONG WINAPI Open(HKEY key, LPCSTR sub, DWORD options, REGSAM access, PHKEY result)
    {
        if (Refused(key, access))
            return ERROR_ACCESS_DENIED;
        LONG rc = RegOpenKeyExA(key, sub, options, access, result);
        // Remembering the handles opened below HKEY_USERS carries the rule down the tree, since a
        // deeper open may start from one of them instead of the root.
        if (rc == ERROR_SUCCESS && (key == HKEY_USERS || s_handles.count(key)))
            s_handles.insert(*result);
        return rc;
    }
    static LONG WINAPI Create(HKEY key, LPCSTR sub, DWORD reserved, LPSTR cls, DWORD options, REGSAM access,
                              LPSECURITY_ATTRIBUTES sa, PHKEY result, LPDWORD disposition)
    {
        // Creating a key needs the right to create subkeys whatever access is asked for, so that
        // right is added to the test. Every create below HKEY_USERS is thus refused, and a
        // successful one yields no handle that would have to be remembered.
        if (Refused(key, access | KEY_CREATE_SUB_KEY))
            return ERROR_ACCESS_DENIED;
        return RegCreateKeyExA(key, sub, reserved, cls, options, access, sa, result, disposition);
    }

    tov::ImportPatch m_open, m_create;
    // The replacement functions are called as plain API functions without an object, so their
    // state has to be static.
    static bool s_unlisted;
    static int s_refusals;
    static std::set<HKEY> s_handles;
};
bool ReadOnlyUsers::s_unlisted;
int ReadOnlyUsers::s_refusals;
std::set<HKEY> ReadOnlyUsers::s_handles;

// Without rights to change it, "Current User" is still the user's own key
// (never the default profile), read for a snapshot; a value cannot be
// written into it.
TEST_F(Regtrellis, CurrentUserIsTheUsersOwnKeyWithoutRightsToChangeIt)
{
    const std::string sid = TokenSid();
    ASSERT_TRUE(tov::KeyExists(HKEY_USERS, sid));
    ReadOnlyUsers readOnly;
    ASSERT_TRUE(readOnly.IsActive());
    Ptr<IBxTreeMgr> manager;
    // The special trees are built once per manager, so a new manager is created while the refusals
    // are in force. It is declared after readOnly and therefore released before the original
    // functions return.
    ASSERT_EQ(S_OK, m_dll.Create(CLSID_Regtrellis, IID_IBxTreeMgr, reinterpret_cast<void **>(&manager)));
    SpecialList list = tov::ListSpecialTrees(manager);
    EXPECT_EQ("HKEY_USERS\\" + sid, Find(list, "Current User"));
    EXPECT_EQ("HKEY_USERS\\.DEFAULT", Find(list, "Default User"));
    Ptr<IBxTree> user;
    ASSERT_EQ(S_OK, manager->OpenBxTree(tov::Wide("HKEY_USERS\\" + sid).c_str(), nullptr, 0x20, nullptr, 0, &user));
    // Finding "Software" shows that the key's real content was read, not merely that an open
    // succeeded.
    bool software = false;
    for (const tov::TreeRecord &child : tov::ListChildren(user))
        software = software || lstrcmpiA(child.name.c_str(), "Software") == 0;
    EXPECT_TRUE(software);
    Ptr<IBxLeaf> leaf;
    EXPECT_EQ(STG_E_PATHNOTFOUND, user->CreateBxLeaf(L"TovanelProbe", 0x1021, 0, nullptr, &leaf));
    // At least one refusal proves that the server met the restricted rights; otherwise the checks
    // above would pass without testing them.
    EXPECT_GT(ReadOnlyUsers::Refusals(), 0);
}

// When HKEY_USERS cannot be read at all, the user's key is unknown: there is
// no "Current User" (and no "Default User"), not the default profile.
TEST_F(Regtrellis, NoCurrentUserWhenTheUsersCannotBeListed)
{
    ReadOnlyUsers unlisted(true);
    ASSERT_TRUE(unlisted.IsActive());
    Ptr<IBxTreeMgr> manager;
    ASSERT_EQ(S_OK, m_dll.Create(CLSID_Regtrellis, IID_IBxTreeMgr, reinterpret_cast<void **>(&manager)));
    SpecialList list = tov::ListSpecialTrees(manager);
    EXPECT_EQ("<none>", Find(list, "Current User"));
    EXPECT_EQ("<none>", Find(list, "Default User"));
    // An entry that does not depend on HKEY_USERS is still there, so the two missing ones are left
    // out singly and the list as a whole was built.
    EXPECT_NE("<none>", Find(list, "Time Zones"));
}

TEST_F(Regtrellis, SpecialTreesAreThoseOfThisComputer)
{
    std::string sid = TokenSid();
    ASSERT_FALSE(sid.empty());
    SpecialList expected = ExpectedNtList(sid, tov::KeyExists(HKEY_USERS, sid + "_Classes"));
    // This call makes m_manager build its list, which has to happen before the key below is added.
    EXPECT_EQ(expected, tov::ListSpecialTrees(m_manager));
    // Built once per manager: a key made since changes nothing for it.
    UsersKey classes(sid + "_Classes");
    EXPECT_EQ(expected, tov::ListSpecialTrees(m_manager));
}

// The user's keys are the HKEY_USERS subkeys named exactly like the user's
// identifier (or it and "_Classes"), not any name that begins with it.
TEST_F(Regtrellis, UserKeysMatchTheWholeIdentifier)
{
    std::string sid = TokenSid();
    ASSERT_TRUE(tov::KeyExists(HKEY_USERS, sid));
    {
        // Both names begin with the user's identifier and go on with "1". A comparison by prefix
        // could take the first for "Current User" and the second for "User Classes".
        UsersKey longer(sid + "1"), longerClasses(sid + "1_Classes");
        Ptr<IBxTreeMgr> manager;
        ASSERT_EQ(S_OK, m_dll.Create(CLSID_Regtrellis, IID_IBxTreeMgr, reinterpret_cast<void **>(&manager)));
        SpecialList list = tov::ListSpecialTrees(manager);
        EXPECT_EQ("HKEY_USERS\\" + sid, Find(list, "Current User"));
        EXPECT_EQ("<none>", Find(list, "User Classes"));
    }
    // Now the exact "_Classes" key exists beside a longer neighbour, and a second manager is
    // needed because the first one's list is already fixed.
    UsersKey classes(sid + "_Classes"), longer(sid + "1");
    Ptr<IBxTreeMgr> manager;
    ASSERT_EQ(S_OK, m_dll.Create(CLSID_Regtrellis, IID_IBxTreeMgr, reinterpret_cast<void **>(&manager)));
    SpecialList list = tov::ListSpecialTrees(manager);
    EXPECT_EQ(ExpectedNtList(sid, true), list);
    Ptr<IBxTree> tree;
    EXPECT_EQ(S_OK, manager->OpenBxTree(tov::Wide(Find(list, "User Classes")).c_str(), nullptr, 0x20, nullptr, 0,
                                        &tree));
}

// The identifier is the token's: a look-up of the user's name may name
// another account. The entry regtrellis_othername_test runs this under the
// name "SYSTEM", whose look-up gives the system account's identifier.
TEST_F(Regtrellis, CurrentUserComesFromTheTokenNotTheName)
{
    std::string sid = TokenSid();
    ASSERT_TRUE(tov::KeyExists(HKEY_USERS, sid));
    Ptr<IBxTreeMgr> manager;
    ASSERT_EQ(S_OK, m_dll.Create(CLSID_Regtrellis, IID_IBxTreeMgr, reinterpret_cast<void **>(&manager)));
    SpecialList list = tov::ListSpecialTrees(manager);
    EXPECT_EQ("HKEY_USERS\\" + sid, Find(list, "Current User"));
    // The installer paths hold the identifier too, so an identifier from the wrong account would
    // show here as well. Before 2.0 there is no such entry to check.
    if (InstallerVersion() >= 0x20000) {
        EXPECT_EQ("HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Installer\\UserData\\" + sid +
                      "\\Products",
                  Find(list, "MSI Products V2"));
    }
}

// The installer library comes from the system folder, never from the
// search path: here an MSI.DLL of version 1.1 lies in the program's folder
// (and Wine is told to prefer such a file to its own for the program).
TEST_F(Regtrellis, InstallerVersionIsTheSystemLibrarys)
{
    // With an older installer the system's library and the planted one would lead to the same
    // paths, and the test could not tell them apart.
    ASSERT_GE(InstallerVersion(), 0x20000u) << "the test computer's installer is 2.0 or later";
    tov::TempDir folder;
    ASSERT_TRUE(CopyFileA(tov::TestBinPath("fakemsi\\MSI.dll").c_str(), (folder / "MSI.DLL").c_str(), FALSE));
    const char *appKey = "Software\\Wine\\AppDefaults\\RegSpecialProbe.exe";
    // Wine reads AppDefaults settings by program file name, so the override reaches the probe and
    // leaves this test program alone.
    HKEY key = MakeKey(HKEY_CURRENT_USER, std::string(appKey) + "\\DllOverrides");
    ASSERT_NE(nullptr, key);
    SetValue(key, "msi", REG_SZ, "native,builtin", 15);
    RegCloseKey(key);
    // Were the planted library used, its version would be 0x10001, below 0x20000: both entries
    // checked first would be missing, and "MSI Components" would lie directly below Installer
    // without the user's identifier.
    SpecialList list = ProbeList(folder.Path());
    // This key has the DllOverrides subkey, so it takes SHDeleteKeyA; RegDeleteKeyA refuses a key
    // that still has subkeys.
    SHDeleteKeyA(HKEY_CURRENT_USER, appKey);
    EXPECT_NE("<none>", Find(list, "MSI Products V2"));
    EXPECT_NE("<none>", Find(list, "MSI Common Data"));
    EXPECT_EQ("HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Installer\\UserData\\" +
                  TokenSid() + "\\Components",
              Find(list, "MSI Components"));
}

// On the 9x family there is no identifier: the user's key is the
// HKEY_USERS subkey named like the user, or .DEFAULT without profiles.
TEST(RegtrellisNinex, UserKeyByNameAndWindowsVersionPaths)
{
    const char *appKey = "Software\\Wine\\AppDefaults\\RegSpecialProbe.exe";
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyA(HKEY_CURRENT_USER, appKey, &key));
    // The Windows version is chosen per program when it starts, so the server has to run in the
    // probe; this process keeps its own version. The size of 6 includes the terminating null.
    RegSetValueExA(key, "Version", 0, REG_SZ, reinterpret_cast<const BYTE *>("win98"), 6);
    RegCloseKey(key);
    SpecialList without = ProbeList();
    char user[257] = "";
    DWORD size = sizeof user;
    ASSERT_TRUE(GetUserNameA(user, &size) && user[0]);
    SpecialList with;
    {
        // The profile key exists only while the second probe runs, so the two lists differ by this
        // key alone.
        UsersKey profile(user);
        with = ProbeList();
    }
    RegDeleteKeyA(HKEY_CURRENT_USER, appKey);

    const std::string v = "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\";
    const std::string installer = "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Installer";
    // Written out in the sorted order the server must use. The paths go through "Windows" instead
    // of "Windows Nt", and the installer entries stay in the common branch because there is no
    // user identifier.
    SpecialList expected = {
        {"Current User", "HKEY_USERS\\.DEFAULT"},
        {"DebugObjectRPC", v + "DebugObjectRPCEnabled"},
        {"Extensions", "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Extensions"},
        {"Fonts Settings", v + "Fonts"},
        {"ICM", v + "ICM"},
        {"MSI Components", installer + "\\Components"},
        {"MSI Patches", installer + "\\Patches"},
        {"Time Zones", v + "Time Zones"},
        {"WinLogon", v + "WinLogon"},
    };
    EXPECT_EQ(expected, without);
    expected[0].second = std::string("HKEY_USERS\\") + user;
    // Position 2 is behind "Current User" and "DebugObjectRPC", where "Default User" belongs in
    // the sorted list.
    expected.insert(expected.begin() + 2, {"Default User", "HKEY_USERS\\.DEFAULT"});
    EXPECT_EQ(expected, with);
}

// As the engine binds: the registered class by its identifier and ProgID.
TEST(RegtrellisCom, RegisteredAndCreatedByClassId)
{
    // regsvr32 runs silently and returns 0 only if the library loaded and its registration
    // succeeded; the ProgID lookup and creation below depend on that.
    ASSERT_EQ(0, tov::RunProgram("regsvr32 /s \"" + tov::ProgramFolder() + "\\Regtrellis.dll\""));
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    {
        // The scope releases every interface pointer before CoUninitialize, after which the
        // library may be unloaded and a release would call into code that is gone.
        CLSID clsid;
        ASSERT_EQ(S_OK, CLSIDFromProgID(L"Bexolt.Regtrellis", &clsid));
        EXPECT_TRUE(IsEqualCLSID(CLSID_Regtrellis, clsid));
        Ptr<IBxTreeMgr> manager;
        ASSERT_EQ(S_OK, CoCreateInstance(CLSID_Regtrellis, nullptr, CLSCTX_INPROC_SERVER, IID_IBxTreeMgr,
                                         reinterpret_cast<void **>(&manager)));
        Ptr<IBxStorageMgr> storage;
        // The same object must also offer the storage manager interface, through which a value is
        // opened directly as a stream.
        EXPECT_EQ(S_OK, manager->QueryInterface(IID_IBxStorageMgr, reinterpret_cast<void **>(&storage)));
        tov::TempRegKey fixture;
        SetValue(fixture.Key(), "Text", REG_SZ, "hello", 6);
        Ptr<IStream> value;
        ASSERT_EQ(S_OK, storage->OpenStream(L"Text", tov::Wide(fixture.FullPath()).c_str(), nullptr, 0x20, 0,
                                            &value));
        // The stream returns all six stored bytes, so the terminating null is part of the expected
        // data.
        EXPECT_EQ(std::string("hello", 6), tov::ReadAll(value));
    }
    CoUninitialize();
}

} // namespace
