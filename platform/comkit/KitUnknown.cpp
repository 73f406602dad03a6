/*
 * Gives each kit object one reference count, kept by its inner unknown, and sends requests for
 * interfaces other than IUnknown to FindInterface. A new object starts at count 0, is its own
 * controlling unknown unless an outer one is given, and locks the module from construction to
 * destruction.
 */
#include "platform/comkit/KitUnknown.h"

#include "platform/comkit/KitModule.h"

CKitUnknown::CKitUnknown(IUnknown *outer) : m_inner(this), m_refs(0), m_outer(outer ? outer : &m_inner)
{
    CKitModule::Lock();
}

CKitUnknown::~CKitUnknown() { CKitModule::Unlock(); }

STDMETHODIMP CKitUnknown::CInner::QueryInterface(REFIID iid, void **ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (IsEqualIID(iid, IID_IUnknown))
        *ppv = static_cast<IUnknown *>(this);
    else
        *ppv = m_owner->FindInterface(iid);
    if (!*ppv)
        return E_NOINTERFACE;
    // Faces count on the controlling unknown; the inner one on itself.
    if (*ppv == static_cast<IUnknown *>(this))
        AddRef();
    else
        m_owner->OuterAddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) CKitUnknown::CInner::AddRef() { return static_cast<ULONG>(++m_owner->m_refs); }

STDMETHODIMP_(ULONG) CKitUnknown::CInner::Release()
{
    LONG refs = --m_owner->m_refs;
    if (refs == 0) {
        // Guards against a release inside FinalRelease deleting twice.
        m_owner->m_refs = 1;
        m_owner->FinalRelease();
        // The inner unknown is a member of the owner and dies with it, so only the local refs may
        // be used afterwards.
        delete m_owner;
    }
    return static_cast<ULONG>(refs);
}
