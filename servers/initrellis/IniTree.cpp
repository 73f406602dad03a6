#include "servers/initrellis/IniTree.h"

#include <vector>

#include "servers/initrellis/IniLeaf.h"
#include "servers/initrellis/IniPath.h"
#include "servers/initrellis/IniSectionBuffer.h"

namespace {

const DWORD kStep = 4096;

void AddChild(CBxChildList *children, BOOL tree, const std::string &name, ULONGLONG size)
{
    std::unique_ptr<CIniChildItem> item(new (std::nothrow) CIniChildItem(tree));
    if (!item)
        return;
    item->m_name = name.c_str();
    item->m_size = size;
    children->push_back(std::move(item));
}

} // namespace

HRESULT IniMakeTree(BxMake how, const IniPlace &place, DWORD mode, REFIID iid, void **ppv)
{
    CIniTree *tree = new (std::nothrow) CIniTree;
    return KitHandOut(tree, tree ? tree->Make(how, place, mode) : E_OUTOFMEMORY, iid, ppv);
}

HRESULT IniDeleteSection(const CDualString &file, const CDualString &section)
{
    return WritePrivateProfileStringA(section.GetAnsi(), nullptr, nullptr, file.GetAnsi()) ? S_OK : E_FAIL;
}

HRESULT IniDeleteKeyList(const CDualString &file, const CDualString &section, const CDualString &key)
{
    CIniSectionBuffer lines(file, section);
    lines.Load();
    BOOL removed = FALSE;
    for (BOOL found = lines.FindKey(key.GetAnsi()); found;) {
        lines.RemoveLine();
        removed = TRUE;
        // The cursor is on the line after the removed one already.
        found = lines.FindKey(key.GetAnsi());
    }
    return !removed || lines.Write() ? S_OK : E_FAIL;
}

HRESULT IniDeleteLeaf(const IniPlace &tree, const CDualString &name)
{
    if (!tree.hasKey) {
        // An empty key name stays a name: a null one would remove the
        // whole section.
        return WritePrivateProfileStringA(tree.section.GetAnsi(), name.GetAnsi(), nullptr, tree.file.GetAnsi())
                   ? S_OK
                   : E_FAIL;
    }
    CIniSectionBuffer lines(tree.file, tree.section);
    lines.Load();
    if (!lines.FindKeyValue(tree.key.GetAnsi(), name.GetAnsi()))
        return E_FAIL;
    lines.RemoveLine();
    return lines.Write() ? S_OK : E_FAIL;
}

HRESULT CIniTree::Make(BxMake how, const IniPlace &place, DWORD mode)
{
    if ((how == BxOpen || place.hasSection) && CIniPath::IsFolder(place.file.GetAnsi()))
        return STG_E_PATHNOTFOUND;
    m_place = place;
    m_own.m_name = place.hasKey ? place.key : place.hasSection ? place.section : place.file;
    m_mode = mode;
    return S_OK;
}

HRESULT CIniTree::GetFullPath(CDualString *path)
{
    *path = m_place.file;
    if (m_place.hasSection)
        path->AppendPath(m_place.section);
    if (m_place.hasKey)
        path->AppendPath(m_place.key);
    return S_OK;
}

void CIniTree::ReadChildren(CBxChildList *children)
{
    switch (Level()) {
    case 0:
        ReadSections(children);
        break;
    case 1:
        ReadKeys(children);
        break;
    default:
        ReadList(children);
        break;
    }
}

void CIniTree::ReadSections(CBxChildList *children)
{
    std::vector<char> buffer(kStep);
    DWORD got;
    for (;;) {
        got = GetPrivateProfileSectionNamesA(buffer.data(), static_cast<DWORD>(buffer.size()),
                                             m_place.file.GetAnsi());
        if (got != buffer.size() - 2)
            break;
        buffer.resize(buffer.size() + kStep);
    }
    for (const char *name = buffer.data(); name < buffer.data() + got && *name; name += lstrlenA(name) + 1)
        AddChild(children, TRUE, name, 0);
}

void CIniTree::ReadKeys(CBxChildList *children)
{
    CIniSectionBuffer lines(m_place.file, m_place.section);
    lines.Load();
    // In "386Enh" the "device" lines are one list, shown where the first is.
    BOOL lists = lstrcmpiA(m_place.section.GetAnsi(), "386Enh") == 0;
    BOOL listShown = FALSE;
    for (BOOL more = lines.First(); more; more = lines.Next()) {
        std::string key = lines.GetKey();
        if (lists && lstrcmpiA(key.c_str(), "device") == 0) {
            if (!listShown)
                AddChild(children, TRUE, key, 0);
            listShown = TRUE;
            continue;
        }
        AddChild(children, FALSE, key, lines.HasValue() ? lines.GetValue().size() + 1 : 0);
    }
}

void CIniTree::ReadList(CBxChildList *children)
{
    CIniSectionBuffer lines(m_place.file, m_place.section);
    lines.Load();
    for (BOOL found = lines.FindKey(m_place.key.GetAnsi()); found; found = lines.FindNextKey(m_place.key.GetAnsi()))
        AddChild(children, FALSE, lines.GetValue(), 0);
}

HRESULT CIniTree::MakeChildTree(BxMake how, const CDualString &name, DWORD mode, const BYTE *, REFIID iid,
                                void **ppv)
{
    if (Level() == 2)
        return STG_E_PATHNOTFOUND;
    IniPlace child = m_place;
    if (Level() == 0) {
        child.section = name;
        child.hasSection = TRUE;
    } else {
        child.key = name;
        child.hasKey = TRUE;
    }
    return IniMakeTree(how, child, mode, iid, ppv);
}

HRESULT CIniTree::MakeChildLeaf(BxMake how, const CDualString &name, DWORD mode, const BYTE *, REFIID iid,
                                void **ppv)
{
    if (Level() == 0)
        return STG_E_PATHNOTFOUND;
    return IniMakeLeaf(how, m_place, name, mode, iid, ppv);
}

HRESULT CIniTree::DeleteChild(BOOL tree, const CDualString &name)
{
    switch (Level()) {
    case 0:
        return tree ? IniDeleteSection(m_place.file, name) : STG_E_PATHNOTFOUND;
    case 1:
        return tree ? IniDeleteKeyList(m_place.file, m_place.section, name) : IniDeleteLeaf(m_place, name);
    default:
        return tree ? STG_E_PATHNOTFOUND : IniDeleteLeaf(m_place, name);
    }
}
