/*
 * Links each tree type into a list as it is constructed and supplies the default behaviour that a
 * storage kind can override, much of it doing nothing or agreeing. It also builds live roots and
 * their branches. NewTreeRoot hands the finished root to the computer, while NewSingleBranchRoot
 * leaves it to the caller to delete. AddSpecialTrees turns what the server enumerates into nested
 * branches and passes the next free id from one to the next.
 */
#include "engine/snapshot/TreeType.h"
#include "engine/snapshot/Machine.h"
#include "engine/snapshot/TreeBranch.h"
#include "engine/snapshot/TreeRoot.h"

#include "servers/contract/BxContract.h"

namespace {
CTreeType *g_pFirstType = nullptr;
}

CTreeType::CTreeType(const CLSID &clsid, DWORD dwTypeId, int nImage)
    : m_clsid(clsid), m_dwTypeId(dwTypeId), m_nImage(nImage), m_nSmallBitmap(0), m_nLargeBitmap(0),
      m_bTreeAndLeafNames(FALSE), m_bConvertData(FALSE), m_bConvertNames(FALSE), m_pNextType(g_pFirstType)
{
    g_pFirstType = this;
}

CTreeType::~CTreeType()
{
    // pp points at the link that leads to the current type, so removing the head needs no case of
    // its own.
    for (CTreeType **pp = &g_pFirstType; *pp; pp = &(*pp)->m_pNextType)
        if (*pp == this) {
            *pp = m_pNextType;
            break;
        }
}

void CTreeType::LoadTitles() {}

BOOL CTreeType::InitMachine(CMachine *)
{
    return TRUE;
}

CNVTree *CTreeType::NewRootTree()
{
    return new CNVTree;
}

BOOL CTreeType::EncodeData(LPCSTR, BYTE *, DWORD &)
{
    return FALSE;
}

BOOL CTreeType::DecodeData(const CPathMap *pMap, const BYTE *pSource, DWORD dwSourceLength, BYTE *pBuffer,
                           DWORD &rdwLength)
{
    return DecodeText(pMap, pSource, dwSourceLength, pBuffer, rdwLength);
}

DWORD CTreeType::AddSpecialTree(CTreeRoot *pRoot, DWORD dwId, LPCSTR lpszPath, LPCSTR lpszName)
{
    // The id is used up even if the root refuses and deletes the branch, so ids can have gaps but
    // do not repeat.
    pRoot->AddNestedBranch(NewBranch(pRoot, dwId, lpszPath, TRUE, lpszName));
    return dwId + 1;
}

void CTreeType::AddPathMapping(CPathMap &, CTreeBranch *, CTreeBranch *) {}

void CTreeType::AddSpaceNeeded(CSpaceMap &, CTreeBranch *, ULONGLONG) {}

BOOL CTreeType::CheckSpace(const CSpaceMap &)
{
    return TRUE;
}

CTreeRoot *CTreeType::NewTreeRoot(CMachine *pMachine, LPCSTR lpszName)
{
    CTreeRoot *root = CTreeRoot::Create(pMachine);
    // The computer does not know the root yet, so a failed Init leaves it to be deleted here.
    if (!root->Init(this, lpszName, m_nImage, CTreeRoot::stateLive)) {
        delete root;
        return nullptr;
    }
    pMachine->AddTreeRoot(root);
    return root;
}

CTreeRoot *CTreeType::NewSingleBranchRoot(CMachine *pMachine, LPCSTR lpszPath, LPCSTR lpszTitle)
{
    CTreeRoot *root = CTreeRoot::Create(pMachine);
    if (!root->Init(this, "INI", m_nImage, CTreeRoot::stateLive)) {
        delete root;
        return nullptr;
    }
    // Without this reserved place AddTopBranch would delete the branch.
    root->ReserveTopBranches(1);
    root->AddTopBranch(NewBranch(root, 1, lpszPath, TRUE, lpszTitle));
    return root;
}

DWORD CTreeType::AddSpecialTrees(CTreeRoot *pRoot, DWORD dwFirstId)
{
    IBxTreeMgr *mgr = pRoot->GetTreeManager();
    IEnumSpecialBxTrees *specials = nullptr;
    if (!mgr || FAILED(mgr->EnumSpecialBxTrees(0, 0, 0, &specials)) || !specials)
        return dwFirstId;
    DWORD id = dwFirstId;
    SPECIALBXTREE tree = {};
    ULONG fetched = 0;
    // Compared with S_OK because an enumerator ends with S_FALSE, which SUCCEEDED() would accept,
    // and the loop would not stop.
    while (specials->Next(1, &tree, &fetched) == S_OK) {
        CDualString name, path;
        name.SetWide(tree.pwcsName);
        path.SetWide(tree.pwcsPath);
        id = AddSpecialTree(pRoot, id, path.GetAnsi(), name.GetAnsi());
        // By COM rules the strings handed out belong to the caller. They are freed only after
        // AddSpecialTree has used the converted texts.
        CoTaskMemFree(tree.pwcsName);
        CoTaskMemFree(tree.pwcsPath);
        // Clears the freed pointers before the structure goes to Next() again.
        tree = SPECIALBXTREE();
    }
    specials->Release();
    return id;
}

CTreeBranch *CTreeType::NewBranch(CTreeRoot *pRoot, DWORD dwId, LPCSTR lpszPath, BOOL bWantShort, LPCSTR lpszTitle)
{
    CTreeBranch *branch = CTreeBranch::Create(pRoot);
    branch->SetImage(m_nImage);
    branch->SetId(dwId);
    branch->SetBasePath(lpszPath, bWantShort);
    branch->SetName(lpszTitle);
    return branch;
}

CTreeType *CTreeType::FromId(DWORD dwTypeId)
{
    // New types go in at the head, so of two with the same id the one constructed last is found.
    for (CTreeType *t = g_pFirstType; t; t = t->m_pNextType)
        if (t->m_dwTypeId == dwTypeId)
            return t;
    return nullptr;
}
