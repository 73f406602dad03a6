// CTolvaApp: Tovanel's application object: the start-up (one instance,
// the command line, the choice between the wizard and the Control Center,
// the splash screen, the document templates, the main frame) and exit, the
// application's commands, and the engine's side: the tree-type registry,
// the engine set-up, the settings, the paths of the program's own files,
// the run of the start-up manager and the restart of Windows.
#pragma once

#include "app/TolvaCommandLineInfo.h"
#include "app/TolvaPrompts.h"
#include "app/TolvaWizardHost.h"
#include "applib/BxApp.h"
#include "channels/parallel/ParallelPortList.h"
#include "engine/tasks/services/FileNameRing.h"

#include <memory>
#include <vector>

class CBxDocTemplate;
class CControlCenterHost;
class CMachine;
class CMainFrame;
class CProject;
class CSplashWnd;
class CTreeType;
class CWizard;
class CNetwork;
class CDocTemplate;

class CTolvaApp : public CBxApp {
public:
    CTolvaApp();
    ~CTolvaApp() override;

    // The start-up; TRUE keeps the Control Center running, FALSE ends the
    // program (also when the wizard has closed).
    BOOL InitInstance() override;
    int ExitInstance() override;
    void ReadSettings() override;
    void SaveSettings() override;
    void ShowAbout() override;
    // Every command goes to the project first.
    BOOL OnCmdMsg(UINT nID, int nCode, void *pExtra, AFX_CMDHANDLERINFO *pHandlerInfo) override;

    // Another instance's main window, when there is one, comes to the front
    // (restored, with its last active popup in front): FALSE. TRUE when this
    // is the only instance.
    BOOL ActivatePreviousInstance();
    // The main frame's window class "TovanelApp".
    BOOL RegisterWindowClass();
    // The title (the installed product title) and the application's name:
    // the title in wizard mode, "Tovanel Control Center" otherwise, whose
    // help file is TovanelCC.hlp.
    void SettleTitle();
    // Waits while the splash screen shows, at most 3 seconds from now.
    void WaitForSplash();
    BOOL IsWizardMode() const { return m_cmdInfo.m_bWizardMode; }

    // The application's commands.
    void OnTasksRunWizard();
    void OnWindowCloseAll();
    void OnAppAbout();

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

    // The document templates (the journal's, the snapshot's, the van's, the
    // rule set's), owned by the document manager.
    CBxDocTemplate *m_pJournalTemplate;
    CBxDocTemplate *m_pSnapshotTemplate;
    CBxDocTemplate *m_pVanTemplate;
    CBxDocTemplate *m_pRuleSetTemplate;
    CBxDocTemplate *GetTemplate(DocKind kind) const;
    CProject *m_pProject;
    // Owned by the project (set-up step 7).
    CMachine *m_pThisMachine;
    CMainFrame *m_pMainFrame;
    // The wizard while it runs.
    CWizard *m_pWizard;
    CString m_strWindowClass;
    CString m_strStartupManagerExe;
    CString m_strStartupManagerFolder;
    CFileNameRing m_undoRing;
    // The tasks ask and report through the Control Center's dialogs.
    CTolvaPrompts m_promptHost;
    // The parallel ports (found at set-up step 9).
    CParallelPortList m_portList;
    CTolvaCommandLineInfo m_cmdInfo;
    // The network (started at set-up step 10 with the settings' ports);
    // its host is the project.
    CNetwork *m_pNetwork;
    CString m_strTitle;
    // The splash screen while it shows (its thread clears it).
    CSplashWnd *m_pSplash;
    BOOL m_bClassRegistered;

protected:
    // The four templates, registered in the order journal, snapshot, van,
    // rule set; the engine's windows and the wizard's prompts go through them.
    void AddDocTemplates();
    BOOL CreateMainFrame();

    struct TreeTypeEntry {
        UINT nTypeId;
        CTreeType *pType;
    };
    std::vector<TreeTypeEntry> m_treeTypes;
    std::unique_ptr<CControlCenterHost> m_pWindowHost;
    CTolvaWizardHost m_wizardHost;

    DECLARE_MESSAGE_MAP()
};

// The application object.
CTolvaApp *GetTolvaApp();
