// CTolvaApp: Tovanel's application object. This file holds the engine's
// side of it: the tree-type registry, the engine set-up, the settings, the
// paths of the program's own files, the run of the start-up manager and the
// restart of Windows.
#pragma once

#include "app/controlcenter/CenterPromptHost.h"
#include "applib/BxApp.h"
#include "channels/parallel/ParallelPortList.h"
#include "engine/tasks/services/FileNameRing.h"

#include <vector>

class CTreeType;
class CMachine;
class CProject;
class CNetwork;
class CDocTemplate;

class CTolvaApp : public CBxApp {
public:
    CTolvaApp();
    ~CTolvaApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;
    void ReadSettings() override;
    void SaveSettings() override;

    // The engine set-up; FALSE ends the program (its message was shown).
    BOOL InitSubsystems();
    // The project, made at start-up before the main frame; deleting it
    // deletes its tasks and computers, this computer too.
    void CreateProject();
    void DeleteProject();
    // The disk, registry and INI tree types, with their titles (set-up step 1).
    void RegisterTreeTypes();
    void WriteBuiltinRuleSet(UINT nID);
    void WriteDefaultRuleSetList();
    void LaunchStartupManager();
    // Ends the Windows session (2 = restart); nonzero on success.
    BOOL ExitWindowsWithPrivilege(UINT uFlags);

    // The tree types, in the order disk, registry, INI.
    void AddTreeType(CTreeType *pType, UINT nTypeId);
    CTreeType *FindTreeType(UINT nTypeId) const;
    size_t GetTreeTypeCount() const { return m_treeTypes.size(); }
    CTreeType *GetTreeType(size_t i) const { return m_treeTypes[i].pType; }

    // The fourteen built-in rule sets, in the order they are looked for.
    static const UINT kBuiltinRuleSets[14];

    // The kinds of document and their default extensions (".qdj" ...).
    enum DocKind { docJournal, docSnapshot, docVan, docRuleSet };
    CString GetDocExtension(DocKind kind) const;

    // Files of the program's folder.
    CString GetProgramFilePath(LPCSTR lpszSubfolder, LPCSTR lpszName) const;
    CString GetProgramFilePathExt(LPCSTR lpszSubfolder, LPCSTR lpszName, DocKind kind) const;
    CString GetFillJournalPath() const;
    CString GetFillModsLogPath() const;
    CString GetUnloadJournalPath() const;
    CString GetUndoJournalPath() const;
    CString GetDefaultRuleSetListPath() const;
    CString GetRuleSetPath(LPCSTR lpszName) const;
    CString GetRuleSetPathById(UINT nID) const;

    // The settings as read at start-up.
    DWORD m_dwMaxFileSize;
    DWORD m_dwBroadcastPort;
    DWORD m_dwCommandPort;
    DWORD m_dwDataPort;

    enum : DWORD {
        kDefaultMaxFileSize = 629145600, // 600 MB
        kMinMaxFileSize = 65536,
        kDefaultBroadcastPort = 29717,
    };

    CDocTemplate *m_pJournalTemplate;
    CDocTemplate *m_pSnapshotTemplate;
    CDocTemplate *m_pVanTemplate;
    CDocTemplate *m_pRuleSetTemplate;
    CProject *m_pProject;
    // Owned by the project (set-up step 7).
    CMachine *m_pThisMachine;
    CString m_strWindowClass;
    CString m_strStartupManagerExe;
    CString m_strStartupManagerFolder;
    CFileNameRing m_undoRing;
    // The tasks ask and report through the Control Center's dialogs.
    CCenterPromptHost m_promptHost;
    // The parallel ports (found at set-up step 9).
    CParallelPortList m_portList;
    // The network (started at set-up step 10 with the settings' ports);
    // its host is the project.
    CNetwork *m_pNetwork;
    CString m_strTitle;

protected:
    // Until the main frame stands: a plain top-level window that ends the
    // program when it is closed.
    BOOL CreatePlaceholderMainWindow();

    struct TreeTypeEntry {
        UINT nTypeId;
        CTreeType *pType;
    };
    std::vector<TreeTypeEntry> m_treeTypes;
    HWND m_hPlaceholderWnd;
};

// The application object.
CTolvaApp *GetTolvaApp();
