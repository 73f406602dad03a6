#include "engine/snapshot/RegTreeType.h"

#include "engine/snapshot/SnapshotNodes.h"
#include "engine/snapshot/TreeBranch.h"
#include "engine/snapshot/TreeRoot.h"
#include "engine/snapshot/TreeTypesRes.h"

#include "servers/contract/BxContract.h"

CRegTreeType::CRegTreeType() : CTreeType(CLSID_Regtrellis, TREETYPE_REGISTRY, 2)
{
    m_nSmallBitmap = 146;
    m_nLargeBitmap = 145;
    m_bTreeAndLeafNames = TRUE;
    m_bConvertData = TRUE;
    m_bConvertNames = TRUE;
}

void CRegTreeType::LoadTitles()
{
    m_strTreeTitle.LoadString(IDS_REG_TREE);
    m_strLeafTitle.LoadString(IDS_REG_LEAF);
    m_strTreesTitle.LoadString(IDS_REG_TREES);
    m_strLeavesTitle.LoadString(IDS_REG_LEAVES);
}

CNVTree *CRegTreeType::NewRootTree()
{
    return new CRegTree;
}

BOOL CRegTreeType::EncodeData(LPCSTR lpszText, BYTE *pBuffer, DWORD &rdwLength)
{
    return EncodeText(lpszText, pBuffer, rdwLength);
}

BOOL CRegTreeType::InitMachine(CMachine *pMachine)
{
    CString rootName;
    rootName.LoadString(IDS_REGISTRY_ROOT);
    CTreeRoot *root = NewTreeRoot(pMachine, rootName);
    if (!root)
        return FALSE;
    root->ReserveTopBranches(2);
    root->AddTopBranch(NewBranch(root, 1, "HKEY_LOCAL_MACHINE", FALSE, "Computer Settings"));
    root->AddTopBranch(NewBranch(root, 2, "HKEY_CURRENT_USER", FALSE, "User Settings"));
    root->AddNestedBranch(NewBranch(root, 3, "HKEY_LOCAL_MACHINE\\Software\\Classes", FALSE, "Computer Classes"));
    root->AddNestedBranch(NewBranch(root, 4, "HKEY_CURRENT_USER\\Software\\Classes", FALSE, "User Classes"));
    AddSpecialTrees(root, 5);
    return TRUE;
}

DWORD CRegTreeType::AddSpecialTree(CTreeRoot *pRoot, DWORD dwId, LPCSTR lpszPath, LPCSTR lpszName)
{
    static const char *const kSkipped[] = {"Current User", "Default User", "User Classes"};
    for (const char *skipped : kSkipped)
        if (lstrcmpiA(lpszName, skipped) == 0)
            return dwId;
    return CTreeType::AddSpecialTree(pRoot, dwId, lpszPath, lpszName);
}
