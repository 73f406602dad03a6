// The manager of every storage tree server: IBxTreeMgr and IBxStorageMgr on
// one reference count, aggregatable, with the special-tree map built on the
// first EnumSpecialBxTrees. A back end derives from CBxManager and supplies
// the operations by full path through the protected virtuals; the core does
// the out pointers, block sizes and the enumerator.
#pragma once

#include "servers/core/BxSpecialTreeMap.h"
#include "servers/core/BxTreeObject.h"

class CBxManager : public CKitObject<IBxTreeMgr, IBxStorageMgr> {
public:
    explicit CBxManager(IUnknown *outer = nullptr);

    const CBxSpecialTreeMap &GetSpecialTrees();

    // IBxTreeMgr
    STDMETHODIMP CreateBxLeaf(LPCOLESTR leafName, LPCOLESTR treeName, DWORD grfMode, DWORD nPropSize,
                              const BYTE *pProp, IBxLeaf **out) override;
    STDMETHODIMP OpenBxLeaf(LPCOLESTR leafName, LPCOLESTR treeName, void *reserved1, DWORD grfMode, DWORD reserved2,
                            IBxLeaf **out) override;
    STDMETHODIMP CreateBxTree(LPCOLESTR name, DWORD grfMode, DWORD nPropSize, const BYTE *pProp,
                              IBxTree **out) override;
    STDMETHODIMP OpenBxTree(LPCOLESTR name, IBxTree *priority, DWORD grfMode, SNB exclude, DWORD reserved,
                            IBxTree **out) override;
    STDMETHODIMP DeleteBxLeaf(LPCOLESTR leafName, LPCOLESTR treeName, DWORD flags) override;
    STDMETHODIMP DeleteBxTree(LPCOLESTR name, DWORD flags) override;
    STDMETHODIMP EnumSpecialBxTrees(DWORD flags, void *reserved1, DWORD reserved2,
                                    IEnumSpecialBxTrees **out) override;

    // IBxStorageMgr
    STDMETHODIMP CreateStream(LPCOLESTR streamName, LPCOLESTR storageName, DWORD grfMode, DWORD reserved1,
                              DWORD reserved2, IStream **out) override;
    STDMETHODIMP OpenStream(LPCOLESTR streamName, LPCOLESTR storageName, void *reserved1, DWORD grfMode,
                            DWORD reserved2, IStream **out) override;
    STDMETHODIMP CreateStorage(LPCOLESTR name, DWORD grfMode, DWORD stgFmt, DWORD reserved2,
                               IStorage **out) override;
    STDMETHODIMP OpenStorage(LPCOLESTR name, IStorage *priority, DWORD grfMode, SNB exclude, DWORD reserved,
                             IStorage **out) override;

protected:
    void *FindInterface(REFIID iid) override;

    // ---- what a back end supplies ----
    virtual DWORD GetPropSize() const = 0;
    // The tree at a full path, or the leaf of a tree at a full path, opened
    // or created and handed out as iid (KitHandOut). props is null when no
    // block was given.
    virtual HRESULT MakeTree(BxMake how, const CDualString &path, DWORD mode, const BYTE *props, REFIID iid,
                             void **ppv) = 0;
    virtual HRESULT MakeLeaf(BxMake how, const CDualString &leaf, const CDualString &treePath, DWORD mode,
                             const BYTE *props, REFIID iid, void **ppv) = 0;
    virtual HRESULT DeleteLeafAt(const CDualString &leaf, const CDualString &treePath) = 0;
    virtual HRESULT DeleteTreeAt(const CDualString &path) = 0;
    virtual void BuildSpecialTrees(CBxSpecialTreeMap *map) = 0;

private:
    HRESULT Tree(BxMake how, LPCOLESTR name, DWORD mode, DWORD nPropSize, const BYTE *pProp, REFIID iid, void **ppv);
    HRESULT Leaf(BxMake how, LPCOLESTR leaf, LPCOLESTR tree, DWORD mode, DWORD nPropSize, const BYTE *pProp,
                 REFIID iid, void **ppv);

    CBxSpecialTreeMap m_special;
};
