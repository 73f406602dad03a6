// A server made with the kit for its tests: one aggregatable class with two
// faces, IPersist and ISequentialStream (which reads "kit" once).
#include <windows.h>

#include <string.h>

#include "platform/comkit/KitModule.h"
#include "platform/comkit/KitUnknown.h"
#include "tests/platform/comkit/KitTestServer.h"

namespace {

// Builds a small in-process COM server around a single class. The class table pairs the class id
// with a creator function, the module object is constructed over that table, and the export macro
// ties the module to the DLL's entry points. The class supplies its interface methods and
// FindInterface, and hands the outer object to its base.
class CKitTestObject : public CKitObject<IPersist, ISequentialStream> {
public:
    explicit CKitTestObject(IUnknown *outer) : CKitObject(outer) {}

    STDMETHODIMP GetClassID(CLSID *clsid) override
    {
        *clsid = CLSID_KitTestObject;
        return S_OK;
    }
    STDMETHODIMP Read(void *buffer, ULONG count, ULONG *read) override
    {
        // The text is given whole or not at all: a count of 2 copies nothing and returns S_FALSE.
        ULONG n = m_done || count < 3 ? 0 : 3;
        memcpy(buffer, "kit", n);
        m_done = TRUE;
        if (read)
            *read = n;
        return n ? S_OK : S_FALSE;
    }
    STDMETHODIMP Write(const void *, ULONG, ULONG *) override { return STG_E_ACCESSDENIED; }

protected:
    // The casts matter: the two bases have separate vtables, so a void pointer must hold the
    // address of exactly the face asked for. Null means the interface is not supported.
    void *FindInterface(REFIID iid) override
    {
        if (IsEqualIID(iid, IID_IPersist))
            return static_cast<IPersist *>(this);
        if (IsEqualIID(iid, IID_ISequentialStream))
            return static_cast<ISequentialStream *>(this);
        return nullptr;
    }

private:
    BOOL m_done = FALSE;
};

const KitClass kClasses[] = {
    {&CLSID_KitTestObject, KitCreateInstance<CKitTestObject>, 101},
};

CKitModule g_module(kClasses);

} // namespace

KIT_DLL_EXPORTS(g_module)
