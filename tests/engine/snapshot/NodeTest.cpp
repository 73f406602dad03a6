// Snapshot nodes in memory: searching, sorting, in-place children.
#include "tests/engine/snapshot/SnapshotFixtures.h"

#include <gtest/gtest.h>

using namespace snaptest;

namespace {

CDiskTree *AddFolder(CNVTree *parent, CBlockCursor &cursor, const char *name, const char *shortName = "")
{
    CDiskTree *t = static_cast<CDiskTree *>(parent->CreateChild(NODE_SUBTREE | NODE_LOADED, cursor));
    t->SetName(name);
    t->SetShortName(shortName);
    return t;
}

CDiskLeaf *AddFile(CNVTree *parent, CBlockCursor &cursor, const char *name, ULONGLONG size = 0)
{
    CDiskLeaf *l = static_cast<CDiskLeaf *>(parent->CreateChild(NODE_LOADED, cursor));
    l->SetName(name);
    l->SetSize(size);
    return l;
}

// C:
//   Program Files (PROGRA~1)
//     App
//     readme.txt
//   Windows
//   autoexec.bat
struct DiskFixture {
    CDiskTree root{NODE_SUBTREE | NODE_LOADED};
    CDiskTree *drive, *progs, *app, *windows;
    CDiskLeaf *readme, *autoexec;

    DiskFixture()
    {
        CBlockCursor c0, c1, c2, c3;
        root.Reserve(1, 0, c0);
        drive = AddFolder(&root, c0, "C:");
        drive->Reserve(2, 1, c1);
        progs = AddFolder(drive, c1, "Program Files", "PROGRA~1");
        windows = AddFolder(drive, c1, "Windows");
        autoexec = AddFile(drive, c1, "autoexec.bat", 12);
        progs->Reserve(1, 1, c2);
        app = AddFolder(progs, c2, "App");
        readme = AddFile(progs, c2, "readme.txt", 5);
        app->Reserve(0, 0, c3);
        windows->Reserve(0, 0, c3);
    }
};

} // namespace

TEST(NodeTest, FindByPathTable)
{
    DiskFixture f;
    struct Case {
        const char *path;
        CNNode *expected;
    } cases[] = {
        {"C:\\Program Files\\App", f.app},
        {"c:\\PROGRAM FILES\\app", f.app},
        {"C:\\PROGRA~1\\App", f.app},          // a folder by its 8.3 name
        {"C:\\progra~1\\readme.txt", f.readme},
        {"\\\\C:\\\\Program Files\\\\", f.progs}, // empty pieces are skipped
        {"", &f.root},
        {"\\\\\\", &f.root},
        {"C:\\autoexec.bat", f.autoexec},
        {"C:\\autoexec.bat\\x", nullptr},      // through a leaf
        {"C:\\Windows\\missing", nullptr},
        {"C:\\Program", nullptr},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.expected, f.root.FindByPath(c.path)) << c.path;
}

TEST(NodeTest, ShortNamesFindFoldersOnly)
{
    CDiskTree dir{NODE_SUBTREE | NODE_LOADED};
    CBlockCursor c, c2;
    dir.Reserve(1, 1, c);
    CDiskTree *sub = AddFolder(&dir, c, "Long Folder Name", "LONGFO~1");
    sub->Reserve(0, 0, c2);
    AddFile(&dir, c, "Long File Name.txt");
    EXPECT_EQ(sub, dir.FindChild("longfo~1"));
    EXPECT_EQ(nullptr, dir.FindChild("LONGFI~1.TXT"));
    // A folder with a subfolder is never sorted, so 8.3 names stay findable.
    dir.MarkSorted();
    EXPECT_EQ(0u, dir.GetFlags() & NODE_SORTED);
}

TEST(NodeTest, SortOrderSubtreeBeforeLeafOfEqualName)
{
    CRegTree key{NODE_SUBTREE | NODE_LOADED};
    CBlockCursor c, c2;
    key.Reserve(2, 3, c);
    const struct {
        const char *name;
        bool tree;
    } kids[] = {{"b", false}, {"Alpha", false}, {"alpha", true}, {"C", true}, {"beta", false}};
    for (auto &k : kids) {
        CNNode *n = key.CreateChild(k.tree ? NODE_SUBTREE | NODE_LOADED : NODE_LOADED, c);
        ASSERT_NE(nullptr, n);
        n->SetName(k.name);
        if (k.tree)
            n->AsTree()->Reserve(0, 0, c2);
    }
    key.SortChildren();
    key.MarkSorted();
    EXPECT_EQ("alpha/ Alpha b beta C/", ChildNames(&key));
    EXPECT_NE(0u, key.GetFlags() & NODE_SORTED);
    // Binary search finds each child, the subtree first for the equal names.
    EXPECT_TRUE(key.FindChild("ALPHA")->IsSubtree());
    EXPECT_STREQ("beta", key.FindChild("BETA")->GetName());
    EXPECT_STREQ("C", key.FindChild("c")->GetName());
    EXPECT_EQ(nullptr, key.FindChild("bb"));
}

TEST(NodeTest, BlockHoldsExactlyTheReservedChildren)
{
    CDiskTree dir{NODE_SUBTREE | NODE_LOADED};
    CBlockCursor c, again;
    ASSERT_TRUE(dir.Reserve(1, 2, c));
    EXPECT_FALSE(dir.Reserve(5, 5, again)); // at most once per node
    EXPECT_EQ(0u, again.nTrees + again.nLeaves);
    EXPECT_NE(nullptr, dir.CreateChild(NODE_LOADED, c));
    EXPECT_NE(nullptr, dir.CreateChild(NODE_LOADED, c));
    EXPECT_EQ(nullptr, dir.CreateChild(NODE_LOADED, c)); // a third leaf would overrun the block
    EXPECT_NE(nullptr, dir.CreateChild(NODE_SUBTREE, c));
    EXPECT_EQ(nullptr, dir.CreateChild(NODE_SUBTREE, c));
    EXPECT_EQ(3u, dir.GetChildCount());
    // Every child knows its parent; the flags word is kept whole.
    for (size_t i = 0; i < dir.GetChildCount(); ++i)
        EXPECT_EQ(&dir, dir.GetChild(i)->GetParent());
    EXPECT_EQ(1u, dir.CountSubtrees());
}

TEST(NodeTest, PathsAncestorsAndKinds)
{
    DiskFixture f;
    EXPECT_STREQ("Program Files\\App", f.app->GetRelativePath(f.drive));
    EXPECT_STREQ("", f.drive->GetRelativePath(f.drive));
    EXPECT_STREQ("C:\\Program Files\\readme.txt", f.readme->GetRelativePath(&f.root));
    EXPECT_EQ(&f.root, f.readme->GetRoot());
    EXPECT_TRUE(f.progs->IsAncestorOf(f.readme));
    EXPECT_TRUE(f.progs->IsAncestorOf(f.progs));
    EXPECT_FALSE(f.windows->IsAncestorOf(f.readme));
    // Snapshot nodes are no journal nodes.
    EXPECT_EQ(nullptr, f.readme->AsChange());
    EXPECT_EQ(nullptr, f.app->AsChange());
    EXPECT_EQ(nullptr, f.readme->AsTree());
}

TEST(NodeTest, SizeColumnOrder)
{
    CDiskLeaf small(NODE_LOADED), big(NODE_LOADED);
    small.SetSize(10);
    big.SetSize(0x100000000ull);
    CDiskTree folder;
    CRegLeaf value(NODE_LOADED);
    value.SetSize(100);
    EXPECT_EQ(-1, small.CompareForSort(big, 1));
    EXPECT_EQ(1, big.CompareForSort(small, 1));
    EXPECT_EQ(0, big.CompareForSort(small, 0)); // only the size column
    EXPECT_EQ(-1, folder.CompareForSort(small, 1)); // a folder counts as 0
    EXPECT_EQ(0, value.CompareForSort(small, 1));   // other kinds are equal
    CIniLeaf a(NODE_LOADED), b(NODE_LOADED);
    a.SetSize(1);
    EXPECT_EQ(0, a.CompareForSort(b, 1));
}

TEST(NodeTest, FromServerRecords)
{
    BXDISKPROPS props = {};
    lstrcpyA(props.szShortName, "MYDOCU~1");
    BXTREEINFO info = {};
    info.pwcsName = const_cast<LPOLESTR>(L"My Documents");
    info.dwType = BXTYPE_TREE;
    info.nPropSize = sizeof props;
    info.pProp = reinterpret_cast<BYTE *>(&props);
    CDiskTree root{NODE_SUBTREE | NODE_LOADED};
    CBlockCursor c;
    root.Reserve(2, 2, c);
    CNNode *dir = root.CreateChildFromInfo(info, c);
    EXPECT_EQ(NODE_SUBTREE, dir->GetFlags());
    EXPECT_STREQ("MYDOCU~1", static_cast<CDiskTree *>(dir)->GetShortName());
    // An 8.3 name equal to the long name is not kept.
    lstrcpyA(props.szShortName, "DATA");
    info.pwcsName = const_cast<LPOLESTR>(L"data");
    CNNode *data = root.CreateChildFromInfo(info, c);
    EXPECT_STREQ("", static_cast<CDiskTree *>(data)->GetShortName());
    // A file keeps its whole 64-bit size.
    info.dwType = BXTYPE_LEAF;
    info.pwcsName = const_cast<LPOLESTR>(L"big.iso");
    info.cbSize.QuadPart = 0x123456789ull;
    CNNode *file = root.CreateChildFromInfo(info, c);
    EXPECT_EQ(NODE_LOADED, file->GetFlags());
    EXPECT_EQ(0x123456789ull, file->GetSize());
    // A record without a name gives an empty one.
    info.pwcsName = nullptr;
    EXPECT_STREQ("", root.CreateChildFromInfo(info, c)->GetName());
}

TEST(NodeTest, DiskLeafStaysSmall)
{
    // The benchmark's goal of 96 bytes per file, names included, needs a
    // small fixed part.
    EXPECT_LE(sizeof(CDiskLeaf), 24u);
}
