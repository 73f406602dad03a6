// An INI key as a leaf (its data is the value text and a zero), or one
// value of a key list (no data). Written back through the profile
// functions on Commit and on the final release while changed.
#pragma once

#include "servers/core/BxMemoryLeaf.h"
#include "servers/initrellis/IniTree.h"

class CIniLeaf : public CBxMemoryLeaf {
public:
    HRESULT Make(BxMake how, const IniPlace &tree, const CDualString &name, DWORD mode);

protected:
    CBxChildItem &GetRecord() override { return m_record; }
    HRESULT WriteBack() override;
    BOOL IsDataless() const override { return m_place.hasKey; }

private:
    HRESULT ReadValue();

    IniPlace m_place;
    CIniChildItem m_record;
};

HRESULT IniMakeLeaf(BxMake how, const IniPlace &tree, const CDualString &name, DWORD mode, REFIID iid, void **ppv);
