#include "servers/initrellis/IniLeaf.h"

#include <string.h>

#include <vector>

#include "servers/initrellis/IniSectionBuffer.h"

namespace {

const DWORD kStep = 4096;

} // namespace

HRESULT IniMakeLeaf(BxMake how, const IniPlace &tree, const CDualString &name, DWORD mode, REFIID iid, void **ppv)
{
    CIniLeaf *leaf = new (std::nothrow) CIniLeaf;
    return KitHandOut(leaf, leaf ? leaf->Make(how, tree, name, mode) : E_OUTOFMEMORY, iid, ppv);
}

HRESULT CIniLeaf::Make(BxMake how, const IniPlace &tree, const CDualString &name, DWORD mode)
{
    m_place = tree;
    m_record.m_name = name;
    m_mode = mode;
    if (how == BxCreate || m_place.hasKey) {
        HRESULT hr = FillData(nullptr, 0);
        if (SUCCEEDED(hr) && how == BxCreate)
            SetChanged();
        return hr;
    }
    return ReadValue();
}

HRESULT CIniLeaf::ReadValue()
{
    std::vector<char> buffer(kStep);
    DWORD length;
    for (;;) {
        length = GetPrivateProfileStringA(m_place.section.GetAnsi(), m_record.m_name.GetAnsi(), "", buffer.data(),
                                          static_cast<DWORD>(buffer.size()), m_place.file.GetAnsi());
        if (length + 1 != buffer.size())
            break;
        buffer.resize(buffer.size() + kStep);
    }
    buffer[length] = 0;
    return FillData(buffer.data(), length + 1);
}

HRESULT CIniLeaf::WriteBack()
{
    BOOL written;
    if (m_place.hasKey) {
        CIniSectionBuffer lines(m_place.file, m_place.section);
        lines.Load();
        const char *key = m_place.key.GetAnsi(), *value = m_record.m_name.GetAnsi();
        written = lines.FindKeyValue(key, value);
        if (!written) {
            lines.AppendLine(key, value);
            written = lines.Write();
        }
    } else {
        std::vector<BYTE> data;
        if (FAILED(ReadData(&data)))
            return E_FAIL;
        // The text is what the recorded size holds, up to its first zero;
        // no data at all removes the key.
        std::string text(data.begin(), data.end());
        text = text.substr(0, text.find('\0'));
        written = WritePrivateProfileStringA(m_place.section.GetAnsi(), m_record.m_name.GetAnsi(),
                                             data.empty() ? nullptr : text.c_str(), m_place.file.GetAnsi());
    }
    if (!written)
        return E_FAIL;
    ClearChanged();
    return S_OK;
}
