/*
 * Pairs the trees of an old and a new machine into journals and writes these, node by node, into a
 * van archive. BuildTaskItemRoots must run first; then one of the FillTo methods checks the
 * machine, prepares the buffer and passes an archive helper the destination. The helper's Body
 * calls back into WriteVan, which writes the header data, a table of journals, their nodes and a
 * settings block. AfterFill then releases what the run used and saves the logs. The shared
 * m_context carries the output, the buffer and the stop state between these steps, and its failure
 * count is what ShowResult reads.
 */
#include "engine/tasks/FillVanTask.h"

#include "engine/tasks/ChangeList.h"
#include "engine/tasks/TaskEnvironment.h"
#include "engine/tasks/TaskHost.h"
#include "engine/tasks/TaskItemRoot.h"
#include "engine/tasks/TasksRes.h"

#include "engine/journal/ChangeNodes.h"
#include "engine/rules/RulesRes.h"
#include "engine/snapshot/IniTreeType.h"
#include "engine/snapshot/Machine.h"
#include "engine/snapshot/TreeBranch.h"
#include "engine/snapshot/TreeRoot.h"
#include "engine/snapshot/TreeType.h"
#include "engine/snapshot/UIPromptHost.h"

#include "engine/archive/ArcArchive.h"
#include "engine/archive/ArcFileType.h"
#include "engine/tasks/services/ProgressScope.h"
#include "engine/tasks/services/ScreenSaverGuard.h"

#include "platform/framework/AfxMsgBox.h"

#include <climits>

namespace {

CString TaskString(UINT nID)
{
    CString text;
    text.LoadString(nID);
    return text;
}

int StepsOf(size_t n)
{
    // Capped so that a huge count cannot turn negative when narrowed to int.
    return n < INT_MAX ? static_cast<int>(n) : INT_MAX;
}

} // namespace

CFillVanTask::CFillVanTask() : CTask(TASK_TAG_FILL) {}

CFillVanTask::~CFillVanTask() = default;

CTreeBranch *CFillVanTask::GetLocationBranch(CTaskItem *pItem)
{
    return pItem ? pItem->GetSourceBranch() : nullptr;
}

BOOL CFillVanTask::BuildTaskItemRoots(CMachine *pOld, CMachine *pNew, const CRuleSetRef &ref)
{
    // Built once: a second call must not replace the rule set the journals
    // were made under.
    if (m_pOldMachine || m_pNewMachine)
        return FALSE;
    m_ruleSetRef = ref;
    // The rules must be loaded before any root is made, since journals gather their rule groups in
    // their constructor. A failure here comes before SetMachines, so a later call may try again.
    if (!m_ruleSetRef.LoadRuleSets()) {
        AfxMessageBox(TaskString(IDS_RULESET_MISSING), MB_OK);
        m_ruleSetRef.Clear();
        return FALSE;
    }
    m_strName = TaskString(IDS_FILL_TASK_NAME);
    SetMachines(pOld, pNew);
    // With either machine null the loop does not run, and the result is TRUE with no roots added.
    for (size_t i = 0; pOld && pNew && i < pOld->GetTreeRootCount(); ++i) {
        CTreeRoot *oldRoot = pOld->GetTreeRoot(i);
        CTreeType *type = oldRoot->GetTreeType();
        CTreeRoot *newRoot = type ? pNew->FindTreeRoot(type->GetTypeId()) : nullptr;
        if (!newRoot)
            continue;
        CTaskItemRoot *root = new CTaskItemRoot(this, oldRoot, GetRuleSet());
        AddItemRoot(root);
        type->PrepareTaskBranches(this, root, oldRoot, newRoot);
        // Excluded journals go before the paths are mapped, so their branches add no mappings.
        RemoveExcludedJournals(root);
        AddPathMappings(root);
    }
    return TRUE;
}

void CFillVanTask::RemoveExcludedJournals(CTaskItemRoot *pRoot)
{
    // The index moves on only past a journal that is kept; after a removal the next journal takes
    // the same place.
    for (size_t i = 0; i < pRoot->GetJournalCount();) {
        CChangeList *journal = pRoot->GetJournal(i);
        if (!IsAnyExcluded(journal->GetRuleGroups())) {
            ++i;
            continue;
        }
        // Children are handed to the removed journal's parent before the delete, or they would
        // point at freed memory: with C under B under A, removing B leaves C under A. C's rule
        // groups stay as already gathered.
        for (size_t j = 0; j < pRoot->GetJournalCount(); ++j) {
            CChangeList *other = pRoot->GetJournal(j);
            if (other->GetParentJournal() == journal)
                other->SetParentJournal(journal->GetParentJournal());
        }
        delete pRoot->RemoveJournal(i);
    }
}

void CFillVanTask::AddPathMappings(CTaskItemRoot *pRoot)
{
    CTreeType *type = pRoot->GetTreeType();
    for (size_t i = 0; type && i < pRoot->GetJournalCount(); ++i) {
        CChangeList *journal = pRoot->GetJournal(i);
        MapBranchPaths(type, journal->GetSourceBranch(), journal->GetTargetBranch());
    }
}

BOOL CFillVanTask::CheckCanFill()
{
    // The old machine must be the one running this. It is checked before the buffer is allocated,
    // so this refusal leaves nothing to free.
    CMachine *here = GetThisMachine();
    if (!m_pOldMachine || !here || !m_pOldMachine->IsSameMachine(here)) {
        AfxMessageBox(TaskString(IDS_FILL_NOT_SOURCE), MB_OK);
        return FALSE;
    }
    if (!m_context.AllocateBuffer()) {
        AfxMessageBox(TaskString(IDS_FILL_NO_MEMORY), MB_OK);
        return FALSE;
    }
    m_context.Reset();
    return TRUE;
}

BOOL CFillVanTask::FillToFile(LPCSTR lpszPath)
{
    if (!CheckCanFill())
        return FALSE;
    CFillVanArcHelper helper(this);
    // AfterFill runs on success and failure alike, so the buffer is released either way.
    return AfterFill(helper.StoreToFile(lpszPath));
}

BOOL CFillVanTask::FillToNetwork(CFile *pChannel)
{
    // On refusal the channel is deleted here, so the caller must not delete it again; FillToCable
    // keeps the same rule.
    if (!CheckCanFill()) {
        delete pChannel;
        return FALSE;
    }
    CFillVanArcHelper helper(this);
    return AfterFill(helper.StoreToNetwork(pChannel));
}

BOOL CFillVanTask::FillToCable(CFile *pCable)
{
    if (!CheckCanFill()) {
        delete pCable;
        return FALSE;
    }
    CFillVanArcHelper helper(this);
    return AfterFill(helper.StoreToCable(pCable));
}

BOOL CFillVanTask::WriteVan(CArcArchive &ar)
{
    // Held until the function returns, whichever return is taken.
    CScreenSaverGuard screenSaver(TRUE);
    m_context.SetVanOutput(&ar);

    // The order of these writes is the van's layout; a reader has to take the parts back in the
    // same order.
    SerializeMachines(ar);
    m_sourceBranches.Serialize(ar, m_pOldMachine);
    m_targetBranches.Serialize(ar, m_pNewMachine);
    m_ruleSetRef.Serialize(ar);
    // All journals are built before the table, which needs their sizes.
    if (!CreateJournals())
        return FALSE;

    // The table of journals with their sizes.
    ULONGLONG total = 0;
    int journals = 0;
    WriteVarCount(ar, static_cast<DWORD>(m_roots.size()));
    for (CTaskItemRoot *root : m_roots) {
        // A root without a tree type is entered with type 0.
        WriteVarCount(ar, root->GetTreeType() ? root->GetTreeType()->GetTypeId() : 0);
        WriteVarCount(ar, static_cast<DWORD>(root->GetJournalCount()));
        for (size_t i = 0; i < root->GetJournalCount(); ++i) {
            CChangeList *journal = root->GetJournal(i);
            WriteVarCount(ar, journal->GetSourceBranch()->GetId());
            WriteVarCount(ar, journal->GetTargetBranch()->GetId());
            const ULONGLONG size = journal->GetTotalSize();
            WriteVarCount64(ar, size);
            // The sum scales the byte progress below: journals of 300 and 200 bytes make a total
            // of 500.
            total += size;
            ++journals;
        }
    }

    CProgressScope scope(IDS_FILLING_VAN, &ar, CProgressScope::modeBytes);
    scope.SetTotalBytes(total);
    // Must follow the table's order: a journal's content starts with just its node count and names
    // no branches, so only its position ties it to its table entry.
    for (CTaskItemRoot *root : m_roots) {
        for (size_t i = 0; i < root->GetJournalCount(); ++i) {
            CChangeList *journal = root->GetJournal(i);
            OwningPtrVector<CNNode> *changes = journal->EnsureBuilt();
            if (!changes)
                return FALSE;
            scope.SetText(journal->GetName());
            CProgressStep step(scope, StepsOf(changes->size()));
            // Written for an empty journal too, as 0, so that the following journals keep their
            // positions.
            WriteVarCount(ar, static_cast<DWORD>(changes->size()));
            for (CNNode *node : *changes) {
                WriteChangeToVan(*node, m_context, step, nullptr);
                // Checked after each top-level node, so nothing more is written once the context
                // has stopped.
                if (m_context.IsStopped()) {
                    // A Stop was the user's own: it needs no message.
                    if (m_context.GetStopCode() != CChangeExecContext::stopUser)
                        AfxMessageBox(TaskString(IDS_FILL_FAILED), MB_OK);
                    return FALSE;
                }
                if (!step.Step(1))
                    return FALSE;
            }
            if (!scope.Step(1))
                return FALSE;
        }
    }
    if (!WriteSettingsBlock())
        return FALSE;
    WriteVarCount(ar, 0);
    return TRUE;
}

BOOL CFillVanTask::WriteSettingsBlock()
{
    CArcArchive *ar = m_context.GetVanOutput();
    BYTE *buffer = m_context.GetBuffer();
    // Goes in as the room in the buffer and afterwards serves as the size of the setting.
    DWORD length = m_context.GetBufferSize();
    if (!ar || !buffer || !CIniTreeType::GetScreenSaver(buffer, length))
        return FALSE;
    // The reader takes no more than a screen-saver setting can be.
    if (length > kMaxSettingsBlock)
        length = 0;
    // The two counts are written even when no setting follows, so the block is always present. A
    // 12-byte setting within the limit gives 0, 12 and the twelve bytes; one that is too long
    // gives 0 and 0.
    WriteVarCount(*ar, 0);
    WriteVarCount(*ar, length);
    if (length)
        ar->Write(buffer, length);
    return TRUE;
}

BOOL CFillVanTask::AfterFill(BOOL bResult)
{
    m_context.FreeBuffer();
    // The archive belongs to the store that has just ended, so the context must not keep pointing
    // at it.
    m_context.SetVanOutput(nullptr);
    // Storing a journal builds it first, so after a failed fill with unbuilt journals the logs are
    // skipped. A failed fill whose journals are all built is still logged.
    if (!bResult && CountUnbuiltJournals())
        return bResult;
    const CTaskEnvironment &env = GetTaskEnvironment();
    if (!env.strLogsFolder.IsEmpty()) {
        SaveJournal(env.LogPath("Fill", env.strJournalExtension));
        m_ruleSetRef.WriteComposition(env.LogPath("FillMods.txt"));
    }
    return bResult;
}

void CFillVanTask::ShowResult()
{
    CUIPromptHost *prompts = GetUIPromptHost();
    // Failures are listed even while the wizard runs; only the success message is held back then.
    if (m_context.GetFailed())
        prompts->ShowFailureList(CUIPromptHost::failuresFill, this);
    else if (!prompts->IsWizardRunning())
        AfxMessageBox(TaskString(IDS_FILL_SUCCEEDED), MB_OK | MB_ICONINFORMATION);
}

CFillVanArcHelper::CFillVanArcHelper(CFillVanTask *pTask) : CArcHelper(g_arcTypeVan), m_pTask(pTask) {}

BOOL CFillVanArcHelper::Body(CArcArchive &ar)
{
    // A FALSE from WriteVan, whether from a stop or an error, is passed on as the body's failure.
    return m_pTask && m_pTask->WriteVan(ar);
}
