// Branch storage operations: the exact path, name and mode that reach the
// server, with and without an open parent; base paths.
#include "engine/snapshot/Change.h"
#include "engine/snapshot/OpenItem.h"
#include "tests/engine/snapshot/SnapshotFixtures.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <type_traits>

using namespace snaptest;
using tov::FakeTreeServer;

namespace {

// A node as the storage operations see a journal node: a snapshot node that
// also carries the path of its parent below the branch.
template <class Base>
struct JournalNode : Base, CChange {
    // The flags follow from the base type at compile time: a folder starts as a subtree, a leaf as
    // already loaded. The CChange part holds the parent path.
    JournalNode(LPCSTR name, LPCSTR parentPath) : Base(NodeFlagsOf()), CChange(nullptr)
    {
        this->SetName(name);
        SetParentPath(parentPath);
    }
    // Gives code that holds only the node a way to the parent path.
    CChange *AsChange() override { return this; }
    static DWORD NodeFlagsOf() { return std::is_base_of<CNVTree, Base>::value ? NODE_SUBTREE : NODE_LOADED; }
};
typedef JournalNode<CDiskTree> Folder;
typedef JournalNode<CDiskLeaf> File;

// One live disk root with a single branch, served by the fake. The order of the members matters:
// COM starts before the server and stops after it, and the type outlives the root that was
// initialised with its address.
struct Storage {
    ComScope com;
    FakeTreeServer server;
    DiskType type;
    std::unique_ptr<CTreeRoot> root;
    CTreeBranch *branch;
    Folder folder{"Sub", "Dir"};
    File file{"f.txt", "Dir"};
    Folder unnamed{"", ""};
    // Nested nodes: their parent is open, so they carry no path.
    Folder nestedFolder{"Sub", ""};
    File nestedFile{"f.txt", ""};

    explicit Storage(const char *base = "C:\\Base")
    {
        // The files stay the same whatever base is passed in. C:\c.txt is there for the test whose
        // base is the drive itself.
        server.AddFile("C:\\Base\\Dir\\Sub\\f.txt", 4);
        server.AddFile("C:\\Base\\Dir\\f.txt", 4);
        server.AddFile("C:\\Base\\top.txt", 4);
        server.AddFile("C:\\Temp\\t.ini", 4);
        server.AddFile("C:\\c.txt", 1);
        // Registration comes before Init, because a root in the live state looks for its tree
        // manager there.
        EXPECT_TRUE(server.Register(CLSID_FakeDisk));
        root.reset(CTreeRoot::Create(nullptr));
        root->Init(&type, "Disk", 3, CTreeRoot::stateLive);
        branch = type.NewBranch(root.get(), 1, base, FALSE, "Base");
        root->GetBranches().Add(branch);
    }
    // Drops the root while the server, the type and COM are all still alive.
    ~Storage() { root.reset(); }
    std::string Last() { return server.calls.empty() ? "(none)" : server.calls.back(); }
};

// Turns a returned interface into pass or fail and gives its reference back, so that a table row
// can be a single expression and leaves nothing open.
template <class I>
bool Drop(I *p)
{
    if (!p)
        return false;
    p->Release();
    return true;
}

} // namespace

// Without an open parent the manager gets the base path, the parent path and the name: Sub with
// parent path Dir under C:\Base is opened as C:\Base\Dir\Sub. For a leaf, name and folder are
// separate arguments, and an empty parent path means the base itself. With an open parent the call
// goes to that tree and carries the name alone.
TEST(StorageTest, PathsAndNamesReachTheServer)
{
    Storage s;
    // Stays open through the whole table as the parent for the rows that need one, and is released
    // after the loop. Some of those rows pass a node that still carries the path Dir; the expected
    // calls show that the path is then ignored.
    IBxTree *dir = s.branch->OpenTree("Dir");
    ASSERT_NE(nullptr, dir);
    EXPECT_EQ("Mgr.OpenBxTree(C:\\Base\\Dir, 0x20)", s.Last());
    struct Case {
        const char *what;
        std::function<bool()> op;
        const char *call;
    } cases[] = {
        {"open tree, no parent", [&] { return Drop(s.branch->OpenChildTree(nullptr, s.folder)); },
         "Mgr.OpenBxTree(C:\\Base\\Dir\\Sub, 0x20)"},
        {"open tree, parent", [&] { return Drop(s.branch->OpenChildTree(dir, s.nestedFolder)); },
         "Tree[C:\\Base\\Dir].OpenBxTree(Sub, 0x20)"},
        {"open top node", [&] { return Drop(s.branch->OpenChildTree(nullptr, s.unnamed)); },
         "Mgr.OpenBxTree(C:\\Base, 0x20)"},
        {"open leaf", [&] { return Drop(s.branch->OpenLeaf("top.txt", "")); },
         "Mgr.OpenBxLeaf(top.txt, C:\\Base, 0x20)"},
        {"open leaf, no parent", [&] { return Drop(s.branch->OpenChildLeaf(nullptr, s.file)); },
         "Mgr.OpenBxLeaf(f.txt, C:\\Base\\Dir, 0x20)"},
        {"open leaf, parent", [&] { return Drop(s.branch->OpenChildLeaf(dir, s.file)); },
         "Tree[C:\\Base\\Dir].OpenBxLeaf(f.txt, 0x20)"},
        {"create tree", [&] { return Drop(s.branch->CreateTree("New\\Deep", 44, nullptr)); },
         "Mgr.CreateBxTree(C:\\Base\\New\\Deep, 0x1021, 44)"},
        {"create tree, no parent", [&] { return Drop(s.branch->CreateChildTree(nullptr, s.folder, 44, nullptr)); },
         "Mgr.CreateBxTree(C:\\Base\\Dir\\Sub, 0x1021, 44)"},
        {"create tree, parent", [&] { return Drop(s.branch->CreateChildTree(dir, s.folder, 44, nullptr)); },
         "Tree[C:\\Base\\Dir].CreateBxTree(Sub, 0x1021, 44)"},
        {"create leaf", [&] { return Drop(s.branch->CreateLeaf("n.txt", "", 44, nullptr)); },
         "Mgr.CreateBxLeaf(n.txt, C:\\Base, 0x1021, 44)"},
        {"create leaf, no parent", [&] { return Drop(s.branch->CreateChildLeaf(nullptr, s.file, 44, nullptr)); },
         "Mgr.CreateBxLeaf(f.txt, C:\\Base\\Dir, 0x1021, 44)"},
        {"create leaf, parent", [&] { return Drop(s.branch->CreateChildLeaf(dir, s.nestedFile, 44, nullptr)); },
         "Tree[C:\\Base\\Dir].CreateBxLeaf(f.txt, 0x1021, 44)"},
        {"create leaf at a full path", [&] {
             // This call takes a full folder path, so the branch's base is left out and C:\Temp
             // arrives unchanged. It returns an item instead of an interface, which is why the row
             // deletes it and does not use Drop.
             COpenItem *item = s.branch->CreateLeafAt("merge.tmp", "C:\\Temp", 8, nullptr);
             bool ok = item && item->GetKind() == COpenItem::kindLeaf;
             delete item;
             return ok;
         },
         "Mgr.CreateBxLeaf(merge.tmp, C:\\Temp, 0x1021, 8)"},
        {"delete tree, no parent", [&] { return !!s.branch->DeleteTree(nullptr, s.folder); },
         "Mgr.DeleteBxTree(C:\\Base\\Dir\\Sub, 0x0)"},
        {"delete tree, parent", [&] { return !!s.branch->DeleteTree(dir, s.folder); },
         "Tree[C:\\Base\\Dir].DeleteBxTree(Sub, 0x0)"},
        {"delete leaf, no parent", [&] { return !!s.branch->DeleteLeaf(nullptr, s.file); },
         "Mgr.DeleteBxLeaf(f.txt, C:\\Base\\Dir, 0x0)"},
        {"delete leaf at the top", [&] { return !!s.branch->DeleteLeaf(nullptr, s.nestedFile); },
         "Mgr.DeleteBxLeaf(f.txt, C:\\Base, 0x0)"},
        {"delete leaf, parent", [&] { return !!s.branch->DeleteLeaf(dir, s.file); },
         "Tree[C:\\Base\\Dir].DeleteBxLeaf(f.txt, 0x0)"},
    };
    // The log is checked right after each operation, before the next row adds to it. EXPECT lets
    // the remaining rows run after a failure, and the label tells which row it was.
    for (const Case &c : cases) {
        EXPECT_TRUE(c.op()) << c.what;
        EXPECT_EQ(c.call, s.Last()) << c.what;
    }
    dir->Release();
}

TEST(StorageTest, RootBasePathGetsNoSecondBackslash)
{
    Storage s("C:\\");
    EXPECT_STREQ("C:\\", s.branch->GetBasePath());
    File c("c.txt", "");
    EXPECT_TRUE(Drop(s.branch->OpenChildLeaf(nullptr, c)));
    EXPECT_EQ("Mgr.OpenBxLeaf(c.txt, C:\\, 0x20)", s.Last());
    EXPECT_TRUE(Drop(s.branch->OpenTree("")));
    EXPECT_EQ("Mgr.OpenBxTree(C:\\, 0x20)", s.Last());
    EXPECT_STREQ("C:\\Base", s.branch->BuildPath("Base"));
}

// The item calls wrap the tree and leaf operations and choose between them by the node they get: a
// folder is opened or created as a tree, a file as a leaf. The parent is an item too, or null to
// go through the manager.
TEST(StorageTest, ItemsOpenCreateDeleteAndFail)
{
    Storage s;
    COpenItem *dir = s.branch->OpenItem(nullptr, s.folder);
    ASSERT_NE(nullptr, dir);
    EXPECT_EQ(COpenItem::kindTree, dir->GetKind());
    // The last call is Info and not the open, so OpenItem has already fetched the information
    // before it returns.
    EXPECT_EQ("Tree[C:\\Base\\Dir\\Sub].Info(0x1)", s.Last());
    ASSERT_NE(nullptr, dir->GetInfo());
    EXPECT_EQ(static_cast<DWORD>(BXTYPE_TREE), dir->GetInfo()->dwType);
    // The number of calls is compared, since a repeated Info would leave the same text at the end
    // of the log.
    size_t calls = s.server.calls.size();
    dir->GetInfo(); // fetched once
    EXPECT_EQ(calls, s.server.calls.size());

    File f("f.txt", "");
    COpenItem *leaf = s.branch->OpenItem(dir, f);
    ASSERT_NE(nullptr, leaf);
    // 4 is the size the fixture gave to Dir\Sub\f.txt, so the leaf was found through the open
    // folder.
    EXPECT_EQ(4u, leaf->GetInfo()->cbSize.QuadPart);
    File n("new.txt", "");
    COpenItem *made = s.branch->CreateItem(dir, n, 44, nullptr);
    ASSERT_NE(nullptr, made);
    // Here the create itself is the last call: unlike OpenItem, CreateItem does not go on to ask
    // for Info.
    EXPECT_EQ("Tree[C:\\Base\\Dir\\Sub].CreateBxLeaf(new.txt, 0x1021, 44)", s.Last());
    EXPECT_TRUE(s.branch->DeleteLeafItem(dir, n));
    EXPECT_EQ("Tree[C:\\Base\\Dir\\Sub].DeleteBxLeaf(new.txt, 0x0)", s.Last());
    EXPECT_TRUE(s.branch->DeleteTreeItem(nullptr, s.folder));
    EXPECT_EQ("Mgr.DeleteBxTree(C:\\Base\\Dir\\Sub, 0x0)", s.Last());
    // Closed from the inside out, as both leaves were reached through dir.
    delete made;
    delete leaf;
    delete dir;

    // An item whose Info fails is closed again.
    LONG live = s.server.liveObjects;
    // The leaf opens and only its information fails. A null result alone would not reveal a leaf
    // left open, so the live object count is compared as well.
    s.server.FailOn("LeafInfo");
    EXPECT_EQ(nullptr, s.branch->OpenItem(nullptr, s.file));
    EXPECT_EQ(live, s.server.liveObjects);
    s.server.FailOn("DeleteBxTree");
    EXPECT_FALSE(s.branch->DeleteTree(nullptr, s.folder));
    s.server.FailOn("CreateBxTree");
    EXPECT_EQ(nullptr, s.branch->CreateItem(nullptr, s.folder, 0, nullptr));
    // No fault is set for this one: the server simply has no folder of that path. The count below
    // then covers all the failures since it was taken.
    Folder missing("Sub", "Missing");
    EXPECT_EQ(nullptr, s.branch->OpenItem(nullptr, missing));
    EXPECT_EQ(live, s.server.liveObjects);
}

TEST(StorageTest, BasePathsAreTidied)
{
    CTreeBranch b;
    struct {
        const char *in;
        const char *out;
    } cases[] = {
        {"C:\\", "C:\\"}, {"C:\\Dir\\", "C:\\Dir"}, {"HKEY_LOCAL_MACHINE", "HKEY_LOCAL_MACHINE"}, {"\\", "\\"}, {"", ""},
    };
    for (auto &c : cases) {
        b.SetBasePath(c.in, FALSE);
        EXPECT_STREQ(c.out, b.GetBasePath()) << c.in;
        EXPECT_STREQ("", b.GetShortBasePath());
    }
    // A path that is too long is cut, not refused: of 300 characters 259 remain, which is MAX_PATH
    // (260) less the terminator.
    std::string longPath(300, 'x');
    b.SetBasePath(longPath.c_str(), FALSE);
    EXPECT_EQ(259, lstrlenA(b.GetBasePath()));

    // The 8.3 form is kept only when asked for and when it differs.
    tov::TempDir tmp;
    // The folder must really exist, because Windows takes the short name from the file system.
    std::string dir = tmp / "A Long Folder Name";
    ASSERT_TRUE(tov::MakeDirs(dir));
    char expected[MAX_PATH];
    ASSERT_NE(0u, GetShortPathNameA(dir.c_str(), expected, sizeof expected));
    b.SetBasePath((dir + "\\").c_str(), TRUE);
    EXPECT_STREQ(dir.c_str(), b.GetBasePath());
    // A volume can have 8.3 names turned off, and the short path then equals the long one. The
    // expected value is therefore worked out on the machine that runs the test.
    const char *expectedShort = lstrcmpiA(expected, dir.c_str()) != 0 ? expected : "";
    EXPECT_STREQ(expectedShort, b.GetShortBasePath());
    // Setting the same path without the flag must also clear the short form left by the call
    // before.
    b.SetBasePath(dir.c_str(), FALSE);
    EXPECT_STREQ("", b.GetShortBasePath());
}

// Nobody serves this class id, so the branch has no manager to call, and each operation must
// answer null or false. The root is in the loaded state, in which Init succeeds without a manager.
TEST(StorageTest, NoManagerNoCalls)
{
    ComScope com;
    const CLSID nobody = {0x6d1c2a55, 0x6a2b, 0x4c5e, {0x9e, 0x0f, 0x3a, 0x7b, 0x1c, 0x2d, 0x4e, 0xfe}};
    DiskType type(nobody);
    CTreeRoot root;
    root.Init(&type, "Disk", 3, CTreeRoot::stateLoaded);
    CTreeBranch *b = type.NewBranch(&root, 1, "C:\\", FALSE, "C");
    root.GetBranches().Add(b);
    File f("f", "");
    EXPECT_EQ(nullptr, b->OpenItem(nullptr, f));
    EXPECT_EQ(nullptr, b->CreateItem(nullptr, f, 0, nullptr));
    EXPECT_EQ(nullptr, b->CreateLeafAt("f", "C:\\", 0, nullptr));
    EXPECT_FALSE(b->DeleteLeaf(nullptr, f));
    EXPECT_FALSE(b->DeleteTree(nullptr, f));
}
