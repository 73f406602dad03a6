/*
 * Ties a document class to its frame and view classes and builds the three together for each file
 * opened. LoadTemplate has to run first, since matching, filters and default titles read the
 * document string it loads. MatchDocType rates a path, and OpenDocumentFile then makes the
 * document, its frame and view, fills the document and lastly updates the views. The link between
 * template and document has two ends, m_docList and the document's m_pDocTemplate, which
 * AddDocument and RemoveDocument keep in step. Templates do not own their documents: a document
 * takes itself off the list when it is destroyed.
 */
#include "platform/framework/window/AfxDocTemplate.h"
#include "platform/framework/window/AfxView.h"

#include "platform/framework/AfxMsgBox.h"
#include "platform/framework/AfxPosition.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)

CDocTemplate::CDocTemplate(UINT nIDResource, CRuntimeClass *pDocClass, CRuntimeClass *pFrameClass,
                           CRuntimeClass *pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass), m_pViewClass(pViewClass)
{
}

CDocTemplate::~CDocTemplate() {}

void CDocTemplate::LoadTemplate()
{
    if (m_strDocStrings.IsEmpty())
        m_strDocStrings.LoadString(m_nIDResource);
}

// The enum value is the field's position in the "\n"-separated string, so the enum's order must
// match the resource. In "App\nText\nText\nText (*.txt)\n.txt", filterExt is 4 and gives ".txt".
BOOL CDocTemplate::GetDocString(CString &rString, DocStringIndex index) const
{
    return AfxExtractSubString(rString, m_strDocStrings, static_cast<int>(index));
}

void CDocTemplate::AddDocument(CDocument *pDoc)
{
    pDoc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument *pDoc)
{
    // A document that has since been added to another template keeps its newer link.
    if (pDoc->m_pDocTemplate == this)
        pDoc->m_pDocTemplate = nullptr;
}

CDocument *CDocTemplate::CreateNewDocument()
{
    CDocument *pDoc = static_cast<CDocument *>(AfxCreateObjectOfKind(m_pDocClass, RUNTIME_CLASS(CDocument)));
    // The call is virtual, so a CMultiDocTemplate also puts the document on its list here.
    if (pDoc)
        AddDocument(pDoc);
    return pDoc;
}

CFrameWnd *CDocTemplate::CreateNewFrame(CDocument *pDoc, CFrameWnd *pOther)
{
    // The context tells the frame which view class to create and which document to attach it to.
    // It lives on the stack, so its address must not be kept after LoadFrame returns.
    CCreateContext context = {};
    context.m_pCurrentFrame = pOther;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    CFrameWnd *pFrame = static_cast<CFrameWnd *>(AfxCreateObjectOfKind(m_pFrameClass, RUNTIME_CLASS(CFrameWnd)));
    if (!pFrame)
        return nullptr;
    // A frame that cannot be made is gone with its window.
    if (!pFrame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context))
        return nullptr;
    return pFrame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd *pFrame, CDocument *pDoc, BOOL bMakeVisible)
{
    pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

// Expects a full path, as the comparison with open documents is by text, ignoring case. Untitled
// documents have an empty path and are skipped.
CDocTemplate::Confidence CDocTemplate::MatchDocType(LPCSTR lpszPathName, CDocument *&rpDocMatch)
{
    rpDocMatch = nullptr;
    for (POSITION pos = GetFirstDocPosition(); pos;) {
        CDocument *pDoc = GetNextDoc(pos);
        if (!pDoc->GetPathName().IsEmpty() && pDoc->GetPathName().CompareNoCase(lpszPathName) == 0) {
            rpDocMatch = pDoc;
            return yesAlreadyOpen;
        }
    }
    CString ext;
    if (GetDocString(ext, filterExt) && !ext.IsEmpty()) {
        CString path(lpszPathName);
        int dot = path.ReverseFind('.');
        // The dot must come after the last backslash to start an extension: in "C:\v1.2\readme"
        // the dot is at 5 and the backslash at 7, so the file has none.
        if (dot >= 0 && dot > path.ReverseFind('\\') && path.Mid(dot).CompareNoCase(ext) == 0)
            return yesAttemptNative;
    }
    // Any other file is still accepted, which lets the manager fall back on its first template.
    return yesAttemptForeign;
}

void CDocTemplate::CloseAllDocuments(BOOL)
{
    // Starts again from the front each time, because closing a document changes the list and would
    // spoil a kept position.
    while (POSITION pos = GetFirstDocPosition()) {
        CDocument *pDoc = GetNextDoc(pos);
        // Read before the close, since OnCloseDocument deletes a document that has the flag set
        // and pDoc is then gone.
        BOOL bAutoDelete = pDoc->m_bAutoDelete;
        pDoc->OnCloseDocument();
        // A document that stays must leave the list, or the loop would not end.
        if (!bAutoDelete)
            RemoveDocument(pDoc);
    }
}

BOOL CDocTemplate::SaveAllModified()
{
    for (POSITION pos = GetFirstDocPosition(); pos;)
        if (!GetNextDoc(pos)->SaveModified())
            return FALSE;
    return TRUE;
}

// ----- CMultiDocTemplate -----

CMultiDocTemplate::CMultiDocTemplate(UINT nIDResource, CRuntimeClass *pDocClass, CRuntimeClass *pFrameClass,
                                     CRuntimeClass *pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass), m_hMenuShared(nullptr), m_hAccelTable(nullptr),
      m_nUntitledCount(0)
{
}

CMultiDocTemplate::~CMultiDocTemplate()
{
    // Documents may outlive the template; without this their destructor would call RemoveDocument
    // on a deleted object.
    for (CDocument *pDoc : m_docList)
        pDoc->m_pDocTemplate = nullptr;
    if (m_hMenuShared)
        ::DestroyMenu(m_hMenuShared);
}

void CMultiDocTemplate::LoadTemplate()
{
    CDocTemplate::LoadTemplate();
    HINSTANCE hInst = AfxGetResourceHandle();
    // Handles already loaded are kept, so calling this again does not leak a menu.
    if (!m_hMenuShared)
        m_hMenuShared = ::LoadMenuA(hInst, MAKEINTRESOURCEA(m_nIDResource));
    if (!m_hAccelTable)
        m_hAccelTable = ::LoadAcceleratorsA(hInst, MAKEINTRESOURCEA(m_nIDResource));
}

void CMultiDocTemplate::AddDocument(CDocument *pDoc)
{
    CDocTemplate::AddDocument(pDoc);
    if (std::find(m_docList.begin(), m_docList.end(), pDoc) == m_docList.end())
        m_docList.push_back(pDoc);
}

void CMultiDocTemplate::RemoveDocument(CDocument *pDoc)
{
    CDocTemplate::RemoveDocument(pDoc);
    m_docList.erase(std::remove(m_docList.begin(), m_docList.end(), pDoc), m_docList.end());
}

POSITION CMultiDocTemplate::GetFirstDocPosition() const
{
    return AfxFirstPosition(m_docList);
}

CDocument *CMultiDocTemplate::GetNextDoc(POSITION &rPos) const
{
    return AfxNextAtPosition(m_docList, rPos);
}

void CMultiDocTemplate::SetDefaultTitle(CDocument *pDocument)
{
    CString title;
    if (!GetDocString(title, docName) || title.IsEmpty())
        title.LoadString(AFX_IDS_UNTITLED);
    CString numbered;
    // The count starts at 0 and is raised before use, so a docName of "Text" gives "Text1", then
    // "Text2". Numbers are not reused when documents close.
    numbered.Format("%s%u", static_cast<LPCSTR>(title), ++m_nUntitledCount);
    pDocument->SetTitle(numbered);
}

CDocument *CMultiDocTemplate::OpenDocumentFile(LPCSTR lpszPathName, BOOL bMakeVisible)
{
    CDocument *pDoc = CreateNewDocument();
    if (!pDoc) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        return nullptr;
    }
    // The frame must not take the document with it if it fails half-way.
    BOOL bAutoDelete = pDoc->m_bAutoDelete;
    // With the flag set, a failing frame whose view leaves the list would make OnChangedViewList
    // delete the document, and the delete below would be a second one.
    pDoc->m_bAutoDelete = FALSE;
    CFrameWnd *pFrame = CreateNewFrame(pDoc, nullptr);
    pDoc->m_bAutoDelete = bAutoDelete;
    if (!pFrame) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        delete pDoc;
        return nullptr;
    }
    if (!lpszPathName) {
        // The title comes first so that an OnNewDocument override can still replace it.
        SetDefaultTitle(pDoc);
        if (!pDoc->OnNewDocument()) {
            // The flag is restored by now, so the document goes when the frame's last view leaves
            // its list; pDoc must not be used or deleted after this.
            pFrame->DestroyWindow();
            return nullptr;
        }
    } else {
        if (!pDoc->OnOpenDocument(lpszPathName)) {
            pFrame->DestroyWindow();
            return nullptr;
        }
        // The path is stored only after a successful load, so Serialize cannot rely on GetPathName
        // for the file being read.
        pDoc->SetPathName(lpszPathName);
    }
    // Comes last because the views' first update needs the document's contents in place.
    InitialUpdateFrame(pFrame, pDoc, bMakeVisible);
    return pDoc;
}
