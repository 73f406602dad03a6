// CTask: one migration between an old (source) and a new (target)
// computer, the common base of the fill, the unload and undo, and the INI
// merge. It owns one task-item root per tree type, each with the moving
// journals of that type, the branches that exist only for it (ids from
// 0x8000), a map from old paths to new ones and the rule set it works
// under; it borrows its two computers from the project. A task is saved to
// and read from a journal list file (.qdj) through CLstArcHelper.
#pragma once

#include "engine/rules/RuleSetRef.h"
#include "engine/snapshot/TreeBranchList.h"
#include "engine/snapshot/UIRoot.h"

#include "engine/tasks/services/PathMap.h"

#include "common/OwningPtrVector.h"

class CMachine;
class CNNode;
class CRuleAction;
class CRuleContext;
class CTaskHost;
class CTaskItem;
class CTaskItemRoot;
class CTreeBranch;
class CTreeType;

// The signatures of the journal list files, one per kind of task.
enum : DWORD {
    TASK_TAG_FILL = 0x4C737446,   // 'LstF'
    TASK_TAG_UNLOAD = 0x4C737455, // 'LstU'
    TASK_TAG_UNDO = 0x4C737475,   // 'Lstu'
};

class CTask : public CUIRoot {
public:
    // Ids above this name the task's own branches.
    static const DWORD kLastMachineBranchId = 0x7FFF;

    explicit CTask(DWORD dwTag = 0);
    ~CTask() override;

    // Replaces the two stored computers by the project's (after they were read).
    virtual void RebindMachines();
    // The branch whose base path an item's entries are shown under: the
    // new computer's, where they go (the fill shows where they come from).
    virtual CTreeBranch *GetLocationBranch(CTaskItem *pItem);
    // The decision for an item that no branch rule set decides: the rule
    // set's default rule (copy what the new computer lacks); 0 without one.
    virtual int GetDefaultAction(CRuleAction &action, CRuleContext &context);
    virtual CGlobalRuleSet *GetRuleSet();
    // Builds every journal, then writes the journal list file; FALSE when the
    // building was stopped or the file could not be written (shown).
    virtual BOOL SaveJournal(LPCSTR lpszPath);
    virtual BOOL LoadJournal(LPCSTR lpszPath);

    // The name template with the old computer's friendly name for %1 and
    // the new one's for %2.
    CString GetName() const override;
    int GetChildCount() override;
    CUIRoot *GetChild(int nIndex) override;
    void AppendContextMenu(HMENU hMenu) override;
    // The journal list file's payload (see LstArcHelper.h).
    void SerializeRecord(CArcArchive &ar) override;
    void ShowProperties() override;

    // The two computer records; loading makes two computers, reads them and
    // rebinds them to the project's.
    void SerializeMachines(CArcArchive &ar);

    CTaskItemRoot *FindItemRoot(DWORD dwTypeId) const;
    // An id above 0x7FFF in the task's own list of that side, any other in
    // the computer's tree root of that type.
    CTreeBranch *FindSourceBranch(DWORD dwTypeId, DWORD dwId) const;
    CTreeBranch *FindTargetBranch(DWORD dwTypeId, DWORD dwId) const;
    // The computer's branch with that top node first, else the task's own.
    CTreeBranch *FindSourceBranchByNode(DWORD dwTypeId, const CNNode *pNode) const;
    CTreeBranch *FindTargetBranchByNode(DWORD dwTypeId, const CNNode *pNode) const;
    // Side 0 the source, any other the target.
    CTreeBranch *FindBranchByNode(int nSide, DWORD dwTypeId, const CNNode *pNode) const;

    // Old paths of the pair to new ones in the task's path map. The disk
    // kind makes a missing target folder of this computer to learn its
    // short name; it is removed again here, so that the journal that fills
    // it makes it (and its undo removes it).
    void MapBranchPaths(CTreeType *pType, CTreeBranch *pOld, CTreeBranch *pNew);

    int CountUnbuiltJournals() const;
    // Builds every journal not yet built under one progress display; FALSE
    // when the user stopped (the journals not built stay for next time).
    BOOL CreateJournals();

    BOOL HasOpenJournals();
    void CloseJournals();
    void OnSaveMovingJournal();
    void OnDeleteTask();

    // Takes the root over.
    void AddItemRoot(CTaskItemRoot *pRoot);
    size_t GetItemRootCount() const { return m_roots.size(); }
    CTaskItemRoot *GetItemRoot(size_t i) const { return i < m_roots.size() ? m_roots[i] : nullptr; }

    CRuleSetRef &GetRuleSetRef() { return m_ruleSetRef; }
    CPathMap &GetPathMap() { return m_pathMap; }
    const CPathMap &GetPathMap() const { return m_pathMap; }
    CMachine *GetOldMachine() const { return m_pOldMachine; }
    CMachine *GetNewMachine() const { return m_pNewMachine; }
    // Borrowed project computers (a task never deletes these).
    void SetMachines(CMachine *pOld, CMachine *pNew);
    int GetItemKind() const { return m_nItemKind; }
    DWORD GetTag() const { return m_dwTag; }
    void SetTag(DWORD dwTag) { m_dwTag = dwTag; }
    CTreeBranchList &GetSourceBranches() { return m_sourceBranches; }
    CTreeBranchList &GetTargetBranches() { return m_targetBranches; }

protected:
    // Deletes the computers the task read and no project took over.
    void DropOwnedMachines();
    // The project's computer with the same snapshot in place of the one
    // read, or the one read handed to the project.
    static void Rebind(CTaskHost &host, CMachine *&rpMachine, BOOL &rbOwned, const CMachine *pExcluded);

    CRuleSetRef m_ruleSetRef;
    OwningPtrVector<CTaskItemRoot> m_roots;
    CPathMap m_pathMap;
    CMachine *m_pOldMachine;
    CMachine *m_pNewMachine;
    int m_nItemKind;
    DWORD m_dwTag;
    CTreeBranchList m_sourceBranches;
    CTreeBranchList m_targetBranches;
    mutable CString m_strDisplayName;
    // Computers read from a file that no project took over (no host).
    BOOL m_bOwnsOld;
    BOOL m_bOwnsNew;

    DECLARE_MESSAGE_MAP()
};

// The name template with %1 and %2 put in by hand: a template read from a
// journal list file may hold any other insert, which FormatMessage would
// take from arguments that do not exist. Other inserts stay as written.
CString FormatTaskName(LPCSTR lpszTemplate, LPCSTR lpszOld, LPCSTR lpszNew);
