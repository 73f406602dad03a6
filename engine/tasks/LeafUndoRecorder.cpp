/*
 * Guards the execution of one leaf with a record that can undo it. BeginUndo comes before the
 * target is touched, MarkCreated once it has been, and Finish or End settles the outcome; the
 * destructor covers an exception in between. The undo output's file serves both ways: records are
 * appended to it, and a rollback reads the last one back before cutting it off.
 */
#include "engine/tasks/LeafUndoRecorder.h"

#include "engine/journal/ChangeExecContext.h"
#include "engine/journal/ChangeJournal.h"
#include "engine/journal/ChangeNodes.h"
#include "engine/journal/ChangeRecord.h"
#include "engine/snapshot/OpenItem.h"
#include "engine/snapshot/TreeBranch.h"

#include "engine/archive/ArcArchive.h"
#include "engine/tasks/services/ProgressScope.h"

#include <memory>

namespace {

BOOL IsPlainFile(CFile &file)
{
    // A memory file is a CFile too but has no system handle, so it must not reach the handle
    // calls.
    return file.IsOpen() && !file.IsKindOf(RUNTIME_CLASS(CMemFile));
}

} // namespace

ULONGLONG FilePosition(CFile &file)
{
    if (IsPlainFile(file)) {
        // Moving by zero from the current place reports the position without changing it.
        LARGE_INTEGER zero = {}, pos = {};
        if (SetFilePointerEx(file.m_hFile, zero, &pos, FILE_CURRENT))
            return static_cast<ULONGLONG>(pos.QuadPart);
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), file.GetFilePath());
    }
    return file.GetPosition();
}

void SeekFile(CFile &file, ULONGLONG ullPosition)
{
    if (IsPlainFile(file)) {
        LARGE_INTEGER to;
        to.QuadPart = static_cast<LONGLONG>(ullPosition);
        if (!SetFilePointerEx(file.m_hFile, to, nullptr, FILE_BEGIN))
            CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), file.GetFilePath());
        return;
    }
    file.Seek(static_cast<LONG>(ullPosition), CFile::begin);
}

void TruncateFile(CFile &file, ULONGLONG ullPosition)
{
    // SetEndOfFile cuts at the file pointer, so the seek must come first; it also leaves the next
    // write at the new end.
    SeekFile(file, ullPosition);
    if (IsPlainFile(file)) {
        if (!SetEndOfFile(file.m_hFile))
            CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), file.GetFilePath());
        return;
    }
    file.SetLength(static_cast<DWORD>(ullPosition));
}

CLeafUndoRecorder::CLeafUndoRecorder(CChangeExecContext &ctx, COpenItem *pTargetParent, CProgressStep &step,
                                     CChangeLeaf &leaf)
    : m_ctx(ctx), m_pTargetParent(pTargetParent), m_step(step), m_leaf(leaf), m_bPending(FALSE), m_bCreated(FALSE),
      m_ullUndoPosition(0)
{
}

CLeafUndoRecorder::~CLeafUndoRecorder()
{
    // Finish clears the pending mark, so this deletes only a leaf whose outcome was never settled.
    if (!m_bPending || !m_bCreated || m_ctx.GetUndoOutput())
        return;
    CChangeJournal *journal = m_leaf.GetJournal();
    if (CTreeBranch *target = journal ? journal->GetTargetBranch() : nullptr)
        target->DeleteLeafItem(m_pTargetParent, m_leaf);
}

void CLeafUndoRecorder::BeginUndo(int nAbsentAction)
{
    if (CArcArchive *undo = m_ctx.GetUndoOutput()) {
        // Bytes still in the archive's buffer are not in the file's position. Without the flush
        // the remembered start would be too low, and a rollback would cut into earlier records.
        undo->Flush();
        m_ullUndoPosition = FilePosition(*undo->GetFile());
        CChangeJournal *journal = m_leaf.GetJournal();
        CTreeBranch *target = journal ? journal->GetTargetBranch() : nullptr;
        std::unique_ptr<COpenItem> now(target ? target->OpenItem(m_pTargetParent, m_leaf) : nullptr);
        if (now)
            m_leaf.WriteCopyRecord(m_ctx, *undo, *now, NODE_ACTION_COPY, FALSE, m_step);
        else
            m_leaf.WriteRecord(m_ctx, *undo, CChangeRecord::FlagsWithAction(m_leaf.GetFlags(), nAbsentAction));
    }
    // Set only after the record is written: if writing it throws, the leaf has not been changed
    // yet and nothing is to be rolled back.
    m_bPending = TRUE;
}

void CLeafUndoRecorder::WriteUndoRecord(DWORD dwFlags)
{
    if (CArcArchive *undo = m_ctx.GetUndoOutput())
        m_leaf.WriteRecord(m_ctx, *undo, dwFlags);
}

void CLeafUndoRecorder::WriteUndoAction(DWORD dwFlags, int nAction)
{
    WriteUndoRecord(CChangeRecord::FlagsWithAction(dwFlags, nAction));
}

void CLeafUndoRecorder::WriteUndoActionStatus(DWORD dwFlags, int nAction, int nStatus)
{
    // The old status bits are cleared before the new ones are merged in, or both would mix. The
    // status sits from bit 2 up: status 1 becomes 4, and the mask drops what does not fit.
    const DWORD flags = CChangeRecord::FlagsWithAction(dwFlags, nAction) & ~NODE_STATUS_MASK;
    WriteUndoRecord(flags | ((static_cast<DWORD>(nStatus) << 2) & NODE_STATUS_MASK));
}

void CLeafUndoRecorder::Finish(BOOL bOk)
{
    if (!m_bPending)
        return;
    // A stop counts as failure even when the leaf itself reported success.
    if (m_ctx.IsStopped() || !bOk)
        RollBack();
    m_bPending = FALSE;
}

void CLeafUndoRecorder::End()
{
    if (m_bPending)
        Finish(FALSE);
}

void CLeafUndoRecorder::RollBack()
{
    CArcArchive *undo = m_ctx.GetUndoOutput();
    CChangeJournal *journal = m_leaf.GetJournal();
    if (!undo) {
        CTreeBranch *target = journal ? journal->GetTargetBranch() : nullptr;
        if (m_bCreated && target)
            target->DeleteLeafItem(m_pTargetParent, m_leaf);
        return;
    }
    // The record must be completely in the file before a second archive reads it from there.
    undo->Flush();
    CFile &file = *undo->GetFile();
    // A leaf not marked as created was left as it was, so there is nothing to replay and only its
    // record is replaced.
    if (m_bCreated) {
        // The record just written says what the leaf was: replay it.
        SeekFile(file, m_ullUndoPosition);
        CArcArchive reader(&file, CArchive::load, undo->GetHelper());
        // The replay gets an input but no undo output, so putting the old content back is not
        // recorded in turn.
        CChangeExecContext replay;
        replay.ShareBuffer(m_ctx);
        replay.SetInput(&reader);
        CProgressScope scope("Undo", nullptr, CProgressScope::modeNone);
        DWORD flags = 0;
        if (replay.ReadFlags(flags) && !(flags & NODE_SUBTREE)) {
            std::unique_ptr<CNNode> before(CreateChangeNode(flags, journal));
            if (CChangeLeaf *leaf = ToChangeLeaf(before.get()))
                leaf->ExecuteFromVan(replay, scope, m_pTargetParent);
        }
    }
    // The reader has moved the file's position and is gone by now; the cut sets it anew. A record
    // begun at 5000 and ended at 9000 is cut back to 5000, where the stripped one then starts.
    TruncateFile(file, m_ullUndoPosition);
    m_leaf.WriteStrippedRecord(m_ctx, *undo);
}
