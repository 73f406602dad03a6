// CFillVanTask: the fill, on the old computer. Prepare for Move makes it
// from the old computer, the new computer's snapshot and a rule set: one
// task-item root per tree type both computers have, the branches paired by
// each tree type (PrepareTaskBranches), the journals the rule sets leave out
// dropped, the old paths mapped to the new ones. Filling builds every
// journal and writes the moving van (CFillVanArcHelper) into a file (spanned
// over volumes when large), onto a network connection or over the cable.
//
// The moving van ('MVan', version 15; counts and strings in the archive
// layer's forms), after the header:
//   1. the old computer's record, then the new computer's;
//   2. the task's own branches of the old computer, then of the new one;
//   3. the rule-set reference's record;
//   4. the number of task-item roots;
//   5. per root its tree-type id and number of journals, per journal its
//      source and target branch ids and its total size (64-bit count);
//   6. per root, per journal in that order: the number of its top-level
//      records, then each record with its subtree or data (ChangeRecord.h);
//   7. the settings block: apply flag (0), length n, n bytes of this
//      computer's screen saver in segment form;
//   8. the start-up manager count (0).
// The unload writes an undo van in the same layout (UnloadVanTask.h).
#pragma once

#include "engine/tasks/Task.h"

#include "engine/journal/ChangeExecContext.h"

#include "engine/archive/ArcHelper.h"

#include <vector>

class CChangeList;
class CTreeRoot;

class CFillVanTask : public CTask {
public:
    // The settings block carries at most this many bytes: the most the
    // screen-saver setting of SYSTEM.INI gives (a longer value travels empty).
    static const DWORD kMaxSettingsBlock = 259;

    CFillVanTask();
    ~CFillVanTask() override;

    // The fill's journal windows show where the items come from.
    CTreeBranch *GetLocationBranch(CTaskItem *pItem) override;

    // Once per task: the rule set, the name, the computers and a task-item
    // root per tree type with its journals. FALSE when the task was built
    // already or the rule sets cannot be loaded (2250 shown).
    BOOL BuildTaskItemRoots(CMachine *pOld, CMachine *pNew, const CRuleSetRef &ref);
    // The old computer must be this computer; the transfer buffer is made.
    BOOL CheckCanFill();
    // The whole fill into a file or over a channel; the channel's file
    // (a data socket's file, the cable's file) is owned from here on.
    BOOL FillToFile(LPCSTR lpszPath);
    BOOL FillToNetwork(CFile *pChannel);
    BOOL FillToCable(CFile *pCable);
    // The van's payload; FALSE when stopped or failed (the van is then
    // deleted by the archive layer).
    BOOL WriteVan(CArcArchive &ar);
    BOOL WriteSettingsBlock();
    // Frees the buffer and, unless the fill failed with journals unbuilt,
    // writes the fill journal and the rule-set composition into the logs.
    BOOL AfterFill(BOOL bResult);
    // The failure list (155), or the success message outside the wizard.
    void ShowResult();
    void RemoveExcludedJournals(CTaskItemRoot *pRoot);
    void AddPathMappings(CTaskItemRoot *pRoot);

    CChangeExecContext &GetContext() { return m_context; }

    // ---- branch pairing, for the tree types' PrepareTaskBranches. Sides:
    // 0 the source (old computer), 1 the target (new computer).

    // A target of the same title as sources[rPos] (ignoring case): a journal
    // for the pair, both taken out of their lists; otherwise rPos moves on.
    void PairByTitle(size_t &rPos, std::vector<CTreeBranch *> &sources, std::vector<CTreeBranch *> &targets,
                     CTaskItemRoot *pRoot);
    // The branch of the side whose top node is the nearest proper ancestor
    // of the branch's top node; null without one.
    CTreeBranch *FindEnclosingBranch(int nSide, CTaskItemRoot *pRoot, CTreeBranch *pBranch);
    // The nearest enclosing branch that is a journal's branch of that side.
    CTreeBranch *FindEnclosingJournalBranch(CTreeBranch *pBranch, int nSide, CTaskItemRoot *pRoot);
    // Joins the task's own branches of the side; the journals of the other
    // branches of that side that hold its top node leave it out.
    void AddTaskBranch(CTreeBranch *pBranch, int nSide, CTaskItemRoot *pRoot);
    // The target at the path of the new computer (a branch with that top
    // node, or a new branch of the task) and a journal to it.
    CChangeList *AddTargetBranchAndJournal(CTreeBranch *pSource, CTreeRoot *pNewRoot, LPCSTR lpszPath, DWORD dwId,
                                           CTaskItemRoot *pRoot);
    // A drive the new computer lacks: the user says where it goes (dialog
    // 194), unless the rule sets leave it out; the journal or null.
    CChangeList *ConfirmMissingDrive(CTreeBranch *pSource, CTreeRoot *pNewRoot, DWORD dwId, CTaskItemRoot *pRoot);
    // The name below the first drive of the new computer ("C:\Drive_D").
    static CString ProposeFolderPath(LPCSTR lpszName, CTreeRoot *pNewRoot);
    // The path with 2, 3, ... appended, up to the first the new computer lacks.
    static CString MakeUniquePath(LPCSTR lpszPath, CTreeRoot *pNewRoot);
    // The old computer's folder that goes where the journal's target lies
    // inside another journal's target folder, with that journal and the path.
    CNNode *FindCounterpartNode(CChangeList *pJournal, int nSide, CTaskItemRoot *pRoot, CChangeList *&rEnclosing,
                                CString &rPath);

    // Whether a journal of the root other than the two given holds the node
    // on the side.
    static BOOL IsHeldByOther(CTaskItemRoot *pRoot, int nSide, const CNNode *pNode, const CChangeList *pFirst,
                              const CChangeList *pSecond);

protected:
    CChangeExecContext m_context;
};

// The moving van's reader and writer on the fill's side: its Body writes
// the van.
class CFillVanArcHelper : public CArcHelper {
public:
    explicit CFillVanArcHelper(CFillVanTask *pTask);
    BOOL Body(CArcArchive &ar) override;

private:
    CFillVanTask *m_pTask;
};
