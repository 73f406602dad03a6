/*
 * Passes window requests on to two document templates, or to the document concerned. Snapshot
 * windows go to one template; both kinds of journal window and the save prompt go to the other.
 * The template pointers are used without a test, so both must be valid for as long as requests can
 * arrive.
 */
#include "app/controlcenter/ControlCenterHost.h"
#include "app/controlcenter/BxDocTemplate.h"

CControlCenterHost::CControlCenterHost(CBxDocTemplate *pSnapshotTemplate, CBxDocTemplate *pJournalTemplate)
    : m_pSnapshotTemplate(pSnapshotTemplate), m_pJournalTemplate(pJournalTemplate)
{
}

void CControlCenterHost::ActivateDocument(CDocument *pDoc)
{
    // The frame is found through the document's first view; without a view or a frame nothing
    // happens.
    POSITION pos = pDoc->GetFirstViewPosition();
    CView *pView = pos ? pDoc->GetNextView(pos) : nullptr;
    if (CFrameWnd *pFrame = pView ? pView->GetParentFrame() : nullptr)
        pFrame->ActivateFrame();
}

void CControlCenterHost::CloseDocument(CDocument *pDoc)
{
    pDoc->OnCloseDocument();
}

void CControlCenterHost::OpenSnapshotWindow(CNVTree *pNode, CTreeBranch *pBranch, CTreeRoot *pRoot, CUIRoot *pItem,
                                            LPCSTR lpszTitle)
{
    m_pSnapshotTemplate->OpenSnapshotWindow(pNode, pBranch, pRoot, pItem, lpszTitle);
}

void CControlCenterHost::OpenJournalWindow(CChangeList *pJournal, CTreeType *pType, CUIRoot *pItem,
                                           LPCSTR lpszTitle)
{
    m_pJournalTemplate->OpenJournalWindow(pJournal, pType, pItem, lpszTitle);
}

void CControlCenterHost::OpenTaskJournalWindow(CTaskItemRoot *pRoot, int nSelector, CUIRoot *pItem,
                                               LPCSTR lpszTitle)
{
    m_pJournalTemplate->OpenTaskJournalWindow(pRoot, nSelector, pItem, lpszTitle);
}

BOOL CControlCenterHost::PromptSaveJournal(CString &rPath)
{
    return m_pJournalTemplate->PromptSaveFileName(rPath);
}
