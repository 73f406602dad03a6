// CStartupFolderSource: the user's or the common Startup folder. Each
// shortcut there is a start-up entry; the source keeps a copy of every one
// in a persist folder of its own, so disabling deletes the live shortcut
// once its copy is aside and enabling copies it back.
//
// A source whose Startup folder the system does not report lists nothing
// and touches no file.
#pragma once

#include "orbelin/StartupSource.h"

class CStartupFolderSource : public CStartupSource {
public:
    // liveFolderId and persistBaseId are shell folder ids (CSIDL_STARTUP
    // and CSIDL_APPDATA for the user's source, CSIDL_COMMON_STARTUP and
    // CSIDL_COMMON_APPDATA for the common one).
    CStartupFolderSource(UINT displayNameId, HKEY root, LPCSTR keyName, int liveFolderId, int persistBaseId);
    ~CStartupFolderSource() override;

    BOOL RunItem(CStartupItem *item) override;
    void EnumerateLive() override;
    BOOL RemoveFromLive(CStartupItem *item) override;
    BOOL RestoreToLive(CStartupItem *item) override;
    // An inactive item takes its path, and what it does not know, from its
    // persisted shortcut.
    void Resolve(CStartupItem *item) override;
    // The copy aside first: a live shortcut's record counts as written only
    // when its copy is there.
    BOOL SaveRecord(CStartupItem *item) override;
    BOOL DeleteRecord(CStartupItem *item) override;

    // A new live item from a shortcut of the live folder (null when the
    // shell's link object is not available).
    CStartupItem *ReadShortcut(LPCSTR fileName);

    // Both with their trailing backslash; empty when the system does not
    // report the Startup folder.
    const CString &GetLiveFolder() const { return m_strLiveFolder; }
    const CString &GetPersistFolder() const { return m_strPersistFolder; }
    // Empty when the folder is unknown or the name is no plain file name.
    CString GetLivePath(const CStartupItem *item) const;
    CString GetPersistedPath(const CStartupItem *item) const;

    // Creates the folder and its missing parents; an existing one is left.
    static BOOL EnsureFolder(const CString &path);

private:
    void FindFolders(int liveFolderId, int persistBaseId);
    CString ComputePersistFolder(int persistBaseId) const;
    CStartupItem *ReadShortcutFile(LPCSTR path, LPCSTR fileName);
    void EnumerateMatching(LPCSTR pattern);

    CString m_strLiveFolder;
    CString m_strPersistFolder;
};
