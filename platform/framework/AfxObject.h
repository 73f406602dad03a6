// CObject and run-time class information: what lets code ask an object for
// its class, test its kind and create objects from a class description.
#pragma once

#include "platform/framework/FrameworkDefs.h"

struct CRuntimeClass {
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;                 // 0xFFFF for classes that are not serialised
    CObject *(*m_pfnCreateObject)(); // null for classes that cannot be created
    CRuntimeClass *m_pBaseClass;
    CRuntimeClass *m_pNextClass;    // chain of every class, built at start-up

    // A new object of this class, or null when it cannot be created.
    CObject *CreateObject() const;
    BOOL IsDerivedFrom(const CRuntimeClass *pBaseClass) const;

    // The class with this name among all classes with run-time information.
    static CRuntimeClass *FromName(LPCSTR lpszClassName);
    static CObject *CreateObject(LPCSTR lpszClassName);
};

// Puts a class into the chain that FromName searches.
struct AFX_CLASSINIT {
    explicit AFX_CLASSINIT(CRuntimeClass *pNewClass);
};

class CObject {
public:
    virtual CRuntimeClass *GetRuntimeClass() const;
    virtual ~CObject();

    BOOL IsKindOf(const CRuntimeClass *pClass) const;
    BOOL IsSerializable() const;
    virtual void Serialize(CArchive &ar);
    virtual void AssertValid() const;

    static CRuntimeClass classCObject;

protected:
    CObject();

private:
    CObject(const CObject &) = delete;
    CObject &operator=(const CObject &) = delete;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

// A new object of pClass when it is pKind or derives from it; null (and
// nothing left behind) otherwise, or when pClass is null or cannot create.
CObject *AfxCreateObjectOfKind(const CRuntimeClass *pClass, const CRuntimeClass *pKind);

#define DECLARE_DYNAMIC(class_name)                      \
public:                                                  \
    static CRuntimeClass class##class_name;              \
    virtual CRuntimeClass *GetRuntimeClass() const;

#define DECLARE_DYNCREATE(class_name)                    \
    DECLARE_DYNAMIC(class_name)                          \
    static CObject *CreateObject();

// Serialisable classes carry a schema number besides dynamic creation.
#define DECLARE_SERIAL(class_name) DECLARE_DYNCREATE(class_name)

#define IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, pfnNew) \
    CRuntimeClass class_name::class##class_name = {                          \
        #class_name, static_cast<int>(sizeof(class_name)), wSchema, pfnNew,  \
        RUNTIME_CLASS(base_class_name), nullptr};                            \
    static AFX_CLASSINIT _init_##class_name(&class_name::class##class_name);  \
    CRuntimeClass *class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)          \
    CObject *class_name::CreateObject() { return new class_name; } \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject)

#define IMPLEMENT_SERIAL(class_name, base_class_name, wSchema)    \
    CObject *class_name::CreateObject() { return new class_name; } \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, class_name::CreateObject)
