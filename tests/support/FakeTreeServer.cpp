/*
 * Keeps a tree of named items in memory and serves it through COM interfaces, so that a test can
 * set up the content, make chosen calls fail and read back what was called. A client starts at a
 * manager, got from NewManager or through the registered class factory, and goes on to trees,
 * leaves and streams. These objects hold plain pointers to the server and its items, so the server
 * must outlive them. Open, create and delete requests go through FakeOps, which records the call
 * first, then checks for a planned failure, and only then touches the tree.
 */
#include "tests/support/FakeTreeServer.h"
#include "tests/support/TestSupport.h"

#include <algorithm>
#include <cstring>

namespace tov {

namespace {

// A null name becomes the text "(null)", which shows in the call log and is also used as the name
// to look up.
std::string Narrow(LPCOLESTR text)
{
    if (!text)
        return "(null)";
    // The length -1 makes n count the closing null: "abc" gives n = 4 and a string of 3. The
    // second call then writes its null onto the string's own terminator. A failed conversion gives
    // n = 0 and an empty string.
    int n = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string s(n > 0 ? n - 1 : 0, '\0');
    if (n > 1)
        WideCharToMultiByte(CP_ACP, 0, text, -1, &s[0], n, nullptr, nullptr);
    return s;
}

std::string Hex(DWORD value)
{
    char buf[16];
    // Lower case without leading zeros, so 16 is logged as 0x10 and 0 as 0x0; expected call texts
    // must be written the same way.
    wsprintfA(buf, "0x%lx", value);
    return buf;
}

// An empty side adds no separator, so a name below the root stays bare: "" and "A" give "A". A
// backslash already at the end of a is not doubled.
std::string Join(const std::string &a, const std::string &b)
{
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    return a.back() == '\\' ? a + b : a + "\\" + b;
}

// The text comes from the COM task allocator because it is handed out through interfaces; whoever
// receives it frees it with CoTaskMemFree.
LPOLESTR WideDup(const std::string &s)
{
    int n = MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, nullptr, 0);
    LPOLESTR w = static_cast<LPOLESTR>(CoTaskMemAlloc(n * sizeof(WCHAR)));
    MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, w, n);
    return w;
}

// The one code for every planned failure, distinct from the "not found" codes, so a test can tell
// the two apart.
const HRESULT kFail = STG_E_ACCESSDENIED;

// Reference counting shared by the fake's interface objects.
template <class I>
class FakeObject : public I {
public:
    // liveObjects goes up here and down in the destructor, so a count above the expected one after
    // a test points to a reference that was not released.
    explicit FakeObject(FakeTreeServer *server) : m_server(server) { ++m_server->liveObjects; }
    virtual ~FakeObject() { --m_server->liveObjects; }
    STDMETHODIMP QueryInterface(REFIID riid, void **ppv) override
    {
        if (riid == IID_IUnknown || riid == __uuidof(I)) {
            *ppv = static_cast<I *>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
    STDMETHODIMP_(ULONG) Release() override
    {
        // The new count is kept in a local because m_refs is gone once the object has deleted
        // itself.
        ULONG n = --m_refs;
        if (!n)
            delete this;
        return n;
    }

protected:
    FakeTreeServer *m_server;
    // Starts at 1 for the creator, which is why the open and create calls hand out a new object
    // without another AddRef.
    ULONG m_refs = 1;
};

// A leaf's data: reads and writes at a position of its own.
class FakeStream : public FakeObject<IStream> {
public:
    // The item is shared and the position is not: two streams on one leaf see each other's writes
    // but move independently.
    FakeStream(FakeTreeServer *s, FakeItem *item, const std::string &path) : FakeObject(s), m_item(item), m_path(path)
    {
    }
    STDMETHODIMP QueryInterface(REFIID riid, void **ppv) override
    {
        if (riid == IID_ISequentialStream) {
            *ppv = static_cast<IStream *>(this);
            AddRef();
            return S_OK;
        }
        return FakeObject::QueryInterface(riid, ppv);
    }
    STDMETHODIMP Read(void *pv, ULONG cb, ULONG *read) override
    {
        // Recorded before the failure check, so failed reads are logged and counted too.
        m_server->Record("Stream[" + m_path + "].Read(" + std::to_string(cb) + ")", "Read", m_path);
        if (read)
            *read = 0;
        if (m_server->ShouldFail("Read", m_path))
            return kFail;
        // A position past the end must give 0 here, as the unsigned subtraction would otherwise
        // wrap to a huge length.
        const ULONGLONG left = m_pos < m_item->size ? m_item->size - m_pos : 0;
        ULONG n = static_cast<ULONG>(std::min<ULONGLONG>(cb, left));
        // "ShortRead" is a failure rule, not a method: the read still succeeds but delivers one
        // byte less. With 10 bytes, Read(10) gives 9 and the next Read(10) gives 0, so the last
        // byte is never reached.
        if (n && m_server->ShouldFail("ShortRead", m_path))
            --n;
        BYTE *out = static_cast<BYTE *>(pv);
        for (ULONG i = 0; i < n; ++i) {
            const ULONGLONG at = m_pos + i;
            // An item without stored data yields a pattern computed from the position, the low
            // byte of 7 times the offset: offset 40 gives 280, so 24. A large file therefore needs
            // only a size, no memory.
            out[i] = m_item->hasData ? static_cast<BYTE>(m_item->data[static_cast<size_t>(at)])
                                     : static_cast<BYTE>(at * 7);
        }
        m_pos += n;
        if (read)
            *read = n;
        return S_OK;
    }
    STDMETHODIMP Write(const void *pv, ULONG cb, ULONG *written) override
    {
        m_server->Record("Stream[" + m_path + "].Write(" + std::to_string(cb) + ")", "Write", m_path);
        if (written)
            *written = 0;
        if (m_server->ShouldFail("Write", m_path))
            return kFail;
        // The first write turns the computed pattern into real bytes, so that the parts not
        // written still read back as before.
        if (!m_item->hasData) {
            m_item->data.assign(static_cast<size_t>(m_item->size), '\0');
            for (size_t i = 0; i < m_item->data.size(); ++i)
                m_item->data[i] = static_cast<char>(i * 7);
            m_item->hasData = true;
        }
        const size_t at = static_cast<size_t>(m_pos);
        // A write that starts past the end fills the gap with zeros: size 10, position 15 and 5
        // bytes give size 20 with zeros at 10 to 14.
        if (m_item->data.size() < at + cb)
            m_item->data.resize(at + cb);
        m_item->data.replace(at, cb, static_cast<const char *>(pv), cb);
        m_item->size = m_item->data.size();
        m_pos += cb;
        if (written)
            *written = cb;
        return S_OK;
    }
    STDMETHODIMP Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER *pos) override
    {
        // Any origin other than current or end counts from the start.
        LONGLONG base = origin == STREAM_SEEK_CUR ? static_cast<LONGLONG>(m_pos)
                        : origin == STREAM_SEEK_END ? static_cast<LONGLONG>(m_item->size)
                                                    : 0;
        // A target before the start is refused and leaves the position alone. One past the end is
        // accepted: Read then returns 0 bytes and Write fills the gap.
        if (base + move.QuadPart < 0)
            return STG_E_INVALIDFUNCTION;
        m_pos = static_cast<ULONGLONG>(base + move.QuadPart);
        if (pos)
            pos->QuadPart = m_pos;
        return S_OK;
    }
    STDMETHODIMP SetSize(ULARGE_INTEGER size) override
    {
        // Without stored data only the number changes and the pattern covers the new length;
        // stored data is cut or extended with zeros. The position is not moved.
        m_item->size = size.QuadPart;
        if (m_item->hasData)
            m_item->data.resize(static_cast<size_t>(size.QuadPart));
        return S_OK;
    }
    STDMETHODIMP CopyTo(IStream *, ULARGE_INTEGER, ULARGE_INTEGER *, ULARGE_INTEGER *) override { return E_NOTIMPL; }
    STDMETHODIMP Commit(DWORD) override
    {
        // Write changes the item at once, so there is nothing to flush; the call is only recorded
        // and can be made to fail.
        m_server->Record("Stream[" + m_path + "].Commit()", "Commit", m_path);
        return m_server->ShouldFail("Commit", m_path) ? kFail : S_OK;
    }
    STDMETHODIMP Revert() override { return E_NOTIMPL; }
    STDMETHODIMP LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP Stat(STATSTG *stat, DWORD) override
    {
        // The name stays null whatever the flags ask for, so the caller has no memory to free.
        std::memset(stat, 0, sizeof *stat);
        stat->type = STGTY_STREAM;
        stat->cbSize.QuadPart = m_item->size;
        return S_OK;
    }
    STDMETHODIMP Clone(IStream **pp) override
    {
        *pp = nullptr;
        return E_NOTIMPL;
    }

private:
    // Not owned: the item belongs to its parent's list of children.
    FakeItem *m_item;
    std::string m_path;
    ULONGLONG m_pos = 0;
};

class FakeLeaf : public FakeObject<IBxLeaf> {
public:
    FakeLeaf(FakeTreeServer *s, FakeItem *item, const std::string &path) : FakeObject(s), m_item(item), m_path(path) {}
    STDMETHODIMP QueryInterface(REFIID riid, void **ppv) override
    {
        // Each query makes a new stream at position 0, and its first reference goes to the caller,
        // hence no AddRef. The stream does not lead back to the leaf's own interface.
        if (riid == IID_IStream || riid == IID_ISequentialStream) {
            *ppv = static_cast<IStream *>(new FakeStream(m_server, m_item, m_path));
            return S_OK;
        }
        return FakeObject::QueryInterface(riid, ppv);
    }
    STDMETHODIMP Info(BXTREEINFO *info, DWORD flags) override
    {
        m_server->Record("Leaf[" + m_path + "].Info(" + Hex(flags) + ")", "LeafInfo", m_path);
        if (m_server->ShouldFail("LeafInfo", m_path))
            return kFail;
        m_server->FillInfo(*m_item, info, flags);
        return S_OK;
    }

private:
    FakeItem *m_item;
    std::string m_path;
};

class FakeEnum : public FakeObject<IEnumBxTreeInfo> {
public:
    FakeEnum(FakeTreeServer *s, FakeItem *item) : FakeObject(s)
    {
        // The list is fixed when the enumeration starts; children added later do not appear in it.
        for (auto &c : item->children)
            m_items.push_back(c.get());
    }
    STDMETHODIMP Next(ULONG celt, BXTREEINFO *rgelt, ULONG *fetched) override
    {
        ULONG n = 0;
        // Flags 0 asks for the names too, so the caller frees the name of each entry it receives.
        while (n < celt && m_pos < m_items.size())
            m_server->FillInfo(*m_items[m_pos++], &rgelt[n++], 0);
        if (fetched)
            *fetched = n;
        // S_FALSE means fewer than asked for: with 3 children, Next(2) gives 2 and S_OK, then 1
        // and S_FALSE.
        return n == celt ? S_OK : S_FALSE;
    }
    STDMETHODIMP Skip(ULONG celt) override
    {
        // The position may run past the end; Next then returns nothing until Reset.
        m_pos += celt;
        return m_pos <= m_items.size() ? S_OK : S_FALSE;
    }
    STDMETHODIMP Reset() override
    {
        m_pos = 0;
        return S_OK;
    }
    STDMETHODIMP Clone(IEnumBxTreeInfo **pp) override
    {
        *pp = nullptr;
        return E_NOTIMPL;
    }

private:
    std::vector<FakeItem *> m_items;
    size_t m_pos = 0;
};

// Operations shared by the manager (full paths) and the trees (names below
// the tree's own path).
class FakeOps {
public:
    explicit FakeOps(FakeTreeServer *s) : m_s(s) {}

    // full is the path used for look-up, counting and failure rules; who and shown only form the
    // log text. Opening "B" from the tree "A" with mode 0x10 logs "Tree[A].OpenBxTree(B, 0x10)"
    // and counts under "A\B".
    HRESULT OpenTree(const std::string &who, const std::string &full, const std::string &shown, DWORD mode,
                     IBxTree **pp);
    HRESULT CreateTree(const std::string &who, const std::string &full, const std::string &shown, DWORD mode,
                       DWORD propSize, IBxTree **pp);
    HRESULT OpenLeaf(const std::string &who, const std::string &leaf, const std::string &tree,
                     const std::string &shown, DWORD mode, IBxLeaf **pp);
    HRESULT CreateLeaf(const std::string &who, const std::string &leaf, const std::string &tree,
                       const std::string &shown, DWORD mode, DWORD propSize, IBxLeaf **pp);
    HRESULT DeleteLeaf(const std::string &who, const std::string &leaf, const std::string &tree,
                       const std::string &shown, DWORD flags);
    HRESULT DeleteTree(const std::string &who, const std::string &full, const std::string &shown, DWORD flags);

protected:
    FakeTreeServer *m_s;
};

class FakeTree : public FakeObject<IBxTree>, private FakeOps {
public:
    FakeTree(FakeTreeServer *s, FakeItem *item, const std::string &path)
        : FakeObject(s), FakeOps(s), m_item(item), m_path(path)
    {
    }
    STDMETHODIMP Info(BXTREEINFO *info, DWORD flags) override
    {
        m_server->Record(Who() + ".Info(" + Hex(flags) + ")", "TreeInfo", m_path);
        if (m_server->ShouldFail("TreeInfo", m_path))
            return kFail;
        m_server->FillInfo(*m_item, info, flags);
        return S_OK;
    }
    STDMETHODIMP GetFullName(LPOLESTR *name) override
    {
        *name = WideDup(m_path);
        return S_OK;
    }
    STDMETHODIMP CountChildren(DWORD *trees, DWORD *leaves) override
    {
        m_server->Record(Who() + ".CountChildren()", "CountChildren", m_path);
        if (m_server->ShouldFail("CountChildren", m_path))
            return kFail;
        // Numbers set by OverrideCounts win over the real ones, while EnumChildren still lists the
        // real children, so the two can be made to disagree.
        if (m_server->Counted(m_path, trees, leaves))
            return S_OK;
        *trees = *leaves = 0;
        // Direct children only; deeper levels are not counted.
        for (auto &c : m_item->children)
            ++*(c->tree ? trees : leaves);
        return S_OK;
    }
    STDMETHODIMP EnumChildren(DWORD, void *, DWORD, IEnumBxTreeInfo **pp) override
    {
        m_server->Record(Who() + ".EnumChildren()", "EnumChildren", m_path);
        *pp = nullptr;
        if (m_server->ShouldFail("EnumChildren", m_path))
            return kFail;
        *pp = new FakeEnum(m_server, m_item);
        return S_OK;
    }
    STDMETHODIMP CreateBxLeaf(LPCOLESTR name, DWORD mode, DWORD propSize, const BYTE *, IBxLeaf **pp) override
    {
        return CreateLeaf(Who(), Narrow(name), m_path, Narrow(name), mode, propSize, pp);
    }
    STDMETHODIMP OpenBxLeaf(LPCOLESTR name, void *, DWORD mode, DWORD, IBxLeaf **pp) override
    {
        return OpenLeaf(Who(), Narrow(name), m_path, Narrow(name), mode, pp);
    }
    STDMETHODIMP CreateBxTree(LPCOLESTR name, DWORD mode, DWORD propSize, const BYTE *, IBxTree **pp) override
    {
        return CreateTree(Who(), Join(m_path, Narrow(name)), Narrow(name), mode, propSize, pp);
    }
    STDMETHODIMP OpenBxTree(LPCOLESTR name, DWORD mode, SNB, DWORD, IBxTree **pp) override
    {
        return OpenTree(Who(), Join(m_path, Narrow(name)), Narrow(name), mode, pp);
    }
    STDMETHODIMP DeleteBxLeaf(LPCOLESTR name, DWORD flags) override
    {
        return DeleteLeaf(Who(), Narrow(name), m_path, Narrow(name), flags);
    }
    STDMETHODIMP DeleteBxTree(LPCOLESTR name, DWORD flags) override
    {
        return DeleteTree(Who(), Join(m_path, Narrow(name)), Narrow(name), flags);
    }

private:
    std::string Who() const { return "Tree[" + m_path + "]"; }
    FakeItem *m_item;
    std::string m_path;
};

class FakeManager : public FakeObject<IBxTreeMgr>, private FakeOps {
public:
    explicit FakeManager(FakeTreeServer *s) : FakeObject(s), FakeOps(s) {}
    STDMETHODIMP CreateBxLeaf(LPCOLESTR leaf, LPCOLESTR tree, DWORD mode, DWORD propSize, const BYTE *,
                              IBxLeaf **pp) override
    {
        // The manager gets leaf and tree as separate names and logs both, leaf first, while a tree
        // object logs the leaf's name alone.
        return FakeOps::CreateLeaf("Mgr", Narrow(leaf), Narrow(tree), Narrow(leaf) + ", " + Narrow(tree), mode,
                                   propSize, pp);
    }
    STDMETHODIMP OpenBxLeaf(LPCOLESTR leaf, LPCOLESTR tree, void *, DWORD mode, DWORD, IBxLeaf **pp) override
    {
        return FakeOps::OpenLeaf("Mgr", Narrow(leaf), Narrow(tree), Narrow(leaf) + ", " + Narrow(tree), mode, pp);
    }
    STDMETHODIMP CreateBxTree(LPCOLESTR name, DWORD mode, DWORD propSize, const BYTE *, IBxTree **pp) override
    {
        return FakeOps::CreateTree("Mgr", Narrow(name), Narrow(name), mode, propSize, pp);
    }
    STDMETHODIMP OpenBxTree(LPCOLESTR name, IBxTree *, DWORD mode, SNB, DWORD, IBxTree **pp) override
    {
        return FakeOps::OpenTree("Mgr", Narrow(name), Narrow(name), mode, pp);
    }
    STDMETHODIMP DeleteBxLeaf(LPCOLESTR leaf, LPCOLESTR tree, DWORD flags) override
    {
        return FakeOps::DeleteLeaf("Mgr", Narrow(leaf), Narrow(tree), Narrow(leaf) + ", " + Narrow(tree), flags);
    }
    STDMETHODIMP DeleteBxTree(LPCOLESTR name, DWORD flags) override
    {
        return FakeOps::DeleteTree("Mgr", Narrow(name), Narrow(name), flags);
    }
    STDMETHODIMP EnumSpecialBxTrees(DWORD, void *, DWORD, IEnumSpecialBxTrees **pp) override
    {
        *pp = nullptr;
        return E_NOTIMPL;
    }
};

HRESULT FakeOps::OpenTree(const std::string &who, const std::string &full, const std::string &shown, DWORD mode,
                          IBxTree **pp)
{
    *pp = nullptr;
    m_s->Record(who + ".OpenBxTree(" + shown + ", " + Hex(mode) + ")", "OpenBxTree", full);
    FakeItem *item = m_s->Find(full);
    // A planned failure takes precedence over a missing path. A leaf at this path counts as not
    // found, since it cannot be opened as a tree.
    if (m_s->ShouldFail("OpenBxTree", full) || !item || !item->tree)
        return m_s->ShouldFail("OpenBxTree", full) ? kFail : STG_E_PATHNOTFOUND;
    *pp = new FakeTree(m_s, item, full);
    return S_OK;
}

HRESULT FakeOps::CreateTree(const std::string &who, const std::string &full, const std::string &shown, DWORD mode,
                            DWORD propSize, IBxTree **pp)
{
    *pp = nullptr;
    m_s->Record(who + ".CreateBxTree(" + shown + ", " + Hex(mode) + ", " + std::to_string(propSize) + ")",
                "CreateBxTree", full);
    if (m_s->ShouldFail("CreateBxTree", full))
        return kFail;
    // An existing tree is simply reused and missing parents are made on the way, so creating never
    // reports a duplicate. propSize is only logged; the property size reported later is the
    // server's own.
    FakeItem *item = m_s->AddTree(full);
    *pp = new FakeTree(m_s, item, full);
    return S_OK;
}

HRESULT FakeOps::OpenLeaf(const std::string &who, const std::string &leaf, const std::string &tree,
                          const std::string &shown, DWORD mode, IBxLeaf **pp)
{
    *pp = nullptr;
    const std::string full = Join(tree, leaf);
    m_s->Record(who + ".OpenBxLeaf(" + shown + ", " + Hex(mode) + ")", "OpenBxLeaf", full);
    FakeItem *item = m_s->Find(full);
    if (m_s->ShouldFail("OpenBxLeaf", full))
        return kFail;
    // A tree of that name is answered like a missing file.
    if (!item || item->tree)
        return STG_E_FILENOTFOUND;
    *pp = new FakeLeaf(m_s, item, full);
    return S_OK;
}

HRESULT FakeOps::CreateLeaf(const std::string &who, const std::string &leaf, const std::string &tree,
                            const std::string &shown, DWORD mode, DWORD propSize, IBxLeaf **pp)
{
    *pp = nullptr;
    const std::string full = Join(tree, leaf);
    m_s->Record(who + ".CreateBxLeaf(" + shown + ", " + Hex(mode) + ", " + std::to_string(propSize) + ")",
                "CreateBxLeaf", full);
    if (m_s->ShouldFail("CreateBxLeaf", full))
        return kFail;
    // A leaf that exists already is reused, with its size and short name set to the defaults of
    // AddFile.
    FakeItem *item = m_s->AddFile(full);
    *pp = new FakeLeaf(m_s, item, full);
    return S_OK;
}

HRESULT FakeOps::DeleteLeaf(const std::string &who, const std::string &leaf, const std::string &tree,
                            const std::string &shown, DWORD flags)
{
    const std::string full = Join(tree, leaf);
    m_s->Record(who + ".DeleteBxLeaf(" + shown + ", " + Hex(flags) + ")", "DeleteBxLeaf", full);
    if (m_s->ShouldFail("DeleteBxLeaf", full))
        return kFail;
    // The deletion is recorded but the item stays in the tree, so a later open still finds it, and
    // deleting something that never existed succeeds as well.
    return S_OK;
}

HRESULT FakeOps::DeleteTree(const std::string &who, const std::string &full, const std::string &shown, DWORD flags)
{
    m_s->Record(who + ".DeleteBxTree(" + shown + ", " + Hex(flags) + ")", "DeleteBxTree", full);
    if (m_s->ShouldFail("DeleteBxTree", full))
        return kFail;
    // As with leaves, the tree and its children stay in place; tests judge a deletion by the log.
    return S_OK;
}

class FakeFactory : public FakeObject<IClassFactory> {
public:
    // The server itself keeps the factory, so it is taken out of liveObjects again. The destructor
    // adds it back just before the base class subtracts it, which leaves the count unchanged.
    explicit FakeFactory(FakeTreeServer *s) : FakeObject(s) { --m_server->liveObjects; }
    ~FakeFactory() override { ++m_server->liveObjects; }
    STDMETHODIMP CreateInstance(IUnknown *outer, REFIID riid, void **ppv) override
    {
        *ppv = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        // The new manager starts with one reference. QueryInterface adds the caller's and Release
        // drops the first; if the interface is unknown, that Release destroys the manager.
        IBxTreeMgr *mgr = m_server->NewManager();
        HRESULT hr = mgr->QueryInterface(riid, ppv);
        mgr->Release();
        return hr;
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }
};

} // namespace

FakeItem *FakeItem::Find(const std::string &childName)
{
    // Names compare without regard to case, and the first match wins.
    for (auto &c : children)
        if (lstrcmpiA(c->name.c_str(), childName.c_str()) == 0)
            return c.get();
    return nullptr;
}

FakeTreeServer::FakeTreeServer(DWORD propSize) : m_propSize(propSize)
{
    // The root has no name and is what a path without parts leads to.
    m_root.tree = true;
}

FakeTreeServer::~FakeTreeServer()
{
    // The registration is revoked first, so that COM lets go of the factory before the server
    // does. Both must happen in this body, as the factory's destructor still changes liveObjects.
    if (m_cookie)
        CoRevokeClassObject(m_cookie);
    if (m_factory)
        m_factory->Release();
}

// Walks down the path and makes each missing part as a tree: with "A" present, "A\B\C" adds B and
// C. Calling it again for the same path returns the same item.
FakeItem *FakeTreeServer::AddTree(const std::string &path, const std::string &shortName)
{
    FakeItem *cur = &m_root;
    for (const std::string &part : SplitPath(path)) {
        FakeItem *next = cur->Find(part);
        if (!next) {
            cur->children.emplace_back(new FakeItem);
            next = cur->children.back().get();
            next->name = part;
            next->tree = true;
        }
        cur = next;
    }
    // An empty short name keeps the one already there, unlike in AddFile, which overwrites it.
    if (!shortName.empty())
        cur->shortName = shortName;
    return cur;
}

FakeItem *FakeTreeServer::AddFile(const std::string &path, ULONGLONG size, const std::string &shortName)
{
    std::vector<std::string> parts = SplitPath(path);
    std::string name = parts.empty() ? std::string() : parts.back();
    // The parent is what remains when the last part is cut off: "A\B\f.txt" has 9 characters, less
    // 5 leaves "A\B\". This holds only if the path ends in the name itself.
    std::string parent = path.substr(0, path.size() - name.size());
    FakeItem *dir = AddTree(parent);
    FakeItem *item = dir->Find(name);
    if (!item) {
        dir->children.emplace_back(new FakeItem);
        item = dir->children.back().get();
        item->name = name;
    }
    item->size = size;
    item->shortName = shortName;
    return item;
}

FakeItem *FakeTreeServer::AddData(const std::string &path, const std::string &bytes, DWORD regKind)
{
    // The size is taken from the bytes because Read limits itself by size and then indexes data;
    // with hasData set, size must not exceed the length of data.
    FakeItem *item = AddFile(path, bytes.size());
    item->data = bytes;
    item->hasData = true;
    item->regKind = regKind;
    return item;
}

FakeItem *FakeTreeServer::Find(const std::string &path)
{
    FakeItem *cur = &m_root;
    for (const std::string &part : SplitPath(path)) {
        cur = cur->Find(part);
        // A missing part anywhere ends the search with null; nothing is created, unlike in
        // AddTree.
        if (!cur)
            return nullptr;
    }
    return cur;
}

IBxTreeMgr *FakeTreeServer::NewManager()
{
    // The caller owns the first reference and must release it.
    return new FakeManager(this);
}

bool FakeTreeServer::Register(const CLSID &clsid)
{
    if (!m_factory)
        m_factory = new FakeFactory(this);
    // COM takes its own reference to the factory and serves it within this process only; COM must
    // be initialised on the calling thread.
    return SUCCEEDED(CoRegisterClassObject(clsid, m_factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &m_cookie));
}

int FakeTreeServer::Count(const std::string &method, const std::string &path) const
{
    // Builds the same key as Record, and a call never made counts as 0.
    auto it = counts.find(method + " " + path);
    return it == counts.end() ? 0 : it->second;
}

int FakeTreeServer::CountMethod(const std::string &method) const
{
    int n = 0;
    for (auto &kv : counts)
        if (kv.first.compare(0, method.size() + 1, method + " ") == 0)
            n += kv.second;
    return n;
}

void FakeTreeServer::FailOn(const std::string &method, const std::string &path)
{
    // The rule also affects objects that are already open, as they ask the server at each call.
    // The path "*" stands for every path.
    m_failures.emplace_back(method, path);
}

void FakeTreeServer::OverrideCounts(const std::string &path, DWORD trees, DWORD leaves)
{
    m_countOverrides[path] = {trees, leaves};
}

bool FakeTreeServer::ShouldFail(const std::string &method, const std::string &path) const
{
    // The method must match exactly, the path without regard to case.
    for (auto &f : m_failures)
        if (f.first == method && (f.second == "*" || lstrcmpiA(f.second.c_str(), path.c_str()) == 0))
            return true;
    return false;
}

void FakeTreeServer::Record(const std::string &call, const std::string &method, const std::string &path)
{
    // calls keeps the full texts in order, for checks of sequence and arguments; counts keeps
    // totals under a key such as "Read A\f.txt".
    calls.push_back(call);
    ++counts[method + " " + path];
}

bool FakeTreeServer::Counted(const std::string &path, DWORD *trees, DWORD *leaves) const
{
    auto it = m_countOverrides.find(path);
    if (it == m_countOverrides.end())
        return false;
    *trees = it->second.first;
    *leaves = it->second.second;
    return true;
}

// The name and the property block are allocated for the caller, who frees both with CoTaskMemFree.
// STATFLAG_NONAME leaves out only the name, not the properties.
void FakeTreeServer::FillInfo(const FakeItem &item, BXTREEINFO *info, DWORD flags) const
{
    std::memset(info, 0, sizeof *info);
    info->pwcsName = (flags & STATFLAG_NONAME) ? nullptr : WideDup(item.name);
    info->dwType = item.tree ? BXTYPE_TREE : BXTYPE_LEAF;
    info->cbSize.QuadPart = item.tree ? 0 : item.size;
    // With a property size of 0 the block pointer stays null from the clearing above.
    if (m_propSize) {
        info->nPropSize = m_propSize;
        info->pProp = static_cast<BYTE *>(CoTaskMemAlloc(m_propSize));
        std::memset(info->pProp, 0, m_propSize);
        // The size decides the layout: exactly BXREG_PROP_SIZE gets the kind, while
        // BXDISK_PROP_SIZE or more gets attributes and a short name, with any further bytes left
        // zero.
        if (m_propSize == BXREG_PROP_SIZE)
            reinterpret_cast<BXREGPROPS *>(info->pProp)->dwKind = item.tree ? BXREG_KIND_KEY : item.regKind;
        if (m_propSize >= BXDISK_PROP_SIZE) {
            BXDISKPROPS *props = reinterpret_cast<BXDISKPROPS *>(info->pProp);
            props->dwAttributes = item.tree ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
            // Cuts a name that is too long and still ends it with a null.
            lstrcpynA(props->szShortName, item.shortName.c_str(), sizeof props->szShortName);
        }
    }
}

} // namespace tov
