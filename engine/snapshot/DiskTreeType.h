// CDiskTreeType: disks, folders and files, served by Disktrellis. It builds
// a computer's disk roots (drives, special folders, Orbelin's folder,
// recycle bins), maps old paths to new ones for an unload, and checks that
// the target drives have room.
#pragma once

#include "engine/snapshot/TreeType.h"

struct IBxDiskTreeMgr;

class CDiskTreeType : public CTreeType {
public:
    CDiskTreeType();

    void LoadTitles() override;
    BOOL InitMachine(CMachine *pMachine) override;
    CNVTree *NewRootTree() override;
    void AddListColumns(HWND hList) override;
    void AddPathMapping(CPathMap &map, CTreeBranch *pOldBranch, CTreeBranch *pNewBranch) override;
    void AddSpaceNeeded(CSpaceMap &map, CTreeBranch *pBranch, ULONGLONG ullSize) override;
    BOOL CheckSpace(const CSpaceMap &map) override;
    // Drives and special folders by title, a drive the new computer lacks
    // where the user says, nested folders under their parent's new folder,
    // and target folders inside another journal's folder tied to the old
    // computer's folder there. Defined in the tasks library.
    void PrepareTaskBranches(CFillVanTask *pTask, CTaskItemRoot *pRoot, CTreeRoot *pOldRoot, CTreeRoot *pNewRoot);

    // Rewrites a copied shortcut's target, working folder and icon through
    // the map; TRUE only when something changed and the link was saved.
    static BOOL FixShortcutPaths(const CPathMap &map, LPCSTR lpszShortcut);
    // TRUE when the folder exists or could be made, parents first.
    static BOOL CreateDirectoryPath(LPCSTR lpszPath);

    // The start-up manager's install folder, a branch of every disk
    // snapshot (the application settles it before the computer is built).
    static void SetStartupManagerFolder(LPCSTR lpszFolder);
    static CString GetStartupManagerFolder();

    // The space map's key of a base path: its drive letter upper-cased and
    // a colon; empty when the path does not begin with a drive.
    static CString DriveKey(LPCSTR lpszPath);

protected:
    // A separate disk manager for one query, released by the caller; null
    // when the server cannot be created.
    virtual IBxDiskTreeMgr *CreateDiskManager();
};
