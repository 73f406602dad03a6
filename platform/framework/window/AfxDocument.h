// CDocument: the data a group of views shows. It keeps its views, its title
// and path, and its template. OnCloseDocument destroys the frames of its
// views and, when it deletes itself (m_bAutoDelete, the default), the
// document; a document whose last view goes closes the same way, and so does
// the Close command. Commands its views pass on reach it and then its
// template.
#pragma once

#include "platform/framework/window/WindowHalf.h"

#include "platform/framework/window/AfxWnd.h"

#include <vector>

class CView;

class CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)
public:
    CDocument();
    ~CDocument() override;

    const CString &GetTitle() const { return m_strTitle; }
    virtual void SetTitle(LPCSTR lpszTitle);
    const CString &GetPathName() const { return m_strPathName; }
    virtual void SetPathName(LPCSTR lpszPathName, BOOL bAddToMRU = TRUE);
    CDocTemplate *GetDocTemplate() const { return m_pDocTemplate; }
    virtual BOOL IsModified() { return m_bModified; }
    virtual void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }

    // Views.
    void AddView(CView *pView);
    void RemoveView(CView *pView);
    POSITION GetFirstViewPosition() const;
    CView *GetNextView(POSITION &rPosition) const;
    // Every view but the sender gets OnUpdate.
    void UpdateAllViews(CView *pSender, LPARAM lHint = 0, CObject *pHint = nullptr);
    // A view came or went: without views, a self-deleting document closes.
    virtual void OnChangedViewList();
    // The frames of its views get the document's title.
    void UpdateFrameCounts();

    virtual BOOL OnNewDocument();
    // Reads the file through Serialize; a failure shows its message.
    virtual BOOL OnOpenDocument(LPCSTR lpszPathName);
    virtual BOOL OnSaveDocument(LPCSTR lpszPathName);
    // Destroys its views' frames, then its contents, then itself (m_bAutoDelete).
    virtual void OnCloseDocument();
    virtual void DeleteContents();
    virtual BOOL CanCloseFrame(CFrameWnd *pFrame);
    // TRUE when the document may go (it is not modified, here).
    virtual BOOL SaveModified();
    virtual void PreCloseFrame(CFrameWnd *pFrame);

    BOOL OnCmdMsg(UINT nID, int nCode, void *pExtra, AFX_CMDHANDLERINFO *pHandlerInfo) override;
    // Close (ID_FILE_CLOSE): the document and its windows go.
    afx_msg void OnFileClose();

    BOOL m_bAutoDelete;
    CDocTemplate *m_pDocTemplate;

protected:
    CString m_strTitle;
    CString m_strPathName;
    BOOL m_bModified;
    std::vector<CView *> m_viewList;
    BOOL m_bClosing;

    DECLARE_MESSAGE_MAP()
};
