/*
 * Answers the encoder's name queries by finding the prefix in the snapshot tree; the top node
 * itself gives no name.
 */
#include "engine/snapshot/EncodeShortNamesFromTree.h"
#include "engine/snapshot/SnapshotNodes.h"

CEncodeShortNamesFromTree::CEncodeShortNamesFromTree(CNVTree *pTop) : m_pTop(pTop) {}

BOOL CEncodeShortNamesFromTree::LookUp(LPCSTR pszPrefix, BOOL bLong, CString &rName)
{
    if (!m_pTop)
        return FALSE;
    CDiskTree *folder = dynamic_cast<CDiskTree *>(m_pTop->FindByPath(pszPrefix));
    if (!folder || folder == m_pTop)
        return FALSE;
    // A folder without a recorded short name answers with its long one.
    rName = (bLong || !*folder->GetShortName()) ? folder->GetName() : folder->GetShortName();
    return TRUE;
}
