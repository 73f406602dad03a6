// CProject: the program's one project. It owns the computers (this computer
// first, never removed; then those whose snapshots arrived) and at most one
// fill, one unload and one undo task, keeps the project's rule-set
// reference, tells the project pane about every item it adds, changes or
// removes, and serves the Control Center's commands for computers,
// snapshots, journals, rule sets and tasks. There is no project file: the
// project is made again at each start.
//
// The engine reaches it upwards: the tasks through CTaskHost, a computer's
// own commands through CMachineHost, the network's serving end through
// CNetworkHost and the cable's through CPortServerHost. The dialogs its
// commands run go through the prompts of ProjectPrompts.h. The transfers
// over the network are in ProjectNetwork.cpp, those over the cable in
// ProjectPort.cpp.
//
// Duplicates: a computer is in the project once. A snapshot of a computer
// the project holds already (same identity, computer and user names)
// replaces that computer's row, unless a task uses it; a snapshot of this
// computer never adds a row, for this computer is the live one.
#pragma once

#include "channels/network/Network.h"
#include "channels/parallel/PortServer.h"
#include "engine/rules/RuleSetRef.h"
#include "engine/snapshot/MachineHost.h"
#include "engine/tasks/TaskHost.h"
#include "platform/framework/Framework.h"

#include <functional>
#include <vector>

class CCmdUI;
class CDataSocket;
class CFileNameRing;
class CFillVanTask;
class CMachine;
class CParallelPort;
class CProjectPane;
class CTask;
class CUnloadVanTask;
class CUIRoot;
struct CTransferChoice;

class CProject : public CCmdTarget,
                 public CTaskHost,
                 public CMachineHost,
                 public CNetworkHost,
                 public CPortServerHost {
    DECLARE_DYNCREATE(CProject)
public:
    CProject();
    // Deletes the tasks first (their journals share names with the
    // computers' snapshots), then the rule-set reference and the computers.
    ~CProject() override;

    // ---- computers

    // Appends the computer (the first one added is this computer) and shows
    // it; a computer already held, by identity and names, is replaced in
    // its place instead when no task uses it.
    void AddMachine(CMachine *pMachine) override;
    // Reads a snapshot file into a new computer and adds it: the computer
    // added, this computer for a snapshot of itself, or null after the
    // archive layer showed why it failed.
    CMachine *AddMachineFromFile(LPCSTR lpszPath);
    // The same from a data connection that the other computer answered 'T'
    // on, and from the cable's data once the other end accepted 'T'.
    CMachine *AddMachineFromSocket(CDataSocket *pSocket);
    CMachine *AddMachineFromPort(CParallelPort *pPort);
    // The first computer other than pExcluded with the same snapshot; this
    // computer for any record of it.
    CMachine *FindSameMachine(const CMachine *pMachine, const CMachine *pExcluded) override;
    BOOL RemoveMachine(CMachine *pMachine) override;
    BOOL IsMachineInUse(const CMachine *pMachine) override;
    // The task has the computer as its old or new computer.
    static BOOL TaskUsesMachine(const CTask *pTask, const CMachine *pMachine);
    void UpdateItem(CUIRoot *pItem) override;
    // The first computer, when it is the one the program runs on.
    CMachine *GetThisMachine() const;
    CMachine *GetThisMachine() override { return static_cast<const CProject *>(this)->GetThisMachine(); }
    size_t GetMachineCount() const { return m_machines.size(); }
    CMachine *GetMachine(size_t i) const { return i < m_machines.size() ? m_machines[i] : nullptr; }
    const std::vector<CMachine *> &GetMachines() const { return m_machines; }

    // ---- tasks

    // FALSE while a fill task exists; otherwise a fill task is built for
    // the two computers under the reference and kept.
    BOOL CreateFillTask(CMachine *pOld, CMachine *pNew, const CRuleSetRef &ref);
    // The fill task's fill; FALSE without a fill task.
    BOOL FillVanToFile(LPCSTR lpszPath);
    BOOL FillVanToSocket(CDataSocket *pSocket);
    BOOL FillVanToPort(CParallelPort *pPort);
    void ReportFillResult();

    // Whether a van may be received now: FALSE, after telling the user to
    // delete it first, while an unload task exists. The commands ask it
    // before they ask for a van, the serving ends before they accept one.
    BOOL CanUnloadVan() override;
    // A new unload task reads and unloads the van; kept when it succeeded.
    BOOL UnloadVanFromFile(LPCSTR lpszPath);
    BOOL UnloadVanFromSocket(CDataSocket *pSocket) override;
    BOOL UnloadVanFromPort(CParallelPort *pPort) override;
    void ReportUnloadResult() override;
    // The newest undo van replayed, after the user agreed; FALSE while an
    // undo task exists.
    BOOL UndoMigration();
    void ReportUndoResult();
    // No undo task, and an undo van in the ring.
    BOOL CanUndo();

    CTask *CreateTaskForTag(DWORD dwTag, CString &rError) override;
    // Reads a journal list file into a new task of its tag and keeps it;
    // null (the reader showed why) when it failed or was refused.
    CTask *LoadJournalFile(LPCSTR lpszPath);
    // The reference takes the rule-set file as its base and loads it; when
    // that fails, the default rule set is its base again and FALSE.
    BOOL OpenRuleSet(LPCSTR lpszPath);
    // The one task of the project, or null when there is none or more.
    CTask *GetSingleTask() const;
    // Closes its journal windows, takes it out of its slot and the pane
    // and deletes it.
    void RemoveTask(CTask *pTask) override;
    // Every task, then every computer but this one.
    void CloseAll();

    CTask *GetFillTask() const { return m_pFillTask; }
    CFillVanTask *GetFillVanTask() const;
    CTask *GetUnloadTask() const { return m_pUnloadTask; }
    CTask *GetUndoTask() const { return m_pUndoTask; }

    // ---- what the serving ends ask of the project

    // A menu of the thread's windows is open: the network does not answer
    // while the user is in a menu.
    BOOL IsMenuOpen() override;
    // This computer's network name, as its record has it.
    CString GetThisComputerName() override;
    // 'T': this computer's snapshot onto the data connection or the port.
    BOOL StoreThisComputer(CDataSocket *pSocket) override;
    BOOL StoreThisComputer(CParallelPort *pPort) override;

    // ---- set-up

    // The pane's tree registers itself; null while there is none.
    void SetPane(CProjectPane *pPane);
    CProjectPane *GetPane() const { return m_pPane; }
    // The ring of undo vans (the application's).
    void SetUndoRing(CFileNameRing *pRing) { m_pUndoRing = pRing; }
    CRuleSetRef &GetRuleSetRef() { return m_ruleSetRef; }
    // The default rule-set list file, "Default.qdr" in the rules folder.
    static CString GetDefaultRuleSetPath();

    // ---- commands (the main menu's; the computer's Take Snapshot too)

    void OnFileAddComputer();
    void OnFileTakeSnapshot();
    void OnFileLoadMovingJournal();
    void OnFileSaveMovingJournal();
    void OnEditRuleSet();
    void OnTasksPrepareForMove();
    void OnTasksFillVan();
    void OnTasksUnloadVan();
    void OnTasksUndoMigration();
    void OnTasksWaitForParallelPort();
    void OnUpdateFileSaveMovingJournal(CCmdUI *pCmdUI);
    void OnUpdateTasksPrepareForMove(CCmdUI *pCmdUI);
    void OnUpdateTasksFillVan(CCmdUI *pCmdUI);
    void OnUpdateTasksUndoMigration(CCmdUI *pCmdUI);
    void OnUpdateTasksWaitForParallelPort(CCmdUI *pCmdUI);

    // Take Snapshot of this computer (the computer's command forwards here).
    void TakeSnapshot() override { OnFileTakeSnapshot(); }

protected:
    // A new empty task of the tag (its class by kind); null for a tag of
    // no kind.
    static CTask *NewTask(DWORD dwTag);
    // The slot of the tag's kind, or null for a tag of no kind.
    CTask **SlotOfTag(DWORD dwTag);
    // Keeps the task in its slot and shows it.
    void KeepTask(CTask *pTask);
    // The computer read from a snapshot joins the project (see AddMachine);
    // the one to use from then on.
    CMachine *AdoptMachine(CMachine *pRead);
    // The cable's calling end to the chosen port with the command, and the
    // transfer once the other end accepted.
    BOOL CallOverPort(int nPortIndex, BYTE bCommand, BOOL (CProject::*pfnTransfer)(CParallelPort *));
    BOOL AddMachineOverPort(CParallelPort *pPort) { return AddMachineFromPort(pPort) != nullptr; }
    // The network's calling end: a command connection to the target, a
    // data connection for the command and the transfer over it, then the
    // end of transfer; 2064 or 2065 when the connections fail.
    BOOL CallOverNetwork(LPCSTR lpszDisplayName, LPCSTR lpszTarget, BYTE bCommand,
                         BOOL (CProject::*pfnTransfer)(CDataSocket *));
    BOOL AddMachineOverNetwork(CDataSocket *pSocket) { return AddMachineFromSocket(pSocket) != nullptr; }
    // A new unload task runs the unload; kept when it succeeded.
    BOOL RunUnload(const std::function<BOOL(CUnloadVanTask &)> &unload);
    // The snapshot by the medium the user chose.
    void AddComputerBy(const CTransferChoice &choice);

    std::vector<CMachine *> m_machines;
    CTask *m_pFillTask;
    CTask *m_pUnloadTask;
    CTask *m_pUndoTask;
    CProjectPane *m_pPane;
    CRuleSetRef m_ruleSetRef;
    CFileNameRing *m_pUndoRing;

    DECLARE_MESSAGE_MAP()
};
