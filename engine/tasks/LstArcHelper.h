// CLstArcHelper: the journal list file (.qdj) of a task. After the archive
// header (signature: the task's tag, 'LstF', 'LstU' or 'Lstu'; version 9,
// versions 8 and 9 read), the task's record, counts and strings in the
// archive layer's forms:
//   1. the task's item record (name template, image);
//   2. the item kind (1: journals);
//   3. the old computer's record, then the new computer's (no snapshot
//      content; on reading they are bound to the project's computers);
//   4. the rule-set reference's record;
//   5. the task's own branches of the old computer, then of the new one;
//   6. the number of task-item roots; per root its item record, tree-type
//      id, number of journals and each journal's record: its item record,
//      source and target branch ids and its top-level journal nodes.
//
// Made without a task, a reader asks the project for a new task of the
// file's tag and holds it until the caller takes it (DetachTask); a task
// it made and nobody took dies with it.
#pragma once

#include "engine/archive/ArcHelper.h"

class CTask;

class CLstArcHelper : public CArcHelper {
public:
    explicit CLstArcHelper(CTask *pTask = nullptr);
    ~CLstArcHelper() override;

    // With a task given: the file must be of its tag. Without: a new task
    // of the file's tag from the project, or FALSE with its refusal.
    BOOL CheckSignature(DWORD dwSignature, CString &strError) override;
    BOOL Body(CArcArchive &ar) override;

    CTask *GetTask() const { return m_pTask; }
    // The task read; the caller owns it from here on.
    CTask *DetachTask();

private:
    void DropMadeTask();

    CTask *m_pTask;
    BOOL m_bMadeTask;
};
