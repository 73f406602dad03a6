#include "app/TolvaApp.h"

#include "app/controlcenter/AboutDialog.h"
#include "app/controlcenter/BxDocTemplate.h"
#include "app/controlcenter/ControlCenterHost.h"
#include "app/controlcenter/ControlCenterRes.h"
#include "app/controlcenter/MainFrame.h"
#include "app/controlcenter/Project.h"
#include "app/controlcenter/progress/WaitDialog.h"
#include "channels/network/Network.h"
#include "app/wizard/Wizard.h"
#include "platform/pictures/SplashWnd.h"
#include "common/SystemCalls.h"
#include "engine/archive/ArcHelper.h"
#include "engine/archive/SpanFile.h"
#include "engine/tasks/TaskEnvironment.h"
#include "engine/tasks/services/ProgressBase.h"

#include "engine/snapshot/DiskTreeType.h"
#include "engine/snapshot/IniTreeType.h"
#include "engine/snapshot/Machine.h"
#include "engine/snapshot/RegTreeType.h"

#include "engine/rules/GlobalRuleSet.h"
#include "engine/rules/MigModMenuList.h"
#include "engine/rules/RuleFiles.h"
#include "engine/rules/RuleSetRef.h"
#include "engine/rules/RulesRes.h"

#include "app/resources/AppRes.h"
#include "platform/framework/AfxMsgBox.h"

#include "orbelin/OrbelinRecords.h"

// The three tree types live from static construction to the end.
CDiskTreeType g_diskTreeType;
CRegTreeType g_regTreeType;
CIniTreeType g_iniTreeType;

namespace {

const char kSettings[] = "Settings";

// The built-in rule sets and the default rule set are written silently: a
// Rules folder that cannot be written, or an add-on that is missing, must
// not greet every start with a message. Every question gets the answer
// that gives up: a damaged file makes the spanned reader ask for the next
// disk, and agreeing would have it ask again for ever.
class CSilentMessages {
public:
    CSilentMessages() { m_prev = AfxSetMessageBoxHook(&CSilentMessages::Hook, nullptr, &m_prevContext); }
    ~CSilentMessages() { AfxSetMessageBoxHook(m_prev, m_prevContext); }

private:
    static int Hook(LPCSTR, UINT nType, UINT, void *)
    {
        switch (nType & MB_TYPEMASK) {
        case MB_OK:
            return IDOK;
        case MB_YESNO:
            return IDNO;
        case MB_ABORTRETRYIGNORE:
            return IDABORT;
        default:
            return IDCANCEL;
        }
    }
    AFX_MSGBOX_HOOK m_prev;
    void *m_prevContext = nullptr;
};
const char kInstall[] = "Install";

BOOL FileExists(LPCSTR path)
{
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA(path, &fd);
    if (h == INVALID_HANDLE_VALUE)
        return FALSE;
    FindClose(h);
    return TRUE;
}

void MakeFolder(const CString &path)
{
    CString folder = path;
    if (folder.GetLength() > 3 && folder[folder.GetLength() - 1] == '\\')
        folder = folder.Left(folder.GetLength() - 1);
    CreateDirectoryA(folder, nullptr);
}

// While the user is asked for the next disk, the operation's clock stops.
void PauseProgressWhileWaiting(BOOL bWaiting)
{
    if (CProgressBase *progress = GetCurrentProgress()) {
        if (bWaiting)
            progress->PauseClock();
        else
            progress->ResumeClock();
    }
}

const char kMutexName[] = "Tovanel1";
const char kControlCenterHelp[] = "TovanelCC.hlp";
const UINT kSplashMs = 3000;

} // namespace

BEGIN_MESSAGE_MAP(CTolvaApp, CBxApp)
    ON_COMMAND(ID_TASKS_RUN_WIZARD, OnTasksRunWizard)
    ON_COMMAND(ID_WINDOW_CLOSE_ALL, OnWindowCloseAll)
    ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
    ON_COMMAND(ID_FILE_NEW, CWinApp::OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, CWinApp::OnFileOpen)
END_MESSAGE_MAP()

const UINT CTolvaApp::kBuiltinRuleSets[14] = {
    IDS_RULESET_BASE,      IDS_RULESET_COMPNOSYS,     IDS_RULESET_COMPSYS,   IDS_RULESET_DESKTOP,
    IDS_RULESET_DRIVECONLY, IDS_RULESET_FILESONLY,    IDS_RULESET_IESET,     IDS_RULESET_INI,
    IDS_RULESET_NOACCESSORIES, IDS_RULESET_NOWINDOWS, IDS_RULESET_NULL,      IDS_RULESET_PST,
    IDS_RULESET_ORBELIN,   IDS_RULESET_WORDSET,
};

namespace {

// The tasks' restart of Windows.
BOOL RestartWindows(UINT uFlags)
{
    CTolvaApp *app = GetTolvaApp();
    return app && app->ExitWindowsWithPrivilege(uFlags);
}

} // namespace

CTolvaApp *GetTolvaApp()
{
    return static_cast<CTolvaApp *>(GetApp());
}

CTolvaApp::CTolvaApp()
    : m_dwMaxFileSize(kDefaultMaxFileSize), m_dwBroadcastPort(kDefaultBroadcastPort), m_dwCommandPort(0),
      m_dwDataPort(0), m_pJournalTemplate(nullptr), m_pSnapshotTemplate(nullptr), m_pVanTemplate(nullptr),
      m_pRuleSetTemplate(nullptr), m_pProject(nullptr), m_pThisMachine(nullptr), m_pMainFrame(nullptr),
      m_pWizard(nullptr), m_strWindowClass("TovanelApp"), m_promptHost(*this), m_pNetwork(nullptr), m_pSplash(nullptr),
      m_bClassRegistered(FALSE), m_wizardHost(*this)
{
    CParallelPortList::SetApplicationList(&m_portList);
}

CTolvaApp::~CTolvaApp() = default;

BOOL CTolvaApp::InitInstance()
{
    // 1.-3. One instance: a second start raises the first and ends.
    ::CreateMutexA(nullptr, FALSE, kMutexName);
    if (!ActivatePreviousInstance())
        return FALSE;
    if (!RegisterWindowClass())
        return FALSE;
    // 4. The engine reaches the tree servers through COM.
    if (!AfxOleInit()) {
        AfxMessageBox(IDP_OLE_INIT_FAILED);
        return FALSE;
    }
    CWaitDialog::InstallAsWaitFactory();
    SetUIPromptHost(&m_promptHost);
    CSpanFile::SetWaitHook(PauseProgressWhileWaiting);
    // 5., 6. The settings.
    Enable3dControls();
    SetRegistryKey("Bexolt");
    LoadStdProfileSettings(0);
    if (!CBxApp::InitInstance())
        return FALSE;
    // 7. The command line settles the mode.
    ParseCommandLine(m_cmdInfo);
    m_cmdInfo.SettleMode();
    CAboutDialog::s_bWizardMode = m_cmdInfo.m_bWizardMode;
    // 8., 9.
    SettleTitle();
    if (m_cmdInfo.m_bShowSplash && !m_cmdInfo.m_bNoSplash)
        CSplashWnd::Start(IDB_SPLASH, kSplashMs, &m_pSplash);
    // 10.-12.
    AddDocTemplates();
    CreateProject();
    if (!CreateMainFrame())
        return FALSE;
    // 13. The engine; its failure has shown its message.
    if (!InitSubsystems())
        return FALSE;
    // 14.-17.
    if (m_cmdInfo.m_bRunEmbedded || m_cmdInfo.m_bRunAutomated)
        return TRUE;
    BOOL bOpenFile = m_cmdInfo.m_nShellCommand == CCommandLineInfo::FileOpen;
    if (!bOpenFile && !ProcessShellCommand(m_cmdInfo))
        return FALSE;
    m_pMainWnd->ShowWindow(m_cmdInfo.m_bWizardMode ? SW_HIDE : m_nCmdShow);
    m_pMainWnd->UpdateWindow();
    if (bOpenFile) {
        // The file goes to the project; no window opens for it.
        ProcessShellCommand(m_cmdInfo);
        return TRUE;
    }
    if (!m_cmdInfo.m_bWizardMode)
        return TRUE;
    // 18. The wizard, and the program ends when it closes. Started hidden,
    //     the program ends at once: it would otherwise stay, invisible,
    //     answering the network.
    if (m_nCmdShow == SW_HIDE)
        return FALSE;
    HICON hIcon = ::LoadIconA(m_hInstance, MAKEINTRESOURCEA(IDI_WIZARD));
    m_pMainWnd->SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(hIcon));
    m_pMainWnd->SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(hIcon));
    WaitForSplash();
    OnTasksRunWizard();
    return FALSE;
}

BOOL CTolvaApp::ActivatePreviousInstance()
{
    HWND hWnd = ::FindWindowA(m_strWindowClass, nullptr);
    if (!hWnd)
        return TRUE;
    if (::IsIconic(hWnd))
        ::ShowWindow(hWnd, SW_RESTORE);
    ::SetForegroundWindow(::GetLastActivePopup(hWnd));
    return FALSE;
}

BOOL CTolvaApp::RegisterWindowClass()
{
    WNDCLASSA wc = {};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = m_hInstance;
    wc.hIcon = ::LoadIconA(m_hInstance, MAKEINTRESOURCEA(IDR_MAINFRAME));
    wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = m_strWindowClass;
    if (!::RegisterClassA(&wc))
        return FALSE;
    m_bClassRegistered = TRUE;
    return TRUE;
}

void CTolvaApp::SettleTitle()
{
    m_strTitle = GetProfileString(kInstall, "Title", m_pszAppName);
    CString windowTitle = m_strTitle;
    if (!m_cmdInfo.m_bWizardMode) {
        windowTitle.LoadString(IDR_MAINFRAME);
        SetHelpFilePath(GetProgramFilePath("", kControlCenterHelp));
    }
    if (lstrcmpA(windowTitle, m_pszAppName ? m_pszAppName : "") != 0)
        SetAppName(windowTitle);
}

void CTolvaApp::WaitForSplash()
{
    DWORD dwStart = SystemCalls().GetTickCount();
    while (CSplashWnd::Get(&m_pSplash)) {
        if (SystemCalls().GetTickCount() - dwStart > kSplashMs) {
            CSplashWnd::Close(&m_pSplash);
            break;
        }
        ::Sleep(0);
    }
}

void CTolvaApp::AddDocTemplates()
{
    m_pJournalTemplate = new CLstDocTemplate;
    AddDocTemplate(m_pJournalTemplate);
    m_pSnapshotTemplate = new CMssDocTemplate;
    AddDocTemplate(m_pSnapshotTemplate);
    m_pVanTemplate = new CVanDocTemplate;
    AddDocTemplate(m_pVanTemplate);
    m_pRuleSetTemplate = new CRulDocTemplate;
    AddDocTemplate(m_pRuleSetTemplate);
    // The engine's items open their windows through the templates, and the
    // wizard asks for its files through them.
    m_pWindowHost = std::make_unique<CControlCenterHost>(m_pSnapshotTemplate, m_pJournalTemplate);
    SetUIWindowHost(m_pWindowHost.get());
    CBxDocTemplate::InstallFilePrompts(m_pSnapshotTemplate, m_pVanTemplate, m_pRuleSetTemplate);
    SetWizardHost(m_wizardHost.Host());
    SetProjectPrompts(&m_promptHost);
}

BOOL CTolvaApp::CreateMainFrame()
{
    CMainFrame::SetWindowClass(m_strWindowClass);
    CMainFrame *pFrame = new CMainFrame;
    pFrame->SetProject(m_pProject);
    // A frame that could not be made is gone.
    if (!pFrame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE))
        return FALSE;
    m_pMainFrame = pFrame;
    m_pMainWnd = pFrame;
    pFrame->DragAcceptFiles();
    EnableShellOpen();
    return TRUE;
}

CBxDocTemplate *CTolvaApp::GetTemplate(DocKind kind) const
{
    switch (kind) {
    case docJournal:
        return m_pJournalTemplate;
    case docSnapshot:
        return m_pSnapshotTemplate;
    case docVan:
        return m_pVanTemplate;
    default:
        return m_pRuleSetTemplate;
    }
}

int CTolvaApp::ExitInstance()
{
    CSplashWnd::Close(&m_pSplash);
    if (m_bClassRegistered) {
        ::UnregisterClassA(m_strWindowClass, m_hInstance);
        m_bClassRegistered = FALSE;
    }
    // This computer's roots hold the tree servers: released while COM is up.
    // The main frame still stands after the wizard: its tree lets go of the
    // project's items before they go.
    if (m_pMainWnd && m_pMainWnd->m_hWnd)
        m_pMainWnd->DestroyWindow();
    m_pMainWnd = nullptr;
    DeleteProject();
    if (GetUIPromptHost() == &m_promptHost)
        SetUIPromptHost(nullptr);
    if (m_pWindowHost) {
        SetUIWindowHost(nullptr);
        CBxDocTemplate::InstallFilePrompts(nullptr, nullptr, nullptr);
        SetWizardHost(CWizardHost());
        SetProjectPrompts(nullptr);
        m_pWindowHost.reset();
    }
    m_pMainFrame = nullptr;
    return CBxApp::ExitInstance();
}

BOOL CTolvaApp::OnCmdMsg(UINT nID, int nCode, void *pExtra, AFX_CMDHANDLERINFO *pHandlerInfo)
{
    if (m_pProject && m_pProject->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CBxApp::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CTolvaApp::ShowAbout()
{
    CAboutDialog dlg;
    dlg.DoModal();
}

void CTolvaApp::OnAppAbout()
{
    ShowAbout();
}

void CTolvaApp::OnTasksRunWizard()
{
    m_pWizard = new CWizard(m_strTitle);
    m_pWizard->DoModal();
    delete m_pWizard;
    m_pWizard = nullptr;
}

void CTolvaApp::OnWindowCloseAll()
{
    CloseAllDocuments(FALSE);
}

void CTolvaApp::CreateProject()
{
    if (m_pProject)
        return;
    m_pProject = new CProject;
    m_pProject->SetUndoRing(&m_undoRing);
    // The files of the four kinds go to it.
    for (CBxDocTemplate *pTemplate : {m_pJournalTemplate, m_pSnapshotTemplate, m_pVanTemplate, m_pRuleSetTemplate}) {
        if (pTemplate)
            pTemplate->SetProject(m_pProject);
    }
}

void CTolvaApp::DeleteProject()
{
    // The network serves through the project: it goes first.
    delete m_pNetwork;
    m_pNetwork = nullptr;
    delete m_pProject;
    m_pProject = nullptr;
    m_pThisMachine = nullptr;
}

void CTolvaApp::ReadSettings()
{
    // "Max File Size" is the user's own; everything else is the machine's.
    m_dwMaxFileSize = CWinApp::GetProfileInt(kSettings, "Max File Size", kDefaultMaxFileSize);
    // A volume of 0 bytes (or a few) would make a spanned van of countless
    // files or none at all.
    if (m_dwMaxFileSize < kMinMaxFileSize)
        m_dwMaxFileSize = kDefaultMaxFileSize;
    m_dwBroadcastPort = CBxApp::GetProfileInt(kSettings, "Broadcast Port", kDefaultBroadcastPort);
    m_dwCommandPort = CBxApp::GetProfileInt(kSettings, "Command Port", 0);
    m_dwDataPort = CBxApp::GetProfileInt(kSettings, "Data Port", 0);
    CArcHelper::SetMaxFileSize(m_dwMaxFileSize);
    CBxApp::ReadSettings();
}

void CTolvaApp::SaveSettings() {}

BOOL CTolvaApp::InitSubsystems()
{
    // 1. The tree types join the registry and load their titles.
    RegisterTreeTypes();

    // The first unload must be able to write its undo van, and the rule
    // sets need their folder.
    MakeFolder(GetProgramFilePath("Rules", ""));
    MakeFolder(GetProgramFilePath("Logs", ""));

    // 2. The built-in rule-set files, 3. the default rule set.
    for (UINT id : kBuiltinRuleSets)
        WriteBuiltinRuleSet(id);
    WriteDefaultRuleSetList();

    // 4. Orbelin records the current start-up entries.
    LaunchStartupManager();

    // The disk snapshot carries Orbelin's folder as a branch.
    CDiskTreeType::SetStartupManagerFolder(m_strStartupManagerFolder);

    // 5. This computer and its identity. The project is this computer's
    //    first and holds it for good: a set-up run again starts a new one.
    if (m_pThisMachine)
        DeleteProject();
    CreateProject();
    m_pThisMachine = new CMachine;
    if (!m_pThisMachine->LoadIdentity()) {
        delete m_pThisMachine;
        m_pThisMachine = nullptr;
        return FALSE;
    }
    // 6. Its tree roots.
    for (const auto &entry : m_treeTypes) {
        if (!entry.pType->InitMachine(m_pThisMachine)) {
            AfxMessageBox("Error initializing tree manager. Please re-install Tovanel.", MB_OK);
            delete m_pThisMachine;
            m_pThisMachine = nullptr;
            return FALSE;
        }
    }
    // 7. This computer joins the project, which owns it from then on; the
    //    project's rule set is the default one of the program's folder.
    m_pProject->AddMachine(m_pThisMachine);
    m_pProject->GetRuleSetRef().SetBase(GetDefaultRuleSetListPath());

    // 8. The undo ring.
    m_undoRing.SetFolder(GetProgramFilePath("Logs", ""));
    m_undoRing.SetPrefix("Undo");
    m_undoRing.SetExtension(GetDocExtension(docVan));
    m_undoRing.Scan();
    // The fill, unload and undo keep their logs and undo vans there, and
    // an unload registers the start-up manager to start with Windows.
    CTaskEnvironment environment;
    environment.strLogsFolder = GetProgramFilePath("Logs", "");
    environment.strJournalExtension = GetDocExtension(docJournal);
    environment.pUndoRing = &m_undoRing;
    environment.strStartupManagerExe = m_strStartupManagerExe;
    environment.pfnRestart = RestartWindows;
    SetTaskEnvironment(environment);

    // 9. The parallel ports (their number does not matter here). When the
    //    port driver cannot be reached the list has said so, and the
    //    program goes on without ports.
    m_portList.EnumeratePorts();
    // 10. The network starts listening for the other computer; when it
    //     cannot, it has said why, and the program ends.
    delete m_pNetwork;
    m_pNetwork = new CNetwork(m_dwBroadcastPort, m_dwCommandPort, m_dwDataPort);
    if (!m_pNetwork->Initialize())
        return FALSE;
    m_pNetwork->SetHost(m_pProject);
    // 11. In mailslot mode the main frame's timer polls for discovery
    //     messages (datagrams arrive by their own notification).
    if (m_pMainFrame)
        m_pMainFrame->StartPollTimer(m_pNetwork->GetPollInterval(), [this] {
            if (m_pNetwork)
                m_pNetwork->Poll();
        });
    return TRUE;
}

void CTolvaApp::RegisterTreeTypes()
{
    if (m_treeTypes.empty()) {
        AddTreeType(&g_diskTreeType, TREETYPE_DISK);
        AddTreeType(&g_regTreeType, TREETYPE_REGISTRY);
        AddTreeType(&g_iniTreeType, TREETYPE_INI);
    }
    for (const auto &entry : m_treeTypes)
        entry.pType->LoadTitles();
    // The rules read "Groups.ini" and "MigMod.ini" from the program's own folder.
    SetRulesFolder(GetProgramFilePath("Rules", ""));
}

void CTolvaApp::WriteBuiltinRuleSet(UINT nID)
{
    CString path = GetRuleSetPathById(nID);
    CSilentMessages silent;
    // An existing file, also one the user changed, is never overwritten;
    // one that cannot be read as a rule set any more is written again.
    if (FileExists(path) && CGlobalRuleSet().Load(path))
        return;
    CGlobalRuleSet rules;
    for (const auto &entry : m_treeTypes)
        entry.pType->AddDefaultRules(&rules, nID);
    rules.Save(path);
}

void CTolvaApp::WriteDefaultRuleSetList()
{
    CString path = GetDefaultRuleSetListPath();
    if (FileExists(path))
        return;
    // "Base" merged with the add-ons that the menus select by default; a
    // missing file leaves it for the next start.
    CSilentMessages silent;
    MigModMenu mainMenu(MIGMOD_MAIN_MENU);
    MigModMenuList menus;
    menus.Load();
    CRuleSetRef ref;
    ref.SetBase(GetRuleSetPathById(IDS_RULESET_BASE));
    CollectMigMods(mainMenu, menus, ref);
    if (ref.LoadRuleSets())
        ref.GetRuleSet()->Save(path);
}

void CTolvaApp::LaunchStartupManager()
{
    LPCSTR savedProfile = m_pszProfileName;
    m_pszProfileName = "Orbelin";
    CString folder = GetProfileString(kInstall, "InstallDirectory", GetProgramFilePath("", "Orbelin"));
    CString exe = GetProfileString(kInstall, "Executable", "Orbelin.exe");
    m_pszProfileName = savedProfile;

    // A drive root keeps its backslash.
    if (folder.GetLength() > 3 && folder[folder.GetLength() - 1] == '\\')
        folder = folder.Left(folder.GetLength() - 1);
    m_strStartupManagerFolder = folder;
    m_strStartupManagerExe = folder;
    if (!exe.IsEmpty()) {
        if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != '\\')
            m_strStartupManagerExe += '\\';
        m_strStartupManagerExe += exe;
    }

    // The path is quoted: a folder with blanks must not start something else.
    CString cmd;
    cmd.Format("\"%s\" /" ORBELIN_SWITCH_EXIT_IMMEDIATELY, static_cast<LPCSTR>(m_strStartupManagerExe));
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (CreateProcessA(m_strStartupManagerExe, cmd.GetBuffer(cmd.GetLength()), nullptr, nullptr, FALSE, 0, nullptr,
                       nullptr, &si, &pi)) {
        WaitForInputIdle(pi.hProcess, 4000);
        CloseHandle(pi.hProcess);
        CloseHandle(pi.hThread);
    }
    cmd.ReleaseBuffer();
}

BOOL CTolvaApp::ExitWindowsWithPrivilege(UINT uFlags)
{
    HANDLE token = nullptr;
    TOKEN_PRIVILEGES prev = {};
    DWORD prevSize = sizeof prev;
    BOOL nt = IsNT();
    if (nt) {
        TOKEN_PRIVILEGES tp = {};
        if (!LookupPrivilegeValueA(nullptr, "SeShutdownPrivilege", &tp.Privileges[0].Luid))
            return FALSE;
        if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token))
            return FALSE;
        tp.PrivilegeCount = 1;
        tp.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
        AdjustTokenPrivileges(token, FALSE, &tp, sizeof prev, &prev, &prevSize);
        if (GetLastError() != ERROR_SUCCESS) {
            CloseHandle(token);
            return FALSE;
        }
    }
    BOOL result = SystemCalls().ExitWindowsEx(uFlags, 0);
    if (nt) {
        AdjustTokenPrivileges(token, FALSE, &prev, 0, nullptr, nullptr);
        CloseHandle(token);
    }
    return result;
}

void CTolvaApp::AddTreeType(CTreeType *pType, UINT nTypeId)
{
    m_treeTypes.push_back({nTypeId, pType});
}

CTreeType *CTolvaApp::FindTreeType(UINT nTypeId) const
{
    for (const auto &entry : m_treeTypes) {
        if (entry.nTypeId == nTypeId)
            return entry.pType;
    }
    return nullptr;
}

CString CTolvaApp::GetDocExtension(DocKind kind) const
{
    // The document templates' filter extensions once they stand (the start-up
    // makes them before the engine's set-up); the same texts until then.
    if (CBxDocTemplate *pTemplate = GetTemplate(kind))
        return pTemplate->GetDefaultExtension();
    static const char *const kExtensions[] = {".qdj", ".qds", ".qdv", ".qdr"};
    return kExtensions[kind];
}

CString CTolvaApp::GetProgramFilePath(LPCSTR lpszSubfolder, LPCSTR lpszName) const
{
    CString path = GetModuleFolder();
    if (lpszSubfolder && *lpszSubfolder) {
        path += lpszSubfolder;
        path += '\\';
    }
    path += lpszName;
    return path;
}

CString CTolvaApp::GetProgramFilePathExt(LPCSTR lpszSubfolder, LPCSTR lpszName, DocKind kind) const
{
    return GetProgramFilePath(lpszSubfolder, CString(lpszName) + GetDocExtension(kind));
}

CString CTolvaApp::GetFillJournalPath() const
{
    return GetProgramFilePathExt("Logs", "Fill", docJournal);
}

CString CTolvaApp::GetFillModsLogPath() const
{
    return GetProgramFilePath("Logs", "FillMods.txt");
}

CString CTolvaApp::GetUnloadJournalPath() const
{
    return GetProgramFilePathExt("Logs", "Unload", docJournal);
}

CString CTolvaApp::GetUndoJournalPath() const
{
    return GetProgramFilePathExt("Logs", "Undo", docJournal);
}

CString CTolvaApp::GetDefaultRuleSetListPath() const
{
    return GetProgramFilePathExt("Rules", "Default", docRuleSet);
}

CString CTolvaApp::GetRuleSetPath(LPCSTR lpszName) const
{
    return GetProgramFilePathExt("Rules", lpszName, docRuleSet);
}

CString CTolvaApp::GetRuleSetPathById(UINT nID) const
{
    CString name;
    name.LoadString(nID);
    return GetRuleSetPath(name);
}
