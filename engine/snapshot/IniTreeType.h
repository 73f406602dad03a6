// CIniTreeType: INI files, served by Initrellis. It builds no roots of a
// computer (the INI merge makes its own) and reads and writes the screen
// saver that a moving van carries.
#pragma once

#include "engine/snapshot/TreeType.h"

class CIniTreeType : public CTreeType {
public:
    CIniTreeType();

    void LoadTitles() override;
    CNVTree *NewRootTree() override;

    // "scrnsave.exe" of SYSTEM.INI's "Boot" section in segment form; a
    // value of 259 bytes or more gives length 0.
    static BOOL GetScreenSaver(BYTE *pBuffer, DWORD &rdwLength);
    static BOOL SetScreenSaver(const CPathMap *pMap, const BYTE *pSource, DWORD dwSourceLength);
};
