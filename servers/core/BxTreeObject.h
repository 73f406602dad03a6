// The tree object of every storage tree server, with its two faces IBxTree
// and IStorage on one reference count. The core does the contract's
// bookkeeping (out pointers, property block sizes, the one-time snapshot,
// the enumerators, the records); a back end derives from CBxTree and
// supplies the storage itself through the protected virtuals.
#pragma once

#include "platform/comkit/KitUnknown.h"
#include "servers/core/BxChildItem.h"

// Whether a child is to be opened (it must exist) or created.
enum BxMake { BxOpen, BxCreate };

class CBxTree : public CKitObject<IBxTree, IStorage> {
public:
    CBxTree();

    // The snapshot of the children, taken at the first call of the tree's life.
    const CBxChildList &Snapshot();
    DWORD GetMode() const { return m_mode; }

    // IBxTree
    STDMETHODIMP Info(BXTREEINFO *info, DWORD grfStatFlag) override;
    STDMETHODIMP GetFullName(LPOLESTR *name) override;
    STDMETHODIMP CountChildren(DWORD *trees, DWORD *leaves) override;
    STDMETHODIMP EnumChildren(DWORD flags, void *reserved1, DWORD reserved2, IEnumBxTreeInfo **out) override;
    STDMETHODIMP CreateBxLeaf(LPCOLESTR name, DWORD grfMode, DWORD nPropSize, const BYTE *pProp,
                              IBxLeaf **out) override;
    STDMETHODIMP OpenBxLeaf(LPCOLESTR name, void *reserved1, DWORD grfMode, DWORD reserved2, IBxLeaf **out) override;
    STDMETHODIMP CreateBxTree(LPCOLESTR name, DWORD grfMode, DWORD nPropSize, const BYTE *pProp,
                              IBxTree **out) override;
    STDMETHODIMP OpenBxTree(LPCOLESTR name, DWORD grfMode, SNB exclude, DWORD reserved, IBxTree **out) override;
    STDMETHODIMP DeleteBxLeaf(LPCOLESTR name, DWORD flags) override;
    STDMETHODIMP DeleteBxTree(LPCOLESTR name, DWORD flags) override;

    // IStorage
    STDMETHODIMP CreateStream(const OLECHAR *name, DWORD grfMode, DWORD reserved1, DWORD reserved2,
                              IStream **out) override;
    STDMETHODIMP OpenStream(const OLECHAR *name, void *reserved1, DWORD grfMode, DWORD reserved2,
                            IStream **out) override;
    STDMETHODIMP CreateStorage(const OLECHAR *name, DWORD grfMode, DWORD reserved1, DWORD reserved2,
                               IStorage **out) override;
    STDMETHODIMP OpenStorage(const OLECHAR *name, IStorage *priority, DWORD grfMode, SNB exclude, DWORD reserved,
                             IStorage **out) override;
    STDMETHODIMP CopyTo(DWORD ciidExclude, const IID *rgiidExclude, SNB exclude, IStorage *dest) override;
    STDMETHODIMP MoveElementTo(const OLECHAR *name, IStorage *dest, const OLECHAR *newName, DWORD flags) override;
    STDMETHODIMP Commit(DWORD flags) override;
    STDMETHODIMP Revert() override;
    STDMETHODIMP EnumElements(DWORD reserved1, void *reserved2, DWORD reserved3, IEnumSTATSTG **out) override;
    STDMETHODIMP DestroyElement(const OLECHAR *name) override;
    STDMETHODIMP RenameElement(const OLECHAR *oldName, const OLECHAR *newName) override;
    STDMETHODIMP SetElementTimes(const OLECHAR *name, const FILETIME *ctime, const FILETIME *atime,
                                 const FILETIME *mtime) override;
    STDMETHODIMP SetClass(REFCLSID clsid) override;
    STDMETHODIMP SetStateBits(DWORD bits, DWORD mask) override;
    STDMETHODIMP Stat(STATSTG *stat, DWORD grfStatFlag) override;

protected:
    void *FindInterface(REFIID iid) override;

    // ---- what a back end supplies ----
    // The record that describes the tree itself.
    virtual const CBxChildItem &GetOwnRecord() const = 0;
    // The server's property block size (create methods accept it or 0).
    virtual DWORD GetPropSize() const = 0;
    virtual HRESULT GetFullPath(CDualString *path) = 0;
    // The children, in the back end's order. A platform enumeration error
    // simply leaves fewer children.
    virtual void ReadChildren(CBxChildList *children) = 0;
    // Counts of child trees and leaves; by default from the snapshot.
    virtual HRESULT CountChildTypes(DWORD *trees, DWORD *leaves);
    // Opens or creates a child tree or leaf and hands it out as iid through
    // ppv (KitHandOut). props is null when no block was given.
    virtual HRESULT MakeChildTree(BxMake how, const CDualString &name, DWORD mode, const BYTE *props, REFIID iid,
                                  void **ppv) = 0;
    virtual HRESULT MakeChildLeaf(BxMake how, const CDualString &name, DWORD mode, const BYTE *props, REFIID iid,
                                  void **ppv) = 0;
    virtual HRESULT DeleteChild(BOOL tree, const CDualString &name) = 0;

    // The mode the tree was opened or created with; the back end sets it.
    DWORD m_mode;

private:
    HRESULT MakeChild(BOOL tree, BxMake how, LPCOLESTR name, DWORD mode, DWORD nPropSize, const BYTE *pProp,
                      REFIID iid, void **ppv);

    BOOL m_childrenRead;
    CBxChildList m_children;
};

// The common start of every open and create: the out pointer nulled, and
// for a create the property block checked (props: the block to use, null
// for none; STG_E_INVALIDPARAMETER for a wrong size).
HRESULT BxStartMake(BxMake how, DWORD serverSize, DWORD nPropSize, const BYTE *pProp, void **ppv,
                    const BYTE **props);
