/*
 * Loads a registry value into a record and a memory buffer, or starts an empty one, and later
 * writes the buffer back under the record's name and type. RegMakeValue chooses between Open and
 * Create and passes the leaf with its result to KitHandOut, which also receives the failures.
 */
#include "servers/regtrellis/ValueStream.h"

#include <string.h>

#include <vector>

HRESULT RegMakeValue(BxMake how, CRegKeyPath &key, const CDualString &name, DWORD mode, const BYTE *props,
                     REFIID iid, void **ppv)
{
    CValueStream *leaf = new (std::nothrow) CValueStream;
    HRESULT made = E_OUTOFMEMORY;
    if (leaf)
        made = how == BxCreate ? leaf->Create(key, name, mode, props) : leaf->Open(key, name, mode);
    return KitHandOut(leaf, made, iid, ppv);
}

HRESULT CValueStream::Open(CRegKeyPath &key, const CDualString &name, DWORD mode)
{
    m_mode = mode;
    // The key's cached list may predate values created since.
    key.DropValues();
    CRegKeyValue *value = key.FindValue(name.GetAnsi());
    if (!value || !value->IsValid())
        return STG_E_PATHNOTFOUND;
    m_record.SetValueType(value->GetType());
    m_record.m_name = value->GetNameString();
    DWORD size = value->GetSize();
    const BYTE *data = value->GetData();
    // An empty value may come without data; only a size without data is an error.
    if (size && !data)
        return STG_E_INSUFFICIENTMEMORY;
    return FillData(data, size);
}

HRESULT CValueStream::Create(CRegKeyPath &key, const CDualString &name, DWORD mode, const BYTE *props)
{
    m_mode = mode;
    // The empty relative path opens the same key again, so m_key outlasts the caller's key.
    if (!m_key.OpenRelative(key, "", kRegAccess) || !m_key.GetHandle())
        return STG_E_PATHNOTFOUND;
    m_record.m_name = name;
    m_record.SetValueType(REG_SZ);
    if (props) {
        BXREGPROPS block;
        memcpy(&block, props, sizeof block);
        m_record.SetValueType(block.dwKind);
        m_record.m_time = block.ftLastWrite;
    }
    HRESULT hr = FillData(nullptr, 0);
    // Marked as changed at once, so that a value nobody writes data to is still created in the
    // registry.
    if (SUCCEEDED(hr))
        SetChanged();
    return hr;
}

HRESULT CValueStream::WriteBack()
{
    std::vector<BYTE> data;
    HRESULT hr = ReadData(&data);
    // A failed write loses the change: the flag goes either way.
    ClearChanged();
    if (FAILED(hr) || !m_key.GetHandle())
        return E_FAIL;
    LONG result = RegSetValueExA(m_key.GetHandle(), m_record.m_name.GetAnsi(), 0, m_record.m_kind,
                                 data.empty() ? nullptr : data.data(), static_cast<DWORD>(data.size()));
    return result == ERROR_SUCCESS ? S_OK : E_FAIL;
}
