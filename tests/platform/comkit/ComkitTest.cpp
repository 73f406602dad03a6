// The server kit: registration of a server made with it, activation by
// class id, aggregation, lock counts, and the registration script rules.
#include <gtest/gtest.h>

#include <objbase.h>
#include <shlwapi.h>

#include <string>

#include "common/DualString.h"
#include "platform/comkit/KitRegistrar.h"
#include "servers/contract/BxContract.h"
#include "tests/platform/comkit/KitTestServer.h"
#include "tests/support/TestSupport.h"

namespace {

// Exercises a COM server DLL through its exported entry points and through COM activation, runs
// registration scripts directly against a scratch key, and compares the registered state of the
// build's three servers with their DLLs. The fixture loads the test DLL, and its Call method
// reaches the exports by name. Registry contents are read back with Text and compared with GUID
// texts from GuidText, so a mismatch prints readable strings. The server tests share the DLL's
// module count, so a reference or lock taken in a test has to be given back before DllCanUnloadNow
// can answer S_OK again.
std::string GuidText(REFGUID guid)
{
    // A GUID in braces takes 38 characters and a terminator, so 40 is enough for both buffers. The
    // length of -1 in the conversion makes it copy the terminator too.
    WCHAR wide[40];
    StringFromGUID2(guid, wide, 40);
    char text[40];
    WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof text, nullptr, nullptr);
    return text;
}

// A key's text value, or "<none>".
std::string Text(HKEY root, const std::string &path, const char *name = nullptr)
{
    char buf[1024];
    DWORD size = sizeof buf, type = 0;
    // The fill keeps an untouched buffer from looking like an empty string: a terminator can only
    // be there if the call wrote it.
    memset(buf, 'x', sizeof buf);
    if (SHGetValueA(root, path.c_str(), name, &type, buf, &size) != ERROR_SUCCESS || type != REG_SZ)
        return "<none>";
    return buf;
}

// Fits exports that take no arguments and return an HRESULT. DllGetClassObject has its own
// signature, so the tests that need it fetch it themselves.
typedef HRESULT(STDAPICALLTYPE *EntryPoint)();

// Gives a test an initialized COM apartment and its own reference on the loaded server DLL.
class ComkitServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CoInitialize(nullptr);
        // This reference keeps the DLL mapped whatever COM does with its own, so the entry points
        // stay callable for the whole test.
        m_module = LoadLibraryA(tov::TestBinPath("KitTestServer.dll").c_str());
        ASSERT_NE(nullptr, m_module);
        char path[MAX_PATH];
        // The path is asked back from the loaded module, because the registration test compares it
        // literally with the InprocServer32 text.
        GetModuleFileNameA(m_module, path, MAX_PATH);
        m_path = path;
        m_clsid = GuidText(CLSID_KitTestObject);
        m_libid = GuidText(LIBID_KitTestLib);
    }
    void TearDown() override
    {
        // The order matters: unregistering needs the DLL's code, and COM must let go of its
        // objects and libraries before the fixture gives up its own reference.
        Call("DllUnregisterServer");
        CoUninitialize();
        if (m_module)
            FreeLibrary(m_module);
    }
    HRESULT Call(const char *entry)
    {
        // The step through void * converts FARPROC without a warning about unlike function types.
        // A missing export becomes E_NOTIMPL, which fails a check for S_OK instead of calling a
        // null pointer.
        EntryPoint proc = reinterpret_cast<EntryPoint>(reinterpret_cast<void *>(GetProcAddress(m_module, entry)));
        return proc ? proc() : E_NOTIMPL;
    }

    HMODULE m_module = nullptr;
    // Expected registry texts, built once in SetUp: the DLL's path and the class and library ids
    // in braces.
    std::string m_path, m_clsid, m_libid;
};

// The outer object of an aggregate: counts what reaches it.
class COuter : public IUnknown {
public:
    STDMETHODIMP QueryInterface(REFIID iid, void **ppv) override
    {
        // Counted before the decision, so requests for IUnknown count as well as those passed to
        // the inner object.
        ++m_queries;
        if (IsEqualIID(iid, IID_IUnknown)) {
            *ppv = static_cast<IUnknown *>(this);
            AddRef();
            return S_OK;
        }
        // The reference for a forwarded request is taken by the inner object's face, which counts
        // on this object, so there is no AddRef here.
        if (m_inner)
            return m_inner->QueryInterface(iid, ppv);
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // Plain counters: reaching zero deletes nothing, because the tests keep this object on the
    // stack.
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
    STDMETHODIMP_(ULONG) Release() override { return --m_refs; }

    // The inner object's own unknown, received at creation. The class does not release it; the
    // test does.
    IUnknown *m_inner = nullptr;
    // Starts at 1 for the test's own hold, so balanced use brings it back to 1.
    LONG m_refs = 1;
    int m_queries = 0;
};

} // namespace

TEST_F(ComkitServerTest, RegistrationWritesAndRemovesExactlyItsKeys)
{
    // Starts from an unregistered state, so that the keys found below come from the registration
    // under test. The result is ignored, as there may be nothing to remove.
    Call("DllUnregisterServer");
    // A leftover below the class's key goes: that key is replaced whole.
    SHSetValueA(HKEY_CLASSES_ROOT, ("CLSID\\" + m_clsid + "\\Leftover").c_str(), nullptr, REG_SZ, "x", 2);
    ASSERT_EQ(S_OK, Call("DllRegisterServer"));

    EXPECT_EQ("KitTest Class", Text(HKEY_CLASSES_ROOT, "Bexolt.KitTest.1"));
    EXPECT_EQ(m_clsid, Text(HKEY_CLASSES_ROOT, "Bexolt.KitTest.1\\CLSID"));
    EXPECT_EQ("KitTest Class", Text(HKEY_CLASSES_ROOT, "Bexolt.KitTest"));
    EXPECT_EQ(m_clsid, Text(HKEY_CLASSES_ROOT, "Bexolt.KitTest\\CLSID"));
    EXPECT_EQ("Bexolt.KitTest.1", Text(HKEY_CLASSES_ROOT, "Bexolt.KitTest\\CurVer"));
    std::string cls = "CLSID\\" + m_clsid;
    EXPECT_EQ("KitTest Class", Text(HKEY_CLASSES_ROOT, cls));
    EXPECT_EQ("Bexolt.KitTest.1", Text(HKEY_CLASSES_ROOT, cls + "\\ProgID"));
    EXPECT_EQ("Bexolt.KitTest", Text(HKEY_CLASSES_ROOT, cls + "\\VersionIndependentProgID"));
    EXPECT_EQ(m_path, Text(HKEY_CLASSES_ROOT, cls + "\\InprocServer32"));
    EXPECT_EQ("Apartment", Text(HKEY_CLASSES_ROOT, cls + "\\InprocServer32", "ThreadingModel"));
    EXPECT_EQ(m_libid, Text(HKEY_CLASSES_ROOT, cls + "\\TypeLib"));
    EXPECT_FALSE(tov::KeyExists(HKEY_CLASSES_ROOT, cls + "\\Leftover"));
    EXPECT_TRUE(tov::KeyExists(HKEY_CLASSES_ROOT, "TypeLib\\" + m_libid));

    // Activation goes through COM's own lookup, which proves the written keys usable and not
    // merely present.
    IPersist *persist = reinterpret_cast<IPersist *>(0x1);
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_KitTestObject, nullptr, CLSCTX_INPROC_SERVER, IID_IPersist,
                                     reinterpret_cast<void **>(&persist)));
    CLSID got = CLSID_NULL;
    EXPECT_EQ(S_OK, persist->GetClassID(&got));
    EXPECT_TRUE(IsEqualCLSID(CLSID_KitTestObject, got));
    persist->Release();

    ASSERT_EQ(S_OK, Call("DllUnregisterServer"));
    for (const std::string &key : {std::string("Bexolt.KitTest.1"), std::string("Bexolt.KitTest"), cls,
                                   "TypeLib\\" + m_libid})
        EXPECT_FALSE(tov::KeyExists(HKEY_CLASSES_ROOT, key)) << key;
    // Removal must stop at the class's own key: CLSID is shared by every class registered on the
    // machine.
    EXPECT_TRUE(tov::KeyExists(HKEY_CLASSES_ROOT, "CLSID"));
    // The pointer is preset to a non-null value, so the null check below shows that the failed
    // call cleared it.
    persist = reinterpret_cast<IPersist *>(0x1);
    EXPECT_EQ(REGDB_E_CLASSNOTREG, CoCreateInstance(CLSID_KitTestObject, nullptr, CLSCTX_INPROC_SERVER, IID_IPersist,
                                                    reinterpret_cast<void **>(&persist)));
    EXPECT_EQ(nullptr, persist);
}

// Takes away the holders of the module one by one: first the factory, then the object, then the
// lock. DllCanUnloadNow must say S_FALSE until the last is gone.
TEST_F(ComkitServerTest, ObjectsAndLocksHoldTheModule)
{
    typedef HRESULT(STDAPICALLTYPE * GetClassObject)(REFCLSID, REFIID, void **);
    GetClassObject get =
        reinterpret_cast<GetClassObject>(reinterpret_cast<void *>(GetProcAddress(m_module, "DllGetClassObject")));
    ASSERT_NE(nullptr, get);
    // The baseline: without S_OK here, the later S_FALSE answers would prove nothing.
    EXPECT_EQ(S_OK, Call("DllCanUnloadNow"));
    void *none = reinterpret_cast<void *>(0x1);
    // An interface id serves as a class id that is not in the server's table.
    EXPECT_EQ(CLASS_E_CLASSNOTAVAILABLE, get(IID_IPersist, IID_IClassFactory, &none));
    EXPECT_EQ(nullptr, none);

    IClassFactory *factory = nullptr;
    ASSERT_EQ(S_OK, get(CLSID_KitTestObject, IID_IClassFactory, reinterpret_cast<void **>(&factory)));
    EXPECT_EQ(S_FALSE, Call("DllCanUnloadNow"));
    IPersist *persist = nullptr;
    ASSERT_EQ(S_OK, factory->CreateInstance(nullptr, IID_IPersist, reinterpret_cast<void **>(&persist)));
    EXPECT_EQ(S_OK, factory->LockServer(TRUE));
    factory->Release();
    EXPECT_EQ(S_FALSE, Call("DllCanUnloadNow"));

    // Both faces are one object: one count, one identity.
    ISequentialStream *stream = nullptr;
    ASSERT_EQ(S_OK, persist->QueryInterface(IID_ISequentialStream, reinterpret_cast<void **>(&stream)));
    // COM promises a stable pointer for IUnknown alone, so identity is compared through it and not
    // through the two faces.
    IUnknown *a = nullptr, *b = nullptr;
    persist->QueryInterface(IID_IUnknown, reinterpret_cast<void **>(&a));
    stream->QueryInterface(IID_IUnknown, reinterpret_cast<void **>(&b));
    EXPECT_EQ(a, b);
    a->Release();
    b->Release();
    // The object began with 1 reference; the stream made it 2, and a and b raised it to 4 and gave
    // theirs back. Releasing the stream therefore leaves 1, and releasing persist leaves 0, which
    // shows one count behind both faces.
    EXPECT_EQ(1u, stream->Release());
    EXPECT_EQ(0u, persist->Release());
    // Factory and object are both released, so the lock alone holds the module here.
    EXPECT_EQ(S_FALSE, Call("DllCanUnloadNow"));

    // The earlier factory pointer was released, so a new one is fetched. Unlocking through it must
    // undo the lock taken through the first, since the lock belongs to the module.
    ASSERT_EQ(S_OK, get(CLSID_KitTestObject, IID_IClassFactory, reinterpret_cast<void **>(&factory)));
    factory->LockServer(FALSE);
    factory->Release();
    EXPECT_EQ(S_OK, Call("DllCanUnloadNow"));
}

TEST_F(ComkitServerTest, AggregatedObjectDelegatesToItsOuter)
{
    typedef HRESULT(STDAPICALLTYPE * GetClassObject)(REFCLSID, REFIID, void **);
    GetClassObject get =
        reinterpret_cast<GetClassObject>(reinterpret_cast<void *>(GetProcAddress(m_module, "DllGetClassObject")));
    IClassFactory *factory = nullptr;
    ASSERT_EQ(S_OK, get(CLSID_KitTestObject, IID_IClassFactory, reinterpret_cast<void **>(&factory)));
    COuter outer;
    void *refused = reinterpret_cast<void *>(0x1);
    // An aggregate must be created through IUnknown, because the outer object needs the one
    // interface that does not delegate back to it. Asking for IPersist is refused and the pointer
    // cleared.
    EXPECT_EQ(CLASS_E_NOAGGREGATION, factory->CreateInstance(&outer, IID_IPersist, &refused));
    EXPECT_EQ(nullptr, refused);
    ASSERT_EQ(S_OK, factory->CreateInstance(&outer, IID_IUnknown, reinterpret_cast<void **>(&outer.m_inner)));
    factory->Release();
    // The inner object must keep no reference on its outer: each would then hold the other, and
    // neither could reach zero.
    EXPECT_EQ(1, outer.m_refs);

    // The inner unknown hands out faces that count on the outer object.
    IPersist *persist = nullptr;
    ASSERT_EQ(S_OK, outer.m_inner->QueryInterface(IID_IPersist, reinterpret_cast<void **>(&persist)));
    EXPECT_EQ(2, outer.m_refs);
    IUnknown *identity = nullptr;
    // The check uses the difference, so queries made during creation do not matter.
    int queries = outer.m_queries;
    ASSERT_EQ(S_OK, persist->QueryInterface(IID_IUnknown, reinterpret_cast<void **>(&identity)));
    EXPECT_EQ(static_cast<IUnknown *>(&outer), identity);
    // Exactly one more query shows that the face passed the request to the outer object instead of
    // answering it itself.
    EXPECT_EQ(queries + 1, outer.m_queries);
    // Identity is the outer object itself, so its count goes from 3 to 2 here and to 1 with
    // persist.
    identity->Release();
    persist->Release();
    EXPECT_EQ(1, outer.m_refs);
    EXPECT_EQ(S_FALSE, Call("DllCanUnloadNow"));
    // The inner unknown has a count of its own. Creation gave it its one reference, so this
    // release destroys the object and frees the module.
    EXPECT_EQ(0u, outer.m_inner->Release());
    EXPECT_EQ(S_OK, Call("DllCanUnloadNow"));
}

// The last argument of RunScriptText chooses the direction: TRUE writes the entries, FALSE removes
// them.
TEST(ComkitScript, EntriesOfEveryKindAndTheirRemoval)
{
    tov::TempRegKey fixture;
    // Scripts spell the root as text, while the checks pass a root handle and the path below it;
    // both name the same scratch key.
    std::string base = "HKCU\\" + fixture.SubPath();
    // Runs of spaces may part the kind from the path, while spaces inside a text are kept. A
    // doubled percent sign gives one, so "100%% %MODULE%" becomes "100% C:\Some
    // Folder\Server.dll". Comments and blank lines do nothing.
    std::string script = "# a comment\n"
                         "keep  " + base + "\\Kept\n"
                         "key   " + base + "\\Kept\\Mine = %CLSID%\n"
                         "whole " + base + "\\Whole = 100%% %MODULE%\n"
                         "value " + base + "\\Whole Named = text with  spaces\n"
                         "\n";
    // Planted below the "whole" entry, which must replace its key with everything in it.
    SHSetValueA(fixture.Key(), "Whole\\Stale", nullptr, REG_SZ, "x", 2);
    CKitRegistrar registrar(nullptr, "C:\\Some Folder\\Server.dll");
    // IID_IUnknown stands in as the class id because its text is fixed and well known, so %CLSID%
    // has a predictable result.
    ASSERT_EQ(S_OK, registrar.RunScriptText(script, IID_IUnknown, TRUE));
    std::string sub = fixture.SubPath();
    EXPECT_EQ("{00000000-0000-0000-C000-000000000046}", Text(HKEY_CURRENT_USER, sub + "\\Kept\\Mine"));
    EXPECT_EQ("100% C:\\Some Folder\\Server.dll", Text(HKEY_CURRENT_USER, sub + "\\Whole"));
    EXPECT_EQ("text with  spaces", Text(HKEY_CURRENT_USER, sub + "\\Whole", "Named"));
    EXPECT_FALSE(tov::KeyExists(HKEY_CURRENT_USER, sub + "\\Whole\\Stale"));

    ASSERT_EQ(S_OK, registrar.RunScriptText(script, IID_IUnknown, FALSE));
    // The "keep" key outlives the removal, though its child from the "key" entry goes.
    EXPECT_TRUE(tov::KeyExists(HKEY_CURRENT_USER, sub + "\\Kept"));
    EXPECT_FALSE(tov::KeyExists(HKEY_CURRENT_USER, sub + "\\Kept\\Mine"));
    EXPECT_FALSE(tov::KeyExists(HKEY_CURRENT_USER, sub + "\\Whole"));
    // Removing what is gone already is no failure.
    EXPECT_EQ(S_OK, registrar.RunScriptText(script, IID_IUnknown, FALSE));
}

// Puts a correct line before each faulty one. If entries were carried out while being read, First
// would exist by the time the error was found, so the whole text has to be checked before anything
// is written.
TEST(ComkitScript, AScriptWithAnErrorChangesNothing)
{
    tov::TempRegKey fixture;
    std::string first = "key HKCU\\" + fixture.SubPath() + "\\First = 1\n";
    const char *const bad[] = {
        "kee HKCU\\Software\\x",           // unknown kind
        "key HKCU\\Software\\x = %NAME%",  // unknown variable
        "key HKCU\\Software\\x = 50%",     // unclosed variable
        "keep HKCU\\Software\\x = text",   // keep takes no text
        "value HKCU\\Software\\x = text",  // value without a name
        "value HKCU\\Software\\x Name",    // value without text
        "key Software\\x",                 // no root
        "key HKCR",                        // a root alone
        "key HKCU\\Software\\x text",      // text without '='
        "key HKCR\\x = %LIBID%",           // no type library in this module
    };
    // The %LIBID% case needs a real module that has no type library, so the test program passes
    // its own handle.
    CKitRegistrar registrar(GetModuleHandleA(nullptr), "C:\\x.dll");
    for (const char *line : bad) {
        EXPECT_EQ(E_UNEXPECTED, registrar.RunScriptText(first + line + "\n", IID_IUnknown, TRUE)) << line;
        EXPECT_FALSE(tov::KeyExists(HKEY_CURRENT_USER, fixture.SubPath() + "\\First")) << line;
    }
}

// The test computer registered the three servers of the build with regsvr32
// when it was made: each wrote its own keys and its own type library.
TEST(ComkitServers, TheThreeServersAreRegisteredWithTheirTypeLibraries)
{
    struct Server {
        // The other expected texts derive from this name: "Regtrellis" gives "Regtrellis.dll",
        // "Regtrellis Class" and "Bexolt.Regtrellis.1".
        const char *name;
        const CLSID *clsid;
    } servers[] = {{"Regtrellis", &CLSID_Regtrellis}, {"Disktrellis", &CLSID_Disktrellis},
                   {"Initrellis", &CLSID_Initrellis}};
    CoInitialize(nullptr);
    for (const Server &s : servers) {
        std::string dll = tov::ProgramFolder() + "\\" + s.name + ".dll";
        std::string cls = "CLSID\\" + GuidText(*s.clsid);
        EXPECT_EQ(std::string(s.name) + " Class", Text(HKEY_CLASSES_ROOT, cls)) << s.name;
        // Compared without regard to case, as Windows file names are; the registered path may be
        // spelled differently from the one built here.
        EXPECT_EQ(0, lstrcmpiA(dll.c_str(), Text(HKEY_CLASSES_ROOT, cls + "\\InprocServer32").c_str())) << s.name;
        EXPECT_EQ(std::string("Bexolt.") + s.name + ".1", Text(HKEY_CLASSES_ROOT, cls + "\\ProgID"));
        EXPECT_EQ(GuidText(*s.clsid), Text(HKEY_CLASSES_ROOT, std::string("Bexolt.") + s.name + "\\CLSID"));

        ITypeLib *typeLib = nullptr;
        // REGKIND_NONE loads the library without registering it; otherwise the test could write
        // the very keys it checks. The temporary wide string lives until the call returns.
        ASSERT_EQ(S_OK, LoadTypeLibEx(CDualString(dll.c_str()).GetWide(), REGKIND_NONE, &typeLib)) << s.name;
        TLIBATTR *attr = nullptr;
        ASSERT_EQ(S_OK, typeLib->GetLibAttr(&attr));
        // Copied to text first, because attr is no longer valid after ReleaseTLibAttr.
        std::string libid = GuidText(attr->guid);
        typeLib->ReleaseTLibAttr(attr);
        EXPECT_EQ(libid, Text(HKEY_CLASSES_ROOT, cls + "\\TypeLib")) << s.name;
        // Each server must bring a library of its own and not register under the shared contract
        // library's id.
        EXPECT_NE(GuidText(LIBID_BxTreeContractLib), libid);
        EXPECT_TRUE(tov::KeyExists(HKEY_CLASSES_ROOT, "TypeLib\\" + libid)) << s.name;
        ITypeInfo *info = nullptr;
        EXPECT_EQ(S_OK, typeLib->GetTypeInfoOfGuid(*s.clsid, &info)) << s.name;
        if (info)
            info->Release();
        // Only the disk server's library carries the disk interface.
        info = nullptr;
        // A failed lookup is an expected answer for two of the servers. Since info was set to null
        // beforehand, a pointer already released above cannot be released again.
        bool hasDisk = typeLib->GetTypeInfoOfGuid(IID_IBxDiskTreeMgr, &info) == S_OK;
        if (info)
            info->Release();
        EXPECT_EQ(lstrcmpA(s.name, "Disktrellis") == 0, hasDisk) << s.name;
        typeLib->Release();
    }
    CoUninitialize();
}
