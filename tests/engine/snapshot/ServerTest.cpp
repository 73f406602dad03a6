// Snapshots through the real storage servers: a fixture folder on D: and a
// fixture registry key.
#include "tests/engine/snapshot/SnapshotFixtures.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace snaptest;

namespace {

// Passing the storage server's class id makes live roots of this type read real folders through
// it.
struct RealDisk : DiskType {
    RealDisk() : DiskType(CLSID_Disktrellis) {}
};
struct RealReg : RegType {
    RealReg() : RegType(CLSID_Regtrellis) {}
};


// Gives the file its size without writing any data. An existing file at path is replaced, and size
// must fit a signed 64-bit offset.
bool MakeSparse(const std::string &path, ULONGLONG size)
{
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER pos;
    pos.QuadPart = static_cast<LONGLONG>(size);
    // SetEndOfFile puts the end at the current file pointer, so the pointer has to move first. The
    // handle is closed whether or not this succeeds.
    bool ok = SetFilePointerEx(h, pos, nullptr, FILE_BEGIN) && SetEndOfFile(h);
    CloseHandle(h);
    return ok;
}

} // namespace

class ServerTest : public ::testing::Test {
protected:
    // As the first member, com starts COM before the rest of the fixture is built and ends it
    // after the types and roots of the test body are gone.
    ComScope com;
    tov::TempDir dir{tov::SecondDrive()};
    std::string rel; // the fixture below D:\ (no drive)

    void SetUp() override
    {
        rel = dir.Path().substr(3);
        ASSERT_TRUE(tov::WriteFileBytes(dir / "a.txt", "12345"));
        // The folder name has a space and more than eight characters, so on a volume that makes
        // 8.3 names its short form differs from it.
        ASSERT_TRUE(tov::MakeDirs(dir / "Nested Folder\\Inner"));
        ASSERT_TRUE(tov::WriteFileBytes(dir / "Nested Folder\\Inner\\deep.txt", "1234567"));
        ASSERT_TRUE(tov::WriteFileBytes(dir / "Nested Folder\\n.txt", "1"));
        ASSERT_TRUE(tov::MakeDirs(dir / "Other"));
        ASSERT_TRUE(tov::WriteFileBytes(dir / "Other\\o.txt", "12"));
    }
};

TEST_F(ServerTest, NestedBranchBelowADriveRootInEitherOrder)
{
    for (bool loadedFirst : {false, true}) {
        RealDisk type;
        CTreeRoot root;
        ASSERT_TRUE(root.Init(&type, "Disk", 3, CTreeRoot::stateLive));
        // Counts only what AddTopBranch will add; the nested branch goes in through
        // AddNestedBranch and is not included.
        root.ReserveTopBranches(1);
        CTreeBranch *drive = type.NewBranch(&root, 1, "D:\\", TRUE, "Drive D Root Directory");
        ASSERT_TRUE(root.AddTopBranch(drive));
        ASSERT_NE(nullptr, drive->GetNode());
        EXPECT_STREQ("D:", drive->GetNode()->GetName());
        const std::string nestedPath = dir / "Nested Folder";
        // This lookup creates the nodes down to deep.txt while the drive is the only branch, so
        // AddNestedBranch has to rebind nodes that exist. In the other pass the nodes below the
        // folder must get the nested branch as they are read.
        if (loadedFirst) {
            ASSERT_NE(nullptr, root.GetRootTree()->FindByPath((nestedPath + "\\Inner\\deep.txt").c_str()));
        }
        CTreeBranch *nested = type.NewBranch(&root, 2, nestedPath.c_str(), TRUE, "Nested");
        ASSERT_TRUE(root.AddNestedBranch(nested));
        ASSERT_NE(nullptr, nested->GetNode());
        struct {
            std::string path;
            CTreeBranch *branch;
        } expect[] = {
            {nestedPath, nested},
            {nestedPath + "\\Inner", nested},
            {nestedPath + "\\Inner\\deep.txt", nested},
            {nestedPath + "\\n.txt", nested},
            {dir / "Other", drive},
            {dir / "a.txt", drive},
            {dir.Path(), drive},
        };
        for (auto &e : expect) {
            CNNode *n = root.GetRootTree()->FindByPath(e.path.c_str());
            ASSERT_NE(nullptr, n) << e.path;
            EXPECT_EQ(e.branch, n->GetBranch()) << e.path << " loaded first: " << loadedFirst;
        }
        EXPECT_EQ(7u, root.GetRootTree()->FindByPath((nestedPath + "\\Inner\\deep.txt").c_str())->GetSize());
        // The folder is also found by its 8.3 name, as Windows gives it.
        char shortPath[MAX_PATH];
        ASSERT_NE(0u, GetShortPathNameA(nestedPath.c_str(), shortPath, sizeof shortPath));
        EXPECT_EQ(nested->GetNode(), root.GetRootTree()->FindByPath(shortPath)) << shortPath;
    }
}

TEST_F(ServerTest, StoreThenLoadGivesTheSameTree)
{
    // 0x140000000 is 5 * 2^30. A size cut to 32 bits would come back as 0x40000000, which is 1
    // GiB.
    ASSERT_TRUE(MakeSparse(dir / "big.vhd", 0x140000000ull)); // 5 GiB, sparse
    RealDisk type;
    CTreeRoot root;
    ASSERT_TRUE(root.Init(&type, "Disk", 3, CTreeRoot::stateLive));
    root.ReserveTopBranches(2);
    CTreeBranch *top = type.NewBranch(&root, 1, dir.Path().c_str(), TRUE, "Fixture");
    ASSERT_TRUE(root.AddTopBranch(top));
    ASSERT_NE(nullptr, top->GetNode());
    CTreeBranch *missing = type.NewBranch(&root, 2, (dir / "no such folder").c_str(), TRUE, "Missing");
    // A branch whose folder does not exist is still added: it stays in the list with a null node,
    // and the copy must bring it back the same way.
    ASSERT_TRUE(root.AddTopBranch(missing));
    EXPECT_EQ(nullptr, missing->GetNode());
    EXPECT_EQ(2u, root.GetBranches().GetCount());

    MemArchive mem;
    root.SerializeRecord(mem.Store());
    // Nothing here has looked below the top node yet, so storing also has to read the rest of the
    // live tree from the server.
    root.SerializeSnapshot(mem.Store(), SilentStep());
    std::string bytes = mem.Bytes();
    EXPECT_EQ(0x140000000ull, top->GetNode()->FindChild("big.vhd")->GetSize());

    CTreeRoot copy;
    CArcArchive &ar = mem.Load(bytes);
    copy.SerializeRecord(ar);
    copy.SerializeSnapshot(ar, SilentStep());
    EXPECT_EQ(CTreeRoot::stateLoaded, copy.GetState());
    ExpectSameTree(root.GetRootTree(), copy.GetRootTree(), "");
    ASSERT_EQ(2u, copy.GetBranches().GetCount());
    EXPECT_EQ(nullptr, copy.FindBranchById(2)->GetNode());
    EXPECT_EQ(0x140000000ull, copy.FindBranchById(1)->GetNode()->FindChild("big.vhd")->GetSize());
}

TEST(ServerRegistryTest, RegistryBranchOverAFixtureKey)
{
    ComScope com;
    tov::TempRegKey key;
    HKEY sub = nullptr;
    // RegCreateKeyA creates both levels and returns the handle of the last one, so Text goes into
    // Sub\Deeper, not into Sub.
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyA(key.Key(), "Sub\\Deeper", &sub));
    // The 6 bytes are five letters and the terminator, so the size checked for Text below is 6.
    RegSetValueExA(sub, "Text", 0, REG_SZ, reinterpret_cast<const BYTE *>("hello"), 6);
    RegCloseKey(sub);
    DWORD n = 42;
    RegSetValueExA(key.Key(), "Number", 0, REG_DWORD, reinterpret_cast<const BYTE *>(&n), sizeof n);
    RegSetValueExA(key.Key(), "sub", 0, REG_SZ, reinterpret_cast<const BYTE *>("x"), 2); // a value named like a key

    RealReg type;
    CTreeRoot root;
    ASSERT_TRUE(root.Init(&type, "Registry", 2, CTreeRoot::stateLive));
    root.ReserveTopBranches(1);
    CTreeBranch *b = type.NewBranch(&root, 1, key.FullPath().c_str(), FALSE, "Fixture");
    ASSERT_TRUE(root.AddTopBranch(b));
    CNVBTree *top = b->GetNode();
    ASSERT_NE(nullptr, top);
    EXPECT_STREQ(key.FullPath().c_str(), top->GetName());
    CNNode *text = top->FindByPath("Sub\\Deeper\\Text");
    ASSERT_NE(nullptr, text);
    EXPECT_EQ(6u, text->GetSize());
    EXPECT_EQ(4u, top->FindChild("Number")->GetSize());
    EXPECT_NE(0u, top->GetFlags() & NODE_SORTED);
    // Children are ordered by name without regard to case, and the slash marks a key. Sub and sub
    // compare equal, so their kind decides.
    EXPECT_EQ("Number Sub/ sub", ChildNames(top));
    EXPECT_TRUE(top->FindChild("SUB")->IsSubtree()); // the key sorts before the value
    EXPECT_EQ(b, top->FindByPath("Sub\\Deeper")->GetBranch());
}
