// CControlCenterHost: the Control Center's window host. The project items
// open their snapshot and journal windows through the snapshot and journal
// document templates, and bring them to the front or close them through
// their documents; their property dialogs are the base's.
#pragma once

#include "platform/framework/window/WindowHalf.h"

#include "app/controlcenter/PropertyDialogHost.h"

class CBxDocTemplate;

class CControlCenterHost : public CPropertyDialogHost {
public:
    CControlCenterHost(CBxDocTemplate *pSnapshotTemplate, CBxDocTemplate *pJournalTemplate);

    void ActivateDocument(CDocument *pDoc) override;
    void CloseDocument(CDocument *pDoc) override;
    void OpenSnapshotWindow(CNVTree *pNode, CTreeBranch *pBranch, CTreeRoot *pRoot, CUIRoot *pItem,
                            LPCSTR lpszTitle) override;
    void OpenJournalWindow(CChangeList *pJournal, CTreeType *pType, CUIRoot *pItem, LPCSTR lpszTitle) override;
    void OpenTaskJournalWindow(CTaskItemRoot *pRoot, int nSelector, CUIRoot *pItem, LPCSTR lpszTitle) override;
    BOOL PromptSaveJournal(CString &rPath) override;

private:
    CBxDocTemplate *m_pSnapshotTemplate;
    CBxDocTemplate *m_pJournalTemplate;
};
