/*
 * Creates objects of one class-table entry by passing the request on to that entry's create
 * function, and lets clients hold the module through LockServer.
 */
#include "platform/comkit/KitClassFactory.h"

void *CKitClassFactory::FindInterface(REFIID iid)
{
    return IsEqualIID(iid, IID_IClassFactory) ? static_cast<IClassFactory *>(this) : nullptr;
}

STDMETHODIMP CKitClassFactory::CreateInstance(IUnknown *outer, REFIID iid, void **ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    return m_entry->create(outer, iid, ppv);
}

STDMETHODIMP CKitClassFactory::LockServer(BOOL lock)
{
    if (lock)
        CKitModule::Lock();
    else
        CKitModule::Unlock();
    return S_OK;
}
