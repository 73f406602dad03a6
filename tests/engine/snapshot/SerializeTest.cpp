// Snapshot records: round trips, damaged files, a stop while reading.
#include "tests/engine/snapshot/SnapshotFixtures.h"
#include "tests/support/FrameworkExceptions.h"

#include <gtest/gtest.h>

using namespace snaptest;

namespace {

// Counts of one byte (the values used here are below 253).
std::string C(DWORD v)
{
    return std::string(1, static_cast<char>(v));
}

// The length goes first as one count byte and no terminator follows: S("Key") is 03 4B 65 79, and
// S("") is a single zero byte.
std::string S(const std::string &s)
{
    return C(static_cast<DWORD>(s.size())) + s;
}

// A disk root not backed by a server: drive C: (branch 1) with a nested
// branch 7 at C:\Data.
struct StoredDisk {
    DiskType type;
    CTreeRoot root;
    CTreeBranch *drive, *nested;

    // Builds C: with the folders Data Files and Empty and the file boot.ini, then three files
    // below Data Files. At each level Reserve announces the subtrees and leaves to come, and
    // CreateChild uses the cursor from that call, so a new child here needs its parent's counts
    // raised too.
    StoredDisk()
    {
        root.Init(&type, "Disk", 3, CTreeRoot::stateLoaded);
        drive = type.NewBranch(&root, 1, "C:\\", FALSE, "Drive C Root Directory");
        drive->SetKind("<Root Directory>");
        nested = type.NewBranch(&root, 7, "C:\\Data", FALSE, "Data");
        root.GetBranches().Add(drive);
        root.GetBranches().Add(nested);
        root.EnsureRootTree();
        CBlockCursor c0, c1, c2, c3;
        CNVTree *rt = root.GetRootTree();
        rt->Reserve(1, 0, c0);
        CDiskTree *c = static_cast<CDiskTree *>(rt->CreateChild(NODE_SUBTREE | NODE_LOADED, c0));
        c->SetName("C:");
        c->SetBranch(drive);
        // Node and branch are linked both ways. Empty is bound to this branch later but does not
        // become its node, so the round trip can tell the top node from the others.
        drive->SetNode(c);
        c->Reserve(2, 1, c1);
        CDiskTree *data = static_cast<CDiskTree *>(c->CreateChild(NODE_SUBTREE | NODE_LOADED | NODE_SORTED, c1));
        data->SetName("Data Files");
        data->SetShortName("DATAFI~1");
        data->SetBranch(nested);
        nested->SetNode(data);
        CDiskTree *empty = static_cast<CDiskTree *>(c->CreateChild(NODE_SUBTREE | NODE_LOADED, c1));
        empty->SetName("Empty");
        empty->SetBranch(drive);
        empty->Reserve(0, 0, c3);
        CDiskLeaf *boot = static_cast<CDiskLeaf *>(c->CreateChild(NODE_LOADED | NODE_STATUS_FAILED, c1));
        boot->SetName("boot.ini");
        boot->SetSize(211);
        data->Reserve(0, 3, c2);
        // The sizes straddle the 32-bit limit: the largest value that fits, the first that does
        // not, and one of 39 bits. Cut to 32 bits, b.bin would come back as 0 and c.vhd as
        // 0x23456789.
        const ULONGLONG sizes[] = {0xFFFFFFFFull, 0x100000000ull, 0x5123456789ull};
        const char *names[] = {"a.bin", "b.bin", "c.vhd"};
        for (int i = 0; i < 3; ++i) {
            CDiskLeaf *f = static_cast<CDiskLeaf *>(data->CreateChild(NODE_LOADED, c2));
            f->SetName(names[i]);
            f->SetSize(sizes[i]);
        }
    }
};

// Writes the record (name, type, branches) before the snapshot (nodes) into one archive. Loading
// must read in the same order, since nodes carry only the id of a branch that the record brings.
std::string StoreAll(CTreeRoot &root, MemArchive &mem)
{
    root.SerializeRecord(mem.Store());
    root.SerializeSnapshot(mem.Store(), SilentStep());
    return mem.Bytes();
}

} // namespace

TEST(SerializeTest, RoundTripKeepsNamesShortNamesSizesAndBranches)
{
    StoredDisk disk;
    MemArchive mem;
    std::string bytes = StoreAll(disk.root, mem);
    EXPECT_EQ(CTreeRoot::stateWritten, disk.root.GetState());

    // No Init here: name, type and branches come from the record alone. The type is stored as an
    // id and must resolve to the DiskType object that already exists, hence the pointer comparison
    // below.
    CTreeRoot copy;
    CArcArchive &ar = mem.Load(bytes);
    copy.SerializeRecord(ar);
    copy.SerializeSnapshot(ar, SilentStep());
    EXPECT_EQ(CTreeRoot::stateLoaded, copy.GetState());
    EXPECT_EQ(&disk.type, copy.GetTreeType());
    ASSERT_EQ(2u, copy.GetBranches().GetCount());
    CTreeBranch *drive = copy.FindBranchById(1), *nested = copy.FindBranchById(7);
    ASSERT_TRUE(drive && nested);
    EXPECT_STREQ("C:\\", drive->GetBasePath());
    EXPECT_STREQ("<Root Directory>", drive->GetKind());
    EXPECT_STREQ("Drive C Root Directory", drive->GetName());
    ExpectSameTree(disk.root.GetRootTree(), copy.GetRootTree());
    // Each branch found its top node again: the first node bound to it.
    EXPECT_STREQ("C:", drive->GetNode()->GetName());
    EXPECT_STREQ("Data Files", nested->GetNode()->GetName());
    EXPECT_EQ(0x5123456789ull, copy.GetRootTree()->FindByPath("C:\\DATAFI~1\\c.vhd")->GetSize());
    // The archive's document is back to what it was.
    EXPECT_EQ(nullptr, ar.m_pDocument);

    // Storing the copy gives the same bytes.
    MemArchive again;
    EXPECT_EQ(bytes, StoreAll(copy, again));
}

TEST(SerializeTest, SubtreeWithoutChildrenLoadedIsItsDataAlone)
{
    CRegTree key(NODE_SUBTREE); // children never read
    key.SetName("Key");
    MemArchive mem;
    key.Serialize(mem.Store(), SilentStep());
    std::string bytes = mem.Bytes();
    EXPECT_EQ(S("Key") + C(0), bytes); // name and branch id, no counts

    CRegTree loaded(NODE_SUBTREE);
    // The extra X is a sentinel. If the reader took counts for a key without NODE_LOADED, it would
    // swallow the X and the read of next would not find it.
    CArcArchive &ar = mem.Load(bytes + "X");
    loaded.Serialize(ar, SilentStep());
    EXPECT_STREQ("Key", loaded.GetName());
    EXPECT_EQ(0u, loaded.GetChildCount());
    BYTE next = 0;
    ar >> next;
    EXPECT_EQ('X', next);
}

// A record with more children than it announced cannot be told here: its
// surplus is what the reader takes next. The snapshot file refuses the bytes
// left after its last record (SnapshotFile.ExactBytes).
TEST(SerializeTest, DamagedCountsAreRejected)
{
    const std::string head = S("K") + C(0); // a registry key's own data
    const std::string leaf = S("v") + C(4);  // a value record
    const std::string key = S("k") + C(0);
    // After the key's own data come the subtree count, the leaf count and the children, each led
    // by a flags byte (1 subtree, 2 loaded). FE E8 03 announces 0x03E8 = 1000 leaves with 4 bytes
    // left, so the count itself is refused with badIndex. In the last case 2 leaves are announced
    // with the same 4 bytes left; that count is accepted and the data runs out after the first
    // leaf, hence endOfFile. The eight zero bytes keep the leaf case from simply running out of
    // data.
    struct Case {
        const char *what;
        std::string bytes;
        int cause;
    } cases[] = {
        {"huge subtree count", head + "\xFF\xFF\xFF\xFF\x7F" + C(0), CArchiveException::badIndex},
        {"huge leaf count", head + C(0) + "\xFF\xFF\xFF\xFF\xFF", CArchiveException::badIndex},
        {"counts larger than the bytes that follow", head + C(0) + "\xFE\xE8\x03" + C(2) + leaf,
         CArchiveException::badIndex},
        {"a subtree where only leaves were announced", head + C(0) + C(1) + C(1) + key,
         CArchiveException::badIndex},
        {"a leaf where only subtrees were announced", head + C(1) + C(0) + C(2) + leaf + std::string(8, '\0'),
         CArchiveException::badIndex},
        {"fewer children than announced", head + C(0) + C(2) + C(2) + leaf, CArchiveException::endOfFile},
    };
    for (const Case &c : cases) {
        MemArchive mem;
        CArcArchive &ar = mem.Load(c.bytes);
        // The flags are set here, not read from the bytes. NODE_LOADED makes the reader expect
        // counts after the key's own data.
        CRegTree node(NODE_SUBTREE | NODE_LOADED);
        int cause = tov::RaisedCause<CArchiveException>([&] { node.Serialize(ar, SilentStep()); });
        EXPECT_EQ(c.cause, cause) << c.what;
    }
}

TEST(SerializeTest, UnknownTreeTypesAndTooManyTaskBranchesAreDamaged)
{
    DiskType disk;
    const std::string rootRecord = S("Disk") + C(3) + C(77) + C(0);
    {
        MemArchive mem;
        CTreeRoot root;
        CArcArchive &ar = mem.Load(rootRecord);
        EXPECT_EQ(CArchiveException::badIndex, tov::RaisedCause<CArchiveException>([&] { root.SerializeRecord(ar); }));
    }
    {
        // A task-local branch list naming a tree type the computer has no root of.
        CMachine machine;
        CTreeRoot *root = CTreeRoot::Create(&machine);
        root->Init(&disk, "Disk", 3, CTreeRoot::stateLoaded);
        // The machine now has a disk root and no registry root. The two lists below differ only in
        // the tree type byte ahead of the branch, so that byte decides which one fails.
        machine.AddTreeRoot(root);
        const std::string branch = S("Proposed") + C(3) + S("D:\\New") + S("") + C(0x20) + S("");
        MemArchive good, bad;
        CTreeBranchList list;
        list.Serialize(good.Load(C(1) + C(TREETYPE_DISK) + branch), &machine);
        ASSERT_EQ(1u, list.GetCount());
        EXPECT_EQ(root, list.GetAt(0)->GetTreeRoot());
        EXPECT_STREQ("D:\\New", list.GetAt(0)->GetBasePath());
        CTreeBranchList list2;
        EXPECT_EQ(CArchiveException::badIndex,
                  tov::RaisedCause<CArchiveException>(
                      [&] { list2.Serialize(bad.Load(C(1) + C(TREETYPE_REGISTRY) + branch), &machine); }));

        // A task's list holds at most 1024 branches, also when every record is there.
        const std::string tiny = C(TREETYPE_DISK) + S("") + C(3) + S("") + S("") + C(0x20) + S("");
        for (DWORD n : {1024u, 1025u}) {
            // A count too large for one byte is FE, then the low and the high byte: 1024 is FE 00
            // 04 and 1025 is FE 01 04. Adding the low byte as a one-character string keeps it even
            // when it is zero.
            std::string bytes = "\xFE" + std::string(1, static_cast<char>(n & 0xFF)) + C(n >> 8);
            for (DWORD i = 0; i < n; ++i)
                bytes += tiny;
            MemArchive mem;
            CTreeBranchList many;
            int cause = tov::RaisedCause<CArchiveException>([&] { many.Serialize(mem.Load(bytes), &machine); });
            // RaisedCause gives -1 when nothing is thrown. A refused list must also stay empty,
            // not hold the first 1024 branches.
            EXPECT_EQ(n > 1024 ? CArchiveException::badIndex : -1, cause) << n;
            EXPECT_EQ(n > 1024 ? 0u : 1024u, many.GetCount()) << n;
        }
    }
}

TEST(SerializeTest, DocumentSlotRestoredWhenReadingFails)
{
    StoredDisk disk;
    MemArchive mem;
    std::string bytes = StoreAll(disk.root, mem);
    CTreeRoot copy;
    // Cutting five bytes off the end leaves the record whole, so SerializeRecord succeeds and the
    // failure comes inside SerializeSnapshot.
    CArcArchive &ar = mem.Load(bytes.substr(0, bytes.size() - 5));
    int marker = 0;
    // A non-null marker tells a restored slot from one that was merely cleared.
    ar.m_pDocument = &marker;
    copy.SerializeRecord(ar);
    EXPECT_EQ(CArchiveException::endOfFile,
              tov::RaisedCause<CArchiveException>([&] { copy.SerializeSnapshot(ar, SilentStep()); }));
    EXPECT_EQ(&marker, ar.m_pDocument);
    EXPECT_EQ(CTreeRoot::stateNoSnapshot, copy.GetState());
}

namespace {

class StopAfterTexts : public CProgressBase {
public:
    explicit StopAfterTexts(int n) : m_left(n) {}
    void SetText(LPCSTR text) override
    {
        if (!*text) // a scope clears the item text when it opens
            return;
        // Recorded before the countdown, so the text that triggers the stop is in texts too. Stop
        // is called once, at exactly 0; later texts are still recorded.
        texts.push_back(text);
        if (--m_left == 0)
            Stop();
    }
    std::vector<std::string> texts;

private:
    int m_left;
};

} // namespace

TEST(SerializeTest, StopWhileReadingKeepsWhatWasRead)
{
    DiskType type;
    CTreeRoot root;
    root.Init(&type, "Disk", 3, CTreeRoot::stateLoaded);
    root.EnsureRootTree();
    CBlockCursor c0, c1;
    root.GetRootTree()->Reserve(1, 0, c0);
    CNVTree *drive = root.GetRootTree()->CreateChild(NODE_SUBTREE | NODE_LOADED, c0)->AsTree();
    drive->SetName("C:");
    drive->Reserve(4, 0, c1);
    for (const char *n : {"A", "B", "C", "D"}) {
        CBlockCursor c2;
        CNVTree *d = drive->CreateChild(NODE_SUBTREE | NODE_LOADED, c1)->AsTree();
        d->SetName(n);
        d->Reserve(0, 1, c2);
        d->CreateChild(NODE_LOADED, c2)->SetName("f.txt");
    }
    MemArchive mem;
    root.SerializeSnapshot(mem.Store(), SilentStep());
    std::string bytes = mem.Bytes();

    StopAfterTexts sink(3); // "C:", "A", then "B" stops
    CProgressBase *prev = SetCurrentProgress(&sink);
    {
        CProgressScope scope("Reading", nullptr, CProgressScope::modeSteps);
        CTreeRoot copy;
        // Only the snapshot was stored, so Init supplies the name and type that a record would
        // bring. The nodes have no branch, so no branch list is needed.
        copy.Init(&type, "Disk", 3, CTreeRoot::stateNoSnapshot);
        copy.SerializeSnapshot(mem.Load(bytes), scope);
        EXPECT_EQ(CTreeRoot::stateNoSnapshot, copy.GetState()); // a stopped load changes nothing
        CNVTree *c = copy.GetRootTree()->GetChild(0)->AsTree();
        ASSERT_NE(nullptr, c);
        // The stop comes at B, the second of four folders. The bounds require that A was kept and
        // that not all four were; whether B stays is left open.
        EXPECT_GE(c->GetChildCount(), 1u);
        EXPECT_LT(c->GetChildCount(), 4u);
        EXPECT_STREQ("A", c->GetChild(0)->GetName());
    }
    SetCurrentProgress(prev);
    ASSERT_GE(sink.texts.size(), 2u);
    EXPECT_EQ("C:", sink.texts[0]);
    EXPECT_EQ("A", sink.texts[1]);
}
