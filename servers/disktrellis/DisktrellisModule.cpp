// Disktrellis's module entry points. No class is served yet.
#include <windows.h>
#include <objbase.h>

extern "C" {

STDAPI DllGetClassObject(REFCLSID, REFIID, void **ppv)
{
    if (ppv)
        *ppv = nullptr;
    return CLASS_E_CLASSNOTAVAILABLE;
}

STDAPI DllCanUnloadNow() { return S_OK; }
STDAPI DllRegisterServer() { return S_OK; }
STDAPI DllUnregisterServer() { return S_OK; }

} // extern "C"
