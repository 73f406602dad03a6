// The registry server's manager: trees and values by full registry path,
// and the special trees (the user's keys, fonts, time zones, installer
// data and others) that the main program snapshots as registry branches.
#pragma once

#include "servers/core/BxManager.h"

class Regtrellis : public CBxManager {
public:
    explicit Regtrellis(IUnknown *outer = nullptr) : CBxManager(outer) {}

protected:
    DWORD GetPropSize() const override { return BXREG_PROP_SIZE; }
    HRESULT MakeTree(BxMake how, const CDualString &path, DWORD mode, const BYTE *props, REFIID iid,
                     void **ppv) override;
    HRESULT MakeLeaf(BxMake how, const CDualString &leaf, const CDualString &treePath, DWORD mode,
                     const BYTE *props, REFIID iid, void **ppv) override;
    HRESULT DeleteLeafAt(const CDualString &leaf, const CDualString &treePath) override;
    HRESULT DeleteTreeAt(const CDualString &path) override;
    void BuildSpecialTrees(CBxSpecialTreeMap *map) override;
};
