/*
 * Brings the many ways a client can ask for trees and leaves down to a few calls. The create and
 * open methods of both interfaces map their arguments onto Tree or Leaf with the wanted interface
 * id; these run BxStartMake, wrap the names and go on to MakeTree or MakeLeaf. Deletions go
 * straight to DeleteLeafAt and DeleteTreeAt. The special trees are built on first use and then
 * kept in the manager.
 */
#include "servers/core/BxManager.h"

#include "servers/core/BxEnumerators.h"

CBxManager::CBxManager(IUnknown *outer) : CKitObject(outer) {}

void *CBxManager::FindInterface(REFIID iid)
{
    // The cast picks that interface's own part of the object, since a void pointer cannot be
    // adjusted later.
    if (IsEqualIID(iid, IID_IBxTreeMgr))
        return static_cast<IBxTreeMgr *>(this);
    if (IsEqualIID(iid, IID_IBxStorageMgr))
        return static_cast<IBxStorageMgr *>(this);
    return nullptr;
}

const CBxSpecialTreeMap &CBxManager::GetSpecialTrees()
{
    if (!m_special.IsBuilt()) {
        // Marked before the build, so a call back into GetSpecialTrees during it gets the map as
        // far as it is filled instead of starting again. A build that adds nothing is not repeated
        // either.
        m_special.SetBuilt();
        BuildSpecialTrees(&m_special);
    }
    return m_special;
}

HRESULT CBxManager::Tree(BxMake how, LPCOLESTR name, DWORD mode, DWORD nPropSize, const BYTE *pProp, REFIID iid,
                         void **ppv)
{
    const BYTE *props;
    // This call sets props, so its result has to be checked before props is used.
    HRESULT hr = BxStartMake(how, GetPropSize(), nPropSize, pProp, ppv, &props);
    if (FAILED(hr))
        return hr;
    CDualString path;
    path.AttachWide(name);
    return MakeTree(how, path, mode, props, iid, ppv);
}

HRESULT CBxManager::Leaf(BxMake how, LPCOLESTR leaf, LPCOLESTR tree, DWORD mode, DWORD nPropSize, const BYTE *pProp,
                         REFIID iid, void **ppv)
{
    const BYTE *props;
    HRESULT hr = BxStartMake(how, GetPropSize(), nPropSize, pProp, ppv, &props);
    if (FAILED(hr))
        return hr;
    CDualString leafName, treePath;
    leafName.AttachWide(leaf);
    treePath.AttachWide(tree);
    return MakeLeaf(how, leafName, treePath, mode, props, iid, ppv);
}

STDMETHODIMP CBxManager::CreateBxLeaf(LPCOLESTR leafName, LPCOLESTR treeName, DWORD grfMode, DWORD nPropSize,
                                      const BYTE *pProp, IBxLeaf **out)
{
    // The id and the type behind the cast pointer must agree, because the object is handed out
    // through a plain void pointer.
    return Leaf(BxCreate, leafName, treeName, grfMode, nPropSize, pProp, IID_IBxLeaf, reinterpret_cast<void **>(out));
}

STDMETHODIMP CBxManager::OpenBxLeaf(LPCOLESTR leafName, LPCOLESTR treeName, void *, DWORD grfMode, DWORD,
                                    IBxLeaf **out)
{
    // Opening passes no property block, and the unnamed parameters are ignored.
    return Leaf(BxOpen, leafName, treeName, grfMode, 0, nullptr, IID_IBxLeaf, reinterpret_cast<void **>(out));
}

STDMETHODIMP CBxManager::CreateBxTree(LPCOLESTR name, DWORD grfMode, DWORD nPropSize, const BYTE *pProp,
                                      IBxTree **out)
{
    return Tree(BxCreate, name, grfMode, nPropSize, pProp, IID_IBxTree, reinterpret_cast<void **>(out));
}

STDMETHODIMP CBxManager::OpenBxTree(LPCOLESTR name, IBxTree *, DWORD grfMode, SNB, DWORD, IBxTree **out)
{
    return Tree(BxOpen, name, grfMode, 0, nullptr, IID_IBxTree, reinterpret_cast<void **>(out));
}

STDMETHODIMP CBxManager::DeleteBxLeaf(LPCOLESTR leafName, LPCOLESTR treeName, DWORD)
{
    CDualString leaf, tree;
    leaf.AttachWide(leafName);
    tree.AttachWide(treeName);
    return DeleteLeafAt(leaf, tree);
}

STDMETHODIMP CBxManager::DeleteBxTree(LPCOLESTR name, DWORD)
{
    CDualString path;
    path.AttachWide(name);
    return DeleteTreeAt(path);
}

STDMETHODIMP CBxManager::EnumSpecialBxTrees(DWORD, void *, DWORD, IEnumSpecialBxTrees **out)
{
    if (!out)
        return E_POINTER;
    const CBxSpecialTreeMap &map = GetSpecialTrees();
    // The enumerator holds the controlling unknown, so under aggregation the outer object is kept
    // alive, and with it this manager and its map.
    return KitHandOut(new (std::nothrow) CSpecialTreeEnum(GetControllingUnknown(), &map), S_OK,
                      IID_IEnumSpecialBxTrees, reinterpret_cast<void **>(out));
}

STDMETHODIMP CBxManager::CreateStream(LPCOLESTR streamName, LPCOLESTR storageName, DWORD grfMode, DWORD, DWORD,
                                      IStream **out)
{
    // A stream is a leaf asked for by another interface id, created without properties since the
    // method has no parameter for them.
    return Leaf(BxCreate, streamName, storageName, grfMode, 0, nullptr, IID_IStream, reinterpret_cast<void **>(out));
}

STDMETHODIMP CBxManager::OpenStream(LPCOLESTR streamName, LPCOLESTR storageName, void *, DWORD grfMode, DWORD,
                                    IStream **out)
{
    return Leaf(BxOpen, streamName, storageName, grfMode, 0, nullptr, IID_IStream, reinterpret_cast<void **>(out));
}

STDMETHODIMP CBxManager::CreateStorage(LPCOLESTR name, DWORD grfMode, DWORD, DWORD, IStorage **out)
{
    return Tree(BxCreate, name, grfMode, 0, nullptr, IID_IStorage, reinterpret_cast<void **>(out));
}

STDMETHODIMP CBxManager::OpenStorage(LPCOLESTR name, IStorage *, DWORD grfMode, SNB, DWORD, IStorage **out)
{
    return Tree(BxOpen, name, grfMode, 0, nullptr, IID_IStorage, reinterpret_cast<void **>(out));
}
