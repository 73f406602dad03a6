// CDocManager: the application's document templates and what works across
// them: opening a file with the template that fits it, the file dialogs'
// filters, closing every document. The application makes it with its first
// template (CWinApp::AddDocTemplate) and deletes it, with the templates,
// when it goes.
#pragma once

#include "platform/framework/window/WindowHalf.h"

#include "platform/framework/window/AfxDocTemplate.h"

class CDocManager : public CObject {
    DECLARE_DYNAMIC(CDocManager)
public:
    CDocManager();
    ~CDocManager() override;

    virtual void AddDocTemplate(CDocTemplate *pTemplate);
    POSITION GetFirstDocTemplatePosition() const;
    CDocTemplate *GetNextDocTemplate(POSITION &rPos) const;
    int GetDocumentCount() const;

    // The file dialog: title nIDSTitle, the template's filter (or every
    // template's) and "All Files (*.*)"; the template's extension is the default.
    virtual BOOL DoPromptFileName(CString &fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                                  CDocTemplate *pTemplate);
    // The full path to the best template: one that has it open, else one
    // whose extension it has, else the first.
    virtual CDocument *OpenDocumentFile(LPCSTR lpszFileName);
    virtual void CloseAllDocuments(BOOL bEndSession);
    virtual BOOL SaveAllModified();
    // A new document of the first template.
    virtual void OnFileNew();
    // The open dialog over every template, then the file.
    virtual void OnFileOpen();

protected:
    std::vector<CDocTemplate *> m_templateList;
};

// "Name (*.ext)\0*.ext\0" of the template added to rFilter; its extension
// (without the dot) into *pstrDefaultExt when one is asked for.
void AfxAppendFilterSuffix(CString &rFilter, CDocTemplate *pTemplate, CString *pstrDefaultExt);
