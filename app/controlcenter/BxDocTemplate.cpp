/*
 * Ties the program's document types to the project. A path that reaches a template's
 * OpenDocumentFile goes to m_pProject, which is null until SetProject is called; until then the
 * path is not loaded. Windows take the other way: the three public Open methods differ only in the
 * initialiser they pass to OpenWindow. The file prompts are callbacks that hold plain template
 * pointers, so they have to be taken away before the templates are destroyed.
 */
#include "app/controlcenter/BxDocTemplate.h"
#include "app/controlcenter/ChildFrame.h"
#include "app/controlcenter/ControlCenterRes.h"
#include "app/controlcenter/LeftView.h"
#include "app/controlcenter/LogDoc.h"
#include "app/controlcenter/LogView.h"
#include "app/controlcenter/Project.h"
#include "app/controlcenter/RuleSetFilePrompt.h"
#include "app/controlcenter/SimpleFrame.h"
#include "app/controlcenter/TolvaDoc.h"
#include "app/controlcenter/TransferPrompts.h"

#include "engine/tasks/ChangeList.h"

IMPLEMENT_DYNAMIC(CBxDocTemplate, CMultiDocTemplate)

CBxDocTemplate::CBxDocTemplate(UINT nIDResource, CRuntimeClass *pDocClass, CRuntimeClass *pFrameClass,
                               CRuntimeClass *pViewClass)
    : CMultiDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass), m_pProject(nullptr)
{
}

BOOL CBxDocTemplate::PromptFileName(CString &rPath, UINT nIDSTitle, DWORD dwFlags, BOOL bOpen)
{
    CWinApp *pApp = AfxGetApp();
    // Passing this template limits the dialog to its own filter. Without an application object the
    // answer is FALSE, as for a cancelled dialog.
    return pApp && pApp->DoPromptFileName(rPath, nIDSTitle, dwFlags, bOpen, this);
}

BOOL CBxDocTemplate::PromptSaveFileName(CString &rPath)
{
    return PromptFileName(rPath, AFX_IDS_SAVEFILE, OFN_HIDEREADONLY, FALSE);
}

BOOL CBxDocTemplate::PromptOpenFileName(CString &rPath)
{
    return PromptFileName(rPath, AFX_IDS_OPENFILE, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, TRUE);
}

CString CBxDocTemplate::GetDefaultExtension() const
{
    CString ext;
    // A document string without this part leaves the extension empty.
    GetDocString(ext, filterExt);
    return ext;
}

void CBxDocTemplate::InstallFilePrompts(CBxDocTemplate *pSnapshot, CBxDocTemplate *pVan, CBxDocTemplate *pRuleSet)
{
    // The snapshot and van kinds share one callback, so it is installed only with both templates;
    // if either is null, both kinds lose their prompt. The rule-set prompt is decided separately.
    if (pSnapshot && pVan) {
        SetDocumentFilePrompt([pSnapshot, pVan](CWnd *, TransferDocKind kind, BOOL bOpen, CString &path) {
            // Any kind other than transferDocVan gets the snapshot template.
            return (kind == transferDocVan ? pVan : pSnapshot)->PromptFileName(bOpen, path);
        });
    } else {
        SetDocumentFilePrompt(nullptr);
    }
    if (pRuleSet)
        SetRuleSetFilePrompt([pRuleSet](CWnd *, BOOL bOpen, CString &path) { return pRuleSet->PromptFileName(bOpen, path); });
    else
        SetRuleSetFilePrompt(nullptr);
}

CDocument *CBxDocTemplate::CreateDocumentChecked()
{
    CDocument *pDoc = CreateNewDocument();
    if (!pDoc)
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
    return pDoc;
}

CFrameWnd *CBxDocTemplate::CreateFrameChecked(CDocument *pDoc)
{
    // A frame that fails half-way may destroy a view it has already made, and losing its last view
    // deletes an auto-delete document. With the flag off the document survives, so the delete
    // below happens exactly once.
    BOOL bAutoDelete = pDoc->m_bAutoDelete;
    pDoc->m_bAutoDelete = FALSE;
    CFrameWnd *pFrame = CreateNewFrame(pDoc, nullptr);
    pDoc->m_bAutoDelete = bAutoDelete;
    if (!pFrame) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        // After a null result the caller must not touch pDoc again.
        delete pDoc;
    }
    return pFrame;
}

// The cast to Doc is unchecked, so each caller must name the document class its template was built
// with: CLogDoc for the journal template, CTolvaDoc for the snapshot template. The initialiser
// runs before this returns, which is why the callers' lambdas may capture by reference.
template <class Doc, class Init>
CDocument *CBxDocTemplate::OpenWindow(Init init, LPCSTR lpszTitle)
{
    CDocument *pDoc = CreateDocumentChecked();
    if (!pDoc)
        return nullptr;
    CFrameWnd *pFrame = CreateFrameChecked(pDoc);
    if (!pFrame)
        return nullptr;
    if (!init(static_cast<Doc *>(pDoc))) {
        // The document is not deleted here: its auto-delete flag is back on, so it goes with the
        // last view when the frame is destroyed.
        pFrame->DestroyWindow();
        return nullptr;
    }
    pDoc->SetTitle(lpszTitle);
    // This triggers the views' first update, so the document must already be initialised.
    InitialUpdateFrame(pFrame, pDoc, TRUE);
    return pDoc;
}

CDocument *CBxDocTemplate::OpenJournalWindow(CChangeList *pJournal, CTreeType *pType, CUIRoot *pItem,
                                             LPCSTR lpszTitle)
{
    // Hands over the address of the journal's own change list, not a copy.
    return OpenWindow<CLogDoc>([&](CLogDoc *pDoc) { return pDoc->InitJournal(&pJournal->GetChanges(), pType, pItem); },
                               lpszTitle);
}

CDocument *CBxDocTemplate::OpenTaskJournalWindow(CTaskItemRoot *pRoot, int nSelector, CUIRoot *pItem,
                                                 LPCSTR lpszTitle)
{
    return OpenWindow<CLogDoc>([&](CLogDoc *pDoc) { return pDoc->InitTaskJournal(pRoot, nSelector, pItem); },
                               lpszTitle);
}

CDocument *CBxDocTemplate::OpenSnapshotWindow(CNVTree *pTopNode, CTreeBranch *pBranch, CTreeRoot *pRoot,
                                              CUIRoot *pItem, LPCSTR lpszTitle)
{
    return OpenWindow<CTolvaDoc>([&](CTolvaDoc *pDoc) { return pDoc->Init(pTopNode, pBranch, pRoot, pItem); },
                                 lpszTitle);
}

// ---- the four kinds

CLstDocTemplate::CLstDocTemplate()
    : CBxDocTemplate(IDR_JOURNAL, RUNTIME_CLASS(CLogDoc), RUNTIME_CLASS(CSimpleFrame), RUNTIME_CLASS(CLogView))
{
}

CDocument *CLstDocTemplate::OpenDocumentFile(LPCSTR lpszPathName, BOOL)
{
    if (m_pProject)
        m_pProject->LoadJournalFile(lpszPathName);
    // Null comes back whether or not the project took the file, so the result tells a caller
    // nothing about success.
    return nullptr;
}

CMssDocTemplate::CMssDocTemplate()
    : CBxDocTemplate(IDR_SNAPSHOT, RUNTIME_CLASS(CTolvaDoc), RUNTIME_CLASS(CChildFrame), RUNTIME_CLASS(CLeftView))
{
}

CDocument *CMssDocTemplate::OpenDocumentFile(LPCSTR lpszPathName, BOOL)
{
    if (m_pProject)
        m_pProject->AddMachineFromFile(lpszPathName);
    return nullptr;
}

CVanDocTemplate::CVanDocTemplate()
    : CBxDocTemplate(IDR_VAN, RUNTIME_CLASS(CLogDoc), RUNTIME_CLASS(CSimpleFrame), RUNTIME_CLASS(CLogView))
{
}

CDocument *CVanDocTemplate::OpenDocumentFile(LPCSTR lpszPathName, BOOL)
{
    // The path is an insert: a "%1" in a file name stays as it is.
    CString question;
    question.FormatMessage(IDS_CONFIRM_UNLOAD_VAN, lpszPathName);
    // The conditions run in order: a No stops before the project is touched, and the result is
    // reported only when UnloadVanFromFile returns true.
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) == IDYES && m_pProject &&
        m_pProject->UnloadVanFromFile(lpszPathName))
        m_pProject->ReportUnloadResult();
    return nullptr;
}

CRulDocTemplate::CRulDocTemplate()
    : CBxDocTemplate(IDR_RULESET, RUNTIME_CLASS(CLogDoc), RUNTIME_CLASS(CSimpleFrame), RUNTIME_CLASS(CLogView))
{
}

CDocument *CRulDocTemplate::OpenDocumentFile(LPCSTR lpszPathName, BOOL)
{
    if (m_pProject)
        m_pProject->OpenRuleSet(lpszPathName);
    return nullptr;
}
