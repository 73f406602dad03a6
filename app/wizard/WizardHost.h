// What the wizard needs of the rest of the program. The wizard sits above
// the Control Center, the project and the channels and never includes the
// application: the application installs a host at start-up whose three
// small interfaces reach the project (and this computer), the network list
// dialog, and the application itself (its mode, its document templates,
// the restart of Windows). Tests install fakes. The parallel ports are the
// application's port list (CParallelPortList::GetApplicationList), the
// network the application's network object (GetNetwork).
#pragma once

#include "platform/framework/window/FrameworkWnd.h"

class CDataSocket;
class CMachine;
class CParallelPort;
class CRuleSetRef;

// The project and this computer.
class IWizProject {
public:
    virtual ~IWizProject() = default;
    // An undo van is on this computer and no undo runs.
    virtual BOOL CanUndo() = 0;
    // This computer's name.
    virtual CString GetThisComputerName() = 0;
    // Adds the copy totals of the fill task's journals of one tree type
    // (100 disk, 114 registry); FALSE when the task has no journals of it.
    virtual BOOL AddFillTotals(UINT nTreeType, ULONGLONG &bytes, ULONGLONG &leaves, ULONGLONG &trees) = 0;
};

// The network list: the computers that run Tovanel and are ready to serve.
class IWizNetworkList {
public:
    virtual ~IWizNetworkList() = default;
    // Shows the list modally; TRUE on OK with the chosen computer's name and
    // the address it answered from.
    virtual BOOL BrowseNetwork(CWnd *pParent, CString &name, CString &address) = 0;
};

// The kinds of document the wizard's file pages name.
enum WizDocKind { wizDocSnapshot, wizDocVan };

// The application.
class IWizApp {
public:
    virtual ~IWizApp() = default;
    // Started as the wizard (not the Control Center).
    virtual BOOL IsWizardMode() = 0;
    // The document template's filter extension (".qds").
    virtual CString GetDocExtension(WizDocKind kind) = 0;
    // The document template's open or save prompt, starting from path;
    // TRUE with the chosen path when the user confirmed.
    virtual BOOL PromptFileName(WizDocKind kind, BOOL bOpen, CString &path) = 0;
    // Ends the Windows session (2 = restart); nonzero on success.
    virtual BOOL ExitWindowsWithPrivilege(UINT uFlags) = 0;
};

// The project's transfers that the progress pages run, under the project's
// own names. Each reports its own failures; the pages add only the
// connection messages.
class IWizTransfers {
public:
    virtual ~IWizTransfers() = default;
    // Every task, then every computer but this one.
    virtual void CloseAll() = 0;
    // The other computer's snapshot joins the project: the computer to use,
    // or null.
    virtual CMachine *AddMachineFromFile(LPCSTR lpszPath) = 0;
    virtual CMachine *AddMachineFromSocket(CDataSocket *pSocket) = 0;
    virtual CMachine *AddMachineFromPort(CParallelPort *pPort) = 0;
    // The fill task from this computer to the new one under the reference;
    // FALSE while one exists or when it could not be built.
    virtual BOOL CreateFillTask(CMachine *pNew, const CRuleSetRef &ref) = 0;
    // The fill task's journals (CTask::CreateJournals); FALSE without one.
    virtual BOOL CreateJournals() = 0;
    virtual BOOL FillVanToFile(LPCSTR lpszPath) = 0;
    virtual BOOL FillVanToSocket(CDataSocket *pSocket) = 0;
    virtual BOOL FillVanToPort(CParallelPort *pPort) = 0;
    virtual void ReportFillResult() = 0;
    // This computer's snapshot (CMachine::StoreToFile, ...Socket, ...Port).
    virtual BOOL StoreThisComputerToFile(LPCSTR lpszPath) = 0;
    virtual BOOL StoreThisComputerToSocket(CDataSocket *pSocket) = 0;
    virtual BOOL StoreThisComputerToPort(CParallelPort *pPort) = 0;
    // A van is taken only while the project holds no unload task; a refusal
    // has told the user why.
    virtual BOOL CanUnloadVan() = 0;
    virtual BOOL UnloadVanFromFile(LPCSTR lpszPath) = 0;
    virtual BOOL UnloadVanFromSocket(CDataSocket *pSocket) = 0;
    virtual BOOL UnloadVanFromPort(CParallelPort *pPort) = 0;
    virtual void ReportUnloadResult() = 0;
    // Asks first; FALSE on No or when it failed.
    virtual BOOL UndoMigration() = 0;
    virtual void ReportUndoResult() = 0;
};

struct CWizardHost {
    IWizProject *pProject = nullptr;
    IWizNetworkList *pNetworkList = nullptr;
    IWizApp *pApp = nullptr;
    IWizTransfers *pTransfers = nullptr;
};

// Installs the host (a part left null answers "nothing there": no undo,
// no network list, the Control Center's mode, no prompt, no restart; the
// transfers are the program's project's, CWizProjectTransfers);
// returns the previous one.
CWizardHost SetWizardHost(const CWizardHost &host);
// The installed host, every part set.
const CWizardHost &GetWizardHost();
