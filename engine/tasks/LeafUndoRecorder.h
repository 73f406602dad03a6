// CLeafUndoRecorder: the undo record of one leaf being executed. BeginUndo
// writes, into the undo output, what the leaf is now on the new computer
// (its record, property block and data) or what undoes its making (a
// delete), and remembers where that record starts. Finish keeps the record
// when the leaf was carried out; otherwise it rolls the leaf back at once:
// it replays the record just written (the old content comes back, a new
// leaf goes) and replaces it by a stripped record. Without an undo output a
// leaf that was made is deleted instead.
#pragma once

#include "platform/framework/Framework.h"

class CChangeExecContext;
class CChangeLeaf;
class COpenItem;
class CProgressStep;

class CLeafUndoRecorder {
public:
    CLeafUndoRecorder(CChangeExecContext &ctx, COpenItem *pTargetParent, CProgressStep &step, CChangeLeaf &leaf);
    // A leaf made and still pending when an exception passes is deleted
    // (without an undo output; with one its record is there already).
    ~CLeafUndoRecorder();
    CLeafUndoRecorder(const CLeafUndoRecorder &) = delete;
    CLeafUndoRecorder &operator=(const CLeafUndoRecorder &) = delete;

    // nAbsentAction: the action the undo takes when the leaf does not exist
    // now (2 for a copy: the undo deletes the new leaf; 0 for a delete).
    void BeginUndo(int nAbsentAction);
    // The target leaf was created or opened for writing.
    void MarkCreated() { m_bCreated = TRUE; }
    // The leaf's record into the undo output with the flags word given, its
    // action replaced, and its status replaced.
    void WriteUndoRecord(DWORD dwFlags);
    void WriteUndoAction(DWORD dwFlags, int nAction);
    void WriteUndoActionStatus(DWORD dwFlags, int nAction, int nStatus);
    // Keeps the record when ok and running, else rolls the leaf back.
    void Finish(BOOL bOk);
    // Finish(FALSE) when still pending.
    void End();

private:
    void RollBack();

    CChangeExecContext &m_ctx;
    COpenItem *m_pTargetParent;
    CProgressStep &m_step;
    CChangeLeaf &m_leaf;
    BOOL m_bPending;
    BOOL m_bCreated;
    ULONGLONG m_ullUndoPosition;
};

// The 64-bit position of a file, and moving it (plain files use their
// handle; other files their 32-bit calls).
ULONGLONG FilePosition(CFile &file);
void SeekFile(CFile &file, ULONGLONG ullPosition);
// Cuts the file at the position.
void TruncateFile(CFile &file, ULONGLONG ullPosition);
