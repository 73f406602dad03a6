/*
 * Supplies the pieces the snapshot tests share: an archive pair in memory, a progress step to pass
 * to serialising calls, and two checks of a node tree, one giving a string and one going node by
 * node. A test stores through one archive, takes the bytes and gives them to the loading archive,
 * which works on a copy of its own. Both tree checks walk children in vector order, so order
 * counts in a comparison.
 */
#include "tests/engine/snapshot/SnapshotFixtures.h"

#include <gtest/gtest.h>

namespace snaptest {

// {6d1c2a55-6a2b-4c5e-9e0f-3a7b1c2d4e01} and ...02: only ever served by the fake.
const CLSID CLSID_FakeDisk = {0x6d1c2a55, 0x6a2b, 0x4c5e, {0x9e, 0x0f, 0x3a, 0x7b, 0x1c, 0x2d, 0x4e, 0x01}};
const CLSID CLSID_FakeReg = {0x6d1c2a55, 0x6a2b, 0x4c5e, {0x9e, 0x0f, 0x3a, 0x7b, 0x1c, 0x2d, 0x4e, 0x02}};

MemArchive::MemArchive()
    : m_storeFile(new CMemFile), m_store(new CArcArchive(m_storeFile.get(), CArchive::store))
{
}

MemArchive::~MemArchive()
{
    // The archives go first because each was built on a raw pointer to its memory file.
    m_load.reset();
    m_store.reset();
}

std::string MemArchive::Bytes()
{
    // Flush first, so that bytes still held by the archive count in the length taken next.
    m_store->Flush();
    DWORD n = m_storeFile->GetLength();
    std::string bytes(n, '\0');
    m_storeFile->SeekToBegin();
    if (n)
        m_storeFile->Read(&bytes[0], n);
    m_storeFile->SeekToEnd();
    return bytes;
}

CArcArchive &MemArchive::Load(const std::string &bytes)
{
    // The old archive goes before its file and buffer are replaced, so a reference returned by an
    // earlier call ends here.
    m_load.reset();
    m_loadBytes = bytes;
    // CMemFile attaches to this buffer without copying it, so m_loadBytes must stay unchanged
    // while the archive is in use.
    m_loadFile.reset(new CMemFile(reinterpret_cast<BYTE *>(m_loadBytes.empty() ? nullptr : &m_loadBytes[0]),
                                  static_cast<UINT>(m_loadBytes.size())));
    m_load.reset(new CArcArchive(m_loadFile.get(), CArchive::load));
    return *m_load;
}

CProgressStep &SilentStep()
{
    static CProgressScope scope("", nullptr, CProgressScope::modeNone);
    return scope;
}

std::string ChildNames(CNVTree *node)
{
    std::string s;
    for (size_t i = 0; i < node->GetChildCount(); ++i) {
        CNNode *c = node->GetChild(i);
        if (!s.empty())
            s += ' ';
        s += c->GetName();
        if (c->IsSubtree())
            s += '/';
    }
    return s;
}

void ExpectSameTree(CNNode *a, CNNode *b, const std::string &path)
{
    // ASSERT leaves only this call of the recursion, so the siblings of a mismatched node are
    // still compared.
    ASSERT_STREQ(a->GetName(), b->GetName()) << path;
    EXPECT_EQ(a->GetFlags(), b->GetFlags()) << path;
    EXPECT_EQ(a->GetSize(), b->GetSize()) << path;
    // The two trees have branch objects of their own, so ids are compared instead of pointers,
    // with 0 for a node without a branch.
    EXPECT_EQ(a->GetBranch() ? a->GetBranch()->GetId() : 0u, b->GetBranch() ? b->GetBranch()->GetId() : 0u) << path;
    if (auto *da = dynamic_cast<CDiskTree *>(a)) {
        EXPECT_STREQ(da->GetShortName(), dynamic_cast<CDiskTree *>(b)->GetShortName()) << path;
    }
    if (!a->IsSubtree())
        return;
    CNVTree *ta = a->AsTree(), *tb = b->AsTree();
    ASSERT_EQ(ta->GetChildCount(), tb->GetChildCount()) << path;
    for (size_t i = 0; i < ta->GetChildCount(); ++i)
        ExpectSameTree(ta->GetChild(i), tb->GetChild(i), path + "\\" + ta->GetChild(i)->GetName());
}

} // namespace snaptest
