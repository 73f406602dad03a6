// Documents, views and their templates in an MDI frame: menus per
// template, command routing, titles, closing; a static splitter with a
// tree and a list view; the document manager's choice of template, its
// file prompts, and files dropped or sent by the shell.
#include "tests/platform/framework/window/FrameTestApp.h"
#include "tests/platform/framework/window/FrameTestRes.h"
#include "tests/support/GuiDriver.h"
#include "tests/support/MessageBoxCapture.h"
#include "tests/support/SystemCallOverride.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <dde.h>
#include <shlobj.h>

namespace {

// The log lives in the application object, so its own command handler and those of the view,
// document and template here write to one list, in the order they run. MdiTest::SetUp empties it.
std::vector<std::string> &Log()
{
    return TestApp().m_log;
}

// Raised in the document's constructor and lowered in its destructor, so 0 at the end of a test
// means each document made was also deleted.
int g_liveDocs = 0;

class CPictureDoc : public CDocument {
    // The template creates documents, frames and views from their runtime classes, which needs
    // this macro, its IMPLEMENT counterpart and a default constructor.
    DECLARE_DYNCREATE(CPictureDoc)
public:
    CPictureDoc() { ++g_liveDocs; }
    ~CPictureDoc() override { --g_liveDocs; }
    afx_msg void OnDocCommand() { Log().push_back("doc"); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CPictureDoc, CDocument)
BEGIN_MESSAGE_MAP(CPictureDoc, CDocument)
    ON_COMMAND(ID_DOCCMD, OnDocCommand)
END_MESSAGE_MAP()

class CPictureView : public CView {
    DECLARE_DYNCREATE(CPictureView)
public:
    int m_initialUpdates = 0;
    void OnInitialUpdate() override
    {
        ++m_initialUpdates;
        CView::OnInitialUpdate();
    }
    afx_msg void OnViewCommand() { Log().push_back("view"); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CPictureView, CView)
BEGIN_MESSAGE_MAP(CPictureView, CView)
    ON_COMMAND(ID_VIEWCMD, OnViewCommand)
END_MESSAGE_MAP()

class CPictureFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CPictureFrame)
};
IMPLEMENT_DYNCREATE(CPictureFrame, CMDIChildWnd)

// A child frame that cannot be made.
class CBrokenFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CBrokenFrame)
public:
    // FALSE makes the creation of the frame fail. The template has made the document by then,
    // which is why the test also checks that no document stays alive.
    BOOL OnCreateClient(LPCREATESTRUCTA, CCreateContext *) override { return FALSE; }
};
IMPLEMENT_DYNCREATE(CBrokenFrame, CMDIChildWnd)

// The panes of the splitter frame.
class CLeftTree : public CTreeView {
    DECLARE_DYNCREATE(CLeftTree)
public:
    // The control sends this notification to its parent, which reflects it back to the view.
    // Passing this as the sender leaves the tree itself out of the update, and the hint 1 is what
    // CRightList records.
    afx_msg void OnSelChanged(NMHDR *, LRESULT *pResult)
    {
        GetDocument()->UpdateAllViews(this, 1);
        *pResult = 0;
    }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CLeftTree, CTreeView)
BEGIN_MESSAGE_MAP(CLeftTree, CTreeView)
    ON_NOTIFY_REFLECT(TVN_SELCHANGED, OnSelChanged)
END_MESSAGE_MAP()

class CRightList : public CListView {
    DECLARE_DYNCREATE(CRightList)
public:
    // Each update adds its hint, including the ones sent while the window opens, so a test clears
    // the list before the action it wants to measure.
    std::vector<LPARAM> m_hints;
    void OnUpdate(CView *, LPARAM lHint, CObject *) override { m_hints.push_back(lHint); }
    BOOL PreCreateWindow(CREATESTRUCTA &cs) override
    {
        cs.style |= LVS_REPORT;
        return CListView::PreCreateWindow(cs);
    }
};
IMPLEMENT_DYNCREATE(CRightList, CListView)

class CSplitFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CSplitFrame)
public:
    CSplitterWnd m_splitter;
    // CreateStatic has to come first, as the views become children of the splitter. The && stops
    // at the first failure, and the FALSE then fails the whole frame. pContext carries the
    // document that both views attach to.
    BOOL OnCreateClient(LPCREATESTRUCTA, CCreateContext *pContext) override
    {
        return m_splitter.CreateStatic(this, 1, 2) &&
               m_splitter.CreateView(0, 0, RUNTIME_CLASS(CLeftTree), CSize(100, 100), pContext) &&
               m_splitter.CreateView(0, 1, RUNTIME_CLASS(CRightList), CSize(100, 100), pContext);
    }
};
IMPLEMENT_DYNCREATE(CSplitFrame, CMDIChildWnd)

class CTestTemplate : public CMultiDocTemplate {
public:
    using CMultiDocTemplate::CMultiDocTemplate;
    afx_msg void OnTemplateCommand() { Log().push_back("template"); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTestTemplate, CMultiDocTemplate)
    ON_COMMAND(ID_TEMPLATECMD, OnTemplateCommand)
END_MESSAGE_MAP()

// A template that hands files on and opens no window (as the program's do).
class CFileTemplate : public CMultiDocTemplate {
public:
    // The vector is borrowed, not owned, and has to outlive the template.
    CFileTemplate(UINT nID, std::vector<std::string> *pOpened)
        : CMultiDocTemplate(nID, RUNTIME_CLASS(CPictureDoc), RUNTIME_CLASS(CPictureFrame), RUNTIME_CLASS(CPictureView)),
          m_pOpened(pOpened)
    {
    }
    // Records the resource ID and the path, for example "130:C:\a\one.tpc", or "130:(new)" for a
    // null path. Callers get nullptr, the same as for a failed open, so tests judge by the record
    // and not by the result.
    CDocument *OpenDocumentFile(LPCSTR lpszPathName, BOOL) override
    {
        m_pOpened->push_back(std::to_string(m_nIDResource) + ":" + (lpszPathName ? lpszPathName : "(new)"));
        return nullptr;
    }
    std::vector<std::string> *m_pOpened;
};

class CMainMDI : public CMDIFrameWnd {
};

class MdiTest : public ::testing::Test {
protected:
    // The log is emptied last, so nothing logged while the frame starts up counts towards a test.
    void SetUp() override
    {
        m_main = new CMainMDI;
        ASSERT_TRUE(m_main->LoadFrame(IDR_MAIN));
        m_main->MoveWindow(0, 0, 700, 500);
        m_main->ShowWindow(SW_SHOW);
        TestApp().m_pMainWnd = m_main;
        Log().clear();
    }
    void TearDown() override
    {
        DestroyFrame(m_main);
        TestApp().m_pDocManager = nullptr;
        PumpApp();
    }
    HMENU MainMenu() { return ::GetMenu(m_main->m_hWnd); }

    CMainMDI *m_main = nullptr;
};

TEST_F(MdiTest, ADocumentWindowBringsItsMenuTitleAndRouting)
{
    // The template is a local that no document manager knows, so its documents have to be closed
    // before the test returns: they keep a pointer to it.
    CTestTemplate tmpl(IDR_DOC, RUNTIME_CLASS(CPictureDoc), RUNTIME_CLASS(CPictureFrame), RUNTIME_CLASS(CPictureView));
    tmpl.LoadTemplate();
    // Kept so that the end of the test can check that the frame gets this very menu back.
    HMENU hDefault = MainMenu();
    CDocument *doc = tmpl.OpenDocumentFile(nullptr);
    ASSERT_NE(nullptr, doc);
    EXPECT_EQ(1, g_liveDocs);
    EXPECT_EQ("Picture1", std::string(doc->GetTitle()));
    CMDIChildWnd *child = m_main->MDIGetActive();
    ASSERT_NE(nullptr, child);
    EXPECT_TRUE(child->IsWindowVisible());
    EXPECT_EQ("Picture1", tov::WindowText(child->m_hWnd));
    EXPECT_EQ("Frame Test - Picture1", tov::WindowText(m_main->m_hWnd));
    EXPECT_EQ(tmpl.m_hMenuShared, MainMenu());
    CPictureView *view = static_cast<CPictureView *>(child->GetActiveView());
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(1, view->m_initialUpdates);
    EXPECT_EQ(doc, m_main->GetActiveDocument());

    // Commands: the view, its document, the template, then the application.
    for (UINT id : {ID_VIEWCMD, ID_DOCCMD, ID_TEMPLATECMD, ID_APPCMD})
        m_main->SendMessage(WM_COMMAND, id);
    // Each of the four commands has a handler at one level only, so a break in the routing shows
    // as a missing entry.
    EXPECT_EQ(std::vector<std::string>({"view", "doc", "template", "app"}), Log());
    HMENU hWindow = CMDIFrameWnd::GetWindowMenuPopup(MainMenu());
    ASSERT_NE(nullptr, hWindow);
    m_main->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hWindow), 2);
    // For a missing item GetMenuState returns -1, all bits set, so the masked value would not be
    // 0. The check therefore covers an absent item as well as a greyed one.
    EXPECT_EQ(0u, ::GetMenuState(hWindow, ID_WINDOW_CASCADE, MF_BYCOMMAND) & MF_GRAYED);

    // The title follows the document.
    doc->SetTitle("Renamed");
    EXPECT_EQ("Renamed", tov::WindowText(child->m_hWnd));
    EXPECT_EQ("Frame Test - Renamed", tov::WindowText(m_main->m_hWnd));

    // Closing the window closes its document and gives the frame its menu back.
    child->SendMessage(WM_CLOSE);
    PumpApp();
    EXPECT_EQ(0, g_liveDocs);
    EXPECT_EQ(nullptr, m_main->MDIGetActive());
    EXPECT_EQ(hDefault, MainMenu());
    EXPECT_EQ("Frame Test", tov::WindowText(m_main->m_hWnd));
    EXPECT_EQ(nullptr, tmpl.GetFirstDocPosition());
}

TEST_F(MdiTest, ActivationSwitchesBetweenTheTemplatesMenus)
{
    // Both templates use the same three classes and differ only in their resource ID, so a change
    // of menu can only come from the template.
    CTestTemplate pictures(IDR_DOC, RUNTIME_CLASS(CPictureDoc), RUNTIME_CLASS(CPictureFrame),
                           RUNTIME_CLASS(CPictureView));
    CTestTemplate notes(IDR_OTHERDOC, RUNTIME_CLASS(CPictureDoc), RUNTIME_CLASS(CPictureFrame),
                        RUNTIME_CLASS(CPictureView));
    pictures.LoadTemplate();
    notes.LoadTemplate();
    CDocument *picture = pictures.OpenDocumentFile(nullptr);
    // Taken now, because opening the note makes another child the active one.
    CMDIChildWnd *pictureFrame = m_main->MDIGetActive();
    CDocument *note = notes.OpenDocumentFile(nullptr);
    ASSERT_TRUE(picture && note);
    EXPECT_EQ(notes.m_hMenuShared, MainMenu());
    pictureFrame->MDIActivate();
    EXPECT_EQ(pictures.m_hMenuShared, MainMenu());
    EXPECT_EQ(picture, m_main->GetActiveDocument());
    // Close (the document's own command) takes the active one.
    m_main->SendMessage(WM_COMMAND, ID_FILE_CLOSE);
    PumpApp();
    EXPECT_EQ(1, g_liveDocs);
    EXPECT_EQ(note, m_main->GetActiveDocument());
    EXPECT_EQ(notes.m_hMenuShared, MainMenu());
    // This brings the live count back to two. Closing all of this template's documents must then
    // leave exactly one, the note, with its menu still in place.
    pictures.OpenDocumentFile(nullptr);
    // Closing every document leaves no window and no document.
    pictures.CloseAllDocuments(FALSE);
    EXPECT_EQ(1, g_liveDocs);
    EXPECT_EQ(notes.m_hMenuShared, MainMenu());
    notes.CloseAllDocuments(FALSE);
    PumpApp();
    EXPECT_EQ(0, g_liveDocs);
    EXPECT_EQ(nullptr, m_main->MDIGetActive());
    EXPECT_EQ(m_main->m_hMenuDefault, MainMenu());
}

TEST_F(MdiTest, AFrameThatCannotBeMadeLeavesNoDocument)
{
    // In place before the open, since the failure puts up a message box.
    tov::MessageBoxCapture boxes;
    CTestTemplate tmpl(IDR_DOC, RUNTIME_CLASS(CPictureDoc), RUNTIME_CLASS(CBrokenFrame), RUNTIME_CLASS(CPictureView));
    tmpl.LoadTemplate();
    EXPECT_EQ(nullptr, tmpl.OpenDocumentFile(nullptr));
    EXPECT_EQ(0, g_liveDocs);
    ASSERT_EQ(1u, boxes.Count());
    EXPECT_EQ("Failed to create empty document.", boxes.LastText());
    EXPECT_EQ(nullptr, m_main->MDIGetActive());
}

TEST_F(MdiTest, StaticSplitterHoldsATreeAndAListView)
{
    // The view class given here does not decide the panes: CSplitFrame::OnCreateClient names both
    // of them itself.
    CTestTemplate tmpl(IDR_DOC, RUNTIME_CLASS(CPictureDoc), RUNTIME_CLASS(CSplitFrame), RUNTIME_CLASS(CLeftTree));
    tmpl.LoadTemplate();
    CDocument *doc = tmpl.OpenDocumentFile(nullptr);
    ASSERT_NE(nullptr, doc);
    CSplitFrame *frame = static_cast<CSplitFrame *>(m_main->MDIGetActive());
    CSplitterWnd &split = frame->m_splitter;
    ASSERT_EQ(1, split.GetRowCount());
    ASSERT_EQ(2, split.GetColumnCount());
    CWnd *left = split.GetPane(0, 0);
    CWnd *right = split.GetPane(0, 1);
    ASSERT_TRUE(left && right);
    EXPECT_EQ(AFX_IDW_PANE_FIRST, left->GetDlgCtrlID());
    EXPECT_EQ(AFX_IDW_PANE_FIRST + 1, right->GetDlgCtrlID());
    ASSERT_TRUE(left->IsKindOf(RUNTIME_CLASS(CLeftTree)));
    ASSERT_TRUE(right->IsKindOf(RUNTIME_CLASS(CRightList)));
    EXPECT_EQ(left, frame->GetActiveView()); // the first pane
    CRect rl, rr, rs;
    left->GetWindowRect(&rl);
    right->GetWindowRect(&rr);
    split.GetClientRect(&rs);
    EXPECT_EQ(100, rl.Width());
    // The last column takes what is left: the client width less the 100 of the first column and
    // the bar. The sum has no room for a border or margin around the panes.
    EXPECT_EQ(rs.Width() - 100 - split.m_cxSplitter, rr.Width());

    // The tree's notification reaches its own view, which updates the others.
    CLeftTree *tree = static_cast<CLeftTree *>(left);
    CRightList *list = static_cast<CRightList *>(right);
    // Opening the document has already recorded hints, so without this the comparison with a
    // single 1 would fail.
    list->m_hints.clear();
    HTREEITEM item = tree->GetTreeCtrl().InsertItem("root");
    ASSERT_NE(nullptr, item);
    tree->GetTreeCtrl().SelectItem(item);
    EXPECT_EQ(std::vector<LPARAM>({1}), list->m_hints);
    EXPECT_EQ(LVS_REPORT, static_cast<int>(list->GetListCtrl().GetStyle() & LVS_TYPEMASK));

    // Dragging the bar shares the room anew.
    split.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(102, 20));
    split.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(162, 20));
    split.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(162, 20));
    left->GetWindowRect(&rl);
    EXPECT_EQ(160, rl.Width());

    // F6 goes to the next pane.
    m_main->SendMessage(WM_COMMAND, ID_NEXT_PANE);
    EXPECT_EQ(right, frame->GetActiveView());
    // With two panes the second step wraps round to the first.
    m_main->SendMessage(WM_COMMAND, ID_NEXT_PANE);
    EXPECT_EQ(left, frame->GetActiveView());

    frame->SendMessage(WM_CLOSE);
    PumpApp();
    EXPECT_EQ(0, g_liveDocs);
}

// ----- the document manager -----

class DocManagerTest : public MdiTest {
protected:
    // The base goes first, as it makes the main window. The order of the two templates matters
    // too: the first one added is the fallback for unknown extensions and the one used for a new
    // file.
    void SetUp() override
    {
        MdiTest::SetUp();
        m_manager = new CDocManager;
        m_manager->AddDocTemplate(new CFileTemplate(IDR_DOC, &m_opened));
        m_manager->AddDocTemplate(new CFileTemplate(IDR_OTHERDOC, &m_opened));
        TestApp().m_pDocManager = m_manager;
    }
    // The application's pointer is cleared before the manager is deleted, so it does not dangle
    // while the base destroys the frame and pumps messages.
    void TearDown() override
    {
        TestApp().m_pDocManager = nullptr;
        delete m_manager;
        MdiTest::TearDown();
    }
    // Resolves a relative name against the current directory, so the expected text holds wherever
    // the tests are run.
    static std::string Full(const char *path)
    {
        char full[MAX_PATH];
        GetFullPathNameA(path, MAX_PATH, full, nullptr);
        return full;
    }

    CDocManager *m_manager = nullptr;
    std::vector<std::string> m_opened;
};

TEST_F(DocManagerTest, FilesGoToTheTemplateOfTheirExtension)
{
    // The number in front is the resource ID of the template chosen. Extensions match without
    // regard to case while the path keeps its own; the quotes are removed; and the dot in
    // "a.tnt\four" belongs to a directory, so it does not select the second template.
    const struct {
        const char *path;
        const char *expected;
    } cases[] = {
        {"C:\\a\\one.tpc", "130:C:\\a\\one.tpc"},
        {"C:\\a\\two.TNT", "131:C:\\a\\two.TNT"},
        {"\"C:\\a\\three.tnt\"", "131:C:\\a\\three.tnt"}, // as the shell quotes it
        {"C:\\a.tnt\\four", "130:C:\\a.tnt\\four"},        // no extension: the first template
        {"C:\\a\\five.txt", "130:C:\\a\\five.txt"},
    };
    for (const auto &c : cases) {
        m_opened.clear();
        EXPECT_EQ(nullptr, TestApp().OpenDocumentFile(c.path)) << c.path;
        EXPECT_EQ(std::vector<std::string>({c.expected}), m_opened) << c.path;
    }
    m_opened.clear();
    EXPECT_EQ(nullptr, TestApp().OpenDocumentFile("rel.tpc"));
    EXPECT_EQ(std::vector<std::string>({"130:" + Full("rel.tpc")}), m_opened);
    // Empty names open nothing.
    m_opened.clear();
    EXPECT_EQ(nullptr, TestApp().OpenDocumentFile(""));
    EXPECT_TRUE(m_opened.empty());
}

// answer and chosen are set by the test and steer the prompt; the other fields are what the prompt
// was given. open starts at -1, neither TRUE nor FALSE, so a prompt that was not called can be
// told apart.
struct PromptRecord {
    std::string title, filter, defExt, file;
    DWORD flags = 0;
    BOOL open = -1;
    BOOL answer = TRUE;
    std::string chosen;
};
// Global because the replacement functions are plain function pointers and have no other way to
// reach the test's data.
PromptRecord g_prompt;

BOOL RecordPrompt(OPENFILENAMEA *pOfn, BOOL bOpen)
{
    PromptRecord &r = g_prompt;
    r.title = pOfn->lpstrTitle ? pOfn->lpstrTitle : "(none)";
    r.defExt = pOfn->lpstrDefExt ? pOfn->lpstrDefExt : "(none)";
    r.file = pOfn->lpstrFile;
    r.flags = pOfn->Flags;
    r.open = bOpen;
    // The filter is a run of null-ended strings closed by an empty one. Each step adds a string
    // and a bar, then moves past its terminator, so "Notes (*.tnt)", "*.tnt" becomes "Notes
    // (*.tnt)|*.tnt|". The text is appended, which is why the record is reset before each prompt.
    const char *f = pOfn->lpstrFilter;
    while (f && *f) {
        r.filter += f;
        r.filter += '|';
        f += strlen(f) + 1;
    }
    // Only an accepted prompt writes to the caller's buffer. lstrcpynA cuts the name to nMaxFile,
    // terminator included.
    if (r.answer)
        lstrcpynA(pOfn->lpstrFile, r.chosen.c_str(), static_cast<int>(pOfn->nMaxFile));
    return r.answer;
}

BOOL WINAPI RecordOpenPrompt(OPENFILENAMEA *pOfn)
{
    return RecordPrompt(pOfn, TRUE);
}

BOOL WINAPI RecordSavePrompt(OPENFILENAMEA *pOfn)
{
    return RecordPrompt(pOfn, FALSE);
}

TEST_F(DocManagerTest, PromptsCarryTitleFilterAndFlags)
{
    typedef BOOL(WINAPI * Prompt)(LPOPENFILENAMEA);
    // The two overrides stay in force as long as these objects live, so they cover the rest of the
    // test.
    tov::SystemCallOverride<Prompt> open(&CSystemCalls::GetOpenFileNameA, &RecordOpenPrompt);
    tov::SystemCallOverride<Prompt> save(&CSystemCalls::GetSaveFileNameA, &RecordSavePrompt);
    PromptRecord &r = g_prompt;
    r = PromptRecord();
    POSITION pos = TestApp().GetFirstDocTemplatePosition();
    CDocTemplate *pictures = TestApp().GetNextDocTemplate(pos);

    r.chosen = "C:\\out\\saved.tpc";
    CString name = "start.tpc";
    ASSERT_TRUE(TestApp().DoPromptFileName(name, AFX_IDS_SAVEFILE, OFN_HIDEREADONLY, FALSE, pictures));
    EXPECT_EQ("C:\\out\\saved.tpc", std::string(name));
    EXPECT_EQ(FALSE, r.open);
    EXPECT_EQ("Save As", r.title);
    EXPECT_EQ("start.tpc", r.file);
    EXPECT_EQ("Pictures (*.tpc)|*.tpc|All Files (*.*)|*.*|", r.filter);
    EXPECT_EQ("tpc", r.defExt);
    EXPECT_TRUE(r.flags & OFN_HIDEREADONLY);
    // The call passed only OFN_HIDEREADONLY, so this flag has to be added on the way to the save
    // prompt.
    EXPECT_TRUE(r.flags & OFN_OVERWRITEPROMPT);

    // Open over every template; a cancel keeps the name.
    r = PromptRecord();
    r.answer = FALSE;
    name = "kept";
    EXPECT_FALSE(TestApp().DoPromptFileName(name, AFX_IDS_OPENFILE, OFN_FILEMUSTEXIST, TRUE, nullptr));
    EXPECT_EQ("kept", std::string(name));
    EXPECT_EQ(TRUE, r.open);
    EXPECT_EQ("Open", r.title);
    EXPECT_EQ("Pictures (*.tpc)|*.tpc|Notes (*.tnt)|*.tnt|All Files (*.*)|*.*|", r.filter);
    // With no single template given there is no default extension; RecordPrompt writes "(none)"
    // for the null pointer.
    EXPECT_EQ("(none)", r.defExt);
    EXPECT_TRUE(r.flags & OFN_FILEMUSTEXIST);

    // The Open command prompts, then opens what was chosen.
    r = PromptRecord();
    r.chosen = "C:\\in\\chosen.tnt";
    TestApp().OnFileOpen();
    // One entry in all, so the two prompts above opened nothing by themselves.
    EXPECT_EQ(std::vector<std::string>({"131:C:\\in\\chosen.tnt"}), m_opened);
    EXPECT_TRUE(r.flags & OFN_FILEMUSTEXIST);
}

TEST_F(DocManagerTest, TheSystemsFileDialogOpensAndCancels)
{
    // The real dialog: closed from inside its own loop as soon as it shows.
    std::function<void()> cancel = [&] {
        // The action runs in the dialog's own loop and posts itself again until the window is
        // found. It captures cancel by reference, which holds because cancel outlives DoModal.
        HWND h = tov::FindThreadWindow("Open", false);
        if (h)
            ::PostMessageA(h, WM_COMMAND, IDCANCEL, 0);
        else
            tov::PostAction(cancel);
    };
    tov::PostAction(cancel);
    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "Pictures (*.tpc)|*.tpc||");
    // A title set here lets the search by name work whatever language the system's dialog uses.
    dlg.m_ofn.lpstrTitle = "Open";
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
}

TEST_F(DocManagerTest, ShellCommandsOfTheCommandLine)
{
    CCommandLineInfo info;
    // TRUE although the template returned no document: for a new file the result does not depend
    // on one, unlike the open command below.
    EXPECT_TRUE(TestApp().ProcessShellCommand(info)); // FileNew: the first template
    EXPECT_EQ(std::vector<std::string>({"130:(new)"}), m_opened);
    info.m_nShellCommand = CCommandLineInfo::FileNothing;
    EXPECT_TRUE(TestApp().ProcessShellCommand(info));
    info.m_nShellCommand = CCommandLineInfo::FileOpen;
    info.m_strFileName = "C:\\x\\given.tnt";
    m_opened.clear();
    // The program's templates open no document: the command reports that.
    EXPECT_FALSE(TestApp().ProcessShellCommand(info));
    // The template did get the file, even though the command returned FALSE.
    EXPECT_EQ(std::vector<std::string>({"131:C:\\x\\given.tnt"}), m_opened);
    info.m_nShellCommand = CCommandLineInfo::FilePrint;
    EXPECT_FALSE(TestApp().ProcessShellCommand(info));
}

// Builds the block the shell sends: the header, then the paths one after another, each with its
// terminator, and one more null to end the list. Two paths of 12 characters take 2 * 13 + 1 = 27
// bytes after the header. Zeroed memory supplies the last null and leaves fWide at 0, which marks
// the paths as ANSI.
HDROP MakeDrop(const std::vector<std::string> &paths)
{
    size_t size = sizeof(DROPFILES) + 1;
    for (const auto &p : paths)
        size += p.size() + 1;
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    DROPFILES *df = static_cast<DROPFILES *>(GlobalLock(h));
    // An offset from the start of the block, not a pointer, so it stays valid when the memory
    // moves.
    df->pFiles = sizeof(DROPFILES);
    char *p = reinterpret_cast<char *>(df + 1);
    for (const auto &path : paths) {
        memcpy(p, path.c_str(), path.size() + 1);
        p += path.size() + 1;
    }
    GlobalUnlock(h);
    return static_cast<HDROP>(h);
}

TEST_F(DocManagerTest, DroppedFilesGoToTheirTemplates)
{
    // Sent and not posted, so both files have been handled on return, and the record keeps the
    // order of the drop.
    m_main->SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({"C:\\d\\one.tnt", "C:\\d\\two.tpc"})));
    EXPECT_EQ(std::vector<std::string>({"131:C:\\d\\one.tnt", "130:C:\\d\\two.tpc"}), m_opened);
}

// The shell's side of a DDE conversation.
class CDdeClient : public CWnd {
public:
    // Null until a server has answered. OnAck uses this to tell the two kinds of acknowledgement
    // apart, so the initiate has to succeed before the first Execute.
    HWND m_server = nullptr;
    int m_acks = 0;
    BOOL m_lastAck = FALSE;
    int m_terminates = 0;
    afx_msg LRESULT OnAck(WPARAM wParam, LPARAM lParam)
    {
        if (!m_server) {
            m_server = reinterpret_cast<HWND>(wParam); // the answer to the initiate
            // The answer to an initiate carries two atoms directly in lParam, and the receiver has
            // to delete them or they stay in the global table.
            GlobalDeleteAtom(LOWORD(lParam));
            GlobalDeleteAtom(HIWORD(lParam));
            return 0;
        }
        UINT_PTR status = 0, hData = 0;
        // An acknowledgement of a command is packed: it is unpacked first, then the packing is
        // freed. The second value is the command's memory from Execute, which comes back with the
        // answer and is released here.
        UnpackDDElParam(WM_DDE_ACK, lParam, &status, &hData);
        FreeDDElParam(WM_DDE_ACK, lParam);
        GlobalFree(reinterpret_cast<HGLOBAL>(hData));
        // The top bit of the status word means the command was accepted; a clear bit means it was
        // refused.
        m_lastAck = (status & 0x8000) != 0;
        ++m_acks;
        return 0;
    }
    afx_msg LRESULT OnTerminate(WPARAM, LPARAM)
    {
        ++m_terminates;
        return 0;
    }
    void Execute(const char *command)
    {
        // The size includes the terminator. DDE wants every message but the initiate and its
        // answer posted, so the result arrives later through OnAck, and the block must not be
        // freed here.
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, strlen(command) + 1);
        strcpy(static_cast<char *>(GlobalLock(h)), command);
        GlobalUnlock(h);
        ::PostMessageA(m_server, WM_DDE_EXECUTE, reinterpret_cast<WPARAM>(m_hWnd), reinterpret_cast<LPARAM>(h));
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CDdeClient, CWnd)
    ON_MESSAGE(WM_DDE_ACK, OnAck)
    ON_MESSAGE(WM_DDE_TERMINATE, OnTerminate)
END_MESSAGE_MAP()

TEST_F(DocManagerTest, ShellOpenByDde)
{
    TestApp().EnableShellOpen();
    CDdeClient client;
    ASSERT_TRUE(client.CreateEx(0, nullptr, "dde client", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    // Another topic gets no answer; the program's name and "system" do.
    ATOM other = GlobalAddAtomA("NotTheTopic");
    // An initiate is sent, and so is its answer, so m_server can be checked as soon as this
    // returns, without pumping.
    m_main->SendMessage(WM_DDE_INITIATE, reinterpret_cast<WPARAM>(client.m_hWnd),
                        MAKELPARAM(TestApp().m_atomApp, other));
    GlobalDeleteAtom(other);
    EXPECT_EQ(nullptr, client.m_server);
    m_main->SendMessage(WM_DDE_INITIATE, reinterpret_cast<WPARAM>(client.m_hWnd),
                        MAKELPARAM(TestApp().m_atomApp, TestApp().m_atomSystemTopic));
    ASSERT_EQ(m_main->m_hWnd, client.m_server);

    client.Execute("[open(\"C:\\shell\\sent.tnt\")]");
    // Execute only posts, so each command is followed by a wait for its own acknowledgement; the
    // expected count rises by one each time.
    ASSERT_TRUE(PumpAppUntil([&] { return client.m_acks == 1; }));
    EXPECT_TRUE(client.m_lastAck);
    EXPECT_EQ(std::vector<std::string>({"131:C:\\shell\\sent.tnt"}), m_opened);

    // Under a modal window the command is refused.
    m_main->EnableWindow(FALSE);
    client.Execute("[open(\"C:\\shell\\later.tpc\")]");
    ASSERT_TRUE(PumpAppUntil([&] { return client.m_acks == 2; }));
    // Enabled again before the next command, which would otherwise be refused as well.
    m_main->EnableWindow(TRUE);
    EXPECT_FALSE(client.m_lastAck);
    EXPECT_EQ(1u, m_opened.size());
    // Commands other than open are acknowledged and do nothing.
    client.Execute("[print(\"C:\\shell\\x.tpc\")]");
    ASSERT_TRUE(PumpAppUntil([&] { return client.m_acks == 3; }));
    EXPECT_EQ(1u, m_opened.size());

    ::PostMessageA(m_main->m_hWnd, WM_DDE_TERMINATE, reinterpret_cast<WPARAM>(client.m_hWnd), 0);
    // The frame has to answer a terminate with one of its own, sent to the window named in wParam.
    EXPECT_TRUE(PumpAppUntil([&] { return client.m_terminates == 1; }));
}

} // namespace
