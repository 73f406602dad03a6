/*
 * Supplies the INI tree's titles and root node, and carries the screen saver setting between
 * computers: GetScreenSaver encodes it, and SetScreenSaver decodes it through a path map and
 * writes it back.
 */
#include "engine/snapshot/IniTreeType.h"

#include "engine/snapshot/SnapshotNodes.h"
#include "engine/snapshot/TreeTypesRes.h"

#include "servers/contract/BxContract.h"

#include <string.h>

CIniTreeType::CIniTreeType() : CTreeType(CLSID_Initrellis, TREETYPE_INI, 0) {}

void CIniTreeType::LoadTitles()
{
    m_strTreeTitle.LoadString(IDS_INI_TREE);
    m_strLeafTitle.LoadString(IDS_INI_LEAF);
    m_strTreesTitle.LoadString(IDS_INI_TREES);
    m_strLeavesTitle.LoadString(IDS_INI_LEAVES);
}

CNVTree *CIniTreeType::NewRootTree()
{
    return new CIniTree;
}

BOOL CIniTreeType::GetScreenSaver(BYTE *pBuffer, DWORD &rdwLength)
{
    char value[MAX_PATH] = "";
    GetPrivateProfileStringA("Boot", "scrnsave.exe", "", value, sizeof value, "SYSTEM.INI");
    // The 260-byte buffer holds at most 259 characters, so a value of that length may have been
    // cut off and is dropped.
    if (strlen(value) >= 259) {
        rdwLength = 0;
        return TRUE;
    }
    return EncodeText(value, pBuffer, rdwLength);
}

BOOL CIniTreeType::SetScreenSaver(const CPathMap *pMap, const BYTE *pSource, DWORD dwSourceLength)
{
    BYTE value[MAX_PATH];
    DWORD length = sizeof value;
    if (!DecodeText(pMap, pSource, dwSourceLength, value, length))
        return FALSE;
    // The value is passed on as a C string, so DecodeText must have left it terminated.
    return WritePrivateProfileStringA("Boot", "scrnsave.exe", reinterpret_cast<LPCSTR>(value), "SYSTEM.INI");
}
