// A registry value as a leaf: its data lives in memory and is written back
// with its type on Commit (and on the final release while still changed).
// Only a created value holds a key of its own to write into.
#pragma once

#include "servers/core/BxMemoryLeaf.h"
#include "servers/regtrellis/RegChildItem.h"
#include "servers/regtrellis/RegTree.h"

class CValueStream : public CBxMemoryLeaf {
public:
    HRESULT Open(CRegKeyPath &key, const CDualString &name, DWORD mode);
    HRESULT Create(CRegKeyPath &key, const CDualString &name, DWORD mode, const BYTE *props);

protected:
    CBxChildItem &GetRecord() override { return m_record; }
    HRESULT WriteBack() override;

private:
    CRegChildItem m_record;
    CRegKeyPath m_key;
};

// The value name of an open key, opened or created, handed out as iid.
HRESULT RegMakeValue(BxMake how, CRegKeyPath &key, const CDualString &name, DWORD mode, const BYTE *props,
                     REFIID iid, void **ppv);
