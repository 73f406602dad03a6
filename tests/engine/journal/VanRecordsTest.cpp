// Journal nodes in the van: what the fill writes for each kind of node, how
// names and values travel, failed items, and reading entries back without
// applying them.
#include "tests/engine/journal/JournalFixtures.h"

#include "engine/journal/ChangeRecord.h"
#include "engine/snapshot/TreeType.h"

#include "tests/support/MessageBoxCapture.h"

#include <gtest/gtest.h>

using namespace jtest;

namespace {

// In the van these two values appear as 0x30 and 0x03, as RecordBytes spells out.
const DWORD kCopy = kCopyFlags;
const DWORD kTree = NODE_SUBTREE | NODE_LOADED;

void WriteAll(VanFixture &f)
{
    // Each call starts a new van, so Bytes() afterwards holds this run alone. The context's
    // counters and stop code are not reset here; a test that writes twice does that itself.
    f.Van();
    for (CNNode *node : f.journal.nodes)
        WriteChangeToVan(*node, f.ctx, f.Step(), nullptr);
}

// Reads count entries back the way an unload that cannot apply them does.
std::vector<std::string> SkipAll(VanFixture &f, const std::string &bytes, size_t count, TestJournal &into)
{
    // The loop ends at the count, at a stop, or when no flags word can be read. A damaged entry
    // still yields its text in the result, since its node is described after the skip.
    f.Read(bytes);
    std::vector<std::string> out;
    for (size_t i = 0; i < count && f.ctx.IsRunning(); ++i) {
        DWORD flags;
        if (!f.ctx.ReadFlags(flags))
            break;
        CNNode *node = CreateChangeNode(flags, &into);
        // The list owns the node before the rest of its entry is read, so it is freed with the
        // journal even if the entry is damaged.
        into.nodes.push_back(node);
        SkipChangeFromVan(*node, f.ctx, f.Step());
        out.push_back(node->AsChange()->GetParentPath() + std::string(">") + Describe(node));
    }
    return out;
}

} // namespace

TEST(VanRecordsTest, AJournalIsWrittenWithItsData)
{
    VanFixture f(false);
    f.server.AddData("C:\\Src\\Dir\\a.txt", "hello");
    f.server.AddData("C:\\Src\\Dir\\Sub\\b.bin", "xyz");
    f.server.AddFile("C:\\Src\\Dir\\empty.txt", 0);
    f.server.AddData("C:\\Src\\Dir\\Deep\\top.txt", "hi");
    CNNode *dir = NewNode(&f.journal, kTree, "Dir");
    AddChild(dir, kCopy, "a.txt", 5);
    CNNode *sub = AddChild(dir, kTree | kCopy, "Sub");
    AddChild(sub, kCopy, "b.bin", 3);
    AddChild(dir, kCopy, "empty.txt", 0);
    f.journal.nodes.push_back(dir);
    f.journal.nodes.push_back(NewNode(&f.journal, kCopy, "top.txt", "Dir\\Deep", 2));

    // Taken before the fill, so the later comparison shows whether the fill released what it
    // opened.
    const LONG live = f.server.liveObjects;
    WriteAll(f);
    EXPECT_TRUE(f.ctx.IsRunning());
    // Five copied items, namely a.txt, Sub, b.bin, empty.txt and top.txt, and the anchor Dir,
    // which is counted although it has no action.
    EXPECT_EQ(6u, f.ctx.GetSucceeded());
    EXPECT_EQ(0u, f.ctx.GetFailed());
    const std::string van = f.Bytes();
    // The parser also fails the test if bytes remain after the second entry.
    std::vector<Entry> e = ParseEntries(van, 2);
    ASSERT_EQ(2u, e.size());
    EXPECT_EQ(kTree, e[0].flags); // an anchor: its record and its children only
    EXPECT_EQ("Dir", e[0].name);
    EXPECT_TRUE(e[0].props.empty());
    ASSERT_EQ(3u, e[0].children.size());
    const Entry &a = e[0].children[0];
    EXPECT_EQ("a.txt", a.name);
    // Children carry an empty parent path because their place follows from the nesting. A
    // top-level node such as top.txt has to name its own.
    EXPECT_EQ("", a.parentPath);
    EXPECT_EQ(5u, a.size);
    EXPECT_EQ(static_cast<size_t>(BXDISK_PROP_SIZE), a.props.size());
    EXPECT_FALSE(a.nameConverted);
    EXPECT_FALSE(a.dataConverted);
    EXPECT_EQ("hello", a.data);
    EXPECT_EQ(kTree | kCopy, e[0].children[1].flags);
    EXPECT_EQ(static_cast<size_t>(BXDISK_PROP_SIZE), e[0].children[1].props.size());
    ASSERT_EQ(1u, e[0].children[1].children.size());
    EXPECT_EQ("xyz", e[0].children[1].children[0].data);
    EXPECT_EQ("", e[0].children[2].data); // size 0: byte 0 and count 0
    EXPECT_EQ("Dir\\Deep", e[1].parentPath);
    EXPECT_EQ("hi", e[1].data);
    // Children are opened through their open parent: only names reach it.
    EXPECT_EQ(1, f.server.Count("OpenBxLeaf", "C:\\Src\\Dir\\a.txt"));
    bool throughParent = false;
    // The recorded call names the object it was made on, which tells an open through the parent's
    // item from one by full path.
    for (const std::string &call : f.server.calls)
        throughParent |= call == "Tree[C:\\Src\\Dir].OpenBxLeaf(a.txt, 0x20)";
    EXPECT_TRUE(throughParent);
    EXPECT_EQ(live, f.server.liveObjects); // every item and stream closed again

    // Read back without applying: the same nodes, each reported failed.
    TestJournal back;
    back.type = &f.disk;
    const std::vector<std::string> read = SkipAll(f, van, 2, back);
    EXPECT_TRUE(f.ctx.IsRunning());
    ASSERT_EQ(2u, read.size());
    // Nothing was applied, so Dir shows failed as well, while actions and nesting come back as
    // they were written.
    EXPECT_EQ(">Dir/:0.failed{a.txt:3.failed Sub/:3.failed{b.bin:3.failed} empty.txt:3.failed}", read[0]);
    EXPECT_EQ("Dir\\Deep>top.txt:3.failed", read[1]);
    EXPECT_EQ(2u, back.nodes[1]->GetSize());
}

TEST(VanRecordsTest, RecordBytes)
{
    VanFixture f(false);
    f.server.AddFile("C:\\Src\\e", 0);
    CNNode *leaf = NewNode(&f.journal, kCopy, "e");
    f.journal.nodes.push_back(leaf);
    WriteAll(f);
    const std::string van = f.Bytes();
    // flags, parent path, name as is, size, a 44-byte block, data byte 0 and count 0
    ASSERT_EQ(6u + 1 + BXDISK_PROP_SIZE + 2, van.size());
    // The literal is split before the e because a hex escape takes in further hex digits: \x01e
    // would be the single byte 0x1E. The explicit length keeps the zero bytes.
    EXPECT_EQ(std::string("\x30\x00\x00\x01" "e" "\x00\x2C", 7), van.substr(0, 7));
    EXPECT_EQ(std::string("\x00\x00", 2), van.substr(van.size() - 2));

    // A subtree with an action no writer makes goes stripped: status and
    // action 0, no children, and nothing applied of it.
    f.journal.nodes.Clear();
    // Action 7 has a leaf below it, so the test can tell whether the children are left out
    // together with the action.
    CNNode *odd = NewNode(&f.journal, kTree | (7 << NODE_ACTION_SHIFT), "odd");
    AddChild(odd, kCopy, "inside", 1);
    f.journal.nodes.push_back(odd);
    f.ctx.Reset();
    WriteAll(f);
    // Flags 3, an empty parent path, a name as it is of length 3, the name, and a child count of
    // 0: eight bytes.
    EXPECT_EQ(std::string("\x03\x00\x00\x03odd\x00", 8), f.Bytes());
    EXPECT_EQ(NODE_STATUS_FAILED, odd->GetFlags() & NODE_STATUS_MASK);
    // The child is not reported at all, which is why a single failure is counted below.
    EXPECT_EQ(0u, ToChangeTree(odd)->GetChild(0)->GetFlags() & NODE_STATUS_MASK);
    EXPECT_EQ(1u, f.ctx.GetFailed());
}

TEST(VanRecordsTest, RegistryNamesAndTextTravelConverted)
{
    VanFixture f(true);
    // The length 23 takes in the closing zero of the 22-character path, so the value is stored
    // with its terminator.
    const std::string path("C:\\Windows\\notepad.exe\0", 23);
    f.server.AddData("HKEY_CURRENT_USER\\Src\\Path", path, REG_SZ);
    f.server.AddData("HKEY_CURRENT_USER\\Src\\Bin", "C:\\Windows", REG_BINARY);
    f.server.AddData("HKEY_CURRENT_USER\\Src\\Hi", "hi", REG_SZ);
    // The node size of 1 differs from the real lengths of 23, 10 and 2 bytes. The entries must
    // still hold the whole values.
    for (const char *name : {"Path", "Bin", "Hi"})
        f.journal.nodes.push_back(NewNode(&f.journal, kCopy, name, "", 1));
    WriteAll(f);
    std::vector<Entry> e = ParseEntries(f.Bytes(), 3);
    for (const Entry &entry : e)
        EXPECT_TRUE(entry.nameConverted) << entry.name;
    EXPECT_EQ("Path", e[0].name);
    ASSERT_TRUE(e[0].dataConverted);
    BYTE decoded[256];
    DWORD len = sizeof decoded;
    ASSERT_TRUE(CTreeType::DecodeValueText(nullptr, reinterpret_cast<const BYTE *>(e[0].data.data()),
                                           static_cast<DWORD>(e[0].data.size()), decoded, len));
    // The decoded length is compared too, so the closing zero has to survive the conversion.
    EXPECT_EQ(path, std::string(reinterpret_cast<char *>(decoded), len));
    EXPECT_FALSE(e[1].dataConverted); // binary data holding a path stays as it is
    EXPECT_EQ("C:\\Windows", e[1].data);
    EXPECT_FALSE(e[2].dataConverted); // two bytes: nothing to convert
    EXPECT_EQ(static_cast<size_t>(BXREG_PROP_SIZE), e[0].props.size());

    // The same leaf's record in an undo van carries its name as it is.
    CArcArchive &undo = f.Van();
    f.ctx.SetVanOutput(nullptr);
    f.ctx.SetUndoOutput(&undo);
    // The fill has marked the leaf as succeeded, so its flags are now 0x30 + 4 = 0x34, the first
    // byte expected below.
    ToChangeLeaf(f.journal.nodes[0])->WriteRecord(f.ctx, undo, f.journal.nodes[0]->GetFlags());
    EXPECT_EQ(std::string("\x34\x00\x00\x04Path\x01", 9), f.Bytes().substr(0, 9));
}

TEST(VanRecordsTest, ItemsThatCannotBeReadAreMarkedFailed)
{
    VanFixture f(false);
    f.server.AddData("C:\\Src\\ok.txt", "fine");
    f.journal.nodes.push_back(NewNode(&f.journal, kCopy, "gone.txt", "", 7));
    // Neither this folder nor its contents exist on the server, so opening it fails and the nodes
    // below are not tried.
    CNNode *gone = NewNode(&f.journal, kTree | kCopy, "GoneDir");
    AddChild(gone, kCopy, "x", 10);
    AddChild(AddChild(gone, kTree | kCopy, "deeper"), kCopy, "y", 20);
    f.journal.nodes.push_back(gone);
    f.journal.nodes.push_back(NewNode(&f.journal, kCopy, "ok.txt", "", 4));
    WriteAll(f);
    EXPECT_TRUE(f.ctx.IsRunning());
    // gone.txt and GoneDir count once each. The items below GoneDir are not counted on their own.
    EXPECT_EQ(2u, f.ctx.GetFailed());
    EXPECT_EQ(1u, f.ctx.GetSucceeded());
    EXPECT_EQ(NODE_STATUS_FAILED, f.journal.nodes[0]->GetFlags() & NODE_STATUS_MASK);
    std::vector<Entry> e = ParseEntries(f.Bytes(), 3);
    EXPECT_EQ(kCopy | NODE_STATUS_FAILED, e[0].flags); // the record only
    EXPECT_EQ(7u, e[0].size);
    EXPECT_TRUE(e[0].props.empty());
    EXPECT_EQ(kTree | kCopy | NODE_STATUS_FAILED, e[1].flags);
    // 10 for x and 20 for y, so leaves at deeper levels are included.
    EXPECT_EQ(30u, e[1].failedSize); // for the reader's progress
    EXPECT_TRUE(e[1].children.empty());
    EXPECT_EQ("fine", e[2].data);
}

TEST(VanRecordsTest, AStreamThatFailsEndsTheFill)
{
    // Failed or short: code 1.
    for (const char *fault : {"Read", "ShortRead"}) {
        // A new fixture for each fault, because the first stop code stays and the injected fault
        // belongs to its server.
        VanFixture g(false);
        g.server.AddData("C:\\Src\\bad.bin", std::string(100, 'b'));
        g.server.FailOn(fault, "C:\\Src\\bad.bin");
        g.journal.nodes.push_back(NewNode(&g.journal, kCopy, "bad.bin", "", 100));
        WriteAll(g);
        // An item that cannot be opened is marked and the fill goes on; a stream that breaks
        // during reading stops the whole run.
        EXPECT_EQ(CChangeExecContext::stopTransfer, g.ctx.GetStopCode()) << fault;
        EXPECT_EQ(NODE_STATUS_FAILED, g.journal.nodes[0]->GetFlags() & NODE_STATUS_MASK) << fault;
    }
}

TEST(VanRecordsTest, SizesOfFourGigabytesAndMore)
{
    VanFixture f(false);
    // 5 << 30 is 0x140000000, just past what 32 bits hold; the two files together make 10 GB.
    const ULONGLONG big = 5ull << 30;
    CNNode *dir = NewNode(&f.journal, kTree | kCopy, "Big");
    AddChild(dir, kCopy, "one.iso", big);
    AddChild(dir, kCopy, "two.iso", big);
    AddChild(dir, 0, "left.txt", 9); // not copied: not counted
    f.journal.nodes.push_back(dir);
    EXPECT_EQ(2 * big, ToChangeTree(dir)->GetTotalSize());
    JournalTotals totals;
    CountChangeItems(*dir, totals);
    EXPECT_EQ(2 * big, totals.bytes);
    EXPECT_EQ(2u, totals.leaves);
    EXPECT_EQ(1u, totals.trees);

    // The failed subtree's copy size and a leaf's size use the 64-bit form.
    WriteAll(f);
    std::vector<Entry> e = ParseEntries(f.Bytes(), 1);
    // The server has none of these files, so the subtree fails and its entry carries the size
    // instead of children.
    EXPECT_EQ(2 * big, e[0].failedSize);
    CArcArchive &van = f.Van();
    // Writing the record alone does not need the file to exist. Its last field is the size.
    ToChangeLeaf(ToChangeTree(dir)->GetChild(0))->WriteRecord(f.ctx, van, kCopy);
    const std::string bytes = f.Bytes();
    // 0xFD marks an eight-byte little-endian number: 00 00 00 40 01 00 00 00 is 0x140000000.
    EXPECT_EQ(std::string("\xFD\x00\x00\x00\x40\x01\x00\x00\x00", 9), bytes.substr(bytes.size() - 9));
    TestJournal back;
    f.Read(bytes);
    DWORD flags;
    ASSERT_TRUE(f.ctx.ReadFlags(flags));
    // This node is not put into the journal's list, so the pointer here owns it.
    std::unique_ptr<CNNode> leaf(CreateChangeNode(flags, &back));
    EXPECT_TRUE(ToChangeLeaf(leaf.get())->ReadRecord(f.ctx));
    EXPECT_EQ(big, leaf->GetSize());
}

// ---- reading damaged entries

namespace {

// Up to 252 a count is one byte. Above that comes a marker, 0xFE before two bytes or 0xFF before
// four, low byte first: 30720, or 0x7800, gives FE 00 78. 0xFD is the marker of the 64-bit form
// and is not made here.
std::string Count(DWORD n)
{
    if (n <= 252)
        return std::string(1, static_cast<char>(n));
    if (n <= 0xFFFF)
        return std::string("\xFE", 1) + std::string(reinterpret_cast<const char *>(&n), 2);
    return std::string("\xFF", 1) + std::string(reinterpret_cast<const char *>(&n), 4);
}

// A leaf entry: flags, parent path, the name field as given, size 1.
std::string Leaf(DWORD flags, const std::string &nameField, const std::string &rest = std::string())
{
    return Count(flags) + std::string(1, '\0') + nameField + std::string(1, '\x01') + rest;
}

std::string Converted(const std::string &encoded)
{
    // The marker 1 says the name is encoded, and the count is that of the encoded bytes, not of
    // the decoded text.
    return std::string(1, '\x01') + Count(static_cast<DWORD>(encoded.size())) + encoded;
}

std::string Plain(const std::string &name)
{
    return std::string(1, '\0') + Count(static_cast<DWORD>(name.size())) + name;
}

// One literal segment holding text.
std::string Segment(const std::string &text)
{
    // The kind byte 0 and the closing zero add two bytes. A text of 30718 therefore encodes to
    // 30720, exactly half of the 61440-byte buffer.
    return std::string(1, '\0') + text + std::string(1, '\0');
}

} // namespace

TEST(VanRecordsTest, LengthsFromTheVanAreBounded)
{
    // A count of 2 and two bytes: the smallest useful property block for the cases that test the
    // data field behind it.
    const std::string block = std::string(1, '\x02') + "ab";
    const std::string data = std::string("\x00\x01", 2) + "d";
    // The cases come mostly in pairs, one at the limit and one a byte past it. Those with flags 0
    // have no copy action, so their entry ends after the size.
    struct Case {
        const char *what;
        std::string entry;
        bool ok;
    } cases[] = {
        {"a converted name of half the buffer", Leaf(0, Converted(Segment(std::string(30718, 'n')))), true},
        {"a converted name longer", Leaf(0, Converted(Segment(std::string(30719, 'n')))), false},
        {"a name as it is of 65536 bytes", Leaf(0, Plain(std::string(65536, 'n'))), true},
        {"a name as it is longer", Leaf(0, Plain(std::string(65537, 'n'))), false},
        {"a name field marked neither way", Leaf(0, std::string("\x02\x01n", 3)), false},
        {"a parent path longer than a string", Count(0) + Count(70000) + std::string(70000, 'p') + Plain("n") + "\x01",
         false},
        {"a property block of 4096 bytes", Leaf(kCopy, Plain("n"), Count(4096) + std::string(4096, 'b') + data), true},
        {"a property block longer", Leaf(kCopy, Plain("n"), Count(4097) + std::string(4097, 'b') + data), false},
        {"converted data of half the buffer",
         Leaf(kCopy, Plain("n"), block + std::string("\x01\xFE\x00\x78", 4) + std::string(30720, 'd')), true},
        {"converted data longer",
         Leaf(kCopy, Plain("n"), block + std::string("\x01\xFE\x01\x78", 4) + std::string(30721, 'd')), false},
        {"a data field marked neither way", Leaf(kCopy, Plain("n"), block + std::string("\x02\x01", 2) + "d"), false},
    };
    for (const Case &c : cases) {
        // The stop code of one case would end the next, so each has its own context.
        VanFixture f(true);
        tov::MessageBoxCapture boxes;
        TestJournal into;
        into.type = &f.reg;
        const std::vector<std::string> read = SkipAll(f, c.entry, 1, into);
        EXPECT_EQ(c.ok, f.ctx.IsRunning()) << c.what;
        EXPECT_EQ(c.ok ? CChangeExecContext::stopNone : CChangeExecContext::stopInput, f.ctx.GetStopCode()) << c.what;
        // A bad length stops the run without a message, unlike the end of the input, which shows
        // one.
        EXPECT_EQ(0u, boxes.Count()) << c.what;
    }
}

TEST(VanRecordsTest, ANameThatDoesNotDecodeIsNeverApplied)
{
    // A key holding a value whose converted name is damaged (segment kind
    // 5), then a value that is fine: the first is read whole, failed, and
    // keeps no name; the second follows intact.
    VanFixture f(true);
    // The encoded field still has a correct length of three bytes, so the reader knows where the
    // next field begins although the text is unusable.
    const std::string damaged = std::string("\x05", 1) + "x" + std::string(1, '\0');
    const std::string blockAndData = std::string(1, '\x02') + "ab" + std::string("\x00\x03", 2) + "abc";
    // A key without an action and with two children; both values have a two-byte block and three
    // bytes of data.
    const std::string van = Count(kTree) + std::string(1, '\0') + Plain("Key") + Count(2) +
                            Leaf(kCopy, Converted(damaged), blockAndData) +
                            Leaf(kCopy, Converted(Segment("Good")), blockAndData);
    TestJournal into;
    into.type = &f.reg;
    const std::vector<std::string> read = SkipAll(f, van, 1, into);
    EXPECT_TRUE(f.ctx.IsRunning());
    ASSERT_EQ(1u, read.size());
    EXPECT_EQ(">Key/:0.failed{:3.failed Good:3.failed}", read[0]);
    // The key and both values: skipping reports an item as failed whether or not its name could be
    // decoded.
    EXPECT_EQ(3u, f.ctx.GetFailed());
}

TEST(VanRecordsTest, NestingIsBounded)
{
    // The expected result is computed from kMaxDepth, so the check follows the limit. The leaf at
    // the bottom does not use up a level.
    for (int depth : {1000, 1100}) {
        VanFixture f(false);
        std::string van;
        // Each turn adds six bytes, 03 00 00 01 64 01: a subtree named d whose one child is the
        // next entry.
        for (int i = 0; i < depth; ++i)
            van += Count(kTree) + std::string(1, '\0') + Plain("d") + Count(1);
        van += Leaf(0, Plain("f"));
        TestJournal into;
        SkipAll(f, van, 1, into);
        EXPECT_EQ(depth <= CChangeExecContext::kMaxDepth, f.ctx.IsRunning()) << depth;
    }
}

namespace {

// A plain file that counts what is read from it.
class CountingFile : public CMemFile {
public:
    explicit CountingFile(const std::string &bytes)
    {
        // Writing copies the bytes into the file's own memory, and the position must return to the
        // start before an archive reads.
        Write(bytes.data(), static_cast<UINT>(bytes.size()));
        SeekToBegin();
    }
    UINT Read(void *lpBuf, UINT nCount) override
    {
        const UINT n = CMemFile::Read(lpBuf, nCount);
        // Counts the bytes delivered rather than those asked for, since a read near the end may
        // return fewer.
        read += n;
        return n;
    }
    size_t read = 0;
};

} // namespace

TEST(VanRecordsTest, SkippedDataIsPassedOverBySeekingWhereTheInputAllows)
{
    VanFixture f(false);
    const std::string big(100000, 'q');
    f.server.AddData("C:\\Src\\big.bin", big);
    f.server.AddData("C:\\Src\\after.txt", "next");
    f.journal.nodes.push_back(NewNode(&f.journal, kCopy, "big.bin", "", big.size()));
    f.journal.nodes.push_back(NewNode(&f.journal, kCopy, "after.txt", "", 4));
    WriteAll(f);
    const std::string van = f.Bytes();
    for (BOOL noSeeking : {FALSE, TRUE}) {
        // The input is set up by hand instead of through f.Read() so that the reads go through the
        // counting file.
        CountingFile file(van);
        CArcArchive ar(&file, CArchive::load);
        f.ctx.Reset();
        f.ctx.SetInput(&ar);
        f.ctx.m_bNoSeeking = noSeeking;
        TestJournal into;
        for (int i = 0; i < 2; ++i) {
            DWORD flags;
            ASSERT_TRUE(f.ctx.ReadFlags(flags));
            CNNode *node = CreateChangeNode(flags, &into);
            into.nodes.push_back(node);
            SkipChangeFromVan(*node, f.ctx, f.Step());
        }
        EXPECT_TRUE(f.ctx.IsRunning());
        // The second name comes out right only if the skip ended exactly behind the 100000 data
        // bytes.
        EXPECT_STREQ("after.txt", into.nodes[1]->GetName());
        if (noSeeking) {
            EXPECT_GE(file.read, big.size());
        } else {
            // Less than 50000 leaves room for what the archive reads ahead, yet rules out reading
            // through the data.
            EXPECT_LT(file.read, big.size() / 2);
        }
    }
}
