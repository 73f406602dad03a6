// Journal nodes in a journal list file: the top-level records of a journal
// and the records of its subtrees and leaves.
#include "tests/engine/journal/JournalFixtures.h"

#include "tests/support/FrameworkExceptions.h"

#include <gtest/gtest.h>

using namespace jtest;

namespace {

// Returns the nodes as the bytes of a journal list file. The archive lives in an inner scope and
// is closed there, which pushes its buffered bytes into the file before the length is taken.
std::string Store(OwningPtrVector<CNNode> &nodes, CChangeJournal *journal)
{
    CMemFile file;
    {
        CArcArchive ar(&file, CArchive::store);
        SerializeChangeNodes(ar, journal, nodes);
        ar.Close();
    }
    std::string bytes(file.GetLength(), '\0');
    file.SeekToBegin();
    file.Read(&bytes[0], static_cast<UINT>(bytes.size()));
    return bytes;
}

// The memory file works directly on the caller's bytes and neither copies nor frees them. The
// const_cast relies on the archive being a loading one, which does not write to the file.
void Load(const std::string &bytes, OwningPtrVector<CNNode> &nodes, CChangeJournal *journal)
{
    CMemFile file(reinterpret_cast<BYTE *>(const_cast<char *>(bytes.data())), static_cast<UINT>(bytes.size()));
    CArcArchive ar(&file, CArchive::load);
    SerializeChangeNodes(ar, journal, nodes);
}

} // namespace

TEST(JournalFileTest, NodesRoundTrip)
{
    TestJournal journal;
    const DWORD tree = NODE_SUBTREE | NODE_LOADED;
    CNNode *anchor = NewNode(&journal, tree, "Program Files", "Apps\\Old");
    CNNode *app = AddChild(anchor, tree | kCopyFlags | NODE_STATUS_SUCCEEDED, "App");
    // 6ull << 30 is 6442450944, more than 32 bits can hold, so this size checks that the file
    // keeps the upper half.
    AddChild(app, kCopyFlags | NODE_STATUS_FAILED, "big.iso", 6ull << 30);
    AddChild(app, (NODE_ACTION_COPYSPECIAL << NODE_ACTION_SHIFT) | (7 << NODE_SPECIAL_SHIFT), "app.lnk", 300);
    journal.nodes.push_back(anchor);
    journal.nodes.push_back(NewNode(&journal, kCopyFlags, "", "Software\\Key", 4)); // a default value
    const std::string bytes = Store(journal.nodes, &journal);

    TestJournal other;
    Load(bytes, other.nodes, &other);
    ASSERT_EQ(2u, other.nodes.size());
    EXPECT_EQ("Program Files/:0{App/:3.ok{big.iso:3.failed app.lnk:4#7}}", Describe(other.nodes[0]));
    EXPECT_STREQ("Apps\\Old", other.nodes[0]->AsChange()->GetParentPath());
    // The journal pointer comes from the argument of the load, not from the file, so loaded nodes
    // point at the new journal.
    EXPECT_EQ(&other, other.nodes[0]->AsChange()->GetJournal());
    CNNode *iso = ToChangeTree(ToChangeTree(other.nodes[0])->GetChild(0))->GetChild(0);
    EXPECT_EQ(6ull << 30, iso->GetSize());
    CNNode *link = ToChangeTree(ToChangeTree(other.nodes[0])->GetChild(0))->GetChild(1);
    // The class of a loaded leaf follows from its flags: action 4 with special kind 7 has to give
    // the special leaf again.
    EXPECT_NE(nullptr, dynamic_cast<CSpecialChangeLeaf *>(link));
    EXPECT_EQ(7u, NodeSpecialKind(link->GetFlags()));
    EXPECT_STREQ("Software\\Key", other.nodes[1]->AsChange()->GetParentPath());
    EXPECT_EQ(4u, other.nodes[1]->GetSize());
    // Flags words are kept exactly as written.
    EXPECT_EQ(bytes, Store(other.nodes, &other));
}

TEST(JournalFileTest, PathsBelowTheBranchAndLocations)
{
    VanFixture f(false, "C:\\Base");
    f.journal.target = f.journal.source;
    CNNode *anchor = NewNode(&f.journal, NODE_SUBTREE | NODE_LOADED, "Dir", "Up");
    CNNode *sub = AddChild(anchor, NODE_SUBTREE | NODE_LOADED, "Sub");
    CNNode *leaf = AddChild(sub, kCopyFlags, "f.txt", 1);
    f.journal.nodes.push_back(anchor);
    CNNode *top = NewNode(&f.journal, NODE_SUBTREE | NODE_LOADED, "", "");
    f.journal.nodes.push_back(top);
    EXPECT_EQ("Up\\Dir", ChangePathBelowBranch(*anchor));
    EXPECT_EQ("Up\\Dir\\Sub\\f.txt", ChangeLocation(*leaf).Mid(8));
    EXPECT_EQ("C:\\Base\\Up\\Dir\\Sub\\f.txt", ToChangeLeaf(leaf)->GetLocation());
    // With neither a name nor a parent path the node stands for the branch itself, so no separator
    // may be added to either result.
    EXPECT_EQ("", ChangePathBelowBranch(*top));
    EXPECT_EQ("C:\\Base", ToChangeTree(top)->GetLocation());
}

TEST(JournalFileTest, ADamagedCountIsRefused)
{
    TestJournal journal;
    // 0xFF announces a four-byte little-endian count, here 0x01000000 or 16777216 nodes. It is
    // refused before a node reaches the list.
    const std::string huge = std::string("\xFF", 1) + std::string("\x00\x00\x00\x01", 4);
    EXPECT_EQ(CArchiveException::badIndex,
              tov::RaisedCause<CArchiveException>([&] { Load(huge, journal.nodes, &journal); }));
    EXPECT_TRUE(journal.nodes.empty());
    // A count larger than what follows ends where the file does.
    EXPECT_EQ(CArchiveException::endOfFile, tov::RaisedCause<CArchiveException>([&] {
                  // The count says five nodes, but two bytes follow it.
                  Load(std::string("\x05\x00\x00", 3), journal.nodes, &journal);
              }));
}
