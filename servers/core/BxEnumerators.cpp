#include "BxEnumerators.h"

#include <string.h>

CTreeInfoEnum::CTreeInfoEnum(IUnknown *owner, const CBxChildList *children, size_t cursor)
    : CBxRecordEnum(IID_IEnumBxTreeInfo, owner, cursor), m_children(children)
{
}

size_t CTreeInfoEnum::GetCount() const { return m_children ? m_children->size() : 0; }

HRESULT CTreeInfoEnum::Convert(size_t index, BXTREEINFO *record)
{
    return BxToTreeInfo(*(*m_children)[index], record, STATFLAG_DEFAULT);
}

void CTreeInfoEnum::Free(BXTREEINFO *record) { BxFreeTreeInfo(record); }

CTreeInfoEnum::CBxRecordEnum *CTreeInfoEnum::Copy(size_t cursor)
{
    return new (std::nothrow) CTreeInfoEnum(Owner(), m_children, cursor);
}

CStatStgEnum::CStatStgEnum(IUnknown *owner, const CBxChildList *children, size_t cursor)
    : CBxRecordEnum(IID_IEnumSTATSTG, owner, cursor), m_children(children)
{
}

size_t CStatStgEnum::GetCount() const { return m_children ? m_children->size() : 0; }

HRESULT CStatStgEnum::Convert(size_t index, STATSTG *record)
{
    return BxToStatStg(*(*m_children)[index], record, STATFLAG_DEFAULT, 0);
}

void CStatStgEnum::Free(STATSTG *record)
{
    CoTaskMemFree(record->pwcsName);
    record->pwcsName = nullptr;
}

CStatStgEnum::CBxRecordEnum *CStatStgEnum::Copy(size_t cursor)
{
    return new (std::nothrow) CStatStgEnum(Owner(), m_children, cursor);
}

CSpecialTreeEnum::CSpecialTreeEnum(IUnknown *owner, const CBxSpecialTreeMap *map, size_t cursor)
    : CBxRecordEnum(IID_IEnumSpecialBxTrees, owner, cursor), m_map(map)
{
}

size_t CSpecialTreeEnum::GetCount() const { return m_map ? m_map->GetCount() : 0; }

HRESULT CSpecialTreeEnum::Convert(size_t index, SPECIALBXTREE *record)
{
    memset(record, 0, sizeof *record);
    record->pwcsName = BxTaskString(m_map->GetName(index));
    record->pwcsPath = BxTaskString(m_map->GetPath(index));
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
