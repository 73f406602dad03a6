// A registry key as a tree: its subkeys are child trees, its values leaves.
// The empty path is the virtual root "Registry".
#pragma once

#include "common/RegKeyPath.h"
#include "servers/core/BxTreeObject.h"
#include "servers/regtrellis/RegChildItem.h"

// Every key the server opens or creates is opened with this access.
const REGSAM kRegAccess = KEY_QUERY_VALUE | KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_ENUMERATE_SUB_KEYS;
// A key that a user without rights may not change is still read with this
// (a snapshot only reads; a write into it then fails when it is made).
const REGSAM kRegReadAccess = KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS;

class CRegTree : public CBxTree {
public:
    // The key parent\name, opened (it must exist) or created.
    HRESULT Make(BxMake how, const CDualString &parent, const CDualString &name, DWORD mode);

protected:
    const CBxChildItem &GetOwnRecord() const override { return m_own; }
    DWORD GetPropSize() const override { return BXREG_PROP_SIZE; }
    HRESULT GetFullPath(CDualString *path) override;
    void ReadChildren(CBxChildList *children) override;
    HRESULT CountChildTypes(DWORD *trees, DWORD *leaves) override;
    HRESULT MakeChildTree(BxMake how, const CDualString &name, DWORD mode, const BYTE *props, REFIID iid,
                          void **ppv) override;
    HRESULT MakeChildLeaf(BxMake how, const CDualString &name, DWORD mode, const BYTE *props, REFIID iid,
                          void **ppv) override;
    HRESULT DeleteChild(BOOL tree, const CDualString &name) override;

private:
    CRegKeyPath m_key;
    CRegChildItem m_own;
};

// The tree parent\name handed out as iid.
HRESULT RegMakeTree(BxMake how, const CDualString &parent, const CDualString &name, DWORD mode, REFIID iid,
                    void **ppv);
// Deletes a value or a subkey of an open key: STG_E_FILENOTFOUND on failure.
HRESULT RegDeleteChild(CRegKeyPath &key, BOOL tree, const CDualString &name);
