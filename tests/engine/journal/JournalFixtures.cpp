/*
 * Builds journal nodes, feeds and collects van bytes in memory, and turns vans and node trees into
 * values a test can compare. VanFixture ties a context to one writing and one reading archive:
 * Van() starts an output, Bytes() copies what it holds, and Read() makes given bytes the input.
 * ParseEntries decodes such bytes field by field without creating journal nodes, while Describe
 * prints real nodes. An archive must go before the memory file beneath it, and the fixture keeps
 * to that order wherever it replaces one.
 */
#include "tests/engine/journal/JournalFixtures.h"

#include <gtest/gtest.h>

namespace jtest {

// The caller takes over the node, usually by pushing it into a journal's owning list. The size is
// dropped for a subtree, since ToChangeLeaf gives null there.
CNNode *NewNode(CChangeJournal *journal, DWORD flags, const char *name, const char *parentPath, ULONGLONG size)
{
    CNNode *node = CreateChangeNode(flags, journal);
    node->SetName(name);
    node->AsChange()->SetParentPath(parentPath);
    if (CChangeLeaf *leaf = ToChangeLeaf(node))
        leaf->SetSize(size);
    return node;
}

// The tree must be a subtree, because the cast result is used unchecked. The child stays in that
// tree, so callers do not delete the returned pointer.
CNNode *AddChild(CNNode *tree, DWORD flags, const char *name, ULONGLONG size)
{
    CNNode *child = ToChangeTree(tree)->CreateChild(flags);
    child->SetName(name);
    if (CChangeLeaf *leaf = ToChangeLeaf(child))
        leaf->SetSize(size);
    return child;
}

VanFixture::VanFixture(bool registry, const char *base)
    : server(registry ? BXREG_PROP_SIZE : BXDISK_PROP_SIZE)
{
    CTreeType *type = registry ? static_cast<CTreeType *>(&reg) : &disk;
    EXPECT_TRUE(server.Register(type->GetClassId()));
    m_root.reset(CTreeRoot::Create(nullptr));
    EXPECT_TRUE(m_root->Init(type, registry ? "Registry" : "Disk", type->GetImage(), CTreeRoot::stateLive));
    // A given base path wins; without one the default source path follows the kind.
    CTreeBranch *branch = type->NewBranch(m_root.get(), 1, base ? base : registry ? "HKEY_CURRENT_USER\\Src" : "C:\\Src",
                                          FALSE, "Source");
    m_root->GetBranches().Add(branch);
    journal.source = branch;
    journal.type = type;
    EXPECT_TRUE(ctx.AllocateBuffer());
}

VanFixture::~VanFixture()
{
    // Members are destroyed in reverse order of declaration, so left alone the journal's nodes
    // would outlive the root and its branch. They are cleared here while both still exist.
    journal.nodes.Clear();
    m_in.reset();
    m_out.reset();
    m_root.reset();
}

CArcArchive &VanFixture::Van()
{
    // Closing a storing archive writes its remaining buffer to its file, so the old archive goes
    // before the old file is replaced.
    m_out.reset();
    m_outFile.reset(new CMemFile);
    m_out.reset(new CArcArchive(m_outFile.get(), CArchive::store));
    ctx.SetVanOutput(m_out.get());
    return *m_out;
}

std::string VanFixture::Bytes()
{
    // Bytes still in the archive's buffer would be missing from the file's length. Van() must have
    // been called before.
    m_out->Flush();
    std::string bytes(m_outFile->GetLength(), '\0');
    m_outFile->SeekToBegin();
    if (!bytes.empty())
        m_outFile->Read(&bytes[0], static_cast<UINT>(bytes.size()));
    // Reading moved the file position, so it is put back at the end for later writes to append.
    m_outFile->SeekToEnd();
    return bytes;
}

CArcArchive &VanFixture::Read(const std::string &bytes)
{
    m_in.reset();
    // The memory file reads straight from this member, so the copy has to live as long as the
    // input does.
    m_inBytes = bytes;
    m_inFile.reset(new CMemFile(reinterpret_cast<BYTE *>(m_inBytes.empty() ? nullptr : &m_inBytes[0]),
                                static_cast<UINT>(m_inBytes.size())));
    m_in.reset(new CArcArchive(m_inFile.get(), CArchive::load));
    ctx.SetInput(m_in.get());
    return *m_in;
}

namespace {

std::string ReadBytes(CArchive &ar, ULONGLONG n)
{
    std::string s(static_cast<size_t>(n), '\0');
    if (n)
        ReadExact(ar, &s[0], static_cast<UINT>(n));
    return s;
}

} // namespace

Entry ParseEntry(CArchive &ar)
{
    Entry e;
    e.flags = ReadVarCount(ar);
    CString path;
    ReadArcString(ar, path);
    e.parentPath = path;
    BYTE converted;
    ar >> converted;
    e.nameConverted = converted != 0;
    const std::string raw = ReadBytes(ar, ReadVarCount(ar));
    if (e.nameConverted) {
        char text[1024];
        DWORD len = sizeof text;
        EXPECT_TRUE(CTreeType::DecodeText(nullptr, reinterpret_cast<const BYTE *>(raw.data()),
                                          static_cast<DWORD>(raw.size()), reinterpret_cast<BYTE *>(text), len));
        e.name = text;
    } else {
        e.name = raw;
    }
    const bool tree = (e.flags & NODE_SUBTREE) != 0;
    if (!tree)
        e.size = ReadVarCount64(ar);
    // A failed entry ends early: a subtree adds the size of what was not copied, a leaf adds
    // nothing after its record.
    if ((e.flags & NODE_STATUS_MASK) == NODE_STATUS_FAILED) {
        if (tree)
            e.failedSize = ReadVarCount64(ar);
        return e;
    }
    // A subtree without a copy action has no property block but still lists its children below.
    if (IsCopyAction(e.flags)) {
        e.props = ReadBytes(ar, ReadVarCount(ar));
        if (!tree) {
            ar >> converted;
            e.dataConverted = converted != 0;
            e.data = ReadBytes(ar, ReadVarCount64(ar));
        }
    }
    if (tree) {
        const DWORD n = ReadVarCount(ar);
        for (DWORD i = 0; i < n; ++i)
            e.children.push_back(ParseEntry(ar));
    }
    return e;
}

std::vector<Entry> ParseEntries(const std::string &bytes, size_t count)
{
    CMemFile file(reinterpret_cast<BYTE *>(const_cast<char *>(bytes.data())), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    std::vector<Entry> entries;
    for (size_t i = 0; i < count; ++i)
        entries.push_back(ParseEntry(ar));
    // The archive reads ahead, so the remainder is what it has buffered plus what the file has not
    // yet handed out.
    EXPECT_EQ(0u, ar.GetBufferedCount() + (file.GetLength() - file.GetPosition())) << "bytes left after the entries";
    return entries;
}

std::string Describe(CNNode *node)
{
    static const char *status[] = {"", ".ok", ".failed", ".stop"};
    std::string s = node->GetName();
    if (node->IsSubtree())
        s += '/';
    s += ':' + std::to_string(NodeAction(node->GetFlags()));
    if (NodeSpecialKind(node->GetFlags()))
        s += '#' + std::to_string(NodeSpecialKind(node->GetFlags()));
    // The status bits start at bit 2, so the shift turns them into an index: a succeeded status of
    // 4 gives 1, which is ".ok".
    s += status[(node->GetFlags() & NODE_STATUS_MASK) >> 2];
    if (CNVTree *tree = node->AsTree()) {
        if (tree->GetChildCount()) {
            s += '{';
            for (size_t i = 0; i < tree->GetChildCount(); ++i)
                s += (i ? " " : "") + Describe(tree->GetChild(i));
            s += '}';
        }
    }
    return s;
}

} // namespace jtest
