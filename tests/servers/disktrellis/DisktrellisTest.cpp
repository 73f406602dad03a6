// The disk tree server: folders and files as trees and leaves, the mode
// translation, property blocks, read-only retries, seeks, deletes, the disk
// queries and the special folders, and activation through COM.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <set>

#include "tests/support/ImportPatch.h"
#include "tests/support/ServerClient.h"
#include "tests/support/ServerFixture.h"
#include "tests/support/TestSupport.h"

namespace {

template <class T>
using Ptr = tov::ComPtr<T>;

// Takes the last component of the system's short path. GetShortPathNameA gives 0 on failure and
// the needed size when the buffer is too small; both cases return "?", which cannot stand in a
// file name and so equals no block's short name.
std::string ShortName(const std::string &path)
{
    char buffer[MAX_PATH] = "";
    DWORD n = GetShortPathNameA(path.c_str(), buffer, sizeof buffer);
    if (n == 0 || n >= sizeof buffer)
        return "?";
    // The part after the last backslash is kept. If there were none, rfind would give npos, and
    // npos + 1 wraps to 0, which keeps the whole string.
    std::string s = buffer;
    s = s.substr(s.rfind('\\') + 1);
    // The block keeps no short name when it is the long name itself.
    return s;
}

// The line format handed to WalkTree for served records. It must build the same text as WalkFolder
// does from the find data, since the two lists are compared as strings.
std::string BlockText(const tov::TreeRecord &record)
{
    // A block of another size is reported as text, so it turns up as a difference in the lists and
    // memcpy does not read past the record's bytes.
    if (record.props.size() != BXDISK_PROP_SIZE)
        return "props=" + std::to_string(record.props.size());
    BXDISKPROPS block;
    memcpy(&block, record.props.data(), sizeof block);
    char text[64];
    // The low half is padded to eight digits so that the two halves join without ambiguity: high 1
    // and low 5 give 100000005, not 15.
    wsprintfA(text, "a=%lx w=%lx%08lx", block.dwAttributes, block.ftLastWrite.dwHighDateTime,
              block.ftLastWrite.dwLowDateTime);
    return text;
}

// The same walk as tov::WalkTree, straight from FindFirstFile.
void WalkFolder(const std::string &folder, const std::string &prefix, std::vector<std::string> *lines)
{
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((folder + "\\*.*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        std::string name = data.cFileName;
        bool dir = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        // The two dot entries must be skipped: following "." would walk the same folder without
        // end. The test on the whole name lets a name such as ".hidden" through.
        if (dir && (name == "." || name == ".."))
            continue;
        // The relative path grows by one name per level and has no leading backslash at the top,
        // since an empty prefix adds none.
        std::string rel = prefix.empty() ? name : prefix + "\\" + name;
        char text[64];
        wsprintfA(text, "a=%lx w=%lx%08lx", data.dwFileAttributes, data.ftLastWriteTime.dwHighDateTime,
                  data.ftLastWriteTime.dwLowDateTime);
        // A folder's own line goes in before those of its children. The order counts, because the
        // caller compares whole vectors and not sets.
        if (dir) {
            lines->push_back("T " + rel + " " + text);
            WalkFolder(folder + "\\" + name, rel, lines);
        } else {
            // The high half is widened before the shift, as shifting a 32-bit value by 32 is
            // undefined. High 1 and low 5 give 4294967301.
            ULONGLONG size = (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
            lines->push_back("L " + rel + " " + std::to_string(size) + " " + text);
        }
    } while (FindNextFileA(find, &data));
    FindClose(find);
}

// FILETIME holds its low half first, while the callers here write the high half first as one reads
// the number, so the two are swapped in the initializer.
FILETIME Time(DWORD high, DWORD low)
{
    FILETIME t = {low, high};
    return t;
}

// Windows refuses to write over or delete a read-only file, also for an
// administrator; Wine running as root does not. For the life of the object
// Disktrellis's own calls get Windows' answer, so its retries run; names in
// "locked" are refused whatever their attributes (a file the user may not
// change), so the retry fails too.
class StrictReadOnly {
public:
    // Disktrellis.dll must be loaded by now, because Module() looks the module up without loading
    // it. The replacement functions are static and get no object, so the names and the counter are
    // static too; two objects alive at once would share them. The counter starts at 0 for each new
    // object.
    explicit StrictReadOnly(std::set<std::string> locked = {})
        : m_create(Module(), "kernel32.dll", "CreateFileA", reinterpret_cast<void *>(&Create)),
          m_delete(Module(), "kernel32.dll", "DeleteFileA", reinterpret_cast<void *>(&Delete)),
          m_remove(Module(), "kernel32.dll", "RemoveDirectoryA", reinterpret_cast<void *>(&Remove))
    {
        s_locked = std::move(locked);
        s_refusals = 0;
    }
    // The names go, but the count of refusals stays readable until the next object is made.
    ~StrictReadOnly() { s_locked.clear(); }
    // Asserted by tests before they rely on a refusal, so that an import that was not patched
    // shows as such and not as a wrong count.
    bool IsActive() const { return m_create.IsActive() && m_delete.IsActive() && m_remove.IsActive(); }
    static int Refusals() { return s_refusals; }

private:
    static HMODULE Module() { return GetModuleHandleA("Disktrellis.dll"); }
    // Decides for the three replacements whether a call is turned away. A call that changes
    // nothing passes, and so does one on a missing name, which then gets the system's own error.
    static bool Refused(LPCSTR name, bool changes)
    {
        DWORD attributes = GetFileAttributesA(name);
        // This test must come before the read-only one: INVALID_FILE_ATTRIBUTES has all bits set,
        // so a missing file would otherwise look read-only.
        if (attributes == INVALID_FILE_ATTRIBUTES || !changes)
            return false;
        // Locked names are compared as exact strings, case included, so a test has to give the
        // path in the form in which the server passes it on.
        if (!(attributes & FILE_ATTRIBUTE_READONLY) && !s_locked.count(name))
            return false;
        ++s_refusals;
        // Set last, after GetFileAttributesA, which may itself change the last error that the
        // server reads.
        SetLastError(ERROR_ACCESS_DENIED);
        return true;
    }
    static HANDLE WINAPI Create(LPCSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES sa,
                                    DWORD disposition, DWORD flags, HANDLE templ)
    {
        // Write access counts as a change, and so do the two dispositions that empty an existing
        // file, whatever access they ask for. An OPEN_EXISTING open for GENERIC_READ passes even
        // on a read-only file.
        bool changes = (access & (GENERIC_WRITE | GENERIC_ALL)) || disposition == CREATE_ALWAYS ||
                       disposition == TRUNCATE_EXISTING;
        if (Refused(name, changes))
            return INVALID_HANDLE_VALUE;
        // This call goes through the test program's own import and not through the one patched in
        // Disktrellis.dll, so it reaches the system and does not come back here.
        return CreateFileA(name, access, share, sa, disposition, flags, templ);
    }
    // The && keeps the real call from running after a refusal, which also leaves the last error as
    // Refused set it.
    static BOOL WINAPI Delete(LPCSTR name) { return !Refused(name, true) && DeleteFileA(name); }
    static BOOL WINAPI Remove(LPCSTR name) { return !Refused(name, true) && RemoveDirectoryA(name); }

    tov::ImportPatch m_create, m_delete, m_remove;
    static std::set<std::string> s_locked;
    static int s_refusals;
};
std::set<std::string> StrictReadOnly::s_locked;
int StrictReadOnly::s_refusals;

// Drives the server through the manager interface of the fixture. The two helpers turn narrow
// names into wide ones and take the folder first, while the interface methods take the leaf's name
// first.
class Disktrellis : public tov::ServerFixture {
protected:
    Disktrellis() : ServerFixture("Disktrellis.dll", CLSID_Disktrellis) {}

    // Streams are opened through the storage interface, which is queried anew for each call. If
    // that query fails, the caller's pointer is left untouched.
    HRESULT OpenLeaf(const std::string &folder, const char *name, DWORD mode, IStream **stream)
    {
        Ptr<IBxStorageMgr> storage;
        HRESULT hr = m_manager->QueryInterface(IID_IBxStorageMgr, reinterpret_cast<void **>(&storage));
        if (FAILED(hr))
            return hr;
        return storage->OpenStream(tov::Wide(name).c_str(), tov::Wide(folder).c_str(), nullptr, mode, 0, stream);
    }
    HRESULT CreateLeaf(const std::string &folder, const char *name, DWORD mode, const BXDISKPROPS *block,
                       IBxLeaf **leaf)
    {
        // A null block is passed as size 0 with a null pointer. sizeof does not evaluate its
        // operand, so naming *block here reads nothing.
        return m_manager->CreateBxLeaf(tov::Wide(name).c_str(), tov::Wide(folder).c_str(), mode,
                                       block ? sizeof *block : 0, reinterpret_cast<const BYTE *>(block), leaf);
    }

    // Googletest builds a fixture object per test, so each test starts with a folder of its own.
    tov::TempDir m_dir;
};

// Opens by kind and by presence. A path that exists but is of the wrong kind gives
// STG_E_INVALIDHEADER in both directions, a file opened as a tree and a folder opened as a leaf; a
// missing path gives a not-found code.
TEST_F(Disktrellis, OpeningFoldersFilesAndMissingPaths)
{
    Ptr<IBxTree> root;
    ASSERT_EQ(S_OK, OpenTree("C:\\", &root));
    auto info = tov::InfoOf(root);
    EXPECT_EQ("C:\\", info.name);
    ASSERT_EQ(44u, info.props.size());
    BXDISKPROPS block;
    memcpy(&block, info.props.data(), sizeof block);
    EXPECT_TRUE(block.dwAttributes & FILE_ATTRIBUTE_DIRECTORY);
    // Joining the halves with | yields 0 only when both are 0, so the root's block must carry no
    // last write time at all.
    EXPECT_EQ(0u, block.ftLastWrite.dwLowDateTime | block.ftLastWrite.dwHighDateTime);
    tov::WriteFileBytes(m_dir / "file.txt", "x");
    // A junk value in the out pointer shows that a failed open clears it. The pointer is raw,
    // since a Ptr holding 1 would try to release it.
    IBxTree *tree = reinterpret_cast<IBxTree *>(1);
    EXPECT_EQ(STG_E_INVALIDHEADER, OpenTree(m_dir / "file.txt", &tree));
    EXPECT_EQ(nullptr, tree);
    EXPECT_EQ(STG_E_PATHNOTFOUND, OpenTree(m_dir / "missing", &tree));
    IStream *stream = reinterpret_cast<IStream *>(1);
    EXPECT_EQ(STG_E_FILENOTFOUND, OpenLeaf(m_dir.Path(), "missing", 0x20, &stream));
    EXPECT_EQ(nullptr, stream);
    tov::MakeDirs(m_dir / "sub");
    EXPECT_EQ(STG_E_INVALIDHEADER, OpenLeaf(m_dir.Path(), "sub", 0x20, &stream));
}

// The server's walk of a fixture equals FindFirstFile's, on both fixed drives.
TEST_F(Disktrellis, WalkEqualsFindFirstFileOnBothDrives)
{
    tov::TempDir second(tov::SecondDrive() + "DiskWalk");
    for (const tov::TempDir *dir : {&m_dir, &second}) {
        std::string base = dir->Path();
        tov::MakeDirs(base + "\\Empty");
        tov::MakeDirs(base + "\\A long folder name\\Deeper");
        // The 70000 bytes exceed 65535, so a size cut down to 16 bits would show up in the
        // comparison.
        tov::WriteFileBytes(base + "\\A long folder name\\Deeper\\data file.bin", std::string(70000, 'z'));
        tov::WriteFileBytes(base + "\\short.txt", "12345");
        // A name that begins with a dot has to survive the filter for "." and "..", and a file of
        // no bytes must still be listed, with size 0.
        tov::WriteFileBytes(base + "\\A long folder name\\.hidden", "");
        // This gives one file an attribute word that differs from the others', so the a= part of
        // the lines is put to use.
        SetFileAttributesA((base + "\\short.txt").c_str(), FILE_ATTRIBUTE_READONLY);

        Ptr<IBxTree> tree;
        ASSERT_EQ(S_OK, OpenTree(base, &tree));
        std::vector<std::string> served, direct;
        tov::WalkTree(tree, "", &served, BlockText);
        WalkFolder(base, "", &direct);
        EXPECT_EQ(direct, served) << base;
        // Direct children alone are counted: "Empty" and "A long folder name" make 2 trees and
        // "short.txt" makes 1 leaf. The two files further down do not count.
        DWORD trees = 0, leaves = 0;
        EXPECT_EQ(S_OK, tree->CountChildren(&trees, &leaves));
        EXPECT_EQ(2u, trees);
        EXPECT_EQ(1u, leaves);
        SetFileAttributesA((base + "\\short.txt").c_str(), FILE_ATTRIBUTE_NORMAL);

        // Short names in the blocks are the system's own.
        Ptr<IBxTree> empty;
        ASSERT_EQ(S_OK, tree->OpenBxTree(L"Empty", 0x20, nullptr, 0, &empty));
        // Nothing is served for an empty folder, although the system's own search returns "." and
        // ".." there.
        EXPECT_TRUE(tov::ListChildren(empty).empty());
        for (const auto &child : tov::ListChildren(tree)) {
            BXDISKPROPS block;
            memcpy(&block, child.props.data(), sizeof block);
            // The length is bounded by the field, so a name that fills it needs no terminator.
            std::string shortName(block.szShortName, strnlen(block.szShortName, sizeof block.szShortName));
            std::string system = ShortName(base + "\\" + child.name);
            // Two answers are right: the system's short name, or an empty field where the system
            // itself answers with the long name. For "short.txt" the field may thus be empty if
            // ShortName gives "short.txt" back.
            EXPECT_TRUE(shortName == system || (shortName.empty() && system == child.name))
                << child.name << ": " << shortName << " / " << system;
            EXPECT_EQ(0, block.wReserved);
        }
    }
}

// Opens one file in a range of modes and, while the stream is held, lets two plain opens find out
// which sharing the server asked the system for. The second half covers creation and deletion on
// release.
TEST_F(Disktrellis, ModeTranslation)
{
    tov::WriteFileBytes(m_dir / "f.txt", "data");
    struct {
        // The refused rows hold values that name no single choice, such as 3 for the access or two
        // sharing values joined, and flags that an open does not take. A mode without sharing
        // bits, as in the STGM_READWRITE row, shares both ways.
        DWORD mode;
        HRESULT open;
        // What another opener may still do: read, write.
        bool othersRead, othersWrite;
    } const cases[] = {
        {STGM_READ | STGM_SHARE_DENY_WRITE, S_OK, true, false},
        {STGM_READ | STGM_SHARE_EXCLUSIVE, S_OK, false, false},
        {STGM_READ | STGM_SHARE_DENY_READ, S_OK, false, true},
        {STGM_READ | STGM_SHARE_DENY_NONE, S_OK, true, true},
        {STGM_READWRITE, S_OK, true, true},
        {3, STG_E_INVALIDFLAG, false, false},
        {STGM_PRIORITY, STG_E_INVALIDFUNCTION, false, false},
        {STGM_SHARE_DENY_WRITE | STGM_SHARE_DENY_NONE, STG_E_INVALIDFLAG, false, false},
        {STGM_CONVERT, STG_E_INVALIDFUNCTION, false, false},
        {STGM_CONVERT | STGM_CREATE, STG_E_INVALIDFLAG, false, false},
        {STGM_CREATE, STG_E_INVALIDFUNCTION, false, false},
        {STGM_DELETEONRELEASE, STG_E_INVALIDFUNCTION, false, false},
    };
    std::string path = m_dir / "f.txt";
    for (const auto &c : cases) {
        Ptr<IStream> stream;
        EXPECT_EQ(c.open, OpenLeaf(m_dir.Path(), "f.txt", c.mode, &stream)) << std::hex << c.mode;
        // Refused rows end here. Their two sharing columns are fillers and are not looked at.
        if (FAILED(c.open))
            continue;
        // Both probes share reading and writing, so neither shuts out the other or clashes with
        // the access the stream already has. What fails is then due to the stream's own sharing:
        // under STGM_SHARE_DENY_READ the reader fails and the writer gets in.
        HANDLE reader = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
        HANDLE writer = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
        EXPECT_EQ(c.othersRead, reader != INVALID_HANDLE_VALUE) << std::hex << c.mode;
        EXPECT_EQ(c.othersWrite, writer != INVALID_HANDLE_VALUE) << std::hex << c.mode;
        if (reader != INVALID_HANDLE_VALUE)
            CloseHandle(reader);
        if (writer != INVALID_HANDLE_VALUE)
            CloseHandle(writer);
    }
    // Creation: without STGM_CREATE an existing file is not replaced.
    Ptr<IBxLeaf> leaf;
    EXPECT_EQ(STG_E_FILENOTFOUND, CreateLeaf(m_dir.Path(), "f.txt", STGM_WRITE, nullptr, &leaf));
    EXPECT_EQ(S_OK, CreateLeaf(m_dir.Path(), "f.txt", 0x1021, nullptr, &leaf));
    // The release closes the file before its bytes are read back. Clearing p by hand keeps Ptr
    // from releasing the same pointer again.
    leaf->Release();
    leaf.p = nullptr;
    std::string data;
    EXPECT_TRUE(tov::ReadFileBytes(path, &data));
    // The file held "data" at the start, so an empty text shows that it was replaced and not just
    // opened.
    EXPECT_EQ("", data);
    // Delete on release.
    EXPECT_EQ(S_OK, CreateLeaf(m_dir.Path(), "gone.txt", 0x1021 | STGM_DELETEONRELEASE, nullptr, &leaf));
    // The file is to vanish with this last reference, so the check for it has to come after the
    // release.
    leaf->Release();
    leaf.p = nullptr;
    EXPECT_FALSE(tov::FileExists(m_dir / "gone.txt"));
}

// A file is created from a full block, then created again over its own read-only self, first with
// a retry that works and then with one that is refused.
TEST_F(Disktrellis, CreatedFileTakesTheBlocksAttributesAndTimes)
{
    BXDISKPROPS block = {};
    block.dwAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN;
    block.ftLastWrite = Time(0x01C0A000, 0x12345000);
    block.ftLastAccess = Time(0x01C0B000, 0x00001000);
    block.ftCreation = Time(0x01C09000, 0x00002000);
    // The 12 characters fill an 8.3 name, and the zeroed block supplies the end. The name does not
    // belong to "made.txt", so finding it again below shows that the open leaf hands back the
    // block it was given and does not ask the disk.
    memcpy(block.szShortName, "ABCDEFGH.TXT", 12);
    {
        Ptr<IBxLeaf> leaf;
        ASSERT_EQ(S_OK, CreateLeaf(m_dir.Path(), "made.txt", 0x1021, &block, &leaf));
        Ptr<IStream> stream;
        ASSERT_EQ(S_OK, leaf->QueryInterface(IID_IStream, reinterpret_cast<void **>(&stream)));
        EXPECT_EQ(S_OK, tov::WriteAll(stream, "payload"));
        auto info = tov::InfoOf(leaf);
        EXPECT_EQ("made.txt", info.name);
        // The size is asked for while the leaf is still open and already counts the 7 bytes of
        // "payload".
        EXPECT_EQ(7u, info.size);
        EXPECT_EQ(0, memcmp(info.props.data(), &block, sizeof block));
    }
    std::string path = m_dir / "made.txt";
    WIN32_FILE_ATTRIBUTE_DATA data;
    // This is read after the scope above has released the leaf and the stream, when the file is
    // closed.
    ASSERT_TRUE(GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data));
    // The mask leaves out other bits that the system may set on its own, such as the archive bit.
    EXPECT_EQ(block.dwAttributes, data.dwFileAttributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
    // Writing the payload would by itself move the last write time to now. Equality shows that the
    // block's time still holds after the write and the close.
    EXPECT_EQ(0, CompareFileTime(&block.ftLastWrite, &data.ftLastWriteTime));
    std::string bytes;
    EXPECT_TRUE(tov::ReadFileBytes(path, &bytes));
    EXPECT_EQ("payload", bytes);

    // Created again over the read-only file, which the system refuses:
    // the attribute is cleared for one retry, and the file is replaced.
    {
        StrictReadOnly strict;
        ASSERT_TRUE(strict.IsActive());
        Ptr<IBxLeaf> leaf;
        ASSERT_EQ(S_OK, CreateLeaf(m_dir.Path(), "made.txt", 0x1021, nullptr, &leaf));
        // One refusal is the first attempt on the read-only file. The retry runs without the
        // attribute and passes, so the count stops at 1; a count of 0 would mean that the retry
        // was not exercised.
        EXPECT_EQ(1, StrictReadOnly::Refusals());
    }
    EXPECT_TRUE(tov::ReadFileBytes(path, &bytes));
    EXPECT_EQ("", bytes);
    EXPECT_FALSE(GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_READONLY);

    // When the retry is refused as well, the file keeps its attribute.
    ASSERT_TRUE(tov::WriteFileBytes(path, "kept"));
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
    {
        // The path is now in the locked set, so clearing the attribute does not help: attempt one
        // is refused for the attribute, attempt two for the name, which makes 2.
        StrictReadOnly strict({path});
        Ptr<IBxLeaf> leaf;
        EXPECT_EQ(STG_E_ACCESSDENIED, CreateLeaf(m_dir.Path(), "made.txt", 0x1021, nullptr, &leaf));
        EXPECT_EQ(2, StrictReadOnly::Refusals());
    }
    // The attribute was cleared for the retry, so finding it set shows that it was put back after
    // the failure. The text shows that nothing was emptied on the way.
    EXPECT_TRUE(GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_READONLY);
    EXPECT_TRUE(tov::ReadFileBytes(path, &bytes));
    EXPECT_EQ("kept", bytes);
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// A received block's attribute word reaches the file only with its
// attribute bits: the FILE_FLAG_* bits that share the word never change how
// the file is opened (deleted on close, overlapped, unbuffered).
TEST_F(Disktrellis, BlockFlagsNeverReachTheOpen)
{
    // Most of these flags would give themselves away: deletion on close leaves no file to read, an
    // overlapped handle refuses a plain write, and an unbuffered one refuses 7 bytes, which is no
    // multiple of a sector.
    const struct {
        const char *name;
        DWORD flag;
    } cases[] = {
        {"delete-on-close", FILE_FLAG_DELETE_ON_CLOSE},
        {"overlapped", FILE_FLAG_OVERLAPPED},
        {"no-buffering", FILE_FLAG_NO_BUFFERING},
        {"write-through and backup", FILE_FLAG_WRITE_THROUGH | FILE_FLAG_BACKUP_SEMANTICS},
        {"posix and random access", FILE_FLAG_POSIX_SEMANTICS | FILE_FLAG_RANDOM_ACCESS},
    };
    for (const auto &c : cases) {
        BXDISKPROPS block = {};
        // The hidden bit travels in the same word, so the test also sees that masking the flags
        // does not drop the attributes.
        block.dwAttributes = FILE_ATTRIBUTE_HIDDEN | c.flag;
        std::string name = std::string(c.name) + ".txt";
        {
            Ptr<IBxLeaf> leaf;
            ASSERT_EQ(S_OK, CreateLeaf(m_dir.Path(), name.c_str(), 0x1021, &block, &leaf)) << c.name;
            Ptr<IStream> stream;
            ASSERT_EQ(S_OK, leaf->QueryInterface(IID_IStream, reinterpret_cast<void **>(&stream)));
            EXPECT_EQ(S_OK, tov::WriteAll(stream, "payload")) << c.name;
        }
        // The filler makes sure that a read which brings nothing cannot pass for a right one.
        std::string bytes = "garbage";
        EXPECT_TRUE(tov::ReadFileBytes(m_dir / name, &bytes)) << c.name;
        EXPECT_EQ("payload", bytes) << c.name;
        DWORD attributes = GetFileAttributesA((m_dir / name).c_str());
        // A missing file gives a value with all bits set, the hidden bit among them, so that case
        // is ruled out first.
        EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_HIDDEN)) << c.name;
    }
}

// A size of 0 means no block, even with a pointer given, and 44 is the full block. One byte less
// or more is refused, and the checks on disk show that nothing was created by then.
TEST_F(Disktrellis, BlockSizes)
{
    // Larger than the largest size tried, 45, so the sizes passed stay within the buffer.
    BYTE block[64] = {};
    struct {
        DWORD size;
        HRESULT expected;
    } const cases[] = {{0, S_OK}, {44, S_OK}, {43, STG_E_INVALIDPARAMETER}, {45, STG_E_INVALIDPARAMETER}};
    for (const auto &c : cases) {
        std::string name = "b" + std::to_string(c.size);
        Ptr<IBxTree> tree;
        EXPECT_EQ(c.expected, m_manager->CreateBxTree(tov::Wide(m_dir / name).c_str(), 0x1021, c.size, block, &tree));
        EXPECT_EQ(SUCCEEDED(c.expected), tov::FileExists(m_dir / name)) << c.size;
        Ptr<IBxLeaf> leaf;
        EXPECT_EQ(c.expected, m_manager->CreateBxLeaf(tov::Wide(name + ".f").c_str(), tov::Wide(m_dir.Path()).c_str(),
                                                      0x1021, c.size, block, &leaf));
        EXPECT_EQ(SUCCEEDED(c.expected), tov::FileExists(m_dir / (name + ".f"))) << c.size;
    }
}

// A folder created where a file holds the name leaves that file's
// attributes alone: the block's attributes are a folder's.
TEST_F(Disktrellis, CreatingAFolderOverAFileKeepsTheFilesAttributes)
{
    // The name is held by a file, so creating the tree has to fail; what matters is that the
    // hidden and read-only bits of the block do not land on that file.
    tov::WriteFileBytes(m_dir / "taken", "file");
    BXDISKPROPS block = {};
    block.dwAttributes = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY;
    IBxTree *tree = reinterpret_cast<IBxTree *>(1);
    EXPECT_EQ(STG_E_INVALIDHEADER, m_manager->CreateBxTree(tov::Wide(m_dir / "taken").c_str(), 0x1021, sizeof block,
                                                           reinterpret_cast<BYTE *>(&block), &tree));
    EXPECT_EQ(nullptr, tree);
    DWORD attributes = GetFileAttributesA((m_dir / "taken").c_str());
    EXPECT_FALSE(attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY)) << std::hex << attributes;
    // A folder does take them.
    ASSERT_EQ(S_OK, m_manager->CreateBxTree(tov::Wide(m_dir / "folder").c_str(), 0x1021, sizeof block,
                                            reinterpret_cast<BYTE *>(&block), &tree));
    // The tree is held in a raw pointer here, so the reference is given back by hand.
    tree->Release();
    attributes = GetFileAttributesA((m_dir / "folder").c_str());
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_HIDDEN) << std::hex << attributes;
    SetFileAttributesA((m_dir / "folder").c_str(), FILE_ATTRIBUTE_NORMAL);
}

// No seek reaches a negative position, from any origin; and a read or write
// at a place the system refuses fails instead of using the old position.
TEST_F(Disktrellis, SeeksNeverGoNegativeAndRefusedPlacesFault)
{
    // The ten bytes and the place 4 set below are the bases for the numbers in the table.
    tov::WriteFileBytes(m_dir / "s.bin", "0123456789");
    Ptr<IStream> stream;
    ASSERT_EQ(S_OK, OpenLeaf(m_dir.Path(), "s.bin", STGM_READWRITE | STGM_SHARE_EXCLUSIVE, &stream));
    LARGE_INTEGER move;
    ULARGE_INTEGER at;
    move.QuadPart = 4;
    ASSERT_EQ(S_OK, stream->Seek(move, STREAM_SEEK_SET, &at));
    // Each row ends below zero. From place 4, -5 gives -1; from the end at 10, -11 gives -1;
    // LLONG_MAX added to 10 passes the largest signed value and turns negative.
    struct {
        LONGLONG move;
        DWORD origin;
    } const refused[] = {
        {-1, STREAM_SEEK_SET},
        {LLONG_MIN, STREAM_SEEK_SET},
        {-5, STREAM_SEEK_CUR},
        {-11, STREAM_SEEK_END},
        {LLONG_MAX, STREAM_SEEK_END},
    };
    for (const auto &c : refused) {
        move.QuadPart = c.move;
        EXPECT_EQ(STG_E_INVALIDFUNCTION, stream->Seek(move, c.origin, &at)) << c.move << " " << c.origin;
        // A refused seek still reports the sum it came to, taken as unsigned so that it wraps
        // without undefined behaviour. 4 - 5 reads as 0xFFFFFFFFFFFFFFFF, and 10 + LLONG_MAX as
        // 0x8000000000000009.
        EXPECT_EQ(static_cast<ULONGLONG>(c.origin == STREAM_SEEK_SET   ? 0
                                         : c.origin == STREAM_SEEK_CUR ? 4
                                                                       : 10) +
                      static_cast<ULONGLONG>(c.move),
                  at.QuadPart);
    }
    // Moving by 0 from the current place asks where the stream stands. The answer 4 shows that no
    // refused seek moved it.
    move.QuadPart = 0;
    ASSERT_EQ(S_OK, stream->Seek(move, STREAM_SEEK_CUR, &at));
    EXPECT_EQ(4u, at.QuadPart);
    move.QuadPart = 7;
    // Here the origin is at fault, as 3 is none of the three known ones. The same move of 7 is
    // accepted in the next step.
    EXPECT_EQ(STG_E_INVALIDFUNCTION, stream->Seek(move, 3, &at));
    EXPECT_EQ(S_OK, stream->Seek(move, STREAM_SEEK_SET, &at));
    char buffer[8] = {};
    ULONG got = 99;
    // From place 7 only 3 of the 8 bytes asked for are left. A short read at the end is a success,
    // and the count tells how much came.
    EXPECT_EQ(S_OK, stream->Read(buffer, 8, &got));
    EXPECT_EQ(3u, got);
    EXPECT_EQ(std::string("789"), std::string(buffer, got));

    // A place beyond what the file system can hold.
    move.QuadPart = 0x4000000000000000LL;
    // The number is positive, so the seek itself takes it, far past the end though it is. The
    // refusal is left to the read and the write.
    ASSERT_EQ(S_OK, stream->Seek(move, STREAM_SEEK_SET, &at));
    got = 99;
    HRESULT read = stream->Read(buffer, 8, &got);
    EXPECT_EQ(0u, got);
    ULONG put = 99;
    HRESULT written = stream->Write("XY", 2, &put);
    EXPECT_TRUE(FAILED(read) || got == 0);
    std::string bytes;
    // The stream was opened exclusively, so it has to be closed before the file can be read by
    // name.
    stream.p->Release();
    stream.p = nullptr;
    tov::ReadFileBytes(m_dir / "s.bin", &bytes);
    // The last good read ended at place 10, so a write that fell back on it would leave
    // "0123456789XY".
    EXPECT_EQ("0123456789", bytes) << "written " << std::hex << written;
    EXPECT_TRUE(FAILED(written)) << std::hex << written;
}

// Covers the read-only retry for files, with and without success, and then folders, which have to
// be empty before they go.
TEST_F(Disktrellis, Deletes)
{
    tov::MakeDirs(m_dir / "full\\inner");
    tov::WriteFileBytes(m_dir / "ro.txt", "x");
    SetFileAttributesA((m_dir / "ro.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    std::wstring base = tov::Wide(m_dir.Path());
    {
        // The system refuses the read-only file; the retry without the
        // attribute deletes it.
        StrictReadOnly strict;
        ASSERT_TRUE(strict.IsActive());
        EXPECT_EQ(S_OK, m_manager->DeleteBxLeaf(L"ro.txt", base.c_str(), 0));
        EXPECT_EQ(1, StrictReadOnly::Refusals());
    }
    EXPECT_FALSE(tov::FileExists(m_dir / "ro.txt"));
    tov::WriteFileBytes(m_dir / "locked.txt", "x");
    SetFileAttributesA((m_dir / "locked.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    {
        StrictReadOnly strict({m_dir / "locked.txt"});
        EXPECT_EQ(STG_E_ACCESSDENIED, m_manager->DeleteBxLeaf(L"locked.txt", base.c_str(), 0));
        // The first refusal is for the attribute, the second for the locked name. The check after
        // this scope shows the attribute back in place.
        EXPECT_EQ(2, StrictReadOnly::Refusals());
    }
    EXPECT_TRUE(GetFileAttributesA((m_dir / "locked.txt").c_str()) & FILE_ATTRIBUTE_READONLY);
    SetFileAttributesA((m_dir / "locked.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(STG_E_FILENOTFOUND, m_manager->DeleteBxLeaf(L"ro.txt", base.c_str(), 0));
    // A folder that still holds something is not removed, and the code is the same as for a
    // missing one. The open that follows shows that it is still there.
    EXPECT_EQ(STG_E_FILENOTFOUND, m_manager->DeleteBxTree(tov::Wide(m_dir / "full").c_str(), 0));
    Ptr<IBxTree> full;
    ASSERT_EQ(S_OK, OpenTree(m_dir / "full", &full));
    EXPECT_EQ(S_OK, full->DeleteBxTree(L"inner", 0));
    // The tree object "full" is still alive at this point, so holding a tree open does not keep
    // its folder from being deleted.
    EXPECT_EQ(S_OK, m_manager->DeleteBxTree(tov::Wide(m_dir / "full").c_str(), 0));
    EXPECT_FALSE(tov::FileExists(m_dir / "full"));
}

TEST_F(Disktrellis, DiskQueries)
{
    Ptr<IBxDiskTreeMgr> disks;
    ASSERT_EQ(S_OK, m_manager->QueryInterface(IID_IBxDiskTreeMgr, reinterpret_cast<void **>(&disks)));
    // The filler has the bits for T: (19) and Z: (25) set, so a mask that was not written fails
    // the checks below.
    DWORD mask = 0xDEADBEEF;
    ASSERT_EQ(S_OK, disks->GetFixedDisks(&mask));
    // C: and D: are the test computer's fixed disks; T: is a network drive, no Z:.
    EXPECT_EQ(0x0Cu, mask & 0x0C);
    // The bit number is the letter's distance from A, so C: and D: are bits 2 and 3, together
    // 0x0C, and T: is bit 19.
    EXPECT_EQ(0u, mask & (1u << ('T' - 'A')));
    EXPECT_EQ(0u, mask & (1u << ('Z' - 'A')));
    EXPECT_EQ(E_FAIL, disks->GetFixedDisks(nullptr));

    LPOLESTR name = nullptr;
    ASSERT_EQ(S_OK, disks->GetRecycleBinName(&name));
    EXPECT_EQ("RECYCLED", tov::Narrow(name));
    // The string belongs to the caller and is freed with COM's task allocator once it has been
    // compared.
    CoTaskMemFree(name);

    ULARGE_INTEGER total = {}, free = {}, callerFree, sysTotal, sysFree;
    // Drives are numbered from 0 for A:, so 2 is C:, and the 25 further down is Z:.
    ASSERT_EQ(S_OK, disks->GetDiskSpace(2, &total, &free));
    ASSERT_TRUE(GetDiskFreeSpaceExA("C:\\", &callerFree, &sysTotal, &sysFree));
    EXPECT_EQ(sysTotal.QuadPart, total.QuadPart);
    // Other programs may write to the disk between the two calls, so the free space may differ by
    // up to 64 MB. It is compared with the free space of the whole disk, not with the caller's
    // share.
    EXPECT_NEAR(static_cast<double>(sysFree.QuadPart), static_cast<double>(free.QuadPart), 64.0 * 1024 * 1024);
    // Values other than 0 show that the failed call clears both results.
    total.QuadPart = free.QuadPart = 7;
    EXPECT_EQ(STG_E_INVALIDPARAMETER, disks->GetDiskSpace(25, &total, &free));
    EXPECT_EQ(0u, total.QuadPart);
    EXPECT_EQ(0u, free.QuadPart);
}

TEST_F(Disktrellis, SpecialFoldersAreDrivePathsOfThisComputerOnce)
{
    const char *shellKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, shellKey, 0, KEY_ALL_ACCESS, &key));
    // The trailing backslash is there on purpose: the list is expected to give the path without
    // it.
    std::string own = m_dir / "Own Folder\\";
    RegSetValueExA(key, "TovanelOwn", 0, REG_SZ, reinterpret_cast<const BYTE *>(own.c_str()), own.size() + 1);
    // The sizes count the terminator: 14 characters and 1 for the network path, 10 and 1 for the
    // relative one. Both values are to be left out, since neither begins with a drive.
    RegSetValueExA(key, "TovanelNet", 0, REG_SZ, reinterpret_cast<const BYTE *>("\\\\server\\share"), 15);
    RegSetValueExA(key, "TovanelRel", 0, REG_SZ, reinterpret_cast<const BYTE *>("relative\\x"), 11);
    auto list = tov::ListSpecialTrees(m_manager);
    // Removed before the first check that can end the test, so they do not stay in the user's
    // registry. It also means that the second listing at the end can equal the first only if the
    // list was kept and not built anew.
    for (const char *name : {"TovanelOwn", "TovanelNet", "TovanelRel"})
        RegDeleteValueA(key, name);
    RegCloseKey(key);

    std::map<std::string, std::string> byName(list.begin(), list.end());
    char system[MAX_PATH], windows[MAX_PATH];
    GetSystemDirectoryA(system, MAX_PATH);
    GetWindowsDirectoryA(windows, MAX_PATH);
    EXPECT_EQ(system, byName["System"]);
    EXPECT_EQ(windows, byName["Windows"]);
    EXPECT_EQ(std::string(system) + "\\Drivers", byName["System Drivers"]);
    EXPECT_EQ(own.substr(0, own.size() - 1), byName["TovanelOwn"]);
    // count() is used because operator[] would add an empty entry for a missing name.
    EXPECT_EQ(0u, byName.count("TovanelNet"));
    EXPECT_EQ(0u, byName.count("TovanelRel"));
    char profile[MAX_PATH];
    ASSERT_TRUE(GetEnvironmentVariableA("USERPROFILE", profile, MAX_PATH));
    // Compared without case, as the environment and the list may spell the same folder
    // differently.
    EXPECT_EQ(0, lstrcmpiA(profile, byName["User Profile"].c_str())) << byName["User Profile"];
    std::set<std::string> paths;
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string &path = list[i].second;
        EXPECT_TRUE(path.size() >= 3 && path[1] == ':' && path[2] == '\\') << path;
        // Only a root such as "C:\" keeps its backslash, as the path would not name the root
        // without it.
        EXPECT_TRUE(path.size() == 3 || path.back() != '\\') << path;
        char upper[MAX_PATH];
        lstrcpynA(upper, path.c_str(), MAX_PATH);
        CharUpperA(upper);
        // insert() reports false for a path already in the set. The upper-case copy makes two
        // spellings of one folder count as the same.
        EXPECT_TRUE(paths.insert(upper).second) << "twice: " << path;
        if (i > 0) {
            // Strictly less means sorted without regard to case and also that no name comes twice.
            EXPECT_LT(_stricmp(list[i - 1].first.c_str(), list[i].first.c_str()), 0);
        }
    }
    // Built once per manager.
    EXPECT_EQ(list, tov::ListSpecialTrees(m_manager));
}

// Does without the fixture, so that the class is found through its registration alone.
TEST(DisktrellisCom, RegisteredAndCreatedByClassId)
{
    ASSERT_EQ(0, tov::RunProgram("regsvr32 /s \"" + tov::ProgramFolder() + "\\Disktrellis.dll\""));
    // S_FALSE, for a thread where COM is already running, is fine as well, and it too needs its
    // CoUninitialize.
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    {
        // The scope releases the interface pointers before CoUninitialize, after which the server
        // may be unloaded.
        CLSID clsid;
        ASSERT_EQ(S_OK, CLSIDFromProgID(L"Bexolt.Disktrellis.1", &clsid));
        EXPECT_TRUE(IsEqualCLSID(CLSID_Disktrellis, clsid));
        Ptr<IBxDiskTreeMgr> disks;
        ASSERT_EQ(S_OK, CoCreateInstance(CLSID_Disktrellis, nullptr, CLSCTX_INPROC_SERVER, IID_IBxDiskTreeMgr,
                                         reinterpret_cast<void **>(&disks)));
        Ptr<IBxStorageMgr> storage;
        // The storage interface is asked of the disk interface and not created anew, so one object
        // has to serve both.
        ASSERT_EQ(S_OK, disks->QueryInterface(IID_IBxStorageMgr, reinterpret_cast<void **>(&storage)));
        tov::TempDir dir;
        tov::WriteFileBytes(dir / "c.txt", "content");
        Ptr<IStream> stream;
        ASSERT_EQ(S_OK, storage->OpenStream(L"c.txt", tov::Wide(dir.Path()).c_str(), nullptr, 0x20, 0, &stream));
        EXPECT_EQ("content", tov::ReadAll(stream));
    }
    CoUninitialize();
}

} // namespace
