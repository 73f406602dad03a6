/*
 * Keeps one rule set per storage type and moves the whole collection to and from an archive. Load
 * and Save hand this object to a CRuleSetArcHelper, while Serialize handles the body. Reading goes
 * through GetTypeRuleSet, so file content lands in a type's existing set when there is one.
 */
#include "engine/rules/GlobalRuleSet.h"

#include "engine/archive/ArcArchive.h"
#include "engine/rules/RuleSetArcHelper.h"

#include <utility>

CGlobalRuleSet::CGlobalRuleSet(const CGlobalRuleSet &other)
{
    for (const CTypeRuleSet *pSet : other.m_typeSets)
        m_typeSets.push_back(new CTypeRuleSet(*pSet));
}

CGlobalRuleSet &CGlobalRuleSet::operator=(const CGlobalRuleSet &other)
{
    if (this != &other) {
        // The copy is complete before the member changes, so a failure while copying leaves this
        // set as it was.
        CGlobalRuleSet copy(other);
        m_typeSets = std::move(copy.m_typeSets);
    }
    return *this;
}

CTypeRuleSet *CGlobalRuleSet::FindTypeRuleSet(int nTypeId) const
{
    for (CTypeRuleSet *pSet : m_typeSets) {
        if (pSet->GetTypeId() == nTypeId)
            return pSet;
    }
    return nullptr;
}

CTypeRuleSet *CGlobalRuleSet::GetTypeRuleSet(int nTypeId)
{
    CTypeRuleSet *pSet = FindTypeRuleSet(nTypeId);
    if (!pSet) {
        pSet = new CTypeRuleSet(nTypeId);
        m_typeSets.push_back(pSet);
    }
    return pSet;
}

void CGlobalRuleSet::Serialize(CArcArchive &ar)
{
    if (ar.IsStoring()) {
        WriteVarCount(ar, static_cast<DWORD>(m_typeSets.size()));
        for (CTypeRuleSet *pSet : m_typeSets) {
            WriteVarCount(ar, static_cast<DWORD>(pSet->GetTypeId()));
            pSet->Serialize(ar);
        }
        return;
    }
    DWORD n = ReadVarCount(ar);
    for (DWORD i = 0; i < n; ++i) {
        // The id must come before the body because it selects the set that reads the body.
        int typeId = static_cast<int>(ReadVarCount(ar));
        GetTypeRuleSet(typeId)->Serialize(ar);
    }
}

BOOL CGlobalRuleSet::Load(LPCSTR lpszPath)
{
    CRuleSetArcHelper helper(this);
    return helper.LoadFromFile(lpszPath);
}

BOOL CGlobalRuleSet::Save(LPCSTR lpszPath)
{
    CRuleSetArcHelper helper(this);
    return helper.StoreToFile(lpszPath);
}

void CGlobalRuleSet::RemoveEmptyBranchSets()
{
    for (CTypeRuleSet *pSet : m_typeSets)
        pSet->RemoveEmptyBranchSets();
}
