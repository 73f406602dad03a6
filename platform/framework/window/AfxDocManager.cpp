// The document manager, and the application's document members that go
// through it (declared with CWinApp in the framework's core).
#include "platform/framework/window/AfxDocManager.h"
#include "platform/framework/window/AfxFileDialog.h"
#include "platform/framework/window/AfxView.h"

#include "platform/framework/AfxMsgBox.h"
#include "platform/framework/AfxPosition.h"

IMPLEMENT_DYNAMIC(CDocManager, CObject)

namespace {

// The application goes: its templates (and their documents' links) and its DDE atoms.
void DestroyAppDocuments(CWinApp *pApp)
{
    // The manager's destructor deletes the templates, and CMultiDocTemplate's clears
    // m_pDocTemplate in the documents it still lists, so a document destroyed later does not call
    // into a dead template.
    delete pApp->m_pDocManager;
    pApp->m_pDocManager = nullptr;
    if (pApp->m_atomApp)
        ::GlobalDeleteAtom(pApp->m_atomApp);
    if (pApp->m_atomSystemTopic)
        ::GlobalDeleteAtom(pApp->m_atomSystemTopic);
    // Zeroed atoms are not released twice if this runs again, and EnableShellOpen can register
    // them anew.
    pApp->m_atomApp = pApp->m_atomSystemTopic = 0;
}

// Stores the same pointer each time, so whatever creates a manager or the atoms can call it
// without checking.
void InstallDestroyHook()
{
    AfxGetWindowHooks()->pfnDestroyApp = &DestroyAppDocuments;
}

} // namespace

// Leaves both outputs alone when the template lacks a filter name or extension, so such a template
// adds no entry to the file dialog. The name "Text (*.txt)" with the extension ".txt" appends
// "Text (*.txt)\0*.txt\0" and gives "txt" as the default extension.
void AfxAppendFilterSuffix(CString &rFilter, CDocTemplate *pTemplate, CString *pstrDefaultExt)
{
    CString ext, name;
    if (!pTemplate->GetDocString(ext, CDocTemplate::filterExt) || ext.IsEmpty() ||
        !pTemplate->GetDocString(name, CDocTemplate::filterName) || name.IsEmpty())
        return;
    if (pstrDefaultExt)
        *pstrDefaultExt = ext[0] == '.' ? ext.Mid(1) : ext;
    rFilter += name;
    rFilter += '\0';
    rFilter += '*';
    rFilter += ext;
    rFilter += '\0';
}

CDocManager::CDocManager() {}

CDocManager::~CDocManager()
{
    for (CDocTemplate *pTemplate : m_templateList)
        delete pTemplate;
}

// Takes ownership: the destructor deletes each entry, so a template must come from new and be
// added once. The order counts, as the first template serves OnFileNew and wins ties in
// OpenDocumentFile.
void CDocManager::AddDocTemplate(CDocTemplate *pTemplate)
{
    pTemplate->LoadTemplate();
    m_templateList.push_back(pTemplate);
}

POSITION CDocManager::GetFirstDocTemplatePosition() const
{
    return AfxFirstPosition(m_templateList);
}

CDocTemplate *CDocManager::GetNextDocTemplate(POSITION &rPos) const
{
    return AfxNextAtPosition(m_templateList, rPos);
}

int CDocManager::GetDocumentCount() const
{
    int count = 0;
    for (CDocTemplate *pTemplate : m_templateList)
        for (POSITION pos = pTemplate->GetFirstDocPosition(); pos; pTemplate->GetNextDoc(pos))
            ++count;
    return count;
}

// fileName is the name the dialog starts with; it is replaced only on IDOK, so a cancelled dialog
// leaves it as it was.
BOOL CDocManager::DoPromptFileName(CString &fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                                   CDocTemplate *pTemplate)
{
    CFileDialog dlg(bOpenFileDialog, nullptr, fileName, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
    dlg.m_ofn.Flags |= lFlags;
    CString filter;
    CString defaultExt;
    if (pTemplate)
        AfxAppendFilterSuffix(filter, pTemplate, &defaultExt);
    else
        for (CDocTemplate *p : m_templateList)
            AfxAppendFilterSuffix(filter, p, nullptr);
    CString all;
    all.LoadString(AFX_IDS_ALLFILTER);
    filter += all;
    filter += '\0';
    filter += "*.*";
    // The filter list must end in two null characters: this one and the string's own terminator.
    filter += '\0';
    dlg.m_strFilter = filter;
    // The m_ofn pointers refer to the dialog's own strings, so each string is set before its
    // pointer is taken and must not change until DoModal returns.
    dlg.m_ofn.lpstrFilter = dlg.m_strFilter;
    dlg.m_strDefExt = defaultExt;
    dlg.m_ofn.lpstrDefExt = defaultExt.IsEmpty() ? nullptr : static_cast<LPCSTR>(dlg.m_strDefExt);
    dlg.m_strTitle.LoadString(nIDSTitle);
    dlg.m_ofn.lpstrTitle = dlg.m_strTitle;
    if (dlg.DoModal() != IDOK)
        return FALSE;
    fileName = dlg.GetPathName();
    return TRUE;
}

// A null, blank or empty quoted name returns null without a message; the message box is for a name
// that no template takes.
CDocument *CDocManager::OpenDocumentFile(LPCSTR lpszFileName)
{
    CString path(lpszFileName ? lpszFileName : "");
    path.Trim();
    // The length test keeps a lone quote from counting as both the opening and the closing one.
    if (path.GetLength() >= 2 && path[0] == '"' && path[path.GetLength() - 1] == '"')
        path = path.Mid(1, path.GetLength() - 2);
    if (path.IsEmpty())
        return nullptr;
    char full[MAX_PATH];
    // A result of MAX_PATH or more is the size needed, with the buffer not filled in, so the path
    // then stays as given. The full form matters because MatchDocType compares it with the full
    // paths that SetPathName stored.
    DWORD n = ::GetFullPathNameA(path, MAX_PATH, full, nullptr);
    if (n && n < MAX_PATH)
        path = full;

    CDocTemplate *pBest = nullptr;
    CDocument *pOpen = nullptr;
    CDocTemplate::Confidence best = CDocTemplate::noAttempt;
    for (CDocTemplate *pTemplate : m_templateList) {
        CDocument *pMatch = nullptr;
        CDocTemplate::Confidence match = pTemplate->MatchDocType(path, pMatch);
        // Strictly greater, so the earlier template wins a tie. With templates for ".txt" and
        // ".csv", "a.csv" rates yesAttemptForeign then yesAttemptNative and goes to the second;
        // "a.xyz" rates yesAttemptForeign twice and stays with the first.
        if (match > best) {
            best = match;
            pBest = pTemplate;
            pOpen = pMatch;
        }
        if (match == CDocTemplate::yesAlreadyOpen)
            break;
    }
    // The file is not read again: the frame of the document's first view comes forward and the
    // existing document is returned.
    if (best == CDocTemplate::yesAlreadyOpen && pOpen) {
        POSITION pos = pOpen->GetFirstViewPosition();
        if (CView *pView = pOpen->GetNextView(pos))
            if (CFrameWnd *pFrame = pView->GetParentFrame())
                pFrame->ActivateFrame();
        return pOpen;
    }
    if (!pBest) {
        AfxMessageBox(AFX_IDP_FAILED_TO_OPEN_DOC);
        return nullptr;
    }
    return pBest->OpenDocumentFile(path);
}

void CDocManager::CloseAllDocuments(BOOL bEndSession)
{
    for (CDocTemplate *pTemplate : m_templateList)
        pTemplate->CloseAllDocuments(bEndSession);
}

// The first refusal ends the walk, so later templates are not asked; documents already saved stay
// saved.
BOOL CDocManager::SaveAllModified()
{
    for (CDocTemplate *pTemplate : m_templateList)
        if (!pTemplate->SaveAllModified())
            return FALSE;
    return TRUE;
}

void CDocManager::OnFileNew()
{
    if (!m_templateList.empty())
        m_templateList.front()->OpenDocumentFile(nullptr);
}

void CDocManager::OnFileOpen()
{
    CString name;
    if (!DoPromptFileName(name, AFX_IDS_OPENFILE, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, TRUE, nullptr))
        return;
    if (CWinApp *pApp = AfxGetApp())
        pApp->OpenDocumentFile(name);
}

// ----- the application's document members -----

void CWinApp::AddDocTemplate(CDocTemplate *pTemplate)
{
    // The manager is made on first need, here or in DoPromptFileName, and the hook goes in with it
    // so that it is deleted with the application.
    if (!m_pDocManager) {
        m_pDocManager = new CDocManager;
        InstallDestroyHook();
    }
    m_pDocManager->AddDocTemplate(pTemplate);
}

POSITION CWinApp::GetFirstDocTemplatePosition() const
{
    return m_pDocManager ? m_pDocManager->GetFirstDocTemplatePosition() : nullptr;
}

CDocTemplate *CWinApp::GetNextDocTemplate(POSITION &rPos) const
{
    return m_pDocManager ? m_pDocManager->GetNextDocTemplate(rPos) : nullptr;
}

int CWinApp::GetOpenDocumentCount() const
{
    return m_pDocManager ? m_pDocManager->GetDocumentCount() : 0;
}

CDocument *CWinApp::OpenDocumentFile(LPCSTR lpszFileName)
{
    return m_pDocManager ? m_pDocManager->OpenDocumentFile(lpszFileName) : nullptr;
}

void CWinApp::CloseAllDocuments(BOOL bEndSession)
{
    if (m_pDocManager)
        m_pDocManager->CloseAllDocuments(bEndSession);
}

BOOL CWinApp::SaveAllModified()
{
    // Without a manager there are no documents to save, so nothing stands in the way of closing.
    return m_pDocManager ? m_pDocManager->SaveAllModified() : TRUE;
}

BOOL CWinApp::DoPromptFileName(CString &fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                               CDocTemplate *pTemplate)
{
    if (!m_pDocManager) {
        m_pDocManager = new CDocManager;
        InstallDestroyHook();
    }
    return m_pDocManager->DoPromptFileName(fileName, nIDSTitle, lFlags, bOpenFileDialog, pTemplate);
}

void CWinApp::OnFileNew()
{
    if (m_pDocManager)
        m_pDocManager->OnFileNew();
}

void CWinApp::OnFileOpen()
{
    if (m_pDocManager)
        m_pDocManager->OnFileOpen();
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo &rCmdInfo)
{
    switch (rCmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        // The command is routed first so that a handler mapped to ID_FILE_NEW takes precedence;
        // OnFileNew is called directly only when nothing handled it.
        if (!OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr))
            OnFileNew();
        // Routing tells only that the command was handled, so the main window's existence stands
        // for success.
        return m_pMainWnd != nullptr;
    case CCommandLineInfo::FileOpen:
        return OpenDocumentFile(rCmdInfo.m_strFileName) != nullptr;
    case CCommandLineInfo::FileDDE:
        // The shell's command follows by DDE; the window shows when it comes.
        m_nCmdShow = SW_HIDE;
        return TRUE;
    case CCommandLineInfo::FileNothing:
        return TRUE;
    default:
        // Printing and unregistering are not commands of these programs.
        return FALSE;
    }
}

void CWinApp::EnableShellOpen()
{
    // The atom doubles as the "already done" mark: a repeated call would raise the atoms'
    // reference counts beyond the single release in DestroyAppDocuments.
    if (m_atomApp)
        return;
    m_atomApp = ::GlobalAddAtomA(m_pszExeName ? m_pszExeName : "");
    m_atomSystemTopic = ::GlobalAddAtomA("system");
    InstallDestroyHook();
}

// Takes one [open("path")] command, with or without the quotes, and ignores what follows the path.
// TRUE means the command was understood, even if the file then fails to open.
BOOL CWinApp::OnDDECommand(LPSTR lpszCommand)
{
    CString command(lpszCommand);
    command.Trim();
    const char kOpen[] = "[open(";
    const int nOpen = static_cast<int>(sizeof kOpen - 1);
    if (command.Left(nOpen).CompareNoCase(kOpen) != 0)
        return FALSE;
    CString rest = command.Mid(nOpen);
    CString path;
    if (!rest.IsEmpty() && rest[0] == '"') {
        int close = rest.Find('"', 1);
        if (close < 0)
            return FALSE;
        // For [open("C:\a.txt")] the rest starts at the first quote, close is 9, and the 8
        // characters from index 1 are C:\a.txt.
        path = rest.Mid(1, close - 1);
    } else {
        // An unquoted path ends at the first ")", so a path that contains one has to come in
        // quotes.
        int close = rest.Find(')');
        if (close < 0)
            return FALSE;
        path = rest.Left(close);
    }
    // SW_HIDE in m_nCmdShow marks a window held back by the FileDDE start. Resetting it makes this
    // happen once, so a window hidden later for another reason stays hidden.
    if (m_pMainWnd && m_pMainWnd->m_hWnd && !m_pMainWnd->IsWindowVisible() && m_nCmdShow == SW_HIDE) {
        m_nCmdShow = SW_SHOWNORMAL;
        m_pMainWnd->ShowWindow(SW_SHOWNORMAL);
    }
    OpenDocumentFile(path);
    return TRUE;
}
