/*
 * Manages a merged rule set along with the names of the files it is made from. The set is owned
 * here and comes from LoadRuleSets, an archive or SetRuleSet; ReleaseRuleSet passes that ownership
 * on. Loading builds a separate set first and keeps it only on success.
 */
#include "engine/rules/RuleSetRef.h"

#include "engine/archive/ArcArchive.h"

CRuleSetRef::CRuleSetRef() : m_pRuleSet(nullptr) {}

// The pointer must be null before Assign, because SetRuleSet deletes the set it finds there.
CRuleSetRef::CRuleSetRef(const CRuleSetRef &other) : m_pRuleSet(nullptr)
{
    Assign(other);
}

CRuleSetRef::~CRuleSetRef()
{
    delete m_pRuleSet;
}

void CRuleSetRef::Assign(const CRuleSetRef &other)
{
    // Assigning a reference to itself keeps it as it is: the held set is
    // not replaced by a copy of itself, so pointers to it stay good.
    if (this == &other)
        return;
    m_strBase = other.m_strBase;
    m_addOns = other.m_addOns;
    m_addOns.shrink_to_fit();
    SetRuleSet(other.m_pRuleSet ? new CGlobalRuleSet(*other.m_pRuleSet) : nullptr);
}

void CRuleSetRef::Clear()
{
    m_strBase.Empty();
    // Swapping with an empty vector also frees the storage, which clear() would keep.
    std::vector<CString>().swap(m_addOns);
    SetRuleSet(nullptr);
}

void CRuleSetRef::SetRuleSet(CGlobalRuleSet *pRuleSet)
{
    // Handing in the set already held must not delete it.
    if (pRuleSet != m_pRuleSet) {
        delete m_pRuleSet;
        m_pRuleSet = pRuleSet;
    }
}

CGlobalRuleSet *CRuleSetRef::ReleaseRuleSet()
{
    CGlobalRuleSet *pRuleSet = m_pRuleSet;
    m_pRuleSet = nullptr;
    return pRuleSet;
}

BOOL CRuleSetRef::LoadRuleSets()
{
    // A held set stays even if the base or add-ons have changed since; SetRuleSet(nullptr) first
    // makes the next call read the files again.
    if (m_pRuleSet)
        return TRUE;
    CGlobalRuleSet *pSet = new CGlobalRuleSet;
    BOOL ok = pSet->Load(m_strBase);
    // Each add-on loads into the same set, in list order, and the first failure ends the loop.
    for (size_t i = 0; ok && i < m_addOns.size(); ++i)
        ok = pSet->Load(m_addOns[i]);
    if (!ok) {
        delete pSet;
        return FALSE;
    }
    m_pRuleSet = pSet;
    return TRUE;
}

void CRuleSetRef::Serialize(CArcArchive &ar)
{
    if (ar.IsStoring()) {
        WriteArcString(ar, m_strBase);
        WriteVarCount(ar, static_cast<DWORD>(m_addOns.size()));
        for (const CString &addOn : m_addOns)
            WriteArcString(ar, addOn);
        ar << static_cast<BYTE>(m_pRuleSet ? 1 : 0);
        if (m_pRuleSet)
            m_pRuleSet->Serialize(ar);
        return;
    }
    // Loading replaces the old contents, and the null set left by Clear lets the pointer be
    // assigned directly below.
    Clear();
    ReadArcString(ar, m_strBase);
    DWORD n = ReadVarCount(ar);
    for (DWORD i = 0; i < n; ++i) {
        CString addOn;
        ReadArcString(ar, addOn);
        m_addOns.push_back(addOn);
    }
    BYTE held;
    ar >> held;
    if (held) {
        // Held only once read whole: a damaged van leaves no half set behind.
        CGlobalRuleSet *pSet = new CGlobalRuleSet;
        try {
            pSet->Serialize(ar);
        } catch (...) {
            delete pSet;
            throw;
        }
        m_pRuleSet = pSet;
    }
}

BOOL CRuleSetRef::WriteComposition(LPCSTR lpszPath) const
{
    CString text;
    CString line;
    line.FormatMessage("Base = %1", static_cast<LPCSTR>(m_strBase));
    text += line + "\r\n";
    for (size_t i = 0; i < m_addOns.size(); ++i) {
        // The numbers shown start at 1, so m_addOns[0] is written as "AddOn 1 = ...".
        line.FormatMessage("AddOn %1!d! = %2", static_cast<int>(i + 1), static_cast<LPCSTR>(m_addOns[i]));
        text += line + "\r\n";
    }
    try {
        CFile file(lpszPath, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive);
        file.Write(static_cast<LPCSTR>(text), static_cast<UINT>(text.GetLength()));
        file.Close();
    } catch (CException *e) {
        // A framework exception caught by pointer has to be released with its own Delete.
        e->Delete();
        return FALSE;
    }
    return TRUE;
}
