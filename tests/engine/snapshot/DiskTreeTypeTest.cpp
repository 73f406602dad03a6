// The disk tree type's unload services: the space check (with a disk
// manager that reports what the test says), the shortcut fix on real shell
// links, and the folder maker.
#include <gtest/gtest.h>

#include "engine/snapshot/DiskTreeType.h"
#include "engine/snapshot/Machine.h"
#include "engine/snapshot/TreeBranch.h"
#include "engine/snapshot/TreeRoot.h"

#include "engine/tasks/services/PathMap.h"

#include "servers/contract/BxContract.h"
#include "tests/support/MessageBoxCapture.h"
#include "tests/support/TestSupport.h"

#include <shlobj.h>
#include <shobjidl.h>

#include <map>
#include <string>

namespace {

// A disk manager whose drives have the free bytes the test gives.
class FakeDiskManager : public IBxDiskTreeMgr {
public:
    // Answers for the two interfaces it has and, as COM requires, adds a reference for the caller
    // and clears the pointer on failure.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void **ppv) override
    {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IBxDiskTreeMgr)) {
            *ppv = this;
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_refs; }
    // Doesn't delete at zero: the object is a member of TestDiskType and not on the heap. The
    // count is kept so a test can see whether the code under test gave its reference back.
    ULONG STDMETHODCALLTYPE Release() override { return --m_refs; }
    HRESULT STDMETHODCALLTYPE GetFixedDisks(DWORD *mask) override
    {
        *mask = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetRecycleBinName(LPOLESTR *name) override { return E_FAIL; }
    HRESULT STDMETHODCALLTYPE GetDiskSpace(DWORD drive, ULARGE_INTEGER *total, ULARGE_INTEGER *free) override
    {
        // Recorded before the lookup, so drives that fail are listed as well. Drives are numbered
        // from A: = 0, which makes C: 2 and D: 3.
        asked.push_back(drive);
        auto it = freeBytes.find(drive);
        // A drive the test didn't set up fails like an invalid one, with both sizes zero.
        if (it == freeBytes.end()) {
            total->QuadPart = free->QuadPart = 0;
            return STG_E_INVALIDPARAMETER;
        }
        total->QuadPart = it->second * 2;
        free->QuadPart = it->second;
        return S_OK;
    }

    std::map<DWORD, ULONGLONG> freeBytes;
    std::vector<DWORD> asked;
    ULONG m_refs = 1;
};

// Replaces the creation of the real disk manager, so CheckSpace() runs unchanged against chosen
// numbers.
class TestDiskType : public CDiskTreeType {
public:
    FakeDiskManager mgr;
    bool noManager = false;

protected:
    // The caller gets a reference of its own and has to release it; the count goes from 1 to 2 and
    // back.
    IBxDiskTreeMgr *CreateDiskManager() override
    {
        if (noManager)
            return nullptr;
        mgr.AddRef();
        return &mgr;
    }
};

const ULONGLONG MB = 1048576;

TEST(CheckSpace, Boundary)
{
    // The odd 12345 bytes keep the limit off a whole megabyte, so a comparison in rounded
    // megabytes would fail the rows that differ by one byte.
    const ULONGLONG free = 700 * MB + 12345;
    struct {
        const char *what;
        ULONGLONG needed;
        int answer;
        BOOL result;
        size_t boxes;
    } cases[] = {
        {"exactly enough with the margin", free - MB, IDYES, TRUE, 0},
        {"one byte more asks, Yes goes on", free - MB + 1, IDYES, TRUE, 1},
        {"one byte more asks, No stops", free - MB + 1, IDNO, FALSE, 1},
        {"nothing", 0, IDNO, TRUE, 0},
    };
    for (const auto &c : cases) {
        TestDiskType type;
        // A new object for each row, so the reference count starts at 1 again.
        type.mgr.freeBytes[2] = free;
        CSpaceMap map;
        map["C:"] = c.needed;
        tov::MessageBoxCapture boxes(c.answer);
        EXPECT_EQ(c.result, type.CheckSpace(map)) << c.what;
        EXPECT_EQ(c.boxes, boxes.Count()) << c.what;
        if (boxes.Count()) {
            EXPECT_EQ(UINT(MB_YESNO), boxes.Boxes()[0].type & MB_TYPEMASK) << c.what;
        }
        // Checked for both answers and without a question, so no way out of CheckSpace() may skip
        // the release.
        EXPECT_EQ(1u, type.mgr.m_refs) << "the manager is released";
    }
}

TEST(CheckSpace, NoStopsAtThatDriveAndTheTextShowsMegabytes)
{
    TestDiskType type;
    type.mgr.freeBytes[2] = 3072 * MB;  // C:
    type.mgr.freeBytes[3] = 10 * MB;    // D:
    CSpaceMap map;
    // More than 4 GB: the sizes are 64-bit, the inserts 32-bit megabytes.
    map["C:"] = 5120 * MB;
    // D: is short of space too, so a loop that went on after No would show a second box.
    map["D:"] = 100 * MB;
    tov::MessageBoxCapture boxes(IDNO);
    EXPECT_FALSE(type.CheckSpace(map));
    ASSERT_EQ(1u, boxes.Count());
    EXPECT_EQ("Not enough disk space on drive C:. Only 3072 megabytes are available and 5121 megabytes are needed. "
              "Do you want to continue anyway?",
              boxes.LastText());
    EXPECT_EQ(std::vector<DWORD>{2}, type.mgr.asked) << "D: is not looked at after No";
}

// "c:" must lead to drive 2 just like "C:"; a drive number worked out from the bare letter would
// differ.
TEST(CheckSpace, LowerCaseKeyIsStillChecked)
{
    TestDiskType type;
    type.mgr.freeBytes[2] = 10 * MB;
    CSpaceMap map;
    map["c:"] = 50 * MB;
    tov::MessageBoxCapture boxes(IDNO);
    EXPECT_FALSE(type.CheckSpace(map));
    EXPECT_EQ(1u, boxes.Count());
    EXPECT_EQ(std::vector<DWORD>{2}, type.mgr.asked);
}

// When the free space can't be found out, the check passes without a question, even though No is
// the answer waiting. The first call fails in GetDiskSpace(), the second has no manager at all.
TEST(CheckSpace, UnknownDriveAndMissingManagerPass)
{
    TestDiskType type;
    CSpaceMap map;
    map["Q:"] = 50 * MB;
    tov::MessageBoxCapture boxes(IDNO);
    EXPECT_TRUE(type.CheckSpace(map));
    type.noManager = true;
    EXPECT_TRUE(type.CheckSpace(map));
    EXPECT_EQ(0u, boxes.Count());
}

TEST(AddSpaceNeeded, OneUpperCaseKeyPerDrive)
{
    // Declared before machine and so destroyed after it, since the machine's root is given the
    // address of type.
    TestDiskType type;
    CMachine machine;
    CTreeRoot *root = CTreeRoot::Create(&machine);
    machine.AddTreeRoot(root);
    root->Init(&type, "Disk", 3, CTreeRoot::stateLoaded);
    // The two spellings of C: must be added under one key. A network path and an empty path have
    // no drive letter, so they may not add a key.
    const char *const paths[] = {"c:\\Docs", "C:\\Program Files", "D:\\", "\\\\server\\share", ""};
    CSpaceMap map;
    // Above 4 GB, so a sum cut to 32 bits would show. It grows by one for each path, which tells
    // the paths apart in the totals: C: gets sizes 0 and 1 more than 5 GB, D: gets 2 more.
    ULONGLONG size = 5ull << 30;
    for (const char *path : paths) {
        CTreeBranch *branch = type.NewBranch(root, 1, path, FALSE, "b");
        type.AddSpaceNeeded(map, branch, size);
        // The map keeps a drive key and a size, so the branch isn't needed after the call.
        delete branch;
        size += 1;
    }
    ASSERT_EQ(2u, map.size());
    EXPECT_EQ((5ull << 30) * 2 + 1, map["C:"]);
    EXPECT_EQ((5ull << 30) + 2, map["D:"]);
}

// ---- shortcuts

class ShortcutTest : public ::testing::Test {
protected:
    // COM has to be initialized on the thread before CoCreateInstance() can make a shell link;
    // TearDown() balances the call.
    void SetUp() override { CoInitialize(nullptr); }
    void TearDown() override { CoUninitialize(); }

    // Returns void because the ASSERT macros return from the function they stand in. A failure
    // there ends the helper, not the test that called it.
    void MakeLink(const std::string &lnk, const std::string &target, const std::string &folder,
                  const std::string &icon)
    {
        IShellLinkA *link = nullptr;
        ASSERT_EQ(S_OK, CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                         reinterpret_cast<void **>(&link)));
        link->SetPath(target.c_str());
        link->SetWorkingDirectory(folder.c_str());
        link->SetIconLocation(icon.c_str(), 2);
        IPersistFile *file = nullptr;
        ASSERT_EQ(S_OK, link->QueryInterface(IID_IPersistFile, reinterpret_cast<void **>(&file)));
        // IPersistFile takes wide paths even though the link is used through its ANSI interface,
        // so the path is converted first.
        WCHAR wide[MAX_PATH];
        MultiByteToWideChar(CP_ACP, 0, lnk.c_str(), -1, wide, MAX_PATH);
        ASSERT_EQ(S_OK, file->Save(wide, TRUE));
        file->Release();
        link->Release();
    }

    // Reads the link from the file through a new object, so the values are those saved and not
    // those still held in memory.
    void ReadLink(const std::string &lnk, std::string *target, std::string *folder, std::string *icon, int *index)
    {
        IShellLinkA *link = nullptr;
        ASSERT_EQ(S_OK, CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                         reinterpret_cast<void **>(&link)));
        IPersistFile *file = nullptr;
        ASSERT_EQ(S_OK, link->QueryInterface(IID_IPersistFile, reinterpret_cast<void **>(&file)));
        WCHAR wide[MAX_PATH];
        MultiByteToWideChar(CP_ACP, 0, lnk.c_str(), -1, wide, MAX_PATH);
        ASSERT_EQ(S_OK, file->Load(wide, STGM_READ));
        char buf[MAX_PATH];
        // Filled again before each call, so a getter that writes nothing gives "garbage" and not
        // the previous answer.
        strcpy(buf, "garbage");
        // The raw path is the stored one, without expansion of environment variables.
        link->GetPath(buf, sizeof buf, nullptr, SLGP_RAWPATH);
        *target = buf;
        strcpy(buf, "garbage");
        link->GetWorkingDirectory(buf, sizeof buf);
        *folder = buf;
        strcpy(buf, "garbage");
        *index = -1;
        link->GetIconLocation(buf, sizeof buf, index);
        *icon = buf;
        file->Release();
        link->Release();
    }

    // Old and new locations have separate roots, so a mapped path differs from its start and not
    // just in a folder name.
    tov::TempDir oldDir{"C:\\"};
    tov::TempDir newDir{tov::SecondDrive()};
};

TEST_F(ShortcutTest, MappedPathsAreRewritten)
{
    const std::string oldApp = oldDir / "App", newApp = newDir / "App";
    ASSERT_TRUE(tov::MakeDirs(oldApp));
    ASSERT_TRUE(tov::MakeDirs(newApp));
    ASSERT_TRUE(tov::WriteFileBytes(oldApp + "\\app.exe", "MZ"));
    ASSERT_TRUE(tov::WriteFileBytes(newApp + "\\app.exe", "MZ"));
    const std::string lnk = newDir / "App.lnk";
    MakeLink(lnk, oldApp + "\\app.exe", oldApp, oldApp + "\\app.exe");

    CPathMap map;
    // One entry for the folder covers all three places: the working directory equals it, while
    // target and icon lie below it.
    ASSERT_TRUE(map.Add(oldApp.c_str(), newApp.c_str()));
    EXPECT_TRUE(CDiskTreeType::FixShortcutPaths(map, lnk.c_str()));

    std::string target, folder, icon;
    int index = 0;
    ReadLink(lnk, &target, &folder, &icon, &index);
    // Windows paths are compared without regard to case, as the shell may change the case of what
    // it stores.
    EXPECT_STRCASEEQ((newApp + "\\app.exe").c_str(), target.c_str());
    EXPECT_STRCASEEQ(newApp.c_str(), folder.c_str());
    EXPECT_STRCASEEQ((newApp + "\\app.exe").c_str(), icon.c_str());
    EXPECT_EQ(2, index) << "the icon index is kept";
}

TEST_F(ShortcutTest, UnmappedLinkIsNotSavedAgain)
{
    const std::string oldApp = oldDir / "App";
    ASSERT_TRUE(tov::MakeDirs(oldApp));
    ASSERT_TRUE(tov::WriteFileBytes(oldApp + "\\app.exe", "MZ"));
    const std::string lnk = oldDir / "App.lnk";
    MakeLink(lnk, oldApp + "\\app.exe", oldApp, oldApp + "\\app.exe");
    // The bytes are kept from before both calls, so a save by either one that changed the file
    // would show at the end.
    std::string before;
    ASSERT_TRUE(tov::ReadFileBytes(lnk, &before));

    CPathMap empty;
    EXPECT_FALSE(CDiskTreeType::FixShortcutPaths(empty, lnk.c_str()));
    // A map that isn't empty but has no entry for these paths takes a different way than the empty
    // one and must also report that nothing changed.
    CPathMap elsewhere;
    ASSERT_TRUE(elsewhere.Add("C:\\Nowhere", "D:\\Somewhere"));
    EXPECT_FALSE(CDiskTreeType::FixShortcutPaths(elsewhere, lnk.c_str()));

    std::string after;
    ASSERT_TRUE(tov::ReadFileBytes(lnk, &after));
    EXPECT_EQ(before, after);
}

// Success means that the folder exists afterwards, whether or not it had to be made.
TEST(CreateDirectoryPath, MakesParentsAndRefusesFiles)
{
    tov::TempDir dir;
    const std::string deep = dir / "a\\b\\c";
    EXPECT_TRUE(CDiskTreeType::CreateDirectoryPath(deep.c_str()));
    EXPECT_TRUE(GetFileAttributesA(deep.c_str()) & FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_TRUE(CDiskTreeType::CreateDirectoryPath(deep.c_str())) << "an existing folder";
    // A file is in the way, first as the folder itself and then as a parent. In both cases the
    // answer is FALSE, since a file can't serve as a folder.
    ASSERT_TRUE(tov::WriteFileBytes(dir / "file", "x"));
    EXPECT_FALSE(CDiskTreeType::CreateDirectoryPath((dir / "file").c_str()));
    EXPECT_FALSE(CDiskTreeType::CreateDirectoryPath((dir / "file\\sub").c_str()));
}

} // namespace
