// CControlCenterHost: the Control Center's side of the engine's window
// host. The project items open their snapshot and journal windows through
// the snapshot and journal document templates, and bring them to the front
// or close them through their documents.
#pragma once

#include "platform/framework/window/WindowHalf.h"

#include "engine/snapshot/UIWindowHost.h"

class CBxDocTemplate;

class CControlCenterHost : public CUIWindowHost {
public:
    CControlCenterHost(CBxDocTemplate *pSnapshotTemplate, CBxDocTemplate *pJournalTemplate);

    void ActivateDocument(CDocument *pDoc) override;
    void CloseDocument(CDocument *pDoc) override;
    void OpenSnapshotWindow(CNVTree *pNode, CTreeBranch *pBranch, CTreeRoot *pRoot, CUIRoot *pItem,
                            LPCSTR lpszTitle) override;
    void OpenJournalWindow(CChangeList *pJournal, CTreeType *pType, CUIRoot *pItem, LPCSTR lpszTitle) override;
    void OpenTaskJournalWindow(CTaskItemRoot *pRoot, int nSelector, CUIRoot *pItem, LPCSTR lpszTitle) override;
    BOOL PromptSaveJournal(CString &rPath) override;
    void ShowTaskProperties(CTask *pTask) override;

    void ShowTreeRootProperties(CTreeRoot *pRoot) override;
    void ShowCategoryProperties(CTreeRoot *pRoot) override;
    void ShowBranchProperties(CTreeBranch *pBranch) override;

private:
    CBxDocTemplate *m_pSnapshotTemplate;
    CBxDocTemplate *m_pJournalTemplate;
};
