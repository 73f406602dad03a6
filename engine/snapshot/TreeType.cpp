#include "TreeType.h"
#include "TreeBranch.h"
#include "TreeRoot.h"

namespace {
CTreeType *g_pFirstType = nullptr;
}

CTreeType::CTreeType(const CLSID &clsid, DWORD dwTypeId, int nImage)
    : m_clsid(clsid), m_dwTypeId(dwTypeId), m_nImage(nImage), m_nSmallBitmap(0), m_nLargeBitmap(0),
      m_bTreeAndLeafNames(FALSE), m_bConvertData(FALSE), m_bConvertNames(FALSE), m_pNextType(g_pFirstType)
{
    g_pFirstType = this;
}

CTreeType::~CTreeType()
{
    for (CTreeType **pp = &g_pFirstType; *pp; pp = &(*pp)->m_pNextType)
        if (*pp == this) {
            *pp = m_pNextType;
            break;
        }
}

void CTreeType::LoadTitles() {}

void CTreeType::AddDefaultRules(CGlobalRuleSet *, DWORD) {}

BOOL CTreeType::InitMachine(CMachine *)
{
    return TRUE;
}

CNVTree *CTreeType::NewRootTree()
{
    return new CNVTree;
}

CTreeBranch *CTreeType::NewBranch(CTreeRoot *pRoot, DWORD dwId, LPCSTR lpszPath, BOOL bWantShort, LPCSTR lpszTitle)
{
    CTreeBranch *branch = CTreeBranch::Create(pRoot);
    branch->SetImage(m_nImage);
    branch->SetId(dwId);
    branch->SetBasePath(lpszPath, bWantShort);
    branch->SetName(lpszTitle);
    return branch;
}

CTreeType *CTreeType::FromId(DWORD dwTypeId)
{
    for (CTreeType *t = g_pFirstType; t; t = t->m_pNextType)
        if (t->m_dwTypeId == dwTypeId)
            return t;
    return nullptr;
}
