/*
 * Replays a van onto this computer. The three unload entry points and the undo all lead to
 * UnloadVan, which reads the head, then turns each change into a node and executes it at once. An
 * unload writes an undo van of the same layout as it goes, which UndoMigration later replays
 * through the same code without undo output. The undo van's head waits in memory until the checks
 * have passed, so a refused van leaves no file. m_context carries the input, undo output, buffer
 * and stop code between the steps.
 */
#include "engine/tasks/UnloadVanTask.h"

#include "engine/tasks/ChangeExecution.h"
#include "engine/tasks/ChangeList.h"
#include "engine/tasks/FillVanTask.h"
#include "engine/tasks/TaskEnvironment.h"
#include "engine/tasks/TaskHost.h"
#include "engine/tasks/TaskItemRoot.h"
#include "engine/tasks/TasksRes.h"

#include "engine/journal/ChangeNodes.h"
#include "engine/snapshot/IniTreeType.h"
#include "engine/snapshot/Machine.h"
#include "engine/snapshot/TreeBranch.h"
#include "engine/snapshot/TreeRoot.h"
#include "engine/snapshot/TreeType.h"
#include "engine/snapshot/UIPromptHost.h"

#include "engine/archive/ArcArchive.h"
#include "engine/archive/ArcFileType.h"
#include "engine/archive/ArchiveRes.h"
#include "engine/tasks/services/FileNameRing.h"
#include "engine/tasks/services/ProgressScope.h"

#include "applib/BxApp.h"
#include "common/RegKeyPath.h"
#include "orbelin/OrbelinRecords.h"
#include "platform/framework/AfxMsgBox.h"

#include <climits>
#include <utility>
#include <vector>

namespace {

// A task has one root per tree type, a root one journal per branch pair.
const DWORD kMaxItemRoots = 16;
const DWORD kMaxJournals = 1u << 16;
const REGSAM kRunKeyAccess = 15;

CString TaskString(UINT nID)
{
    CString text;
    text.LoadString(nID);
    return text;
}

int StepsOf(ULONGLONG n)
{
    // Clamped, so that a count of 3000000000 gives 2147483647 and not a negative number of steps.
    return n < INT_MAX ? static_cast<int>(n) : INT_MAX;
}

void ThrowDamagedVan()
{
    AfxThrowArchiveException(CArchiveException::badIndex);
}

CFileNameRing *UndoRing()
{
    return GetTaskEnvironment().pUndoRing;
}

} // namespace

// ---- the undo van while it is written

CUndoVanWriter::CUndoVanWriter(CUnloadVanTask *pTask)
    : m_helper(pTask), m_pArchive(new CArcArchive(&m_head, CArchive::store)), m_bStarted(FALSE)
{
}

CUndoVanWriter::~CUndoVanWriter()
{
    // Leaving without Close counts as a failure and removes the file. After Close or Abort the
    // archive pointer is null and this does nothing.
    Abort();
}

// Moves the head collected in memory into a file with the ring's next name, after which the
// records go straight to that file. FALSE without a ring or when the file cannot be opened;
// UnloadVan then gives up before it executes a change.
BOOL CUndoVanWriter::Start(CString &rPath)
{
    CFileNameRing *ring = UndoRing();
    if (!ring)
        return FALSE;
    // Bytes still in the archive's own buffer would otherwise be missing from the length and the
    // block taken below.
    m_pArchive->Flush();
    rPath = ring->GetNextName();
    CArcArchive *file = m_helper.OpenStoreFile(rPath);
    if (!file)
        return FALSE;
    m_strPath = rPath;
    const DWORD n = m_head.GetLength();
    // Detach hands the memory block to this method, so both the normal path and the handler must
    // free it.
    BYTE *head = m_head.Detach();
    try {
        file->Write(head, n);
    } catch (CException *) {
        // Nothing was changed yet: no undo van either.
        free(head);
        // m_bStarted is still FALSE here, so Abort would not remove this file; it is closed and
        // deleted by hand, and the memory archive is left for the destructor.
        m_helper.CloseArchive(file, TRUE);
        DeleteFileA(m_strPath);
        throw;
    }
    free(head);
    // Pointers from an earlier GetArchive are dead after this, so the caller has to fetch the
    // archive again.
    delete m_pArchive;
    m_pArchive = file;
    m_bStarted = TRUE;
    return TRUE;
}

void CUndoVanWriter::Close()
{
    if (!m_pArchive)
        return;
    CArcArchive *ar = m_pArchive;
    // Cleared before closing, so that the destructor does not close the archive a second time if
    // closing throws.
    m_pArchive = nullptr;
    if (m_bStarted)
        m_helper.CloseArchive(ar, FALSE);
    else
        delete ar;
}

void CUndoVanWriter::Abort()
{
    if (!m_pArchive)
        return;
    CArcArchive *ar = m_pArchive;
    m_pArchive = nullptr;
    if (m_bStarted) {
        m_helper.CloseArchive(ar, TRUE);
        DeleteFileA(m_strPath);
    } else {
        // The archive's Abort drops what is buffered, so that deleting it does not flush.
        ar->Abort();
        delete ar;
    }
}

// ---- the task

CUnloadVanTask::CUnloadVanTask(DWORD dwTag) : CTask(dwTag) {}

CUnloadVanTask::~CUnloadVanTask() = default;

// The common start of an unload and an undo. The tag must be set before the call, since the task's
// name is chosen by it; a lack of memory has already been shown when this returns FALSE.
BOOL CUnloadVanTask::PrepareUnload()
{
    m_strName = TaskString(m_dwTag == TASK_TAG_UNLOAD ? IDS_UNLOAD_TASK_NAME : IDS_UNDO_TASK_NAME);
    if (!m_context.AllocateBuffer()) {
        AfxMessageBox(TaskString(IDS_UNLOAD_NO_MEMORY), MB_OK);
        return FALSE;
    }
    m_context.Reset();
    // The default for a file; the network and cable entry points turn it on after this call, as it
    // would be lost before it.
    m_context.m_bNoSeeking = FALSE;
    // A name from an earlier run would make RewriteUndoFile work on that run's van.
    m_strUndoFile.Empty();
    return TRUE;
}

BOOL CUnloadVanTask::UnloadFromFile(LPCSTR lpszPath)
{
    if (!PrepareUnload())
        return FALSE;
    CUnloadVanArcHelper helper(this);
    // A failed open passes through as a null archive and gives FALSE, so that AfterUnload still
    // frees the buffer.
    const BOOL result = helper.UnloadArchive(helper.OpenLoadFile(lpszPath), lpszPath);
    return AfterUnload(result, helper);
}

BOOL CUnloadVanTask::UnloadFromNetwork(CFile *pChannel)
{
    if (!PrepareUnload()) {
        // The channel is handed over with the call, so it is deleted here even though nothing was
        // opened on it.
        delete pChannel;
        return FALSE;
    }
    m_context.m_bNoSeeking = TRUE;
    CUnloadVanArcHelper helper(this);
    const BOOL result = helper.UnloadArchive(helper.OpenLoadNetwork(pChannel), TaskString(IDS_REMOTE_COMPUTER));
    return AfterUnload(result, helper);
}

BOOL CUnloadVanTask::UnloadFromCable(CFile *pCable)
{
    if (!PrepareUnload()) {
        delete pCable;
        return FALSE;
    }
    m_context.m_bNoSeeking = TRUE;
    CUnloadVanArcHelper helper(this);
    const BOOL result = helper.UnloadArchive(helper.OpenLoadCable(pCable), TaskString(IDS_CONNECTED_COMPUTER));
    return AfterUnload(result, helper);
}

// Reads everything before the changes and writes the matching head of the undo van alongside. The
// order of the reads is the van's layout. A wrong computer, a missing tree root or branch, or too
// little space returns FALSE, while a count out of range throws.
BOOL CUnloadVanTask::ReadHead(CArcArchive &ar, CUndoVanWriter *pUndo, ULONGLONG &rTotal, int &rJournals)
{
    CArcArchive *undo = pUndo ? pUndo->GetArchive() : nullptr;
    SerializeMachines(ar);
    if (undo) {
        // An undo takes this computer back to its own earlier state, so the new computer's record
        // is written twice, once in the old computer's place and once in its own. The branch lists
        // and branch ids below are doubled for the same reason.
        m_pNewMachine->SerializeRecord(*undo);
        m_pNewMachine->SerializeRecord(*undo);
    }
    CMachine *here = GetThisMachine();
    if (!here || !m_pNewMachine->IsSameMachine(here)) {
        // The unload's warning has only Cancel; the undo's may go on.
        const BOOL unload = m_dwTag == TASK_TAG_UNLOAD;
        const BOOL goOn = GetUIPromptHost()->ContinueOnWrongComputer(
            unload ? CUIPromptHost::wrongComputerUnload : CUIPromptHost::wrongComputerUndo, m_pNewMachine);
        if (unload || !goOn) {
            // With no new computer left, AfterUnload and UndoMigration return before they save a
            // journal, so the log of the last run is kept.
            SetMachines(nullptr, nullptr);
            return FALSE;
        }
    }
    // The task's own branches must be loaded before the journals below look up ids above 0x7FFF in
    // them.
    m_sourceBranches.Serialize(ar, m_pOldMachine);
    m_targetBranches.Serialize(ar, m_pNewMachine);
    if (undo) {
        m_targetBranches.Serialize(*undo, m_pNewMachine);
        m_targetBranches.Serialize(*undo, m_pNewMachine);
    }
    m_ruleSetRef.Clear();
    m_ruleSetRef.Serialize(ar);
    // An empty rule set fills the place, because the undo van is read back by this same method.
    if (undo)
        CRuleSetRef().Serialize(*undo);

    const DWORD roots = m_context.ReadCount();
    if (roots > kMaxItemRoots)
        ThrowDamagedVan();
    // The old paths are mapped once every check has passed: mapping makes
    // the target folders on this computer.
    std::vector<std::pair<CTreeType *, CChangeList *>> mappings;
    for (DWORD r = 0; r < roots; ++r) {
        const DWORD typeId = m_context.ReadCount();
        CTreeType *type = CTreeType::FromId(typeId);
        CTreeRoot *oldRoot = m_pOldMachine->FindTreeRoot(typeId);
        if (!type || !oldRoot || !m_pNewMachine->FindTreeRoot(typeId))
            return FALSE;
        CTaskItemRoot *root = new CTaskItemRoot(this, oldRoot, nullptr);
        // Handed to the task at once, so that the root is not leaked when a later check throws or
        // returns.
        AddItemRoot(root);
        CSpaceMap space;
        const DWORD journals = m_context.ReadCount();
        if (journals > kMaxJournals)
            ThrowDamagedVan();
        for (DWORD j = 0; j < journals; ++j) {
            const DWORD sourceId = ReadVarCount(ar);
            const DWORD targetId = ReadVarCount(ar);
            const ULONGLONG size = ReadVarCount64(ar);
            // The total saturates: an unsigned sum that wraps comes out smaller than rTotal, and
            // the largest 64-bit value is kept instead. A total 10 below 2^64 plus a size of 20
            // would otherwise become 10.
            rTotal = rTotal + size < rTotal ? ~0ull : rTotal + size;
            CTreeBranch *source = FindSourceBranch(typeId, sourceId);
            CTreeBranch *target = FindTargetBranch(typeId, targetId);
            if (!source || !target)
                return FALSE;
            if (undo) {
                // The target id stands for both source and target. The size of 0 adds nothing to
                // the undo's total, as its progress counts journals and not bytes.
                WriteVarCount(*undo, targetId);
                WriteVarCount(*undo, targetId);
                WriteVarCount64(*undo, 0);
            }
            CChangeList *journal = new CChangeList(root, source, target);
            // SaveJournal builds every unbuilt journal first; the mark keeps it from building this
            // one, whose changes come from the van.
            journal->MarkBuilt();
            root->AppendJournal(journal);
            mappings.push_back({type, journal});
            type->AddSpaceNeeded(space, target, size);
            ++rJournals;
        }
        // Checked after the sizes of all the root's journals are added up, since several journals
        // may go to the same target.
        if (!type->CheckSpace(space))
            return FALSE;
    }
    for (const auto &mapping : mappings)
        MapBranchPaths(mapping.first, mapping.second->GetSourceBranch(), mapping.second->GetTargetBranch());
    return TRUE;
}

// Runs one van from head to end. pUndo is null for an undo, which records nothing. The task's tag,
// not pUndo, decides the texts, the kind of progress and how an early end of the input is judged.
BOOL CUnloadVanTask::UnloadVan(CArcArchive &ar, CUndoVanWriter *pUndo)
{
    m_context.SetInput(&ar);
    // For the head this is the archive in memory, which Start replaces by the file's.
    m_context.SetUndoOutput(pUndo ? pUndo->GetArchive() : nullptr);
    ULONGLONG total = 0;
    int journals = 0;
    if (!ReadHead(ar, pUndo, total, journals))
        return FALSE;
    if (pUndo) {
        // From here on the undo van stays, whatever happens.
        if (!pUndo->Start(m_strUndoFile))
            return FALSE;
        // Start has deleted the memory archive set above, so the context needs the new one before
        // the next record is read.
        m_context.SetUndoOutput(pUndo->GetArchive());
    }

    const BOOL unload = m_dwTag == TASK_TAG_UNLOAD;
    CProgressScope scope(unload ? IDS_UNLOADING_VAN : IDS_UNDOING_MIGRATION, &ar,
                         unload ? CProgressScope::modeBytes : CProgressScope::modeSteps);
    if (unload)
        scope.SetTotalBytes(total);
    else
        scope.SetStepCount(journals);
    try {
        for (CTaskItemRoot *root : m_roots) {
            // Running is checked before each journal and each change, so after a stop the
            // remaining roots pass by without another read.
            for (size_t j = 0; j < root->GetJournalCount() && m_context.IsRunning(); ++j) {
                CChangeList *journal = root->GetJournal(j);
                const DWORD n = m_context.ReadCount();
                scope.SetText(journal->GetName());
                CProgressStep step(scope, StepsOf(n));
                for (DWORD i = 0; i < n && m_context.IsRunning(); ++i) {
                    DWORD flags;
                    if (!m_context.ReadFlags(flags))
                        break;
                    CNNode *node = CreateChangeNode(flags, journal);
                    // The node joins its journal before it is executed, so the saved journal also
                    // shows a change that failed or ended the run.
                    journal->AppendChange(node);
                    ExecuteChangeFromVan(*node, m_context, step, nullptr);
                    // Asked only while still running, so that the progress display's answer does
                    // not touch a stop set by the change itself.
                    if (m_context.IsRunning())
                        m_context.SetContinue(step.Step(1));
                }
                if (m_context.IsRunning())
                    m_context.SetContinue(scope.Step(1));
            }
        }
        // A stop leads here too, so both methods check the context themselves. Their order is that
        // of their records in the van.
        ApplyScreenSaverSetting();
        UpdateOrbelinAutostart();
    } catch (CArchiveException *e) {
        // An input that ends inside a record ends the run as one that ends
        // between records: what was read is done, the rest is not.
        if (e->m_cause != CArchiveException::endOfFile)
            throw;
        e->Delete();
        m_context.EndOfInput();
    }
    scope.End();
    // An undo that meets the end of its input has succeeded: an unload cut short leaves an undo
    // van that ends early, and what it holds is all there is to undo. For an unload the same end
    // is a failure.
    const int stop = m_context.GetStopCode();
    if (stop == CChangeExecContext::stopNone || (!unload && stop == CChangeExecContext::stopEndOfInput))
        return TRUE;
    // An input that ended early has said so already: one message is enough.
    if (stop != CChangeExecContext::stopEndOfInput)
        AfxMessageBox(TaskString(IDS_UNLOAD_FAILED), MB_OK);
    return FALSE;
}

// The record is a flag, a length and the settings block. This computer's present block goes into
// the undo van before the van's block is read, because both pass through the same buffer and
// applying the new one replaces the old setting.
void CUnloadVanTask::ApplyScreenSaverSetting()
{
    if (m_context.IsStopped())
        return;
    BYTE *buffer = m_context.GetBuffer();
    if (CArcArchive *undo = m_context.GetUndoOutput()) {
        // What this computer has now, for the undo.
        DWORD length = m_context.GetBufferSize();
        if (!buffer || !CIniTreeType::GetScreenSaver(buffer, length)) {
            m_context.SetStop(CChangeExecContext::stopInput);
            return;
        }
        // The reading half below refuses a block over this limit as damaged, so a longer one is
        // recorded as empty to keep the undo van readable.
        if (length > CFillVanTask::kMaxSettingsBlock)
            length = 0;
        // The undo reads this flag back as "apply", so it restores the block if the screen saver
        // was met during the unload.
        WriteVarCount(*undo, m_context.m_bScreenSaverSeen ? 1 : 0);
        WriteVarCount(*undo, length);
        if (length)
            undo->Write(buffer, length);
    }
    CArcArchive &in = *m_context.GetInput();
    const DWORD apply = ReadVarCount(in);
    const DWORD n = ReadVarCount(in);
    // No writer produces more: a longer block is a damaged van.
    if (!buffer || n > m_context.GetBufferSize() || n > CFillVanTask::kMaxSettingsBlock) {
        m_context.SetStop(CChangeExecContext::stopInput);
        return;
    }
    // The bytes are read even when they will not be applied, or UpdateOrbelinAutostart would take
    // them for its own flag.
    ReadExact(in, buffer, n);
    // An empty value is a setting the old computer did not have.
    if ((apply || m_context.m_bScreenSaverSeen) && n && !CIniTreeType::SetScreenSaver(&m_pathMap, buffer, n))
        m_context.SetStop(CChangeExecContext::stopInput);
}

BOOL CUnloadVanTask::CreateOrbelinAutostart()
{
    const CString &exe = GetTaskEnvironment().strStartupManagerExe;
    CRegKeyPath run;
    if (exe.IsEmpty() || !run.OpenOrCreateUnder(HKEY_LOCAL_MACHINE, ORBELIN_WINDOWS_RUN_KEY, kRunKeyAccess))
        return FALSE;
    // A value that is already there counts as not created, so the undo will not remove an entry
    // this unload did not make.
    if (run.FindValue(ORBELIN_AUTOSTART_VALUE))
        return FALSE;
    CString command;
    command.Format(ORBELIN_AUTOSTART_FORMAT, static_cast<LPCSTR>(exe));
    // The size of a REG_SZ value includes the final null: a command of 20 characters is stored as
    // 21 bytes.
    return run.SetValue(ORBELIN_AUTOSTART_VALUE, REG_SZ, static_cast<DWORD>(command.GetLength() + 1),
                        static_cast<LPCSTR>(command));
}

// Reads one flag from the input and writes one to the undo van. The flag written is 1 only if this
// run made the value, and it is what tells the undo to delete it.
void CUnloadVanTask::UpdateOrbelinAutostart()
{
    CArcArchive *undo = m_context.GetUndoOutput();
    if (m_context.IsRunning()) {
        // An undo of an unload that made the value removes it.
        if (ReadVarCount(*m_context.GetInput()) != 0) {
            CRegKeyPath run;
            if (run.OpenUnder(HKEY_LOCAL_MACHINE, ORBELIN_WINDOWS_RUN_KEY, kRunKeyAccess))
                run.DeleteValue(ORBELIN_AUTOSTART_VALUE);
        }
    }
    // Made only by an unload that ended well and that records it, so that
    // undoing the unload always removes it again.
    BOOL created = FALSE;
    if (m_context.m_bStartupDisabled && m_context.IsRunning() && undo)
        created = CreateOrbelinAutostart();
    // Written even when it is 0, because the undo expects a flag at this place.
    if (m_context.IsRunning() && undo)
        WriteVarCount(*undo, created ? 1 : 0);
}

BOOL CUnloadVanTask::AfterUnload(BOOL bResult, CUnloadVanArcHelper &input)
{
    if (input.IsUndoStarted()) {
        // Must come before FreeBuffer, as it copies through the context's buffer. The ring
        // advances only for an undo van that was started, so a refused unload uses up no name.
        RewriteUndoFile();
        if (CFileNameRing *ring = UndoRing())
            ring->Advance();
    }
    m_context.FreeBuffer();
    m_context.SetInput(nullptr);
    m_context.SetUndoOutput(nullptr);
    if (!m_pNewMachine)
        return FALSE;
    const CTaskEnvironment &env = GetTaskEnvironment();
    // The result of saving the log is not passed on; the return value speaks of the unload alone.
    if (!env.strLogsFolder.IsEmpty())
        SaveJournal(env.LogPath("Unload", env.strJournalExtension));
    return bResult;
}

// Replaces the undo van by a compressed copy. The copy is made under another name first, and the
// plain file is deleted only after both archives have closed without an error.
void CUnloadVanTask::RewriteUndoFile()
{
    if (m_strUndoFile.IsEmpty())
        return;
    // The last character becomes an underscore, so "x.abc" gives "x.ab_" in the same folder and
    // the final move is a plain rename.
    CString temp = m_strUndoFile.Left(m_strUndoFile.GetLength() - 1) + "_";
    CUndoVanArcHelper reader(this), writer(this);
    writer.m_bCompress = TRUE;
    CArcArchive *in = nullptr, *out = nullptr;
    BOOL ok = FALSE;
    try {
        in = reader.OpenLoadFile(m_strUndoFile);
        out = in ? writer.OpenStoreFile(temp) : nullptr;
        if (in && out) {
            BYTE *buffer = m_context.GetBuffer();
            BYTE scratch[4096];
            // The context's large buffer is used when there is one, else the 4096 bytes on the
            // stack.
            const UINT room = buffer ? m_context.GetBufferSize() : sizeof scratch;
            if (!buffer)
                buffer = scratch;
            for (UINT n; (n = in->Read(buffer, room)) > 0;)
                out->Write(buffer, n);
            // Each pointer is cleared before its archive is closed, so that a close that throws is
            // not followed by a second one below.
            CArcArchive *done = in;
            in = nullptr;
            reader.CloseArchive(done, FALSE);
            done = out;
            out = nullptr;
            writer.CloseArchive(done, FALSE);
            // Set only after the writer has closed, since closing can still fail while the last
            // bytes are written.
            ok = TRUE;
        }
    } catch (CException *e) {
        e->Delete();
    }
    if (in)
        reader.CloseArchive(in, TRUE);
    if (out)
        writer.CloseArchive(out, TRUE);
    if (ok && DeleteFileA(m_strUndoFile) && MoveFileA(temp, m_strUndoFile))
        return;
    // The plain undo van stays.
    DeleteFileA(temp);
}

BOOL CUnloadVanTask::UndoMigration()
{
    // Set first, because PrepareUnload, ReadHead and UnloadVan all choose the undo's behaviour by
    // the tag.
    SetTag(TASK_TAG_UNDO);
    if (!PrepareUnload())
        return FALSE;
    CFileNameRing *ring = UndoRing();
    const CString path = ring ? ring->GetNewestName() : CString();
    CUndoVanArcHelper helper(this);
    const BOOL result = ring && helper.LoadFromFile(path);
    m_context.FreeBuffer();
    m_context.SetInput(nullptr);
    if (!m_pNewMachine)
        return FALSE;
    const CTaskEnvironment &env = GetTaskEnvironment();
    if (!env.strLogsFolder.IsEmpty())
        SaveJournal(env.LogPath("Undo", env.strJournalExtension));
    // The van is used up only by a successful undo, and stepping back makes the one before it the
    // newest for the next undo. After a failure the van stays and can be tried again.
    if (result) {
        DeleteFileA(path);
        ring->StepBack();
    }
    return result;
}

void CUnloadVanTask::ReportUnloadResult()
{
    CUIPromptHost *prompts = GetUIPromptHost();
    // Without an application object the system is taken to be NT.
    const BOOL nt = GetApp() ? GetApp()->IsNT() : TRUE;
    const BOOL failed = m_context.GetFailed() != 0;
    if (failed)
        prompts->ShowFailureList(CUIPromptHost::failuresUnload, this);
    // The notice says the van was unloaded: while the wizard runs its own
    // pages say so, as for the other successes.
    if (!prompts->IsWizardRunning()) {
        // On NT the notice appears even after failures, while the plain success message is kept
        // for a run without any.
        if (nt)
            prompts->ShowUnloadNotice();
        else if (!failed)
            AfxMessageBox(TaskString(IDS_UNLOAD_SUCCEEDED), MB_OK | MB_ICONINFORMATION);
    }
    AskReboot();
}

// Shows either the failure list or the success message, unlike the unload, which on NT can show
// its list and then the notice.
void CUnloadVanTask::ReportUndoResult()
{
    CUIPromptHost *prompts = GetUIPromptHost();
    if (m_context.GetFailed())
        prompts->ShowFailureList(CUIPromptHost::failuresUndo, this);
    else if (!prompts->IsWizardRunning())
        AfxMessageBox(TaskString(IDS_UNDO_COMPLETE), MB_OK | MB_ICONINFORMATION);
    AskReboot();
}

void CUnloadVanTask::AskReboot()
{
    CUIPromptHost *prompts = GetUIPromptHost();
    // While the wizard runs, no restart is offered from here.
    if (prompts->IsWizardRunning() || !prompts->AskReboot())
        return;
    if (BOOL (*restart)(UINT) = GetTaskEnvironment().pfnRestart)
        restart(EWX_REBOOT);
}

// ---- the archives

CUnloadVanArcHelper::CUnloadVanArcHelper(CUnloadVanTask *pTask)
    : CArcHelper(g_arcTypeVan), m_pTask(pTask), m_bUndoStarted(FALSE)
{
}

// Takes over the input archive and closes it whether the unload succeeds, fails or throws. The
// undo writer lives only within this call, so its outcome is copied to m_bUndoStarted for
// AfterUnload.
BOOL CUnloadVanArcHelper::UnloadArchive(CArcArchive *pInput, LPCSTR lpszChannelName)
{
    if (!pInput)
        return FALSE;
    CUndoVanWriter undo(m_pTask);
    BOOL result = FALSE;
    try {
        result = m_pTask->UnloadVan(*pInput, &undo);
        m_bUndoStarted = undo.IsStarted();
        // If the van was refused before Start, this only drops the head held in memory and no file
        // is made.
        undo.Close();
        CArcArchive *in = pInput;
        // Cleared first, so that the handler below does not receive an archive whose closing has
        // already begun.
        pInput = nullptr;
        CloseArchive(in, !result);
    } catch (CException *e) {
        m_bUndoStarted = undo.IsStarted();
        // A partial unload keeps what it wrote of its undo van, so that it
        // can be undone; an unload refused before it began leaves nothing.
        try {
            if (m_bUndoStarted)
                undo.Close();
            else
                undo.Abort();
        } catch (CException *again) {
            again->Delete();
        }
        ReportTransferError(lpszChannelName, e, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC, m_bRemote);
        e->Delete();
        CloseArchive(pInput, TRUE);
        result = FALSE;
    }
    // The undo archive is gone by now, so the context must not keep its pointer.
    m_pTask->GetContext().SetUndoOutput(nullptr);
    return result;
}

CUndoVanArcHelper::CUndoVanArcHelper(CUnloadVanTask *pTask) : CArcHelper(g_arcTypeVan), m_pTask(pTask)
{
    // Plain by default; RewriteUndoFile turns compression on for the copy it writes.
    m_bCompress = FALSE;
    m_bSpan = FALSE;
}

BOOL CUndoVanArcHelper::Body(CArcArchive &ar)
{
    // Passes no undo writer, so an undo records nothing with which it could itself be undone.
    return m_pTask && m_pTask->UnloadVan(ar, nullptr);
}
