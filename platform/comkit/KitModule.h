// The module object of an in-process server: its classes, its lock count
// and the work behind the four DLL exports.
//
// A server declares its classes in a table and exports through the module:
//
//     static const KitClass kClasses[] = {
//         {&CLSID_Regtrellis, KitCreateInstance<CRegManager>, 101},
//     };
//     static CKitModule g_module(kClasses);
//     KIT_DLL_EXPORTS(g_module)
//
// The registration script of each class is its REGISTRY resource (see
// KitRegistrar.h); the module's TYPELIB resource 1, when there is one, is
// registered with it.
#pragma once

#include <windows.h>
#include <objbase.h>

#include <string>

struct KitClass {
    const CLSID *clsid;
    // Null while the class is registered but not served yet.
    HRESULT (*create)(IUnknown *outer, REFIID iid, void **ppv);
    WORD scriptId; // REGISTRY resource with the class's registration script; 0 for none
};

class CKitModule {
public:
    template <size_t N>
    explicit CKitModule(const KitClass (&classes)[N]) : CKitModule(classes, N)
    {
    }
    CKitModule(const KitClass *classes, size_t count);

    // Objects and LockServer hold the module; interlocked, any thread.
    static void Lock();
    static void Unlock();
    static LONG GetLockCount();

    // The image this kit is linked into, and its full path.
    static HINSTANCE GetInstance();
    static std::string GetModulePath();

    HRESULT GetClassObject(REFCLSID clsid, REFIID iid, void **ppv);
    HRESULT CanUnloadNow() const;
    HRESULT RegisterServer();
    HRESULT UnregisterServer();

    const KitClass *FindClass(REFCLSID clsid) const;

private:
    const KitClass *m_classes;
    size_t m_count;
};

#define KIT_DLL_EXPORTS(module)                                                                    \
    extern "C" {                                                                                   \
    STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void **ppv)                               \
    {                                                                                              \
        return (module).GetClassObject(clsid, iid, ppv);                                           \
    }                                                                                              \
    STDAPI DllCanUnloadNow() { return (module).CanUnloadNow(); }                                   \
    STDAPI DllRegisterServer() { return (module).RegisterServer(); }                               \
    STDAPI DllUnregisterServer() { return (module).UnregisterServer(); }                           \
    }
