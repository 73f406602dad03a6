/*
 * Answers IBxTree and IStorage calls for one tree by reducing them to a few back-end virtuals.
 * Opens and creates from both interfaces pass through MakeChild, which checks the arguments with
 * BxStartMake and then asks the back end for a tree or a leaf under the wanted interface id.
 * Enumeration and the default counting use one snapshot read on first need, which the create and
 * delete methods do not update. Several IStorage operations are simply refused with E_NOTIMPL.
 */
#include "servers/core/BxTreeObject.h"

#include "servers/core/BxEnumerators.h"

HRESULT BxStartMake(BxMake how, DWORD serverSize, DWORD nPropSize, const BYTE *pProp, void **ppv,
                    const BYTE **props)
{
    *props = nullptr;
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    // An open, or a create with size 0, ignores pProp and leaves props null.
    if (how != BxCreate || nPropSize == 0)
        return S_OK;
    // The size must match exactly: if the server's block is 16 bytes, 12 and 20 are both refused,
    // and so is 16 with a null pProp.
    if (nPropSize != serverSize || !pProp)
        return STG_E_INVALIDPARAMETER;
    *props = pProp;
    return S_OK;
}

CBxTree::CBxTree() : m_mode(0), m_childrenRead(FALSE) {}

void *CBxTree::FindInterface(REFIID iid)
{
    // Both interfaces are separate bases with their own addresses, so the cast must match the id
    // before the pointer becomes void.
    if (IsEqualIID(iid, IID_IBxTree))
        return static_cast<IBxTree *>(this);
    if (IsEqualIID(iid, IID_IStorage))
        return static_cast<IStorage *>(this);
    return nullptr;
}

const CBxChildList &CBxTree::Snapshot()
{
    if (!m_childrenRead) {
        // The flag is set before the read, so a call to Snapshot from within ReadChildren returns
        // the list as it stands instead of recursing. An empty or partial result is kept too, and
        // is not read again.
        m_childrenRead = TRUE;
        ReadChildren(&m_children);
    }
    return m_children;
}

HRESULT CBxTree::CountChildTypes(DWORD *trees, DWORD *leaves)
{
    *trees = *leaves = 0;
    // The condition selects which counter the increment reaches, so one pass fills both.
    for (const auto &child : Snapshot())
        ++*(child->IsTree() ? trees : leaves);
    return S_OK;
}

STDMETHODIMP CBxTree::Info(BXTREEINFO *info, DWORD grfStatFlag)
{
    if (!info)
        return E_POINTER;
    return BxToTreeInfo(GetOwnRecord(), info, grfStatFlag);
}

STDMETHODIMP CBxTree::GetFullName(LPOLESTR *name)
{
    if (!name)
        return E_POINTER;
    *name = nullptr;
    CDualString path;
    HRESULT hr = GetFullPath(&path);
    return FAILED(hr) ? hr : BxReturnString(path, name);
}

STDMETHODIMP CBxTree::CountChildren(DWORD *trees, DWORD *leaves)
{
    // Locals let the caller pass null for either count, while CountChildTypes, which a back end
    // may override, still gets two valid pointers. The counts are handed over even when hr is a
    // failure.
    DWORD t = 0, l = 0;
    HRESULT hr = CountChildTypes(&t, &l);
    if (trees)
        *trees = t;
    if (leaves)
        *leaves = l;
    return hr;
}

STDMETHODIMP CBxTree::EnumChildren(DWORD, void *, DWORD, IEnumBxTreeInfo **out)
{
    if (!out)
        return E_POINTER;
    const CBxChildList &children = Snapshot();
    // The enumerator gets the address of m_children and the tree's controlling unknown. When
    // memory runs out, nothrow new yields null, and KitHandOut receives that instead of an object.
    return KitHandOut(new (std::nothrow) CTreeInfoEnum(GetControllingUnknown(), &children), S_OK,
                      IID_IEnumBxTreeInfo, reinterpret_cast<void **>(out));
}

HRESULT CBxTree::MakeChild(BOOL tree, BxMake how, LPCOLESTR name, DWORD mode, DWORD nPropSize, const BYTE *pProp,
                           REFIID iid, void **ppv)
{
    const BYTE *props;
    // This comes first so that the out pointer is nulled and a bad property block refused before
    // the back end does anything. It also sets props, which is uninitialised until then.
    HRESULT hr = BxStartMake(how, GetPropSize(), nPropSize, pProp, ppv, &props);
    if (FAILED(hr))
        return hr;
    CDualString child;
    child.AttachWide(name);
    // The iid must name the interface that the caller's out pointer is typed for, because the
    // public methods cast that pointer to void ** and no later type check catches a mismatch.
    return tree ? MakeChildTree(how, child, mode, props, iid, ppv) : MakeChildLeaf(how, child, mode, props, iid, ppv);
}

STDMETHODIMP CBxTree::CreateBxLeaf(LPCOLESTR name, DWORD grfMode, DWORD nPropSize, const BYTE *pProp, IBxLeaf **out)
{
    return MakeChild(FALSE, BxCreate, name, grfMode, nPropSize, pProp, IID_IBxLeaf, reinterpret_cast<void **>(out));
}

STDMETHODIMP CBxTree::OpenBxLeaf(LPCOLESTR name, void *, DWORD grfMode, DWORD, IBxLeaf **out)
{
    // The reserved arguments are dropped, and an open passes no property block.
    return MakeChild(FALSE, BxOpen, name, grfMode, 0, nullptr, IID_IBxLeaf, reinterpret_cast<void **>(out));
}

STDMETHODIMP CBxTree::CreateBxTree(LPCOLESTR name, DWORD grfMode, DWORD nPropSize, const BYTE *pProp, IBxTree **out)
{
    return MakeChild(TRUE, BxCreate, name, grfMode, nPropSize, pProp, IID_IBxTree, reinterpret_cast<void **>(out));
}

STDMETHODIMP CBxTree::OpenBxTree(LPCOLESTR name, DWORD grfMode, SNB, DWORD, IBxTree **out)
{
    return MakeChild(TRUE, BxOpen, name, grfMode, 0, nullptr, IID_IBxTree, reinterpret_cast<void **>(out));
}

STDMETHODIMP CBxTree::DeleteBxLeaf(LPCOLESTR name, DWORD)
{
    CDualString child;
    // No snapshot is consulted: the name goes straight to the back end, and FALSE says that a leaf
    // is meant.
    child.AttachWide(name);
    return DeleteChild(FALSE, child);
}

STDMETHODIMP CBxTree::DeleteBxTree(LPCOLESTR name, DWORD)
{
    CDualString child;
    child.AttachWide(name);
    return DeleteChild(TRUE, child);
}

STDMETHODIMP CBxTree::CreateStream(const OLECHAR *name, DWORD grfMode, DWORD, DWORD, IStream **out)
{
    // IStorage has no property block to pass, so size 0 makes the back end see null props. The
    // child is the same leaf that CreateBxLeaf makes, asked for as IStream.
    return MakeChild(FALSE, BxCreate, name, grfMode, 0, nullptr, IID_IStream, reinterpret_cast<void **>(out));
}

STDMETHODIMP CBxTree::OpenStream(const OLECHAR *name, void *, DWORD grfMode, DWORD, IStream **out)
{
    return MakeChild(FALSE, BxOpen, name, grfMode, 0, nullptr, IID_IStream, reinterpret_cast<void **>(out));
}

STDMETHODIMP CBxTree::CreateStorage(const OLECHAR *name, DWORD grfMode, DWORD, DWORD, IStorage **out)
{
    return MakeChild(TRUE, BxCreate, name, grfMode, 0, nullptr, IID_IStorage, reinterpret_cast<void **>(out));
}

STDMETHODIMP CBxTree::OpenStorage(const OLECHAR *name, IStorage *, DWORD grfMode, SNB, DWORD, IStorage **out)
{
    // The priority storage and the exclusion list have no effect here.
    return MakeChild(TRUE, BxOpen, name, grfMode, 0, nullptr, IID_IStorage, reinterpret_cast<void **>(out));
}

STDMETHODIMP CBxTree::CopyTo(DWORD, const IID *, SNB, IStorage *) { return E_NOTIMPL; }

STDMETHODIMP CBxTree::MoveElementTo(const OLECHAR *, IStorage *, const OLECHAR *, DWORD) { return E_NOTIMPL; }

// Trees offer no transaction: Commit and Revert fail, so callers must not treat a failed Commit as
// lost changes to children.
STDMETHODIMP CBxTree::Commit(DWORD) { return E_NOTIMPL; }

STDMETHODIMP CBxTree::Revert() { return E_NOTIMPL; }

STDMETHODIMP CBxTree::EnumElements(DWORD, void *, DWORD, IEnumSTATSTG **out)
{
    if (!out)
        return E_POINTER;
    // Uses the same snapshot as EnumChildren, so both enumerations list the same children.
    const CBxChildList &children = Snapshot();
    return KitHandOut(new (std::nothrow) CStatStgEnum(GetControllingUnknown(), &children), S_OK, IID_IEnumSTATSTG,
                      reinterpret_cast<void **>(out));
}

// Deletion is offered only through DeleteBxLeaf and DeleteBxTree, which also tell the back end
// which kind of child is meant.
STDMETHODIMP CBxTree::DestroyElement(const OLECHAR *) { return E_NOTIMPL; }

STDMETHODIMP CBxTree::RenameElement(const OLECHAR *, const OLECHAR *) { return E_NOTIMPL; }

STDMETHODIMP CBxTree::SetElementTimes(const OLECHAR *, const FILETIME *, const FILETIME *, const FILETIME *)
{
    return E_NOTIMPL;
}

STDMETHODIMP CBxTree::SetClass(REFCLSID) { return E_NOTIMPL; }

STDMETHODIMP CBxTree::SetStateBits(DWORD, DWORD) { return E_NOTIMPL; }

STDMETHODIMP CBxTree::Stat(STATSTG *stat, DWORD grfStatFlag)
{
    if (!stat)
        return E_POINTER;
    // Unlike Info, this also passes the mode that the back end stored in m_mode.
    return BxToStatStg(GetOwnRecord(), stat, grfStatFlag, m_mode);
}
