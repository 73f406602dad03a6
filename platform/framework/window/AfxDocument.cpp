/*
 * Keeps a document's views, path, title and modified state together, and runs loading, saving and
 * closing. Views join by AddView and leave by RemoveView, and both end in OnChangedViewList, which
 * closes the document when the last view is gone. OnCloseDocument works from the other side: it
 * destroys the frames, clears the contents and, if m_bAutoDelete is set, deletes the object.
 * m_bClosing keeps these two paths from starting each other again. Reading and writing both go
 * through Serialize, with exceptions turned into a message and FALSE.
 */
#include "platform/framework/window/AfxDocument.h"
#include "platform/framework/window/AfxDocTemplate.h"
#include "platform/framework/window/AfxView.h"

#include "platform/framework/AfxArchive.h"
#include "platform/framework/AfxException.h"
#include "platform/framework/AfxFile.h"
#include "platform/framework/AfxMsgBox.h"
#include "platform/framework/AfxPosition.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
    ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
END_MESSAGE_MAP()

CDocument::CDocument() : m_bAutoDelete(TRUE), m_pDocTemplate(nullptr), m_bModified(FALSE), m_bClosing(FALSE) {}

CDocument::~CDocument()
{
    // Views that outlive their document forget it.
    for (CView *pView : m_viewList)
        pView->m_pDocument = nullptr;
    // Takes the document off the template's list, which would otherwise keep a dangling pointer.
    if (m_pDocTemplate)
        m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(LPCSTR lpszTitle)
{
    m_strTitle = lpszTitle;
    UpdateFrameCounts();
}

void CDocument::SetPathName(LPCSTR lpszPathName, BOOL)
{
    char full[MAX_PATH];
    DWORD n = ::GetFullPathNameA(lpszPathName, MAX_PATH, full, nullptr);
    m_strPathName = n && n < MAX_PATH ? CString(full) : CString(lpszPathName);
    // The title is the file's name.
    int slash = std::max(m_strPathName.ReverseFind('\\'), m_strPathName.ReverseFind('/'));
    // For "C:\docs\a.txt" the last slash is at 7 and the title is "a.txt"; with no slash the
    // result is -1, and Mid(0) keeps the whole name.
    SetTitle(m_strPathName.Mid(slash + 1));
}

void CDocument::AddView(CView *pView)
{
    if (std::find(m_viewList.begin(), m_viewList.end(), pView) != m_viewList.end())
        return;
    m_viewList.push_back(pView);
    pView->m_pDocument = this;
    OnChangedViewList();
}

void CDocument::RemoveView(CView *pView)
{
    auto it = std::find(m_viewList.begin(), m_viewList.end(), pView);
    if (it == m_viewList.end())
        return;
    m_viewList.erase(it);
    pView->m_pDocument = nullptr;
    // This may close and delete the document when the last view has left, so nothing here may
    // touch a member afterwards.
    OnChangedViewList();
}

POSITION CDocument::GetFirstViewPosition() const
{
    return AfxFirstPosition(m_viewList);
}

CView *CDocument::GetNextView(POSITION &rPosition) const
{
    return AfxNextAtPosition(m_viewList, rPosition);
}

void CDocument::UpdateAllViews(CView *pSender, LPARAM lHint, CObject *pHint)
{
    // A view's update may add or remove views: work on a copy.
    std::vector<CView *> views = m_viewList;
    // The second test skips views that an earlier update removed, whose pointers in the copy may
    // be dead. Views added during the pass are not called, and a null pSender updates them all.
    for (CView *pView : views)
        if (pView != pSender && std::find(m_viewList.begin(), m_viewList.end(), pView) != m_viewList.end())
            pView->OnUpdate(pSender, lHint, pHint);
}

void CDocument::OnChangedViewList()
{
    if (m_viewList.empty() && m_bAutoDelete && !m_bClosing)
        OnCloseDocument();
    else
        UpdateFrameCounts();
}

void CDocument::UpdateFrameCounts()
{
    std::vector<CFrameWnd *> frames;
    for (CView *pView : m_viewList) {
        // A view without a window has no parent frame to look up.
        CFrameWnd *pFrame = pView->m_hWnd ? pView->GetParentFrame() : nullptr;
        // Several views can share a frame, whose title needs refreshing only once.
        if (pFrame && std::find(frames.begin(), frames.end(), pFrame) == frames.end())
            frames.push_back(pFrame);
    }
    for (CFrameWnd *pFrame : frames)
        pFrame->OnUpdateFrameTitle(TRUE);
}

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    // The title is left alone, as CMultiDocTemplate sets the default one before this call.
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCSTR lpszPathName)
{
    CFileException fe;
    CFile file;
    if (!file.Open(lpszPathName, CFile::modeRead | CFile::shareDenyWrite, &fe)) {
        fe.ReportError();
        return FALSE;
    }
    // Clearing waits until the file is open, so a file that cannot be opened leaves the present
    // contents untouched.
    DeleteContents();
    try {
        CArchive ar(&file, CArchive::load);
        Serialize(ar);
        ar.Close();
    } catch (CException *e) {
        // Abort closes the file without throwing, which a handler needs; the contents are then
        // cleared so that no half-read document remains.
        file.Abort();
        DeleteContents();
        e->ReportError(MB_OK, AFX_IDP_FAILED_TO_OPEN_DOC);
        e->Delete();
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCSTR lpszPathName)
{
    CFileException fe;
    CFile file;
    if (!file.Open(lpszPathName, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive, &fe)) {
        fe.ReportError();
        return FALSE;
    }
    try {
        CArchive ar(&file, CArchive::store);
        Serialize(ar);
        // Closing the archive writes out its buffer, so it must come before the file is closed.
        // Both stay inside the try so that a late write error is reported and the modified flag is
        // not cleared.
        ar.Close();
        file.Close();
    } catch (CException *e) {
        file.Abort();
        e->ReportError(MB_OK, AFX_IDP_FAILED_TO_SAVE_DOC);
        e->Delete();
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

// May end in "delete this", so a caller must not use the document afterwards unless it knows
// m_bAutoDelete was off.
void CDocument::OnCloseDocument()
{
    if (m_bClosing)
        return;
    m_bClosing = TRUE;
    // Each frame takes its views with it; a frame shared by two views goes once.
    while (!m_viewList.empty()) {
        CView *pView = m_viewList.front();
        CFrameWnd *pFrame = pView->m_hWnd ? pView->GetParentFrame() : nullptr;
        if (pFrame) {
            PreCloseFrame(pFrame);
            pFrame->DestroyWindow();
        } else if (pView->m_hWnd) {
            pView->DestroyWindow();
        }
        // A view whose window is already gone only leaves the list.
        if (!m_viewList.empty() && m_viewList.front() == pView)
            RemoveView(pView);
    }
    DeleteContents();
    // Reset for a document that stays alive, which can then be given views and closed again.
    m_bClosing = FALSE;
    if (m_bAutoDelete)
        delete this;
}

// Runs for a new document, before a load, after a failed one and on closing, so an override must
// cope with contents that are already empty.
void CDocument::DeleteContents() {}

void CDocument::OnFileClose()
{
    if (SaveModified())
        OnCloseDocument();
}

BOOL CDocument::CanCloseFrame(CFrameWnd *pFrameArg)
{
    // Another frame of this document keeps it open: nothing to save yet.
    for (CView *pView : m_viewList) {
        CFrameWnd *pFrame = pView->GetParentFrame();
        if (pFrame && pFrame != pFrameArg)
            return TRUE;
    }
    return SaveModified();
}

// Agrees whatever m_bModified says, so a FALSE that stops a close can come only from an override.
BOOL CDocument::SaveModified()
{
    return TRUE;
}

void CDocument::PreCloseFrame(CFrameWnd *) {}

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void *pExtra, AFX_CMDHANDLERINFO *pHandlerInfo)
{
    // The document's own handlers win over the template's.
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocTemplate && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
