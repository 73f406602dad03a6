// CMergeIniTask: one INI file of the old computer merged key by key into
// the new computer's file of that place (a special copy of kind 1). The old
// file's content, written to a temporary file, and the new computer's file
// are opened as two INI snapshots, a journal is built between them under
// the migration's rule set (its INI part decides which sections and keys go
// over), and the journal is carried out into the new file. Made on the
// stack for one file; the rule set is the caller's.
#pragma once

#include "engine/tasks/Task.h"

#include "engine/snapshot/Machine.h"

class CChangeExecContext;
class CChangeList;
class CProgressStep;
class CTreeRoot;

class CMergeIniTask : public CTask {
public:
    CMergeIniTask();
    ~CMergeIniTask() override;

    // The two files as INI roots of this computer and the journal between
    // them, built. FALSE when the target's folder does not exist or either
    // file cannot be opened by the INI server.
    BOOL Init(LPCSTR lpszSource, LPCSTR lpszTarget, LPCSTR lpszTitle, CGlobalRuleSet *pRuleSet);
    // Carries the journal out through the context (its undo output is set
    // aside meanwhile and given back); TRUE while the context runs.
    BOOL Apply(CChangeExecContext &ctx, CProgressStep &step);

    CGlobalRuleSet *GetRuleSet() override { return m_pRuleSet; }
    CChangeList *GetJournal() const { return m_pJournal; }

protected:
    CTreeRoot *m_pSourceRoot;
    CTreeRoot *m_pTargetRoot;
    CChangeList *m_pJournal;
    CGlobalRuleSet *m_pRuleSet;
    // This computer when there is no project to ask.
    CMachine m_here;
};
