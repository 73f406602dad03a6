// CDocTemplate: one kind of document, with its frame and view classes and
// one resource id: the document string (window title, document name, new
// file name, filter name, filter extension, registry type id and name,
// separated by "\n") and the menu and accelerators its frames show.
// CMultiDocTemplate opens any number of documents, each in MDI frames.
#pragma once

#include "platform/framework/window/WindowHalf.h"

#include "platform/framework/window/AfxDocument.h"
#include "platform/framework/window/AfxFrameWnd.h"

class CDocTemplate : public CCmdTarget {
    DECLARE_DYNAMIC(CDocTemplate)
public:
    enum DocStringIndex { windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId, regFileTypeName };
    enum Confidence {
        noAttempt,
        maybeAttemptForeign,
        maybeAttemptNative,
        yesAttemptForeign,
        yesAttemptNative,
        yesAlreadyOpen
    };

    ~CDocTemplate() override;

    // Loads the document string and the shared menu and accelerators (the
    // document manager does it when the template is added).
    virtual void LoadTemplate();
    virtual BOOL GetDocString(CString &rString, DocStringIndex index) const;

    virtual void AddDocument(CDocument *pDoc);
    virtual void RemoveDocument(CDocument *pDoc);
    virtual POSITION GetFirstDocPosition() const = 0;
    virtual CDocument *GetNextDoc(POSITION &rPos) const = 0;

    // A new document of the template's class, added to it; null on failure.
    virtual CDocument *CreateNewDocument();
    // A new frame (with its view) for the document; null on failure.
    virtual CFrameWnd *CreateNewFrame(CDocument *pDoc, CFrameWnd *pOther);
    virtual void InitialUpdateFrame(CFrameWnd *pFrame, CDocument *pDoc, BOOL bMakeVisible = TRUE);
    // Opens the file (or, with none, a new document) in a new frame.
    virtual CDocument *OpenDocumentFile(LPCSTR lpszPathName, BOOL bMakeVisible = TRUE) = 0;
    // How well the file fits: already open, or by its extension.
    virtual Confidence MatchDocType(LPCSTR lpszPathName, CDocument *&rpDocMatch);
    virtual void SetDefaultTitle(CDocument *pDocument) = 0;
    virtual void CloseAllDocuments(BOOL bEndSession);
    virtual BOOL SaveAllModified();

    UINT m_nIDResource;
    CRuntimeClass *m_pDocClass;
    CRuntimeClass *m_pFrameClass;
    CRuntimeClass *m_pViewClass;
    CString m_strDocStrings;

protected:
    CDocTemplate(UINT nIDResource, CRuntimeClass *pDocClass, CRuntimeClass *pFrameClass, CRuntimeClass *pViewClass);
};

class CMultiDocTemplate : public CDocTemplate {
    DECLARE_DYNAMIC(CMultiDocTemplate)
public:
    CMultiDocTemplate(UINT nIDResource, CRuntimeClass *pDocClass, CRuntimeClass *pFrameClass,
                      CRuntimeClass *pViewClass);
    ~CMultiDocTemplate() override;

    void LoadTemplate() override;
    void AddDocument(CDocument *pDoc) override;
    void RemoveDocument(CDocument *pDoc) override;
    POSITION GetFirstDocPosition() const override;
    CDocument *GetNextDoc(POSITION &rPos) const override;
    CDocument *OpenDocumentFile(LPCSTR lpszPathName, BOOL bMakeVisible = TRUE) override;
    void SetDefaultTitle(CDocument *pDocument) override;

    HMENU m_hMenuShared;
    HACCEL m_hAccelTable;

protected:
    std::vector<CDocument *> m_docList;
    UINT m_nUntitledCount;
};
