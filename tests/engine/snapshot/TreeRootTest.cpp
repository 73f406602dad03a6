// Tree roots and branches over the fake tree server: lazy reading, nested
// branches, missing paths, servers that fail or miscount.
#include "tests/engine/snapshot/SnapshotFixtures.h"

#include <gtest/gtest.h>

using namespace snaptest;
using tov::FakeTreeServer;

namespace {

// A live disk root over a small set of files on two drives. The members depend on those above
// them, so the root goes first and COM last. The drives are not added here, which leaves a test
// room to set faults beforehand.
struct LiveDisk {
    ComScope com;
    FakeTreeServer server;
    DiskType type;
    std::unique_ptr<CTreeRoot> root;
    CTreeBranch *drive = nullptr;

    LiveDisk()
    {
        server.AddFile("C:\\boot.ini", 5);
        server.AddFile("C:\\Windows\\System32\\kernel32.dll", 1000);
        server.AddFile("C:\\Data\\other.txt", 7);
        server.AddFile("C:\\Data\\Nested\\deep.txt", 9);
        // An empty folder has to be added as a tree. The folders above a file come into being with
        // the file.
        server.AddTree("C:\\Data\\Nested\\Inner");
        // The second argument is the 8.3 name, by which a search can find the folder too.
        server.AddTree("C:\\Program Files", "PROGRA~1");
        server.AddFile("C:\\Program Files\\App\\a.exe", 3);
        server.AddFile("D:\\d.txt", 1);
        // Must come before Init, which fails for a live root when no manager can be had.
        EXPECT_TRUE(server.Register(CLSID_FakeDisk));
        root.reset(CTreeRoot::Create(nullptr));
        EXPECT_TRUE(root->Init(&type, "Disk", 3, CTreeRoot::stateLive));
    }
    ~LiveDisk() { root.reset(); }

    // Room has to be reserved first, since AddTopBranch refuses more branches than that. The
    // second path can be replaced by one the server does not know; its branch keeps id 2.
    void AddDrives(const char *second = "D:\\")
    {
        root->ReserveTopBranches(2);
        drive = type.NewBranch(root.get(), 1, "C:\\", FALSE, "Drive C");
        EXPECT_TRUE(root->AddTopBranch(drive));
        EXPECT_TRUE(root->AddTopBranch(type.NewBranch(root.get(), 2, second, FALSE, "Drive D")));
    }
    CNNode *Find(const char *path) { return root->GetRootTree()->FindByPath(path); }
};

} // namespace

// A search reads the children of each folder on its way the first time it passes and keeps them as
// nodes. Later searches are answered from those nodes.
TEST(TreeRootTest, ChildrenAreReadOncePerNodeOnFirstSearch)
{
    LiveDisk d;
    d.AddDrives();
    EXPECT_STREQ("C:", d.drive->GetNode()->GetName());
    EXPECT_EQ(0, d.server.CountMethod("CountChildren")); // nothing read yet
    CNNode *dll = d.Find("C:\\Windows\\System32\\kernel32.dll");
    ASSERT_NE(nullptr, dll);
    EXPECT_EQ(1000u, dll->GetSize());
    EXPECT_EQ(d.drive, dll->GetBranch());
    // These three folders lie on the way to the file, so each is read once. C:\Data lies beside it
    // and stays unread.
    const char *read[] = {"C:\\", "C:\\Windows", "C:\\Windows\\System32"};
    for (const char *p : read)
        EXPECT_EQ(1, d.server.Count("CountChildren", p)) << p;
    EXPECT_EQ(0, d.server.Count("CountChildren", "C:\\Data"));
    // The same path in other letter case must give the same node without a single further call to
    // the server.
    size_t calls = d.server.calls.size();
    EXPECT_EQ(dll, d.Find("c:\\windows\\system32\\KERNEL32.DLL"));
    EXPECT_EQ(calls, d.server.calls.size());
    // 8.3 names of folders come from the server's property blocks.
    EXPECT_NE(nullptr, d.Find("C:\\PROGRA~1\\App\\a.exe"));
    // The root's children were sorted: folders with subfolders are not.
    CNVTree *system32 = d.Find("C:\\Windows\\System32")->AsTree();
    // System32 holds just a file and carries the sorted flag. The drive has subfolders and does
    // not, yet its children stand in name order, with the file in its place among the folders.
    EXPECT_NE(0u, system32->GetFlags() & NODE_SORTED);
    EXPECT_EQ(0u, d.drive->GetNode()->GetFlags() & NODE_SORTED);
    EXPECT_EQ("boot.ini Data/ Program Files/ Windows/", ChildNames(d.drive->GetNode()));
}

// The stored form must be complete, because the copy has no server to fall back on. Storing
// therefore reads each folder that no search has touched yet, and the copy is built from the bytes
// alone.
TEST(TreeRootTest, StoringReadsEverythingOnceAndALoadedRootNeverCallsTheServer)
{
    LiveDisk d;
    d.AddDrives();
    MemArchive mem;
    // The loading side below reads the record and the snapshot in this same order, as the archive
    // is one plain stream.
    d.root->SerializeRecord(mem.Store());
    d.root->SerializeSnapshot(mem.Store(), SilentStep());
    std::string bytes = mem.Bytes();
    EXPECT_EQ(CTreeRoot::stateWritten, d.root->GetState());
    const char *folders[] = {"C:\\", "C:\\Windows", "C:\\Windows\\System32", "C:\\Data", "C:\\Data\\Nested",
                             "C:\\Data\\Nested\\Inner", "C:\\Program Files", "C:\\Program Files\\App", "D:\\"};
    // Exactly one: 0 would mean a folder left out of the snapshot, 2 a folder read twice. The list
    // includes the empty folder Inner.
    for (const char *p : folders)
        EXPECT_EQ(1, d.server.Count("CountChildren", p)) << p;

    // From here on the number of calls must not change. The search for a missing name counts too,
    // since it must not send a loaded folder back to the server.
    size_t calls = d.server.calls.size();
    CTreeRoot copy;
    copy.Init(&d.type, "Disk", 3, CTreeRoot::stateLoaded);
    CArcArchive &ar = mem.Load(bytes);
    copy.SerializeRecord(ar);
    copy.SerializeSnapshot(ar, SilentStep());
    EXPECT_NE(nullptr, copy.GetRootTree()->FindByPath("C:\\Data\\Nested\\deep.txt"));
    EXPECT_EQ(nullptr, copy.GetRootTree()->FindByPath("C:\\Data\\missing"));
    EXPECT_EQ(calls, d.server.calls.size());
    // The copy was given no branches by hand, so id 2 and its node can only come from the archive.
    EXPECT_STREQ("D:", copy.FindBranchById(2)->GetNode()->GetName());
}

// The folder may or may not have been read when the branch is added, and the result must be the
// same. From the branch's top node down the nodes belong to it, while the folder above and its
// other children stay with the drive.
TEST(TreeRootTest, NestedBranchTakesOverItsSubtreeInEitherOrder)
{
    for (bool loadedFirst : {false, true}) {
        LiveDisk d;
        d.AddDrives();
        if (loadedFirst) {
            // Reads down to Inner, so that the nodes already exist under the drive's branch when
            // the nested one is added.
            ASSERT_NE(nullptr, d.Find("C:\\Data\\Nested\\Inner"));
        }
        CTreeBranch *nested = d.type.NewBranch(d.root.get(), 5, "C:\\Data\\Nested\\", FALSE, "Nested");
        ASSERT_TRUE(d.root->AddNestedBranch(nested));
        ASSERT_NE(nullptr, nested->GetNode()) << loadedFirst;
        EXPECT_STREQ("Nested", nested->GetNode()->GetName());
        EXPECT_STREQ("C:\\Data\\Nested", nested->GetBasePath());
        struct {
            const char *path;
            CTreeBranch *branch;
        } expect[] = {
            {"C:\\Data\\Nested", nested},
            {"C:\\Data\\Nested\\Inner", nested},
            {"C:\\Data\\Nested\\deep.txt", nested},
            {"C:\\Data", d.drive},
            {"C:\\Data\\other.txt", d.drive},
            {"C:\\Windows", d.drive},
        };
        for (auto &e : expect) {
            CNNode *n = d.Find(e.path);
            ASSERT_NE(nullptr, n) << e.path;
            EXPECT_EQ(e.branch, n->GetBranch()) << e.path << " loaded first: " << loadedFirst;
        }
        // Children of the nested branch are read through its own base path.
        EXPECT_EQ(nullptr, d.Find("C:\\Data\\Nested\\Inner\\none"));
        // Finding Inner earlier only took the listing of its parent. The search below Inner is
        // what opens it, hence one open in either order.
        EXPECT_EQ(1, d.server.Count("OpenBxTree", "C:\\Data\\Nested\\Inner"));
        EXPECT_EQ(3u, d.root->GetBranches().GetCount());
    }
}

// A nested branch on a drive or on the empty path would take everything from a top branch, so it
// is refused. The list covers other spellings of the same place: lower case, no backslash and a
// doubled one. A refusal must leave the branch count and the owner of the nodes as they were.
TEST(TreeRootTest, NestedBranchCannotTakeOverADriveOrTheWholeSnapshot)
{
    LiveDisk d;
    d.AddDrives();
    const char *paths[] = {"", "\\", "C:\\", "c:", "C:\\\\", "d:\\"};
    for (const char *p : paths) {
        CTreeBranch *b = d.type.NewBranch(d.root.get(), 9, p, FALSE, "Greedy");
        EXPECT_FALSE(d.root->AddNestedBranch(b)) << p;
    }
    EXPECT_EQ(2u, d.root->GetBranches().GetCount());
    EXPECT_EQ(d.drive, d.Find("C:\\Windows")->GetBranch());
    EXPECT_EQ(d.drive, d.drive->GetNode()->GetBranch());
}

// A base path the server does not know is no error: the branch is added and keeps its place among
// the items, but it has no top node and nothing appears in the tree. This holds for top and nested
// branches alike.
TEST(TreeRootTest, MissingBasePathGivesABranchWithoutTopNode)
{
    LiveDisk d;
    d.AddDrives("E:\\");
    CTreeBranch *e = d.root->FindBranchById(2);
    ASSERT_NE(nullptr, e);
    EXPECT_EQ(nullptr, e->GetNode());
    CTreeBranch *gone = d.type.NewBranch(d.root.get(), 3, "C:\\No Such Folder", FALSE, "Gone");
    EXPECT_TRUE(d.root->AddNestedBranch(gone));
    EXPECT_EQ(nullptr, gone->GetNode());
    EXPECT_EQ(3u, d.root->GetBranches().GetCount());
    // Index 2 is the third item, after the two drives.
    EXPECT_EQ(gone, d.root->GetItems().GetChild(2));
    // The root tree holds only the top node that exists.
    EXPECT_EQ(1u, d.root->GetRootTree()->GetChildCount());
}

// What a server counts and what it lists can differ, and either call can fail. A node must end up
// with just the children it really received, and be marked as read so that it does not ask again.
TEST(TreeRootTest, ServerThatMiscountsOrFailsLeavesConsistentNodes)
{
    LiveDisk d;
    // C:\Data has one folder and one file but reports 0 and 1, so just the file fits.
    d.server.OverrideCounts("C:\\Data", 0, 1);    // lists a folder it did not count
    d.server.OverrideCounts("C:\\Windows", 4, 4); // counts more than it lists
    d.server.FailOn("CountChildren", "C:\\Program Files");
    d.server.FailOn("EnumChildren", "D:\\");
    // The drives come after the faults, so that no folder is read before they apply.
    d.AddDrives();
    CNVTree *data = d.Find("C:\\Data")->AsTree();
    CNVTree *windows = d.Find("C:\\Windows")->AsTree();
    // Find stops at the folder without reading its children, so they are loaded here.
    data->EnsureLoaded();
    windows->EnsureLoaded();
    EXPECT_EQ("other.txt", ChildNames(data)); // the surplus folder is dropped
    EXPECT_EQ("System32/", ChildNames(windows));
    CNVTree *progs = d.Find("C:\\Program Files")->AsTree();
    // The first search tries to read the folder and fails. It still counts as loaded, so the
    // second search finds nothing without another call.
    EXPECT_EQ(nullptr, progs->FindChild("App"));
    EXPECT_TRUE(progs->IsLoaded());
    EXPECT_EQ(nullptr, progs->FindChild("App"));
    EXPECT_EQ(1, d.server.Count("CountChildren", "C:\\Program Files")); // not asked again
    EXPECT_EQ(nullptr, d.Find("D:\\d.txt"));
    // One live object also means that the trees and listings opened on the failing paths were
    // released.
    EXPECT_EQ(0, d.server.liveObjects - 1); // only the root's manager is still held
}

// Init reports the failure, but the root can still be used: a branch can be added to it and just
// gets no node.
TEST(TreeRootTest, WithoutAManagerEverythingFailsQuietly)
{
    ComScope com;
    // {6d1c2a55-...-ff}: served by nobody.
    const CLSID nobody = {0x6d1c2a55, 0x6a2b, 0x4c5e, {0x9e, 0x0f, 0x3a, 0x7b, 0x1c, 0x2d, 0x4e, 0xff}};
    DiskType type(nobody);
    CTreeRoot root;
    EXPECT_FALSE(root.Init(&type, "Disk", 3, CTreeRoot::stateLive));
    EXPECT_EQ(nullptr, root.GetTreeManager());
    // Room for one branch, which the last line of the test relies on when it adds a second.
    root.ReserveTopBranches(1);
    CTreeBranch *c = type.NewBranch(&root, 1, "C:\\", FALSE, "C");
    EXPECT_TRUE(root.AddTopBranch(c));
    EXPECT_EQ(nullptr, c->GetNode());
    EXPECT_EQ(nullptr, c->OpenTree(""));
    EXPECT_FALSE(c->GetTreeManager());
    // A root in another state needs no manager.
    CTreeRoot loaded;
    EXPECT_TRUE(loaded.Init(&type, "Disk", 3, CTreeRoot::stateLoaded));
    // No more top branches than reserved.
    EXPECT_FALSE(root.AddTopBranch(type.NewBranch(&root, 2, "D:\\", FALSE, "D")));
}
