/*
 * Supplies the conversion and freeing functions that the child enumerators are built with, and the
 * enumerator over a manager's special trees. Child records carry their names, since the default
 * flag is passed.
 */
#include "servers/core/BxEnumerators.h"

#include <string.h>

HRESULT BxChildTreeInfo(const CBxChildItem &item, BXTREEINFO *record)
{
    return BxToTreeInfo(item, record, STATFLAG_DEFAULT);
}

HRESULT BxChildStatStg(const CBxChildItem &item, STATSTG *record)
{
    return BxToStatStg(item, record, STATFLAG_DEFAULT, 0);
}

void BxFreeStatStg(STATSTG *record)
{
    CoTaskMemFree(record->pwcsName);
    record->pwcsName = nullptr;
}

CSpecialTreeEnum::CSpecialTreeEnum(IUnknown *owner, const CBxSpecialTreeMap *map, size_t cursor)
    : CBxRecordEnum(IID_IEnumSpecialBxTrees, owner, cursor), m_map(map)
{
}

// Without a map the enumeration is empty, so Next does not reach Convert, which uses m_map
// unchecked.
size_t CSpecialTreeEnum::GetCount() const { return m_map ? m_map->GetCount() : 0; }

HRESULT CSpecialTreeEnum::Convert(size_t index, SPECIALBXTREE *record)
{
    memset(record, 0, sizeof *record);
    record->pwcsName = BxTaskString(m_map->GetName(index));
    record->pwcsPath = BxTaskString(m_map->GetPath(index));
    // Both copies are tried before the check; Free then releases whichever one succeeded, as
    // CoTaskMemFree ignores null.
    if (!record->pwcsName || !record->pwcsPath) {
        Free(record);
        return E_FAIL;
    }
    return S_OK;
}

void CSpecialTreeEnum::Free(SPECIALBXTREE *record)
{
    CoTaskMemFree(record->pwcsName);
    CoTaskMemFree(record->pwcsPath);
    memset(record, 0, sizeof *record);
}

CSpecialTreeEnum::CBxRecordEnum *CSpecialTreeEnum::Copy(size_t cursor)
{
    return new (std::nothrow) CSpecialTreeEnum(Owner(), m_map, cursor);
}
