// CJournalSizeBase: the size page of moving journals (one journal, or every
// journal of a task-item root): how many trees and leaves they hold and the
// bytes of the leaves they copy. Journals that are built are counted at
// once; until then the page says the journal is incomplete, and Complete
// builds them. A journal's own page is CChangeListPropDialog
// (ChangeListPropDialog.h).
#pragma once

#include "app/controlcenter/SizePageBase.h"

class CChangeList;
class CNNode;
class CTaskItemRoot;

class CJournalSizeBase : public CSizePageBase {
public:
    CJournalSizeBase(UINT nIDTemplate, CTaskItemRoot *pRoot, CWnd *pParentWnd = nullptr);
    // A journal page: the journal's task-item root, counting the journal alone.
    CJournalSizeBase(UINT nIDTemplate, CChangeList *pJournal, CWnd *pParentWnd = nullptr);

    BOOL OnInitDialog() override;
    // Builds what is not built, counts and shows; nothing when the build
    // was stopped.
    void CountAndShow();

protected:
    void OnComplete();
    void CountJournal(CChangeList &journal);
    void CountItem(CNNode &item);

    CChangeList *m_pJournal;
    CTaskItemRoot *m_pRoot;

    DECLARE_MESSAGE_MAP()
};

// Dialog 189 "Task Item Root Properties".
class CTaskItemRootPropDialog : public CJournalSizeBase {
public:
    explicit CTaskItemRootPropDialog(CTaskItemRoot *pRoot, CWnd *pParentWnd = nullptr);
};
