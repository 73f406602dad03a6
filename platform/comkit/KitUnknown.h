// Reference counting and interface queries for objects of the server kit.
//
// An object derives from CKitObject<Face1, Face2, ...>: every face shares one
// reference count and one identity, and answers FindInterface. When the
// object is created as part of an aggregate, the faces delegate to the
// outer unknown and GetInner() is the non-delegating unknown the outer
// object holds. Every living object holds its module (DllCanUnloadNow).
#pragma once

#include <windows.h>
#include <objbase.h>

#include <new>

class CKitUnknown {
public:
    explicit CKitUnknown(IUnknown *outer = nullptr);
    virtual ~CKitUnknown();
    CKitUnknown(const CKitUnknown &) = delete;
    CKitUnknown &operator=(const CKitUnknown &) = delete;

    // The non-delegating unknown: the object's own identity and count.
    IUnknown *GetInner() { return &m_inner; }
    // Whoever answers for the object: the outer unknown, or the inner one.
    IUnknown *GetControllingUnknown() { return m_outer; }

    HRESULT OuterQueryInterface(REFIID iid, void **ppv) { return m_outer->QueryInterface(iid, ppv); }
    ULONG OuterAddRef() { return m_outer->AddRef(); }
    ULONG OuterRelease() { return m_outer->Release(); }

protected:
    // The face that answers iid, or null. IUnknown is answered by the kit.
    virtual void *FindInterface(REFIID iid) = 0;
    // Runs once when the last reference goes, before the object is deleted,
    // while every virtual of the object still works.
    virtual void FinalRelease() {}

private:
    class CInner : public IUnknown {
    public:
        explicit CInner(CKitUnknown *owner) : m_owner(owner) {}
        STDMETHODIMP QueryInterface(REFIID iid, void **ppv) override;
        STDMETHODIMP_(ULONG) AddRef() override;
        STDMETHODIMP_(ULONG) Release() override;

    private:
        CKitUnknown *m_owner;
    };

    CInner m_inner;
    LONG m_refs;
    IUnknown *m_outer;
};

// The three IUnknown methods of a class whose faces all delegate to the
// controlling unknown. CKitObject uses it; a class that adds a face of its
// own to a CKitObject base repeats it.
#define KIT_DELEGATING_UNKNOWN()                                                                   \
    STDMETHODIMP QueryInterface(REFIID iid, void **ppv) override { return OuterQueryInterface(iid, ppv); } \
    STDMETHODIMP_(ULONG) AddRef() override { return OuterAddRef(); }                               \
    STDMETHODIMP_(ULONG) Release() override { return OuterRelease(); }

template <class... Faces>
class CKitObject : public Faces..., public CKitUnknown {
public:
    explicit CKitObject(IUnknown *outer = nullptr) : CKitUnknown(outer) {}
    KIT_DELEGATING_UNKNOWN()
};

// Hands a newly made object (count 0) out as iid, or deletes it when the
// making failed or the object does not answer iid.
template <class T>
HRESULT KitHandOut(T *object, HRESULT made, REFIID iid, void **ppv)
{
    *ppv = nullptr;
    if (!object)
        return E_OUTOFMEMORY;
    if (FAILED(made)) {
        delete object;
        return made;
    }
    HRESULT hr = object->GetInner()->QueryInterface(iid, ppv);
    if (FAILED(hr))
        delete object;
    return hr;
}

// The creator a class table names for a class: T(IUnknown *outer).
// Aggregation asks for IUnknown only, and gets the inner unknown.
template <class T>
HRESULT KitCreateInstance(IUnknown *outer, REFIID iid, void **ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (outer && !IsEqualIID(iid, IID_IUnknown))
        return CLASS_E_NOAGGREGATION;
    return KitHandOut(new (std::nothrow) T(outer), S_OK, iid, ppv);
}
