/*
 * Serves and registers the classes of one table. GetClassObject looks a class up and hands out a
 * factory for it; RegisterServer and UnregisterServer run the entries' scripts through a
 * CKitRegistrar made for this image. The lock count is shared by the whole image, takes in living
 * kit objects as well as LockServer calls, and decides what CanUnloadNow answers.
 */
#include "platform/comkit/KitModule.h"

#include <olectl.h>

#include "platform/comkit/KitClassFactory.h"
#include "platform/comkit/KitRegistrar.h"

namespace {

LONG g_locks;

} // namespace

CKitModule::CKitModule(const KitClass *classes, size_t count) : m_classes(classes), m_count(count) {}

void CKitModule::Lock() { InterlockedIncrement(&g_locks); }

void CKitModule::Unlock() { InterlockedDecrement(&g_locks); }

// Exchanging 0 for 0 leaves the count as it is; this is just an interlocked read.
LONG CKitModule::GetLockCount() { return InterlockedCompareExchange(&g_locks, 0, 0); }

// The allocation that holds this code is the image the kit is linked into
// (works on every Windows, unlike GetModuleHandleEx).
HINSTANCE CKitModule::GetInstance()
{
    static HINSTANCE instance;
    if (!instance) {
        MEMORY_BASIC_INFORMATION info = {};
        VirtualQuery(reinterpret_cast<const void *>(&g_locks), &info, sizeof info);
        instance = static_cast<HINSTANCE>(info.AllocationBase);
    }
    return instance;
}

std::string CKitModule::GetModulePath()
{
    char path[MAX_PATH * 2];
    DWORD n = GetModuleFileNameA(GetInstance(), path, sizeof path);
    // A result that fills the buffer was cut short, so it gives an empty path rather than a
    // truncated one.
    return n && n < sizeof path ? std::string(path, n) : std::string();
}

const KitClass *CKitModule::FindClass(REFCLSID clsid) const
{
    for (size_t i = 0; i < m_count; ++i)
        if (IsEqualCLSID(*m_classes[i].clsid, clsid))
            return &m_classes[i];
    return nullptr;
}

HRESULT CKitModule::GetClassObject(REFCLSID clsid, REFIID iid, void **ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    const KitClass *entry = FindClass(clsid);
    if (!entry || !entry->create)
        return CLASS_E_CLASSNOTAVAILABLE;
    return KitHandOut(new (std::nothrow) CKitClassFactory(entry), S_OK, iid, ppv);
}

HRESULT CKitModule::CanUnloadNow() const { return GetLockCount() == 0 ? S_OK : S_FALSE; }

HRESULT CKitModule::RegisterServer()
{
    CKitRegistrar registrar(GetInstance(), GetModulePath());
    HRESULT hr = registrar.RegisterTypeLib();
    if (FAILED(hr))
        return SELFREG_E_TYPELIB;
    for (size_t i = 0; i < m_count; ++i) {
        if (m_classes[i].scriptId && FAILED(registrar.RunScript(m_classes[i].scriptId, *m_classes[i].clsid, TRUE))) {
            // Goes over the whole table and the type library, not only the earlier classes,
            // because the failed script may have stopped half way.
            UnregisterServer();
            return SELFREG_E_CLASS;
        }
    }
    return S_OK;
}

HRESULT CKitModule::UnregisterServer()
{
    CKitRegistrar registrar(GetInstance(), GetModulePath());
    HRESULT result = S_OK;
    // A failure is remembered and the loop goes on, so one failing class does not keep the others
    // registered.
    for (size_t i = 0; i < m_count; ++i)
        if (m_classes[i].scriptId && FAILED(registrar.RunScript(m_classes[i].scriptId, *m_classes[i].clsid, FALSE)))
            result = SELFREG_E_CLASS;
    if (FAILED(registrar.UnregisterTypeLib()) && SUCCEEDED(result))
        result = SELFREG_E_TYPELIB;
    return result;
}
