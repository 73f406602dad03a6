/*
 * Keeps the branch rule sets of one type, at most one per name when they are added through
 * GetBranchRuleSet. Gathering starts from a branch name and follows the group entries of the
 * groups file, collecting the sets of the names it reaches. Loading goes through the same lookup
 * by name, so several files can be merged into one object.
 */
#include "engine/rules/TypeRuleSet.h"

#include "engine/archive/ArcArchive.h"
#include "engine/rules/RuleFiles.h"

#include <mbstring.h>

#include <utility>

namespace {

bool SameName(LPCSTR a, LPCSTR b)
{
    // Ignores letter case by the multibyte code page, so "Abc" and "ABC" are one branch name.
    return _mbsicmp(reinterpret_cast<const unsigned char *>(a), reinterpret_cast<const unsigned char *>(b)) == 0;
}

} // namespace

LPCSTR GroupsSectionOfType(int nTypeId)
{
    switch (nTypeId) {
    case RULE_TYPE_DISK:
        return "Disk";
    case RULE_TYPE_REGISTRY:
        return "Registry";
    case RULE_TYPE_INI:
        return "Ini";
    default:
        return nullptr;
    }
}

CTypeRuleSet::CTypeRuleSet(const CTypeRuleSet &other) : m_nTypeId(other.m_nTypeId)
{
    for (const CBranchRuleSet *pSet : other.m_branchSets)
        m_branchSets.push_back(new CBranchRuleSet(*pSet));
}

CTypeRuleSet &CTypeRuleSet::operator=(const CTypeRuleSet &other)
{
    if (this != &other) {
        // The copy is complete before this object changes, so an exception while copying leaves it
        // as it was.
        CTypeRuleSet copy(other);
        m_nTypeId = copy.m_nTypeId;
        m_branchSets = std::move(copy.m_branchSets);
    }
    return *this;
}

CBranchRuleSet *CTypeRuleSet::FindBranchRuleSet(LPCSTR lpszName) const
{
    for (CBranchRuleSet *pSet : m_branchSets) {
        if (SameName(pSet->GetName(), lpszName))
            return pSet;
    }
    return nullptr;
}

CBranchRuleSet *CTypeRuleSet::GetBranchRuleSet(LPCSTR lpszName)
{
    CBranchRuleSet *pSet = FindBranchRuleSet(lpszName);
    if (!pSet) {
        pSet = new CBranchRuleSet(lpszName);
        m_branchSets.push_back(pSet);
    }
    return pSet;
}

void CTypeRuleSet::GatherBranchRuleSets(LPCSTR lpszName, CBranchRuleSetList &list) const
{
    // Shared by the whole recursion, to remember names that have no rule set and so never enter
    // the list.
    std::vector<CString> expanded;
    LPCSTR section = GroupsSectionOfType(m_nTypeId);
    Gather(lpszName, section ? GetRulesFilePath(GROUPS_FILE_NAME) : CString(), section, list, expanded);
}

// Works depth first: the name's own set, then its group's members from left to right. If A's group
// is "B,C" and B's is "A", sets for all three are listed as A, B, C, and the second visit to A
// returns at once.
void CTypeRuleSet::Gather(const CString &name, const CString &groupsFile, LPCSTR lpszSection,
                          CBranchRuleSetList &list, std::vector<CString> &expanded) const
{
    // Empty pieces come from text such as "B,,C" or a trailing comma.
    if (name.IsEmpty())
        return;
    for (const CBranchRuleSet *pSet : list) {
        if (SameName(pSet->GetName(), name))
            return;
    }
    for (const CString &done : expanded) {
        if (SameName(done, name))
            return;
    }
    // Recorded before the recursion below, so that groups naming each other come to an end.
    expanded.push_back(name);

    if (CBranchRuleSet *pSet = FindBranchRuleSet(name))
        list.push_back(pSet);
    if (!lpszSection)
        return;

    CString key;
    key.Format("%s Group", static_cast<LPCSTR>(name));
    char value[260];
    // A missing key gives the empty default, and the loop below then does nothing.
    GetPrivateProfileStringA(lpszSection, key, "", value, sizeof(value), groupsFile);

    CString rest(value);
    while (!rest.IsEmpty()) {
        int comma = rest.Find(',');
        CString piece = comma < 0 ? rest : rest.Left(comma);
        // For "B, C" the first pass takes "B" and leaves " C"; the second finds no comma, takes
        // the remainder and empties it, which ends the loop.
        rest = comma < 0 ? CString() : rest.Mid(comma + 1);
        piece.Trim();
        Gather(piece, groupsFile, lpszSection, list, expanded);
    }
}

void CTypeRuleSet::Serialize(CArcArchive &ar)
{
    if (ar.IsStoring()) {
        WriteVarCount(ar, static_cast<DWORD>(m_branchSets.size()));
        for (CBranchRuleSet *pSet : m_branchSets) {
            WriteArcString(ar, pSet->GetName());
            pSet->Serialize(ar);
        }
        return;
    }
    DWORD n = ReadVarCount(ar);
    for (DWORD i = 0; i < n; ++i) {
        CString name;
        ReadArcString(ar, name);
        // A name already present gets the loaded rules added to its set; a new name gets a new
        // set.
        GetBranchRuleSet(name)->Serialize(ar);
    }
}

void CTypeRuleSet::RemoveEmptyBranchSets()
{
    // Runs backwards so that a deletion does not shift the entries still to be visited.
    for (size_t i = m_branchSets.size(); i-- > 0;) {
        const CBranchRuleSet *pSet = m_branchSets[i];
        // An excluded set stays even without rules, because its Include of 0 still has an effect.
        if (pSet->GetInclude() != 0 && pSet->GetRules().GetCount() == 0)
            m_branchSets.Delete(i);
    }
}
