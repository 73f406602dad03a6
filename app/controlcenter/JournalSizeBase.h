// CJournalSizeBase: the size page of moving journals (one journal, or every
// journal of a task-item root): how many trees and leaves they hold and the
// bytes of the leaves they copy. Journals that are built are counted at
// once; Complete builds the others first.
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

// Dialog 190 "Change List Properties": also where the journal's items come
// from on the old computer and go to on the new one.
class CChangeListPropDialog : public CJournalSizeBase {
public:
    explicit CChangeListPropDialog(CChangeList *pJournal, CWnd *pParentWnd = nullptr);

    CString m_strOldLocation;
    CString m_strNewLocation;

protected:
    void DoDataExchange(CDataExchange *pDX) override;
};
