// CBxDocTemplate: a document template of the program's file types. A
// template gives the file dialogs their filter and receives the files that
// arrive by the command line, the shell or a drop; none of them opens a
// window for a file: each kind hands its file to the project. Windows open
// only for project items: the journal template builds journal windows,
// the snapshot template snapshot windows.
#pragma once

#include "platform/framework/window/WindowHalf.h"

#include "platform/framework/window/FrameworkWnd.h"

class CChangeList;
class CNVTree;
class CProject;
class CTaskItemRoot;
class CTreeBranch;
class CTreeRoot;
class CTreeType;
class CUIRoot;

class CBxDocTemplate : public CMultiDocTemplate {
    DECLARE_DYNAMIC(CBxDocTemplate)
public:
    CBxDocTemplate(UINT nIDResource, CRuntimeClass *pDocClass, CRuntimeClass *pFrameClass,
                   CRuntimeClass *pViewClass);

    // The project that takes the files of this template's kind.
    void SetProject(CProject *pProject) { m_pProject = pProject; }

    // The file dialog with this template's filter, starting from rPath;
    // TRUE with the chosen path.
    BOOL PromptSaveFileName(CString &rPath);
    BOOL PromptOpenFileName(CString &rPath);
    // The filter's extension, with its dot (".qds").
    CString GetDefaultExtension() const;
    // The transfer dialogs' Browse asks the snapshot and van templates for
    // their files, the rule-set editor the rule-set template; null
    // templates take the prompts away again.
    static void InstallFilePrompts(CBxDocTemplate *pSnapshot, CBxDocTemplate *pVan, CBxDocTemplate *pRuleSet);
    BOOL PromptFileName(BOOL bOpen, CString &rPath) { return bOpen ? PromptOpenFileName(rPath) : PromptSaveFileName(rPath); }

    // A journal window over one built journal, or over the journals of a
    // task-item root; a snapshot window on a node (of a branch, or of the
    // whole tree with none). Each is the opening item's window, titled as
    // given; null (after the message) when it could not be made.
    CDocument *OpenJournalWindow(CChangeList *pJournal, CTreeType *pType, CUIRoot *pItem, LPCSTR lpszTitle);
    CDocument *OpenTaskJournalWindow(CTaskItemRoot *pRoot, int nSelector, CUIRoot *pItem, LPCSTR lpszTitle);
    CDocument *OpenSnapshotWindow(CNVTree *pTopNode, CTreeBranch *pBranch, CTreeRoot *pRoot, CUIRoot *pItem,
                                  LPCSTR lpszTitle);

protected:
    // A new document, or null after "Failed to create empty document.".
    CDocument *CreateDocumentChecked();
    // A frame for it (the document kept meanwhile), or null after the
    // message, with the document deleted.
    CFrameWnd *CreateFrameChecked(CDocument *pDoc);
    // Document, frame, initialisation, title, first update.
    template <class Doc, class Init>
    CDocument *OpenWindow(Init init, LPCSTR lpszTitle);
    BOOL PromptFileName(CString &rPath, UINT nIDSTitle, DWORD dwFlags, BOOL bOpen);

    CProject *m_pProject;
};

// The four kinds, in the order the program registers them.
class CLstDocTemplate : public CBxDocTemplate {
public:
    CLstDocTemplate();
    // Loads the journal list file into the project.
    CDocument *OpenDocumentFile(LPCSTR lpszPathName, BOOL bMakeVisible = TRUE) override;
};

class CMssDocTemplate : public CBxDocTemplate {
public:
    CMssDocTemplate();
    // Adds the computer of the snapshot file to the project.
    CDocument *OpenDocumentFile(LPCSTR lpszPathName, BOOL bMakeVisible = TRUE) override;
};

class CVanDocTemplate : public CBxDocTemplate {
public:
    CVanDocTemplate();
    // Unloads the van, when the user agrees.
    CDocument *OpenDocumentFile(LPCSTR lpszPathName, BOOL bMakeVisible = TRUE) override;
};

class CRulDocTemplate : public CBxDocTemplate {
public:
    CRulDocTemplate();
    // The rule set becomes the project's.
    CDocument *OpenDocumentFile(LPCSTR lpszPathName, BOOL bMakeVisible = TRUE) override;
};
