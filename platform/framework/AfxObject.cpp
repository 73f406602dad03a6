/*
 * Links the class descriptions into one list and answers type questions from them. Each
 * AFX_CLASSINIT object adds its class during start-up; FromName then searches that list by name,
 * while IsDerivedFrom follows the separate base-class chain.
 */
#include "platform/framework/AfxObject.h"

#include <string.h>

namespace {
// Constant initialisation sets this before any constructor runs, so the registrations in different
// source files may happen in any order.
CRuntimeClass *g_firstClass = nullptr;
}

CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), 0xFFFF,
                                       nullptr, nullptr, nullptr};
static AFX_CLASSINIT _init_CObject(&CObject::classCObject);

AFX_CLASSINIT::AFX_CLASSINIT(CRuntimeClass *pNewClass)
{
    pNewClass->m_pNextClass = g_firstClass;
    g_firstClass = pNewClass;
}

CObject *CRuntimeClass::CreateObject() const
{
    return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass *pBaseClass) const
{
    // Starts at the class itself, so a class counts as derived from itself. Descriptions are
    // compared by address, and a null pBaseClass gives FALSE.
    for (const CRuntimeClass *p = this; p; p = p->m_pBaseClass)
        if (p == pBaseClass)
            return TRUE;
    return FALSE;
}

CRuntimeClass *CRuntimeClass::FromName(LPCSTR lpszClassName)
{
    if (!lpszClassName)
        return nullptr;
    for (CRuntimeClass *p = g_firstClass; p; p = p->m_pNextClass)
        if (strcmp(p->m_lpszClassName, lpszClassName) == 0)
            return p;
    return nullptr;
}

CObject *CRuntimeClass::CreateObject(LPCSTR lpszClassName)
{
    CRuntimeClass *p = FromName(lpszClassName);
    return p ? p->CreateObject() : nullptr;
}

CObject::CObject() = default;
CObject::~CObject() = default;

CRuntimeClass *CObject::GetRuntimeClass() const
{
    return RUNTIME_CLASS(CObject);
}

BOOL CObject::IsKindOf(const CRuntimeClass *pClass) const
{
    return GetRuntimeClass()->IsDerivedFrom(pClass);
}

BOOL CObject::IsSerializable() const
{
    // 0xFFFF is the schema that IMPLEMENT_DYNAMIC and IMPLEMENT_DYNCREATE store; IMPLEMENT_SERIAL
    // supplies its own number.
    return GetRuntimeClass()->m_wSchema != 0xFFFF;
}

void CObject::Serialize(CArchive &) {}

void CObject::AssertValid() const {}

CObject *AfxCreateObjectOfKind(const CRuntimeClass *pClass, const CRuntimeClass *pKind)
{
    CObject *pObject = pClass ? pClass->CreateObject() : nullptr;
    // The kind is tested on the finished object, so the constructor and destructor of an
    // unsuitable class do run.
    if (pObject && !pObject->IsKindOf(pKind)) {
        delete pObject;
        pObject = nullptr;
    }
    return pObject;
}
