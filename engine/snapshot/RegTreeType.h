// CRegTreeType: the registry, served by Regtrellis. Its values carry paths,
// so names and string data travel path-converted.
#pragma once

#include "engine/snapshot/TreeType.h"

class CRegTreeType : public CTreeType {
public:
    CRegTreeType();

    void LoadTitles() override;
    BOOL InitMachine(CMachine *pMachine) override;
    CNVTree *NewRootTree() override;
    void AddListColumns(HWND hList) override;
    BOOL EncodeData(LPCSTR lpszText, BYTE *pBuffer, DWORD &rdwLength) override;
    // The user hives the settings branches already cover are left out.
    DWORD AddSpecialTree(CTreeRoot *pRoot, DWORD dwId, LPCSTR lpszPath, LPCSTR lpszName) override;
    // Hives and special trees by title, and the old computer's installer
    // features into the new computer's installer products. Defined in the
    // tasks library.
    void PrepareTaskBranches(CFillVanTask *pTask, CTaskItemRoot *pRoot, CTreeRoot *pOldRoot, CTreeRoot *pNewRoot);
};
