// The INI server's manager: files, sections, key lists and keys by full
// path (file\section\key), split by CIniPath. It has no special trees.
#pragma once

#include "servers/core/BxManager.h"

class Initrellis : public CBxManager {
public:
    explicit Initrellis(IUnknown *outer = nullptr) : CBxManager(outer) {}

protected:
    DWORD GetPropSize() const override { return BXINI_PROP_SIZE; }
    HRESULT MakeTree(BxMake how, const CDualString &path, DWORD mode, const BYTE *props, REFIID iid,
                     void **ppv) override;
    HRESULT MakeLeaf(BxMake how, const CDualString &leaf, const CDualString &treePath, DWORD mode,
                     const BYTE *props, REFIID iid, void **ppv) override;
    HRESULT DeleteLeafAt(const CDualString &leaf, const CDualString &treePath) override;
    HRESULT DeleteTreeAt(const CDualString &path) override;
    void BuildSpecialTrees(CBxSpecialTreeMap *) override {}
};
