#include "servers/regtrellis/RegTree.h"

#include "servers/regtrellis/ValueStream.h"

HRESULT RegMakeTree(BxMake how, const CDualString &parent, const CDualString &name, DWORD mode, REFIID iid,
                    void **ppv)
{
    CRegTree *tree = new (std::nothrow) CRegTree;
    return KitHandOut(tree, tree ? tree->Make(how, parent, name, mode) : E_OUTOFMEMORY, iid, ppv);
}

HRESULT RegDeleteChild(CRegKeyPath &key, BOOL tree, const CDualString &name)
{
    BOOL done = tree ? key.DeleteSubkey(name.GetAnsi()) : key.DeleteValue(name.GetAnsi());
    return done ? S_OK : STG_E_FILENOTFOUND;
}

HRESULT CRegTree::Make(BxMake how, const CDualString &parent, const CDualString &name, DWORD mode)
{
    BOOL ok = how == BxCreate ? m_key.CreatePath(parent, name, kRegAccess)
                              : m_key.Open(parent, name, kRegAccess) || m_key.Open(parent, name, kRegReadAccess);
    if (!ok)
        return STG_E_PATHNOTFOUND;
    if (name.IsEmpty())
        m_own.m_name = "Registry";
    else
        m_own.m_name = name;
    m_own.m_time = m_key.GetLastWriteTime();
    m_mode = mode;
    return S_OK;
}

HRESULT CRegTree::GetFullPath(CDualString *path)
{
    *path = m_key.GetPathString();
    return S_OK;
}

void CRegTree::ReadChildren(CBxChildList *children)
{
    DWORD subkeys = m_key.GetSubkeyCount();
    for (DWORD i = 0; i < subkeys; ++i) {
        std::unique_ptr<CRegChildItem> item(new (std::nothrow) CRegChildItem);
        // A subkey that cannot be enumerated (gone since the count was read)
        // is left out rather than listed under an empty name.
        if (!item || !m_key.EnumSubkey(i, &item->m_name, &item->m_time))
            continue;
        children->push_back(std::move(item));
    }
    // Only values whose enumeration succeeded are listed; a value may
    // really have an empty name (the key's default value).
    DWORD values = m_key.GetListedValueCount();
    for (DWORD i = 0; i < values; ++i) {
        CRegKeyValue *value = m_key.GetValue(i);
        std::unique_ptr<CRegChildItem> item(new (std::nothrow) CRegChildItem);
        if (!value || !item)
            continue;
        item->SetValueType(value->GetType());
        item->m_name = value->GetNameString();
        item->m_size = value->GetSize();
        children->push_back(std::move(item));
    }
}

HRESULT CRegTree::CountChildTypes(DWORD *trees, DWORD *leaves)
{
    *trees = m_key.GetSubkeyCount();
    *leaves = m_key.GetValueCount();
    return S_OK;
}

HRESULT CRegTree::MakeChildTree(BxMake how, const CDualString &name, DWORD mode, const BYTE *, REFIID iid,
                                void **ppv)
{
    return RegMakeTree(how, m_key.GetPathString(), name, mode, iid, ppv);
}

HRESULT CRegTree::MakeChildLeaf(BxMake how, const CDualString &name, DWORD mode, const BYTE *props, REFIID iid,
                                void **ppv)
{
    return RegMakeValue(how, m_key, name, mode, props, iid, ppv);
}

HRESULT CRegTree::DeleteChild(BOOL tree, const CDualString &name) { return RegDeleteChild(m_key, tree, name); }
