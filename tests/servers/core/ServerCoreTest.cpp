// The tree-server core over a small fake back end: snapshots, enumerators,
// the module count, CopyTo, Seek, the in-memory leaf and the task allocator.
#include <gtest/gtest.h>

#include <string>

#include <set>
#include <string.h>

#include "platform/comkit/KitModule.h"
#include "tests/servers/core/FakeBackEnd.h"

namespace {

// An array cannot be empty in C++, so the table has one row with a null class ID and a null
// pointer.
const KitClass kNoClasses[] = {{&CLSID_NULL, nullptr, 0}};
// The living-object count behind CanUnloadNow serves the tests as a leak check.
CKitModule g_module(kNoClasses);

// Counts the task allocator's blocks while armed, and can fail one
// allocation: the n-th one after arming.
class CSpy : public IMallocSpy {
public:
    STDMETHODIMP QueryInterface(REFIID iid, void **ppv) override
    {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IMallocSpy)) {
            *ppv = this;
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // Fixed counts, because the spy lives on the test's stack and must not delete itself. It has
    // to be revoked before it goes out of scope.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP_(SIZE_T) PreAlloc(SIZE_T cb) override
    {
        // Allocations are numbered from 1 and only while armed, so the default of 0 makes none
        // fail. Answering 0 to a non-zero request makes the task allocator fail it.
        if (m_armed && ++m_allocs == m_failAt)
            return 0;
        return cb;
    }
    STDMETHODIMP_(void *) PostAlloc(void *actual) override
    {
        // Blocks are noted while armed, but PreFree removes them at any time. A test can therefore
        // disarm first, free its results and still expect the live count to fall to 0.
        if (m_armed && actual)
            m_live.insert(actual);
        return actual;
    }
    STDMETHODIMP_(void *) PreFree(void *request, BOOL) override
    {
        m_live.erase(request);
        return request;
    }
    STDMETHODIMP_(void) PostFree(BOOL) override {}
    STDMETHODIMP_(SIZE_T) PreRealloc(void *request, SIZE_T cb, void **newRequest, BOOL) override
    {
        *newRequest = request;
        return cb;
    }
    STDMETHODIMP_(void *) PostRealloc(void *actual, BOOL) override { return actual; }
    STDMETHODIMP_(void *) PreGetSize(void *request, BOOL) override { return request; }
    STDMETHODIMP_(SIZE_T) PostGetSize(SIZE_T cb, BOOL) override { return cb; }
    STDMETHODIMP_(void *) PreDidAlloc(void *request, BOOL) override { return request; }
    STDMETHODIMP_(int) PostDidAlloc(void *, BOOL, int actual) override { return actual; }
    STDMETHODIMP_(void) PreHeapMinimize() override {}
    STDMETHODIMP_(void) PostHeapMinimize() override {}

    // Restarts the numbering but keeps the set of live blocks, so something left over from an
    // earlier step still shows.
    void Arm(int failAt = 0)
    {
        m_armed = true;
        m_allocs = 0;
        m_failAt = failAt;
    }
    void Disarm() { m_armed = false; }
    bool Owns(void *p) const { return m_live.count(p) != 0; }
    size_t Live() const { return m_live.size(); }
    int Allocations() const { return m_allocs; }

private:
    bool m_armed = false;
    int m_allocs = 0;
    int m_failAt = 0;
    std::set<void *> m_live;
};

// A target stream that takes at most `room` bytes in all and notes the
// size of every write.
class CTarget : public IStream {
public:
    explicit CTarget(ULONG room) : m_room(room) {}
    STDMETHODIMP QueryInterface(REFIID, void **ppv) override
    {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP Read(void *, ULONG, ULONG *) override { return E_NOTIMPL; }
    // Reports success even for a short write, so the caller has to compare the written count with
    // what it asked for. With room for 70000, the first 65536 bytes fit and the next request of
    // 34464 gets 4464.
    STDMETHODIMP Write(const void *, ULONG cb, ULONG *written) override
    {
        m_writes.push_back(cb);
        ULONG n = cb < m_room ? cb : m_room;
        m_room -= n;
        *written = n;
        return S_OK;
    }
    STDMETHODIMP Seek(LARGE_INTEGER, DWORD, ULARGE_INTEGER *) override { return E_NOTIMPL; }
    STDMETHODIMP SetSize(ULARGE_INTEGER) override { return E_NOTIMPL; }
    STDMETHODIMP CopyTo(IStream *, ULARGE_INTEGER, ULARGE_INTEGER *, ULARGE_INTEGER *) override { return E_NOTIMPL; }
    STDMETHODIMP Commit(DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP Revert() override { return E_NOTIMPL; }
    STDMETHODIMP LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP Stat(STATSTG *, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP Clone(IStream **) override { return E_NOTIMPL; }

    ULONG m_room;
    // Sizes as requested, not as accepted.
    std::vector<ULONG> m_writes;
};

// Gives each test a fresh store and a manager. The helpers return interface pointers that the test
// itself must release, or the check in TearDown fails.
class ServerCoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CoInitialize(nullptr);
        ResetFakeStore();
        // The root gets two trees and two leaves, and the tests rely on this order: Alpha, beta,
        // Gamma, delta. The 100000 bytes of delta exceed one 65536-byte copy chunk, so copying it
        // takes two writes.
        FakeNode &root = FakeStore();
        root.Add(true, L"Alpha")->Add(false, L"inner", "x");
        root.Add(false, L"beta", "bb");
        root.Add(true, L"Gamma");
        root.Add(false, L"delta", std::string(100000, 'd'));
        ASSERT_EQ(S_OK, KitCreateInstance<CFakeManager>(nullptr, IID_IBxTreeMgr, reinterpret_cast<void **>(&m_mgr)));
    }
    void TearDown() override
    {
        // The manager counts as a living object, so it must go before the unload check. Tests that
        // release it themselves set the pointer to null to avoid a second release here.
        if (m_mgr)
            m_mgr->Release();
        EXPECT_EQ(S_OK, g_module.CanUnloadNow()) << "an object of the test is still alive";
        CoUninitialize();
    }
    IBxTree *OpenRoot(DWORD mode = 0x20)
    {
        IBxTree *tree = nullptr;
        EXPECT_EQ(S_OK, m_mgr->OpenBxTree(L"", nullptr, mode, nullptr, 0, &tree));
        return tree;
    }
    // The storage interface is needed only to open the stream and is released at once; the caller
    // owns the stream.
    IStream *OpenStream(const WCHAR *leaf, const WCHAR *tree = L"")
    {
        IStream *stream = nullptr;
        IBxStorageMgr *storage = nullptr;
        m_mgr->QueryInterface(IID_IBxStorageMgr, reinterpret_cast<void **>(&storage));
        EXPECT_EQ(S_OK, storage->OpenStream(leaf, tree, nullptr, 0x20, 0, &stream));
        storage->Release();
        return stream;
    }
    // Starts at the enumerator's current position and leaves it at the end. Listing again needs a
    // Reset or a new enumerator.
    static std::vector<std::wstring> Names(IEnumBxTreeInfo *e)
    {
        std::vector<std::wstring> names;
        BXTREEINFO info;
        // A null count is accepted here because a single record is asked for; a request for two
        // would be refused.
        while (e->Next(1, &info, nullptr) == S_OK) {
            names.push_back(info.pwcsName);
            BxFreeTreeInfo(&info);
        }
        return names;
    }

    IBxTreeMgr *m_mgr = nullptr;
};

} // namespace

TEST_F(ServerCoreTest, SnapshotIsTakenOncePerTreeObject)
{
    // Shows that a tree object reads its children once and then answers from that list, while a
    // new object sees the store as it is now.
    IBxTree *first = OpenRoot();
    IEnumBxTreeInfo *e = nullptr;
    ASSERT_EQ(S_OK, first->EnumChildren(0, nullptr, 0, &e));
    std::vector<std::wstring> before = Names(e);
    e->Release();
    EXPECT_EQ(4u, before.size());

    // A child created through another object is not seen by the first one.
    IBxTree *made = reinterpret_cast<IBxTree *>(0x1);
    // With a property size of 0 the block address must not be read, so an invalid one does no
    // harm. The out pointer also starts invalid, to be replaced on success.
    ASSERT_EQ(S_OK, m_mgr->CreateBxTree(L"Epsilon", 0x1021, 0, reinterpret_cast<const BYTE *>(0x1), &made));
    made->Release();
    ASSERT_EQ(S_OK, first->EnumChildren(0, nullptr, 0, &e));
    EXPECT_EQ(before, Names(e));
    e->Release();
    DWORD trees = 99, leaves = 99;
    // Still two trees and two leaves, although the store now has three trees. The starting 99s
    // would show a count that was not written.
    EXPECT_EQ(S_OK, first->CountChildren(&trees, &leaves));
    EXPECT_EQ(2u, trees);
    EXPECT_EQ(2u, leaves);
    first->Release();

    // A second object for the same path takes its own list, which includes the new tree.
    IBxTree *again = OpenRoot();
    ASSERT_EQ(S_OK, again->EnumChildren(0, nullptr, 0, &e));
    EXPECT_EQ(5u, Names(e).size());
    e->Release();
    again->Release();
}

TEST_F(ServerCoreTest, EnumeratorOutlivesItsTreeAndKeepsTheContract)
{
    IBxTree *tree = OpenRoot();
    IEnumBxTreeInfo *e = nullptr;
    ASSERT_EQ(S_OK, tree->EnumChildren(0, nullptr, 0, &e));
    // A result of 1 shows that the enumerator holds the tree, so it can go on after the test has
    // dropped its own reference.
    EXPECT_EQ(1u, tree->Release()); // the enumerator's reference
    EXPECT_EQ(S_FALSE, g_module.CanUnloadNow());

    BXTREEINFO recs[3];
    memset(recs, 0xCC, sizeof recs);
    ULONG fetched = 77;
    // The count may be null only when one record is asked for. Neither refused call may move the
    // cursor, or the Skip below would land elsewhere.
    EXPECT_EQ(E_POINTER, e->Next(2, recs, nullptr));
    EXPECT_EQ(E_POINTER, e->Next(1, nullptr, &fetched));
    // Skipping Alpha and beta leaves two records, so a request for three returns S_FALSE with a
    // count of 2.
    EXPECT_EQ(S_OK, e->Skip(2));
    ASSERT_EQ(S_FALSE, e->Next(3, recs, &fetched));
    ASSERT_EQ(2u, fetched);
    EXPECT_STREQ(L"Gamma", recs[0].pwcsName);
    EXPECT_EQ(BXTYPE_TREE, recs[0].dwType);
    EXPECT_EQ(0u, recs[0].cbSize.QuadPart);
    EXPECT_STREQ(L"delta", recs[1].pwcsName);
    EXPECT_EQ(BXTYPE_LEAF, recs[1].dwType);
    EXPECT_EQ(100000u, recs[1].cbSize.QuadPart);
    for (ULONG i = 0; i < fetched; ++i) {
        EXPECT_EQ(static_cast<DWORD>(BXREG_PROP_SIZE), recs[i].nPropSize);
        EXPECT_EQ(i == 0 ? static_cast<DWORD>(BXREG_KIND_KEY) : static_cast<DWORD>(REG_BINARY),
                  reinterpret_cast<BXREGPROPS *>(recs[i].pProp)->dwKind);
        BxFreeTreeInfo(&recs[i]);
    }
    // At the end the count must be set to 0 and not keep its former 2.
    EXPECT_EQ(S_FALSE, e->Next(1, recs, &fetched));
    EXPECT_EQ(0u, fetched);
    EXPECT_EQ(S_FALSE, e->Skip(1));

    IEnumBxTreeInfo *clone = reinterpret_cast<IEnumBxTreeInfo *>(0x1);
    EXPECT_EQ(E_POINTER, e->Clone(nullptr));
    EXPECT_EQ(S_OK, e->Reset());
    // The clone has to copy the position, not just the list: after one skipped record it continues
    // with beta, even though the original is released first.
    EXPECT_EQ(S_OK, e->Skip(1));
    ASSERT_EQ(S_OK, e->Clone(&clone));
    e->Release();
    EXPECT_EQ((std::vector<std::wstring>{L"beta", L"Gamma", L"delta"}), Names(clone));
    clone->Release();
}

TEST_F(ServerCoreTest, ModuleCountsEveryLivingObject)
{
    IBxTree *tree = OpenRoot();
    IEnumSpecialBxTrees *special = nullptr;
    ASSERT_EQ(S_OK, m_mgr->EnumSpecialBxTrees(0, nullptr, 0, &special));
    IStream *stream = OpenStream(L"beta");
    // With the manager gone, only the three objects in the array can keep the module loaded.
    m_mgr->Release();
    m_mgr = nullptr;
    IUnknown *held[] = {tree, special, stream};
    // Checked before each release, so every one of the three is shown to count: the module may
    // unload only after the last has gone.
    for (IUnknown *object : held) {
        EXPECT_EQ(S_FALSE, g_module.CanUnloadNow());
        object->Release();
    }
    EXPECT_EQ(S_OK, g_module.CanUnloadNow());
}

TEST_F(ServerCoreTest, CopyToCopiesInChunksAndStopsWhenTheTargetIsFull)
{
    // The low 32 bits are 5, so a count cut down to 32 bits would copy five bytes instead of the
    // whole leaf.
    const ULONGLONG kHuge = 0x100000005ULL;
    struct Case {
        // A count beyond the end is no error: 200000 copies the 100000 bytes there are.
        ULONGLONG count;
        ULONG room;
        HRESULT hr;
        // The totals differ when the target fills up. With room for 40000, a full chunk of 65536
        // has been read but 40000 written, and no second write is tried.
        ULONGLONG read, written;
        std::vector<ULONG> writes;
    } cases[] = {
        {100000, 1000000, S_OK, 100000, 100000, {65536, 34464}},
        {100000, 40000, STG_E_MEDIUMFULL, 65536, 40000, {65536}},
        {100000, 70000, STG_E_MEDIUMFULL, 100000, 70000, {65536, 34464}},
        {1000, 1000000, S_OK, 1000, 1000, {1000}},
        {0, 1000000, S_OK, 0, 0, {}},
        {200000, 1000000, S_OK, 100000, 100000, {65536, 34464}},
        {kHuge, 1000000, S_OK, 100000, 100000, {65536, 34464}},
    };
    for (const Case &c : cases) {
        // Each case opens its own stream, because a copy starts at the current position and the
        // case before has moved it.
        IStream *stream = OpenStream(L"delta");
        CTarget target(c.room);
        ULARGE_INTEGER count, read, written;
        count.QuadPart = c.count;
        // A value that none of the cases expects, so a total left unwritten is noticed.
        read.QuadPart = written.QuadPart = 0xDEADBEEF;
        EXPECT_EQ(c.hr, stream->CopyTo(&target, count, &read, &written)) << c.count << "/" << c.room;
        EXPECT_EQ(c.read, read.QuadPart) << c.count << "/" << c.room;
        EXPECT_EQ(c.written, written.QuadPart) << c.count << "/" << c.room;
        EXPECT_EQ(c.writes, target.m_writes) << c.count << "/" << c.room;
        stream->Release();
    }
    // Without out totals the copy works the same.
    IStream *stream = OpenStream(L"delta");
    CTarget target(1000000);
    ULARGE_INTEGER all;
    all.QuadPart = 100000;
    EXPECT_EQ(S_OK, stream->CopyTo(&target, all, nullptr, nullptr));

    // A count of 0 takes no buffer at all; a buffer that cannot be had is E_FAIL.
    CSpy spy;
    ASSERT_EQ(S_OK, CoRegisterMallocSpy(&spy));
    ULARGE_INTEGER none = {}, read, written;
    // Armed to fail the very first allocation: success together with a count of 0 proves that no
    // buffer was asked for.
    spy.Arm(1);
    EXPECT_EQ(S_OK, stream->CopyTo(&target, none, &read, &written));
    EXPECT_EQ(0, spy.Allocations());
    spy.Arm(1);
    EXPECT_EQ(E_FAIL, stream->CopyTo(&target, all, &read, &written));
    spy.Disarm();
    // Both totals must be written as 0 on this failure too; the successful call before it does not
    // vouch for them.
    EXPECT_EQ(0u, read.QuadPart + written.QuadPart);
    EXPECT_EQ(S_OK, CoRevokeMallocSpy());
    stream->Release();
}

TEST_F(ServerCoreTest, SeekTable)
{
    const ULONGLONG kGarbage = 0xABABABABABABABABULL;
    // The rows depend on their order: all use one stream, so each begins at the position the row
    // before left.
    struct Case {
        LONGLONG move;
        DWORD origin;
        // A refused move may still report the target it worked out: from 7, a move of -8 reports
        // -1 and the position stays 7. An unknown origin reports nothing.
        HRESULT hr;
        ULONGLONG reported; // kGarbage: not written
        // Positions fit in 32 bits: 0xFFFFFFFF is accepted and 0x100000000 refused. Moving past
        // the end is allowed, so 8 from the end of the two-byte leaf gives 10.
        DWORD positionAfter;
    } cases[] = {
        {-1, STREAM_SEEK_SET, STG_E_INVALIDFUNCTION, static_cast<ULONGLONG>(-1), 0},
        {5, STREAM_SEEK_SET, S_OK, 5, 5},
        {2, STREAM_SEEK_CUR, S_OK, 7, 7},
        {-8, STREAM_SEEK_CUR, STG_E_INVALIDFUNCTION, static_cast<ULONGLONG>(-1), 7},
        {-1, STREAM_SEEK_END, S_OK, 1, 1},
        {8, STREAM_SEEK_END, S_OK, 10, 10},
        {0x100000000LL, STREAM_SEEK_SET, STG_E_INVALIDFUNCTION, 0x100000000ULL, 10},
        {0xFFFFFFFFLL, STREAM_SEEK_SET, S_OK, 0xFFFFFFFFULL, 0xFFFFFFFF},
        {3, 3, STG_E_INVALIDFUNCTION, kGarbage, 0xFFFFFFFF},
    };
    IStream *stream = OpenStream(L"beta");
    for (const Case &c : cases) {
        LARGE_INTEGER move;
        move.QuadPart = c.move;
        ULARGE_INTEGER reported, now;
        reported.QuadPart = kGarbage;
        EXPECT_EQ(c.hr, stream->Seek(move, c.origin, &reported)) << c.move << " from " << c.origin;
        EXPECT_EQ(c.reported, reported.QuadPart) << c.move << " from " << c.origin;
        LARGE_INTEGER zero = {};
        // A move of 0 from the current position changes nothing and returns where the stream
        // stands.
        stream->Seek(zero, STREAM_SEEK_CUR, &now);
        EXPECT_EQ(c.positionAfter, now.QuadPart) << c.move << " from " << c.origin;
    }
    stream->Release();
}

TEST_F(ServerCoreTest, MemoryLeafZeroFillsAndWritesBackWhenChanged)
{
    IStream *stream = OpenStream(L"beta");
    // Puts recognisable bytes where the gap will be. After the size is set to 0, a write at 100
    // must leave zeros before it and not bring back the old 0xAA values.
    std::string old(200, '\xAA');
    ULONG n = 0;
    ASSERT_EQ(S_OK, stream->Write(old.data(), 200, &n));
    ULARGE_INTEGER size = {};
    ASSERT_EQ(S_OK, stream->SetSize(size));
    LARGE_INTEGER at;
    at.QuadPart = 100;
    ASSERT_EQ(S_OK, stream->Seek(at, STREAM_SEEK_SET, nullptr));
    ASSERT_EQ(S_OK, stream->Write("x", 1, &n));
    STATSTG stat;
    memset(&stat, 0xCC, sizeof stat);
    ASSERT_EQ(S_OK, stream->Stat(&stat, STATFLAG_NONAME));
    // One hundred filled bytes and the one written.
    EXPECT_EQ(101u, stat.cbSize.QuadPart);
    EXPECT_EQ(nullptr, stat.pwcsName);
    EXPECT_EQ(0x20u, stat.grfMode);
    // Writes and size changes stay in the leaf's memory; the store sees them first at Commit.
    EXPECT_EQ(0, g_fakeWriteBacks);
    ASSERT_EQ(S_OK, stream->Commit(0));
    EXPECT_EQ(1, g_fakeWriteBacks);
    EXPECT_EQ(std::string(100, '\0') + "x", FakeFind(L"beta")->data);
    // Committed and unchanged: the final release writes nothing again.
    stream->Release();
    EXPECT_EQ(1, g_fakeWriteBacks);

    // A created leaf is written at its release even when nothing went in.
    IBxLeaf *leaf = nullptr;
    // The 42 is the low half of the time, which the back end keeps as the node's stamp.
    BXREGPROPS props = {{42, 0}, REG_BINARY};
    ASSERT_EQ(S_OK, m_mgr->CreateBxLeaf(L"fresh", L"Alpha", 0x1021, sizeof props,
                                        reinterpret_cast<const BYTE *>(&props), &leaf));
    // Open marked the new leaf as changed, so this last release writes it back and only then does
    // the node exist.
    leaf->Release();
    ASSERT_NE(nullptr, FakeFind(L"Alpha\\fresh"));
    EXPECT_EQ(42u, FakeFind(L"Alpha\\fresh")->stamp);
    EXPECT_EQ("", FakeFind(L"Alpha\\fresh")->data);
}

TEST_F(ServerCoreTest, CreateChecksTheBlockSizeAndOutPointersStayNullOnFailure)
{
    IBxTree *tree = OpenRoot();
    // One byte more than the 12-byte property block. The manager call below tries 11, so both a
    // longer and a shorter block are refused.
    BYTE block[13] = {};
    IBxTree *child = reinterpret_cast<IBxTree *>(0x1);
    EXPECT_EQ(STG_E_INVALIDPARAMETER, tree->CreateBxTree(L"Thirteen", 0x1021, 13, block, &child));
    EXPECT_EQ(nullptr, child);
    // The size is checked before the back end is asked to create anything.
    EXPECT_EQ(nullptr, FakeFind(L"Thirteen"));
    IBxLeaf *leaf = reinterpret_cast<IBxLeaf *>(0x1);
    EXPECT_EQ(STG_E_INVALIDPARAMETER, m_mgr->CreateBxLeaf(L"l", L"", 0x1021, 11, block, &leaf));
    EXPECT_EQ(nullptr, leaf);
    // A size of 0 with no block is valid and means that no properties are given.
    EXPECT_EQ(S_OK, tree->CreateBxTree(L"Zero", 0x1021, 0, nullptr, &child));
    child->Release();
    child = reinterpret_cast<IBxTree *>(0x1);
    EXPECT_EQ(STG_E_PATHNOTFOUND, tree->OpenBxTree(L"Missing", 0x20, nullptr, 0, &child));
    EXPECT_EQ(nullptr, child);
    // Deleting goes through the tree object opened at the start, and the leaf call after it finds
    // nothing of that name.
    EXPECT_EQ(S_OK, tree->DeleteBxTree(L"Zero", 0));
    EXPECT_EQ(STG_E_FILENOTFOUND, tree->DeleteBxLeaf(L"Zero", 0));
    tree->Release();
}

TEST_F(ServerCoreTest, TwoFacesOfATreeAndItsRecords)
{
    IBxTree *tree = nullptr;
    ASSERT_EQ(S_OK, m_mgr->OpenBxTree(L"Alpha", nullptr, 0x20, nullptr, 0, &tree));
    IStorage *storage = nullptr;
    // Both interfaces belong to the same object, so Stat on the storage describes the tree opened
    // through the manager.
    ASSERT_EQ(S_OK, tree->QueryInterface(IID_IStorage, reinterpret_cast<void **>(&storage)));
    STATSTG stat;
    memset(&stat, 0xCC, sizeof stat);
    ASSERT_EQ(S_OK, storage->Stat(&stat, STATFLAG_DEFAULT));
    EXPECT_EQ(0x20u, stat.grfMode);
    EXPECT_EQ(static_cast<DWORD>(STGTY_STORAGE), stat.type);
    EXPECT_STREQ(L"Alpha", stat.pwcsName);
    EXPECT_TRUE(IsEqualCLSID(CLSID_NULL, stat.clsid));
    CoTaskMemFree(stat.pwcsName);

    BXTREEINFO info;
    memset(&info, 0xCC, sizeof info);
    // Leaving out the name does not leave out the property block, so the record must still be
    // freed.
    ASSERT_EQ(S_OK, tree->Info(&info, STATFLAG_NONAME));
    EXPECT_EQ(nullptr, info.pwcsName);
    EXPECT_EQ(static_cast<DWORD>(BXREG_PROP_SIZE), info.nPropSize);
    EXPECT_NE(nullptr, info.pProp);
    BxFreeTreeInfo(&info);

    LPOLESTR full = nullptr;
    ASSERT_EQ(S_OK, tree->GetFullName(&full));
    EXPECT_STREQ(L"Alpha", full);
    CoTaskMemFree(full);

    IEnumSTATSTG *elements = nullptr;
    ASSERT_EQ(S_OK, storage->EnumElements(0, nullptr, 0, &elements));
    ULONG fetched = 0;
    // The fill makes a field that is not set stand out; the mode below must read 0 and not
    // 0xCCCCCCCC.
    memset(&stat, 0xCC, sizeof stat);
    ASSERT_EQ(S_OK, elements->Next(1, &stat, &fetched));
    EXPECT_STREQ(L"inner", stat.pwcsName);
    EXPECT_EQ(static_cast<DWORD>(STGTY_STREAM), stat.type);
    EXPECT_EQ(0u, stat.grfMode);
    CoTaskMemFree(stat.pwcsName);
    elements->Release();

    IStream *stream = nullptr;
    ASSERT_EQ(S_OK, storage->OpenStream(L"inner", nullptr, 0x20, 0, &stream));
    IBxLeaf *leaf = nullptr;
    // The stream opened through the storage also answers as a leaf, so both pointers need a
    // release.
    ASSERT_EQ(S_OK, stream->QueryInterface(IID_IBxLeaf, reinterpret_cast<void **>(&leaf)));
    EXPECT_EQ(E_NOTIMPL, storage->Commit(0));
    EXPECT_EQ(E_NOTIMPL, storage->DestroyElement(L"inner"));
    leaf->Release();
    stream->Release();
    storage->Release();
    // Reaching 0 shows that the storage pointer, the enumerator and the stream left no reference
    // on the tree.
    EXPECT_EQ(0u, tree->Release());
}

TEST_F(ServerCoreTest, SpecialTreesAreBuiltOnceInNameOrder)
{
    IEnumSpecialBxTrees *e = nullptr;
    // The second round must return the same records without building the map again.
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(S_OK, m_mgr->EnumSpecialBxTrees(0, nullptr, 0, &e));
        SPECIALBXTREE recs[4];
        memset(recs, 0xCC, sizeof recs);
        ULONG fetched = 0;
        // The back end adds four entries, but the request for four gets three: names that differ
        // only in case count as one, and the first added keeps its spelling and path.
        ASSERT_EQ(S_FALSE, e->Next(4, recs, &fetched));
        ASSERT_EQ(3u, fetched);
        // The order ignores case. By plain character codes the capitals F and W would come before
        // the small c.
        const WCHAR *names[] = {L"current user", L"Fonts Settings", L"WinLogon"};
        const WCHAR *paths[] = {L"a\\user", L"a\\fonts", L"a\\winlogon"};
        for (ULONG i = 0; i < fetched; ++i) {
            EXPECT_STREQ(names[i], recs[i].pwcsName);
            EXPECT_STREQ(paths[i], recs[i].pwcsPath);
            CoTaskMemFree(recs[i].pwcsName);
            CoTaskMemFree(recs[i].pwcsPath);
        }
        // The second round's enumerator is kept for the steps after the loop.
        if (round == 0)
            e->Release();
    }
    EXPECT_EQ(1, g_fakeSpecialBuilds);
    // The enumerator keeps the manager, and its map, alive.
    m_mgr->Release();
    m_mgr = nullptr;
    EXPECT_EQ(S_OK, e->Reset());
    SPECIALBXTREE rec;
    // One record may be fetched without a count.
    ASSERT_EQ(S_OK, e->Next(1, &rec, nullptr));
    EXPECT_STREQ(L"current user", rec.pwcsName);
    CoTaskMemFree(rec.pwcsName);
    CoTaskMemFree(rec.pwcsPath);
    e->Release();
}

TEST_F(ServerCoreTest, EveryReturnedBlockIsTheTaskAllocatorsAndFailuresLeakNothing)
{
    CSpy spy;
    ASSERT_EQ(S_OK, CoRegisterMallocSpy(&spy));
    // The tree and its enumerator are made before the spy is armed, so their own allocations stay
    // out of the counts.
    IBxTree *tree = OpenRoot();
    IEnumBxTreeInfo *e = nullptr;
    ASSERT_EQ(S_OK, tree->EnumChildren(0, nullptr, 0, &e));

    spy.Arm();
    BXTREEINFO recs[4];
    ULONG fetched = 0;
    ASSERT_EQ(S_OK, e->Next(4, recs, &fetched));
    spy.Disarm();
    ASSERT_EQ(4u, fetched);
    // Four records with a name and a property block each.
    EXPECT_EQ(8u, spy.Live());
    // Copied now, because the record is freed below and the name is compared again after the
    // failed call.
    const std::wstring first = recs[0].pwcsName;
    for (BXTREEINFO &rec : recs) {
        EXPECT_TRUE(spy.Owns(rec.pwcsName));
        EXPECT_TRUE(spy.Owns(rec.pProp));
        BxFreeTreeInfo(&rec);
    }
    EXPECT_EQ(0u, spy.Live());

    // The sixth block is the third record's property block, asked for after
    // its name: the whole call fails and takes back what it gave.
    e->Reset();
    memset(recs, 0xCC, sizeof recs);
    fetched = 77;
    spy.Arm(6);
    EXPECT_EQ(E_FAIL, e->Next(4, recs, &fetched));
    spy.Disarm();
    // The earlier 77 must be replaced by 0, so that a caller does not free records that were
    // already taken back.
    EXPECT_EQ(0u, fetched);
    EXPECT_EQ(0u, spy.Live());
    // The cursor stays where the failed call found it.
    ASSERT_EQ(S_OK, e->Next(1, recs, &fetched));
    EXPECT_EQ(first, recs[0].pwcsName);
    BxFreeTreeInfo(&recs[0]);

    BXTREEINFO info;
    memset(&info, 0xCC, sizeof info);
    // The record takes two blocks, so the first succeeds and the second fails. The first must be
    // freed and both pointers left null.
    spy.Arm(2);
    EXPECT_EQ(E_FAIL, tree->Info(&info, STATFLAG_DEFAULT));
    spy.Disarm();
    EXPECT_EQ(nullptr, info.pwcsName);
    EXPECT_EQ(nullptr, info.pProp);
    EXPECT_EQ(0u, spy.Live());

    LPOLESTR name = reinterpret_cast<LPOLESTR>(0x1);
    spy.Arm(1);
    EXPECT_EQ(E_FAIL, tree->GetFullName(&name));
    spy.Disarm();
    EXPECT_EQ(nullptr, name);
    spy.Arm();
    // The same call unhindered: the name comes from the task allocator, so the caller frees it
    // with CoTaskMemFree.
    ASSERT_EQ(S_OK, tree->GetFullName(&name));
    spy.Disarm();
    EXPECT_TRUE(spy.Owns(name));
    CoTaskMemFree(name);

    e->Release();
    tree->Release();
    // Revoking succeeds at once only if no block allocated under the spy is outstanding, so this
    // is a last leak check and has to follow the releases.
    EXPECT_EQ(S_OK, CoRevokeMallocSpy());
}
