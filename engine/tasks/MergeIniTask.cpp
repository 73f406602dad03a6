/*
 * Merges one INI file into another by opening both as single-branch roots, building a journal
 * between them and executing its changes one by one. Init comes first: without a journal Apply
 * changes nothing and only reports whether the context still runs. Both roots hang on one
 * computer, the project's or the member kept for that case.
 */
#include "engine/tasks/MergeIniTask.h"

#include "engine/tasks/ChangeExecution.h"
#include "engine/tasks/ChangeList.h"
#include "engine/tasks/TaskHost.h"
#include "engine/tasks/TaskItemRoot.h"
#include "engine/tasks/TasksRes.h"

#include "engine/journal/ChangeExecContext.h"
#include "engine/snapshot/TreeBranch.h"
#include "engine/snapshot/TreeRoot.h"
#include "engine/snapshot/TreeType.h"

#include "engine/tasks/services/ProgressScope.h"

#include "platform/framework/AfxMsgBox.h"

#include <climits>

namespace {

// The INI server reads a path whose folder is missing as a file named
// after the folder: the folder must be there.
BOOL FolderExists(LPCSTR lpszFile)
{
    CString folder(lpszFile);
    const int slash = folder.ReverseFind('\\');
    if (slash <= 0)
        return FALSE;
    folder = folder.Left(slash);
    // "C:\a.ini" is cut to "C:", which Windows takes for the current folder of that drive; the
    // backslash makes it the root.
    if (folder.GetLength() == 2 && folder[1] == ':')
        folder += '\\';
    const DWORD attributes = GetFileAttributesA(folder);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace

CMergeIniTask::CMergeIniTask() : m_pSourceRoot(nullptr), m_pTargetRoot(nullptr), m_pJournal(nullptr), m_pRuleSet(nullptr) {}

CMergeIniTask::~CMergeIniTask()
{
    // The journal borrows the roots' branches: it goes first.
    m_pRuleSet = nullptr;
    m_roots.Clear();
    delete m_pSourceRoot;
    delete m_pTargetRoot;
}

BOOL CMergeIniTask::Init(LPCSTR lpszSource, LPCSTR lpszTarget, LPCSTR lpszTitle, CGlobalRuleSet *pRuleSet)
{
    m_pRuleSet = pRuleSet;
    CMachine *here = GetThisMachine();
    if (!here)
        here = &m_here;
    // SetMachines only borrows, so m_here can stand on both sides without the base class deleting
    // it.
    SetMachines(here, here);
    CTreeType *ini = CTreeType::FromId(TREETYPE_INI);
    if (!ini || !FolderExists(lpszTarget))
        return FALSE;
    m_pSourceRoot = ini->NewSingleBranchRoot(here, lpszSource, lpszTitle);
    m_pTargetRoot = m_pSourceRoot ? ini->NewSingleBranchRoot(here, lpszTarget, lpszTitle) : nullptr;
    CTreeBranch *source = m_pSourceRoot ? m_pSourceRoot->GetBranches().GetAt(0) : nullptr;
    CTreeBranch *target = m_pTargetRoot ? m_pTargetRoot->GetBranches().GetAt(0) : nullptr;
    if (!source || !target || !source->GetNode() || !target->GetNode())
        return FALSE;
    CTaskItemRoot *root = new CTaskItemRoot(this, m_pTargetRoot, pRuleSet);
    AddItemRoot(root);
    m_pJournal = root->AddJournal(source, target);
    // Built silently: the merge shows nothing of its own.
    CProgressScope scope("", nullptr, CProgressScope::modeNone);
    return m_pJournal->Build(scope) != nullptr;
}

BOOL CMergeIniTask::Apply(CChangeExecContext &ctx, CProgressStep &step)
{
    // The undo van holds the whole old file already.
    CArcArchive *undo = ctx.GetUndoOutput();
    ctx.SetUndoOutput(nullptr);
    OwningPtrVector<CNNode> *changes = m_pJournal ? m_pJournal->EnsureBuilt() : nullptr;
    const size_t n = changes ? changes->size() : 0;
    // The step count is an int, so a larger number of changes is capped instead of turning
    // negative.
    CProgressStep sub(step, n < INT_MAX ? static_cast<int>(n) : INT_MAX);
    for (size_t i = 0; i < n && ctx.IsRunning(); ++i) {
        ExecuteChangeDirect(*(*changes)[i], ctx, sub, nullptr, nullptr);
        if (ctx.IsRunning()) {
            // The answer of Step goes into the context, and the loop condition reads it before the
            // next change.
            ctx.SetContinue(sub.Step(1));
        } else {
            // The context no longer runs, so the loop ends here and the message appears once at
            // most. A stop that comes from Step shows none.
            CString text;
            text.LoadString(IDS_MERGE_INI_FAILED);
            AfxMessageBox(text, MB_OK);
        }
    }
    // Reached after a stop as well, so the caller gets its undo archive back in either case.
    ctx.SetUndoOutput(undo);
    return ctx.IsRunning();
}
