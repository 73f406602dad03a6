// The disk server's manager: folders and files by full path, the disk
// queries of IBxDiskTreeMgr (fixed disks, recycle-bin name, disk space) and
// the special folders.
#pragma once

#include "servers/core/BxManager.h"

class Disktrellis : public CBxManager, public IBxDiskTreeMgr {
public:
    explicit Disktrellis(IUnknown *outer = nullptr) : CBxManager(outer) {}
    KIT_DELEGATING_UNKNOWN()

    // IBxDiskTreeMgr
    STDMETHODIMP GetFixedDisks(DWORD *mask) override;
    STDMETHODIMP GetRecycleBinName(LPOLESTR *name) override;
    STDMETHODIMP GetDiskSpace(DWORD drive, ULARGE_INTEGER *total, ULARGE_INTEGER *free) override;

protected:
    void *FindInterface(REFIID iid) override;
    DWORD GetPropSize() const override { return BXDISK_PROP_SIZE; }
    HRESULT MakeTree(BxMake how, const CDualString &path, DWORD mode, const BYTE *props, REFIID iid,
                     void **ppv) override;
    HRESULT MakeLeaf(BxMake how, const CDualString &leaf, const CDualString &treePath, DWORD mode,
                     const BYTE *props, REFIID iid, void **ppv) override;
    HRESULT DeleteLeafAt(const CDualString &leaf, const CDualString &treePath) override;
    HRESULT DeleteTreeAt(const CDualString &path) override;
    void BuildSpecialTrees(CBxSpecialTreeMap *map) override;
};
