/*
 * Runs a frame window from creation to deletion: it lays out control bars around one pane, routes
 * commands, and shows titles, messages, tips and help. LoadFrame leads through Create to OnCreate,
 * which makes the client view first and lays it out afterwards. m_pViewActive is the hub for
 * commands, focus and the active document, while m_listControlBars drives layout, idle updates and
 * bar lookup. Closing may take the document or the whole application along. The object deletes
 * itself once its window is gone, so a frame must come from new.
 */
#include "platform/framework/window/AfxFrameWnd.h"
#include "platform/framework/window/AfxControlBar.h"
#include "platform/framework/window/AfxDocument.h"
#include "platform/framework/window/AfxSplitterWnd.h"
#include "platform/framework/window/AfxStatusBar.h"
#include "platform/framework/window/AfxView.h"

#include <dde.h>
#include <shellapi.h>

#include <algorithm>
#include <string>

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

namespace {

// A menu item's state as its update handler asks for it.
class CMenuCmdUI : public CCmdUI {
public:
    // Items are addressed by position, as UpdateMenuItems sets m_nIndex while it walks the popup,
    // so two items sharing an ID still each get their own state.
    void Enable(BOOL bOn) override
    {
        CCmdUI::Enable(bOn);
        ::EnableMenuItem(m_pMenu->m_hMenu, m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : MF_GRAYED));
    }
    void SetCheck(int nCheck) override
    {
        CCmdUI::SetCheck(nCheck);
        // An item shown with a radio bullet earlier has to lose that type, or the check would
        // still be drawn as a bullet.
        SetRadioType(FALSE);
        ::CheckMenuItem(m_pMenu->m_hMenu, m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
    }
    void SetRadio(BOOL bOn) override
    {
        CCmdUI::SetRadio(bOn);
        SetRadioType(TRUE);
        ::CheckMenuItem(m_pMenu->m_hMenu, m_nIndex, MF_BYPOSITION | (bOn ? MF_CHECKED : MF_UNCHECKED));
    }
    void SetText(LPCSTR lpszText) override
    {
        CCmdUI::SetText(lpszText);
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        // Setting the string member alone leaves the item's ID, state and submenu as they are.
        info.fMask = MIIM_STRING;
        info.dwTypeData = const_cast<LPSTR>(lpszText);
        ::SetMenuItemInfoA(m_pMenu->m_hMenu, m_nIndex, TRUE, &info);
    }

private:
    // Switches the bullet on or off by reading the item's type, changing one bit and writing it
    // back, so the other type bits survive. Nothing is written when the bit already has the wanted
    // value.
    void SetRadioType(BOOL bRadio)
    {
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE;
        if (!::GetMenuItemInfoA(m_pMenu->m_hMenu, m_nIndex, TRUE, &info))
            return;
        UINT type = bRadio ? (info.fType | MFT_RADIOCHECK) : (info.fType & ~MFT_RADIOCHECK);
        if (type == info.fType)
            return;
        info.fType = type;
        ::SetMenuItemInfoA(m_pMenu->m_hMenu, m_nIndex, TRUE, &info);
    }
};

// The text of a DDE command: ANSI, or UTF-16 from a Unicode client; never
// past the memory block.
CString DdeCommandText(HGLOBAL hData)
{
    SIZE_T size = ::GlobalSize(hData);
    const BYTE *p = static_cast<const BYTE *>(::GlobalLock(hData));
    CString text;
    if (!p)
        return text;
    // UTF-16 is told by a zero second byte: "[o" is 5B 00 6F 00 in UTF-16 but 5B 6F in ANSI.
    if (size >= 2 && p[0] && !p[1]) {
        // The block may be larger than its text or lack a terminator, so size / 2 units are copied
        // first and the copy is then cut at its first null.
        std::wstring wide(reinterpret_cast<const wchar_t *>(p), size / 2);
        wide.resize(wcsnlen(wide.c_str(), wide.size()));
        text = CString(wide.c_str());
    } else {
        text = CString(reinterpret_cast<LPCSTR>(p), static_cast<int>(strnlen(reinterpret_cast<LPCSTR>(p), size)));
    }
    ::GlobalUnlock(hData);
    return text;
}

} // namespace

// Looks for the nearest frame above a child window; a window without WS_CHILD gets nullptr, even
// if another window owns it.
CFrameWnd *CWnd::GetParentFrame() const
{
    if (!m_hWnd || !(GetStyle() & WS_CHILD))
        return nullptr;
    for (HWND h = ::GetParent(m_hWnd); h; h = ::GetParent(h)) {
        CWnd *p = FromHandlePermanent(h);
        if (p && p->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
            return static_cast<CFrameWnd *>(p);
        // GetParent of a popup returns its owner, so the climb stops at the first window that is
        // not a child instead of crossing into the owner's frame.
        if (!(::GetWindowLongA(h, GWL_STYLE) & WS_CHILD))
            break;
    }
    return nullptr;
}

// The tool tip entries span the full ID range because OnToolTipText works out the command itself.
// Both bar commands share one handler pair, as do both pane commands, and the handlers tell them
// apart by ID.
BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_CLOSE()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_INITMENUPOPUP()
    ON_WM_MENUSELECT()
    ON_WM_DROPFILES()
    ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
    ON_MESSAGE(WM_DDE_INITIATE, OnDDEInitiate)
    ON_MESSAGE(WM_DDE_EXECUTE, OnDDEExecute)
    ON_MESSAGE(WM_DDE_TERMINATE, OnDDETerminate)
    ON_NOTIFY_EX_RANGE(TTN_GETDISPINFOA, 0, 0xFFFFFFFFu, OnToolTipText)
    ON_NOTIFY_EX_RANGE(TTN_GETDISPINFOW, 0, 0xFFFFFFFFu, OnToolTipText)
    ON_COMMAND_EX(ID_VIEW_STATUS_BAR, OnBarCheck)
    ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, OnUpdateControlBarMenu)
    ON_COMMAND_EX(ID_VIEW_TOOLBAR, OnBarCheck)
    ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, OnUpdateControlBarMenu)
    ON_COMMAND_EX(ID_NEXT_PANE, OnNextPaneCmd)
    ON_COMMAND_EX(ID_PREV_PANE, OnNextPaneCmd)
    ON_UPDATE_COMMAND_UI(ID_NEXT_PANE, OnUpdateNextPaneMenu)
    ON_UPDATE_COMMAND_UI(ID_PREV_PANE, OnUpdateNextPaneMenu)
END_MESSAGE_MAP()

CFrameWnd::CFrameWnd()
    : m_bAutoMenuEnable(TRUE), m_hAccelTable(nullptr), m_hMenuDefault(nullptr), m_nIDHelp(0), m_dwDockStyle(0),
      m_pViewActive(nullptr), m_bHelpMode(FALSE), m_bDelayedLayout(FALSE)
{
}

CFrameWnd::~CFrameWnd()
{
    // A bar can outlive its frame, so its link back is cleared here and does not point at a
    // deleted object.
    for (CControlBar *pBar : m_listControlBars)
        pBar->m_pDockSite = nullptr;
}

// ----- creation -----

LPCSTR CFrameWnd::GetIconWndClass(DWORD, UINT nIDResource)
{
    HICON hIcon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDResource));
    // Without an icon of this ID no class is registered, and the null name goes on to Create.
    if (!hIcon)
        return nullptr;
    m_strClassName = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, IDC_ARROW),
                                         reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1), hIcon);
    // The pointer refers to m_strClassName and holds as long as that member is not changed.
    return m_strClassName;
}

// One resource ID serves for the title string, icon, menu, accelerators and help context. After
// FALSE the frame object no longer exists, so the caller must not touch or delete it.
BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd *pParentWnd, CCreateContext *pContext)
{
    m_nIDHelp = nIDResource;
    CString strFull;
    if (strFull.LoadString(nIDResource))
        AfxExtractSubString(m_strTitle, strFull, 0);
    LPCSTR lpszClass = GetIconWndClass(dwDefaultStyle, nIDResource);
    // Create assigns m_strTitle from the pointer it receives, so it is given a separate copy
    // rather than the member's own buffer.
    CString title = m_strTitle;
    if (!Create(lpszClass, title, dwDefaultStyle, rectDefault, pParentWnd, MAKEINTRESOURCEA(nIDResource), 0,
                pContext))
        return FALSE; // the frame is gone
    // The menu the window was created with is kept, so that OnDestroy can put it back if another
    // one is showing by then.
    m_hMenuDefault = ::GetMenu(m_hWnd);
    LoadAccelTable(MAKEINTRESOURCEA(nIDResource));
    // With a context the first update is not sent here; InitialUpdateFrame sends the same message
    // when it makes the frame visible.
    if (!pContext)
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    return TRUE;
}

BOOL CFrameWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT &rect,
                       CWnd *pParentWnd, LPCSTR lpszMenuName, DWORD dwExStyle, CCreateContext *pContext)
{
    HMENU hMenu = nullptr;
    // For a child window the menu argument of window creation means the child's ID, so no menu is
    // loaded for one.
    if (lpszMenuName && !(dwStyle & WS_CHILD))
        hMenu = ::LoadMenuA(AfxGetResourceHandle(), lpszMenuName);
    m_strTitle = lpszWindowName;
    int x = rect.left, y = rect.top, cx = rect.right - rect.left, cy = rect.bottom - rect.top;
    // rectDefault holds CW_USEDEFAULT in left and top but 0 in right and bottom, so the size
    // cannot be taken from its edges and is set here as well.
    if (rect.left == CW_USEDEFAULT)
        x = y = cx = cy = CW_USEDEFAULT;
    // Tells the two kinds of failure apart. If a window was attached, its destruction already ran
    // PostNcDestroy, and a second delete would free the frame twice; if none was, nobody else
    // deletes it.
    BOOL bAttached = FALSE;
    if (!CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, x, y, cx, cy,
                  pParentWnd ? pParentWnd->m_hWnd : nullptr, hMenu, pContext, &bAttached)) {
        // A window that took the menu destroys it together with itself, hence the IsMenu test
        // before the menu is freed here.
        if (hMenu && ::IsMenu(hMenu))
            ::DestroyMenu(hMenu);
        // A window that existed deleted its frame as it went.
        if (!bAttached)
            delete this;
        return FALSE;
    }
    return TRUE;
}

BOOL CFrameWnd::LoadAccelTable(LPCSTR lpszResourceName)
{
    m_hAccelTable = ::LoadAcceleratorsA(AfxGetResourceHandle(), lpszResourceName);
    return m_hAccelTable != nullptr;
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCTA &cs)
{
    // Keeps the frame's own painting off its bars and panes, which would otherwise flicker.
    cs.style |= WS_CLIPCHILDREN;
    return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCTA lpcs)
{
    return OnCreateHelper(lpcs, static_cast<CCreateContext *>(lpcs->lpCreateParams));
}

// Returning -1 makes Windows abandon the creation, and Create then reports failure. The client
// comes before the layout because RepositionBars looks for the pane by its ID and can place it
// only once it exists.
int CFrameWnd::OnCreateHelper(LPCREATESTRUCTA lpcs, CCreateContext *pContext)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    if (!OnCreateClient(lpcs, pContext))
        return -1;
    RecalcLayout();
    return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCTA, CCreateContext *pContext)
{
    // A frame with no context or no view class is still valid: it simply starts without a client
    // view.
    if (pContext && pContext->m_pNewViewClass)
        return CreateView(pContext, AFX_IDW_PANE_FIRST) != nullptr;
    return TRUE;
}

CWnd *CFrameWnd::CreateView(CCreateContext *pContext, UINT nID)
{
    return AfxCreateView(pContext->m_pNewViewClass, pContext, this, nID);
}

void CFrameWnd::OnDestroy()
{
    // Menus of the templates stay with them: the window destroys only the
    // menu it shows.
    if (m_hMenuDefault && ::GetMenu(m_hWnd) != m_hMenuDefault)
        ::SetMenu(m_hWnd, m_hMenuDefault);
    // WM_DESTROY reaches the frame before its children are destroyed. Dropping the view here keeps
    // focus and commands from being passed to a view that is about to go.
    m_pViewActive = nullptr;
    Default();
}

void CFrameWnd::PostNcDestroy()
{
    // This is the end of the object's life; nothing may use a member after it.
    delete this;
}

// The main window closes the application's documents, another frame at most its own document. A
// refusal by SaveAllModified or CanCloseFrame leaves the window open.
void CFrameWnd::OnClose()
{
    CWinApp *pApp = AfxGetApp();
    if (pApp && pApp->m_pMainWnd == this) {
        // The question comes before anything is closed, so a refusal leaves the documents and
        // windows as they were.
        if (!pApp->SaveAllModified())
            return;
        pApp->CloseAllDocuments(FALSE);
        DestroyWindow();
        return;
    }
    CDocument *pDoc = GetActiveDocument();
    if (pDoc) {
        if (!pDoc->CanCloseFrame(this))
            return;
        if (pDoc->m_bAutoDelete) {
            // The document's last frame takes the document with it.
            BOOL bOtherFrame = FALSE;
            POSITION pos = pDoc->GetFirstViewPosition();
            while (pos && !bOtherFrame) {
                CView *pView = pDoc->GetNextView(pos);
                // Two splitter panes in this frame both name this frame, so the document closes; a
                // view in a second window names another frame and the document stays.
                bOtherFrame = pView->GetParentFrame() != this;
            }
            if (!bOtherFrame) {
                // This destroys the frames of the document's views, this one included, so the
                // method returns at once and does not call DestroyWindow on a deleted object.
                pDoc->OnCloseDocument();
                return;
            }
        }
        // Reached when the document stays, because another frame shows it or it does not delete
        // itself.
        pDoc->PreCloseFrame(this);
    }
    DestroyWindow();
}

// ----- layout and bars -----

void CFrameWnd::OnSize(UINT nType, int, int)
{
    Default();
    // A minimized window has no client area to share out, and the size message on restoring brings
    // the layout back.
    if (nType != SIZE_MINIMIZED)
        RecalcLayout();
}

void CFrameWnd::RecalcLayout(BOOL)
{
    if (!m_hWnd)
        return;
    // Any full layout also settles one that ShowControlBar put off, so the idle handler need not
    // repeat it.
    m_bDelayedLayout = FALSE;
    CRect rect;
    GetClientRect(&rect);
    RepositionBars(rect);
}

// Each bar in turn cuts its strip from layout.rect, and the pane gets what remains. In an 800 by
// 600 client area, a bar 28 high at the top and one 20 high at the bottom leave the pane 552 high,
// from y 28 to 580. The order of m_listControlBars therefore decides which bar gets the outer
// edge.
void CFrameWnd::RepositionBars(const RECT &rect)
{
    AFX_SIZEPARENTPARAMS layout;
    layout.bStretch = TRUE;
    layout.rect = rect;
    layout.sizeTotal.cx = layout.sizeTotal.cy = 0;
    // The 8 is a starting size, not a limit; the system enlarges the structure as windows are
    // added.
    layout.hDWP = ::BeginDeferWindowPos(8);
    // Sending messages can add or remove bars, so the loop walks a copy and its iterators stay
    // valid.
    std::vector<CControlBar *> bars = m_listControlBars;
    for (CControlBar *pBar : bars)
        if (pBar->m_hWnd && ::GetParent(pBar->m_hWnd) == m_hWnd)
            ::SendMessageA(pBar->m_hWnd, WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
    CRect left(layout.rect);
    if (HWND hPane = ::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST)) {
        // The deferred handle is null if the system could not allocate it or an earlier deferral
        // failed; the pane is then moved directly.
        UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
        if (layout.hDWP)
            layout.hDWP =
                ::DeferWindowPos(layout.hDWP, hPane, nullptr, left.left, left.top, left.Width(), left.Height(), flags);
        else
            ::SetWindowPos(hPane, nullptr, left.left, left.top, left.Width(), left.Height(), flags);
    }
    if (layout.hDWP)
        ::EndDeferWindowPos(layout.hDWP);
}

void CFrameWnd::AddControlBar(CControlBar *pBar)
{
    // A bar listed twice would be asked for its space twice in one layout.
    if (std::find(m_listControlBars.begin(), m_listControlBars.end(), pBar) == m_listControlBars.end())
        m_listControlBars.push_back(pBar);
}

void CFrameWnd::RemoveControlBar(CControlBar *pBar)
{
    m_listControlBars.erase(std::remove(m_listControlBars.begin(), m_listControlBars.end(), pBar),
                            m_listControlBars.end());
}

CControlBar *CFrameWnd::GetControlBar(UINT nID) const
{
    // Bars whose window does not exist yet, or no longer does, have no control ID and are passed
    // over.
    for (CControlBar *pBar : m_listControlBars)
        if (pBar->m_hWnd && static_cast<UINT>(::GetDlgCtrlID(pBar->m_hWnd)) == nID)
            return pBar;
    return nullptr;
}

void CFrameWnd::ShowControlBar(CControlBar *pBar, BOOL bShow, BOOL bDelay)
{
    // SW_SHOWNA shows the bar without taking the activation from the current window. With bDelay
    // the layout waits for OnIdleUpdateCmdUI, so several bars can change for the price of one
    // layout.
    pBar->ShowWindow(bShow ? SW_SHOWNA : SW_HIDE);
    if (bDelay)
        m_bDelayedLayout = TRUE;
    else
        RecalcLayout();
}

void CFrameWnd::DockControlBar(CControlBar *pBar, UINT nDockBarID, LPCRECT)
{
    // Each side pairs its alignment with the border on the opposite edge, the one facing the pane:
    // a bar at the top draws its line at the bottom.
    static const struct {
        UINT nID;
        DWORD dwAlign;
        DWORD dwBorder;
    } sides[] = {
        {AFX_IDW_DOCKBAR_TOP, CBRS_ALIGN_TOP, CBRS_BORDER_BOTTOM},
        {AFX_IDW_DOCKBAR_BOTTOM, CBRS_ALIGN_BOTTOM, CBRS_BORDER_TOP},
        {AFX_IDW_DOCKBAR_LEFT, CBRS_ALIGN_LEFT, CBRS_BORDER_RIGHT},
        {AFX_IDW_DOCKBAR_RIGHT, CBRS_ALIGN_RIGHT, CBRS_BORDER_LEFT},
    };
    // A frame whose m_dwDockStyle is 0 sets no limit, and the bar's own style decides.
    DWORD allowed = pBar->m_dwDockStyle & (m_dwDockStyle ? m_dwDockStyle : CBRS_ALIGN_ANY);
    for (const auto &side : sides) {
        // A named dock bar picks its side directly. With 0 the first allowed side in table order
        // wins: a bar allowed left and right goes left. If nothing fits, the bar keeps its style.
        BOOL fits = nDockBarID ? side.nID == nDockBarID : (allowed & side.dwAlign) != 0;
        if (!fits)
            continue;
        // The old side and its border are cleared first, since a bar with two alignments would
        // have no clear place; other style bits stay.
        pBar->m_dwStyle = (pBar->m_dwStyle & ~(CBRS_ALIGN_ANY | CBRS_BORDER_ANY)) | side.dwAlign | side.dwBorder;
        break;
    }
    RecalcLayout();
}

// ----- views and documents -----

void CFrameWnd::SetActiveView(CView *pViewNew, BOOL bNotify)
{
    CView *pViewOld = m_pViewActive;
    if (pViewNew == pViewOld)
        return;
    // The member changes before either view is told, so a handler asking for the active view
    // already gets the new one. The old view hears of it first, then the new one.
    m_pViewActive = pViewNew;
    if (pViewOld && bNotify)
        pViewOld->OnActivateView(FALSE, pViewNew, pViewOld);
    if (pViewNew && bNotify)
        pViewNew->OnActivateView(TRUE, pViewNew, pViewOld);
}

CFrameWnd *CFrameWnd::GetActiveFrame()
{
    return this;
}

CDocument *CFrameWnd::GetActiveDocument()
{
    CFrameWnd *pFrame = GetActiveFrame();
    CView *pView = pFrame ? pFrame->GetActiveView() : nullptr;
    return pView ? pView->GetDocument() : nullptr;
}

// Picks an active view if there is none, gives the views their first update, and shows and
// activates the frame before the titles are set.
void CFrameWnd::InitialUpdateFrame(CDocument *pDoc, BOOL bMakeVisible)
{
    CView *pView = GetActiveView();
    if (!pView) {
        // The first pane, or a splitter's first pane.
        CWnd *pWnd = GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE);
        // A splitter has the same ID as its own first pane, so the search goes on inside each
        // match that is not a view. It ends at a view or at nullptr.
        while (pWnd && !pWnd->IsKindOf(RUNTIME_CLASS(CView)))
            pWnd = pWnd->GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE);
        if (pWnd) {
            pView = static_cast<CView *>(pWnd);
            // No notice goes out yet; OnActivateView follows below, once the views have had their
            // first update and the frame is shown.
            SetActiveView(pView, FALSE);
        }
    }
    if (bMakeVisible) {
        // The update precedes ActivateFrame so that the views have their data when they are first
        // painted.
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
        ActivateFrame();
        // Activating the frame can run handlers that choose another view, so the notice is sent
        // only if this one is still active.
        if (pView && GetActiveView() == pView)
            pView->OnActivateView(TRUE, pView, pView);
    }
    if (pDoc)
        pDoc->UpdateFrameCounts();
    OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::ActivateFrame(int nCmdShow)
{
    // -1 leaves the choice to the window's state: a minimized frame is restored, another is shown
    // at its present size.
    if (nCmdShow == -1)
        nCmdShow = ::IsIconic(m_hWnd) ? SW_RESTORE : SW_SHOW;
    ShowWindow(nCmdShow);
    ::BringWindowToTop(m_hWnd);
}

void CFrameWnd::OnSetFocus(CWnd *)
{
    // Keyboard input belongs to the view, so a frame with a live active view hands the focus on at
    // once.
    if (m_pViewActive && m_pViewActive->m_hWnd)
        m_pViewActive->SetFocus();
    else
        Default();
}

BOOL CFrameWnd::OnNextPaneCmd(UINT nID)
{
    CWnd *pWnd = GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE);
    // FALSE reports the command as not handled when the frame has no splitter directly in its
    // pane.
    if (!pWnd || !pWnd->IsKindOf(RUNTIME_CLASS(CSplitterWnd)))
        return FALSE;
    static_cast<CSplitterWnd *>(pWnd)->ActivateNext(nID == ID_PREV_PANE);
    return TRUE;
}

void CFrameWnd::OnUpdateNextPaneMenu(CCmdUI *pCmdUI)
{
    CWnd *pWnd = GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE);
    if (pWnd && pWnd->IsKindOf(RUNTIME_CLASS(CSplitterWnd))) {
        CSplitterWnd *pSplitter = static_cast<CSplitterWnd *>(pWnd);
        // One row by one column is a single pane with nowhere to move, so the item is disabled; 2
        // by 1 enables it.
        pCmdUI->Enable(pSplitter->GetRowCount() * pSplitter->GetColumnCount() > 1);
        return;
    }
    // Without a splitter this handler sets no state and lets another one down the route decide.
    pCmdUI->ContinueRouting();
}

// ----- titles and the message line -----

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    if (!(GetStyle() & FWS_ADDTOTITLE))
        return;
    CDocument *pDoc = GetActiveDocument();
    // A null name yields the frame's bare title, both when none is wanted and when no document is
    // active.
    UpdateFrameTitleForDocument(bAddToTitle && pDoc ? static_cast<LPCSTR>(pDoc->GetTitle()) : nullptr);
}

void CFrameWnd::UpdateFrameTitleForDocument(LPCSTR lpszDocName)
{
    CString title = m_strTitle;
    // With the frame title "App" and the document "Doc1" the caption reads "App - Doc1"; an empty
    // frame title leaves just "Doc1".
    if (lpszDocName && *lpszDocName)
        title = m_strTitle.IsEmpty() ? CString(lpszDocName) : m_strTitle + " - " + lpszDocName;
    CString old;
    GetWindowText(old);
    // An unchanged caption is not set again, which spares a needless redraw.
    if (old != title)
        SetWindowText(title);
}

// A command's string holds its message and its tip, parted by a line break: "Saves the file\nSave"
// gives "Saves the file" here, and OnToolTipText takes the second part. ID 0 or a missing string
// gives an empty message, which clears the line.
void CFrameWnd::GetMessageString(UINT nID, CString &rMessage) const
{
    CString full;
    rMessage.Empty();
    if (nID && full.LoadString(nID))
        AfxExtractSubString(rMessage, full, 0);
}

void CFrameWnd::SetMessageText(LPCSTR lpszText)
{
    // The text goes to pane 0 of the frame's own status bar. If neither this frame nor a frame
    // above it has one, the text is dropped.
    CControlBar *pBar = GetControlBar(AFX_IDW_STATUS_BAR);
    if (pBar && pBar->IsKindOf(RUNTIME_CLASS(CStatusBar))) {
        static_cast<CStatusBar *>(pBar)->SetPaneText(0, lpszText);
        return;
    }
    // A document window's messages go to its frame's line.
    if (CFrameWnd *pParent = GetParentFrame())
        pParent->SetMessageText(lpszText);
}

void CFrameWnd::SetMessageText(UINT nID)
{
    CString message;
    GetMessageString(nID, message);
    SetMessageText(message);
}

LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam)
{
    // A text pointer in lParam takes precedence; otherwise wParam is the ID of the string to load.
    if (lParam)
        SetMessageText(reinterpret_cast<LPCSTR>(lParam));
    else
        SetMessageText(static_cast<UINT>(wParam));
    return 0;
}

// For a popup item nItemID is a position, not a command, and looking it up could show an unrelated
// string; popups, separators and the system menu therefore blank the line.
void CFrameWnd::OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu)
{
    if (nFlags == 0xFFFF && !hSysMenu)
        SetMessageText(m_bHelpMode ? AFX_IDS_HELPMODEMESSAGE : AFX_IDS_IDLEMESSAGE); // the menu closed
    else if (nFlags & (MF_SEPARATOR | MF_POPUP | MF_SYSMENU))
        SetMessageText("");
    else
        SetMessageText(nItemID);
}

// ----- command routing and command state -----

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void *pExtra, AFX_CMDHANDLERINFO *pHandlerInfo)
{
    // The active view comes first and brings its document along, then the frame, then the
    // application. The first one to handle the command ends the search, so a view can override
    // what the frame does.
    if (m_pViewActive && m_pViewActive->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // Document windows leave the application to the frame they live in.
    if (GetStyle() & WS_CHILD)
        return FALSE;
    CWinApp *pApp = AfxGetApp();
    return pApp && pApp->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // In help mode a menu command shows its own help instead of running.
    if (m_bHelpMode && !lParam && LOWORD(wParam) != ID_HELP && LOWORD(wParam) != ID_CONTEXT_HELP) {
        // Clearing the flag also ends the loop in OnContextHelp, which dispatched this command. A
        // nonzero lParam marks a control's notice, and those still run as usual, as do the two
        // help commands.
        m_bHelpMode = FALSE;
        if (CWinApp *pApp = AfxGetApp())
            pApp->WinHelp(HID_BASE_COMMAND + LOWORD(wParam), HELP_CONTEXT);
        return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
}

void CFrameWnd::UpdateMenuItems(CMenu *pMenu)
{
    int count = pMenu->GetMenuItemCount();
    for (int i = 0; i < count; ++i) {
        UINT nID = pMenu->GetMenuItemID(i);
        // Separators, submenus and the MDI client's list of windows.
        if (nID == 0 || nID == static_cast<UINT>(-1) || nID >= AFX_IDM_FIRST_MDICHILD)
            continue;
        CMenuCmdUI state;
        state.m_pMenu = pMenu;
        state.m_nIndex = static_cast<UINT>(i);
        state.m_nIndexMax = static_cast<UINT>(count);
        state.m_nID = nID;
        // An item nobody handles is grayed only if m_bAutoMenuEnable is set and its ID lies below
        // 0xF000.
        state.DoUpdate(this, m_bAutoMenuEnable && nID < 0xF000);
    }
}

void CFrameWnd::OnInitMenuPopup(CMenu *pPopupMenu, UINT, BOOL bSysMenu)
{
    Default();
    // The system menu's items belong to Windows, which sets their state itself.
    if (!bSysMenu)
        UpdateMenuItems(pPopupMenu);
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM)
{
    // A command update can show, hide or remove bars, so the loop again runs on a copy of the
    // list.
    std::vector<CControlBar *> bars = m_listControlBars;
    for (CControlBar *pBar : bars)
        if (pBar->m_hWnd && pBar->IsVisible())
            ::SendMessageA(pBar->m_hWnd, WM_IDLEUPDATECMDUI, TRUE, 0);
    // Checked after the bars were updated, so a delayed change made during the updates is laid out
    // in the same pass.
    if (m_bDelayedLayout)
        RecalcLayout();
    return 0;
}

BOOL CFrameWnd::PreTranslateMessage(MSG *pMsg)
{
    // The frame's accelerators go before the base class's handling. A match arrives as WM_COMMAND
    // with lParam 0, like a menu choice, so it takes the same path through OnCommand, help mode
    // included.
    if (m_hAccelTable && pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST &&
        ::TranslateAcceleratorA(m_hWnd, m_hAccelTable, pMsg))
        return TRUE;
    return CWnd::PreTranslateMessage(pMsg);
}

// ----- bars' commands and tool tips -----

BOOL CFrameWnd::OnBarCheck(UINT nID)
{
    // A bar's window ID is also the ID of the command that toggles it, so one lookup serves each
    // bar command. FALSE leaves the command unhandled when the frame has no such bar.
    CControlBar *pBar = GetControlBar(nID);
    if (!pBar)
        return FALSE;
    ShowControlBar(pBar, !pBar->IsVisible(), FALSE);
    return TRUE;
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI *pCmdUI)
{
    CControlBar *pBar = GetControlBar(pCmdUI->m_nID);
    if (!pBar) {
        pCmdUI->ContinueRouting();
        return;
    }
    pCmdUI->SetCheck(pBar->IsVisible());
}

// Answers the ANSI and the wide request alike, with the second part of the command's string;
// "Saves the file\nSave" gives "Save". A command without a string gets an empty tip.
BOOL CFrameWnd::OnToolTipText(UINT, NMHDR *pNMHDR, LRESULT *pResult)
{
    UINT_PTR nID = pNMHDR->idFrom;
    BOOL bWide = pNMHDR->code == TTN_GETDISPINFOW;
    UINT uFlags = bWide ? reinterpret_cast<NMTTDISPINFOW *>(pNMHDR)->uFlags
                        : reinterpret_cast<NMTTDISPINFOA *>(pNMHDR)->uFlags;
    // Tools registered by window carry a handle in idFrom, which has to be turned into the
    // control's ID before a string can be looked up.
    if (uFlags & TTF_IDISHWND)
        nID = static_cast<UINT_PTR>(::GetDlgCtrlID(reinterpret_cast<HWND>(nID)));
    if (!nID)
        return FALSE; // separators have no tip
    CString full;
    m_strTipText.Empty();
    if (full.LoadString(static_cast<UINT>(nID)))
        AfxExtractSubString(m_strTipText, full, 1);
    if (bWide) {
        // The tip control reads lpszText after this handler returns, so the text lives in a
        // member, not in a local. A null hinst marks lpszText as a pointer rather than a resource.
        m_wstrTipText = m_strTipText.ToWide();
        NMTTDISPINFOW *pInfo = reinterpret_cast<NMTTDISPINFOW *>(pNMHDR);
        pInfo->lpszText = const_cast<LPWSTR>(m_wstrTipText.c_str());
        pInfo->szText[0] = 0;
        pInfo->hinst = nullptr;
    } else {
        NMTTDISPINFOA *pInfo = reinterpret_cast<NMTTDISPINFOA *>(pNMHDR);
        pInfo->lpszText = const_cast<LPSTR>(static_cast<LPCSTR>(m_strTipText));
        pInfo->szText[0] = 0;
        pInfo->hinst = nullptr;
    }
    *pResult = 0;
    return TRUE;
}

// ----- files from the shell -----

void CFrameWnd::OnDropFiles(HDROP hDropInfo)
{
    ::SetActiveWindow(m_hWnd);
    CWinApp *pApp = AfxGetApp();
    // Index 0xFFFFFFFF asks for the number of files instead of a name. The drop handle stays valid
    // until DragFinish frees it after the loop.
    UINT count = ::DragQueryFileA(hDropInfo, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        // The length leaves out the terminator: a path of 8 characters needs a buffer of 9, hence
        // the + 1 in both arguments below.
        UINT length = ::DragQueryFileA(hDropInfo, i, nullptr, 0);
        CString path;
        ::DragQueryFileA(hDropInfo, i, path.GetBuffer(static_cast<int>(length) + 1), length + 1);
        path.ReleaseBuffer();
        if (pApp)
            pApp->OpenDocumentFile(path);
    }
    ::DragFinish(hDropInfo);
}

LRESULT CFrameWnd::OnDDEInitiate(WPARAM wParam, LPARAM lParam)
{
    CWinApp *pApp = AfxGetApp();
    ATOM aApp = LOWORD(lParam), aTopic = HIWORD(lParam);
    // A conversation is accepted only for this application's name and its system topic. While
    // m_atomApp is zero, no request is answered.
    if (pApp && pApp->m_atomApp && aApp == pApp->m_atomApp && aTopic == pApp->m_atomSystemTopic) {
        // The names are read back so that GlobalAddAtomA can raise the atoms' counts for the
        // answer; the client keeps its own references. The answer is sent rather than posted, as
        // the protocol requires during WM_DDE_INITIATE.
        char app[256] = "", topic[256] = "";
        ::GlobalGetAtomNameA(aApp, app, sizeof app);
        ::GlobalGetAtomNameA(aTopic, topic, sizeof topic);
        // The answer carries atoms of the server's own.
        ::SendMessageA(reinterpret_cast<HWND>(wParam), WM_DDE_ACK, reinterpret_cast<WPARAM>(m_hWnd),
                       MAKELPARAM(::GlobalAddAtomA(app), ::GlobalAddAtomA(topic)));
    }
    return 0;
}

LRESULT CFrameWnd::OnDDEExecute(WPARAM wParam, LPARAM lParam)
{
    UINT_PTR unused = 0, hCommand = 0;
    ::UnpackDDElParam(WM_DDE_EXECUTE, lParam, &unused, &hCommand);
    HGLOBAL hData = reinterpret_cast<HGLOBAL>(hCommand);
    // The text is copied before the acknowledgement goes out, because afterwards the client may
    // free the memory. The command itself runs last, so the client does not wait while a document
    // opens.
    CString command = DdeCommandText(hData);
    // While a modal window runs, the command is refused rather than run beneath it.
    BOOL bAccept = IsWindowEnabled();
    WORD wStatus = bAccept ? 0x8000 : 0; // DDEACK's fAck bit
    ::PostMessageA(reinterpret_cast<HWND>(wParam), WM_DDE_ACK, reinterpret_cast<WPARAM>(m_hWnd),
                   ::ReuseDDElParam(lParam, WM_DDE_EXECUTE, WM_DDE_ACK, wStatus, hCommand));
    CWinApp *pApp = AfxGetApp();
    if (bAccept && pApp)
        pApp->OnDDECommand(command.GetBuffer(command.GetLength()));
    return 0;
}

// A conversation ends when each side has posted WM_DDE_TERMINATE to the other, so the client's
// message is answered in kind.
LRESULT CFrameWnd::OnDDETerminate(WPARAM wParam, LPARAM)
{
    ::PostMessageA(reinterpret_cast<HWND>(wParam), WM_DDE_TERMINATE, reinterpret_cast<WPARAM>(m_hWnd), 0);
    return 0;
}

// ----- help -----

void CFrameWnd::OnHelp()
{
    // Starts at the focused window and climbs towards the frame; the first window to return
    // nonzero has shown its help. Focus outside the frame, or on the frame itself, goes straight
    // to the frame's own help.
    HWND hFocus = ::GetFocus();
    if (hFocus && ::IsChild(m_hWnd, hFocus))
        for (HWND h = hFocus; h && h != m_hWnd; h = ::GetParent(h))
            if (::SendMessageA(h, WM_COMMANDHELP, 0, 0))
                return;
    SendMessage(WM_COMMANDHELP, 0, 0);
}

LRESULT CFrameWnd::OnCommandHelp(WPARAM, LPARAM lParam)
{
    // No context in lParam means help for the frame as a whole, numbered from its resource ID; a
    // nonzero value is used as it stands.
    if (!lParam)
        lParam = HID_BASE_RESOURCE + m_nIDHelp;
    if (CWinApp *pApp = AfxGetApp())
        pApp->WinHelp(static_cast<DWORD_PTR>(lParam), HELP_CONTEXT);
    // TRUE tells OnHelp and ShowHelpAt, when they ask a window below, that the search is over.
    return TRUE;
}

void CFrameWnd::OnHelpFinder()
{
    if (CWinApp *pApp = AfxGetApp())
        pApp->WinHelp(0, HELP_FINDER);
}

void CFrameWnd::OnHelpIndex()
{
    if (CWinApp *pApp = AfxGetApp())
        pApp->WinHelp(0, HELP_INDEX);
}

// Finds the window clicked, then tries WM_HELPHITTEST from it upwards, then WM_COMMANDHELP the
// same way, and at last the frame's own help. Precise help for a spot thus comes before general
// help for a window.
void CFrameWnd::ShowHelpAt(POINT ptScreen)
{
    // The frame's own deepest visible window under the point (windows of
    // other programs above the frame do not count: the click was the frame's).
    HWND hWnd = m_hWnd;
    CRect frame;
    GetWindowRect(&frame);
    for (HWND hChild = frame.PtInRect(ptScreen) ? m_hWnd : nullptr; hChild;) {
        POINT pt = ptScreen;
        ::ScreenToClient(hChild, &pt);
        // The call returns the window itself when no child lies at the point, and null when the
        // point is outside its client area; both end the descent. A click on the caption therefore
        // leaves hWnd at the frame.
        HWND hDeeper = ::ChildWindowFromPointEx(hChild, pt, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
        hWnd = hChild;
        hChild = hDeeper != hChild ? hDeeper : nullptr;
    }
    // The window's own hit test first, then its parents'.
    for (HWND h = hWnd; h && h != m_hWnd; h = ::GetParent(h)) {
        // The hit test expects coordinates of the window asked, so the point is converted afresh
        // for each parent.
        POINT pt = ptScreen;
        ::ScreenToClient(h, &pt);
        LRESULT context = ::SendMessageA(h, WM_HELPHITTEST, 0, MAKELPARAM(pt.x, pt.y));
        if (context) {
            if (CWinApp *pApp = AfxGetApp())
                pApp->WinHelp(static_cast<DWORD_PTR>(context), HELP_CONTEXT);
            return;
        }
    }
    // Then the windows' help as F1 gives it.
    for (HWND h = hWnd; h && h != m_hWnd; h = ::GetParent(h))
        if (::SendMessageA(h, WM_COMMANDHELP, 0, 0))
            return;
    SendMessage(WM_COMMANDHELP, 0, 0);
}

// Runs a message loop of its own until a click picks a spot, a menu command shows its help, or the
// mode is cancelled. Help for a spot is shown after the loop, with the capture released and the
// mode off.
void CFrameWnd::OnContextHelp()
{
    // The loop dispatches commands, so this one can arrive again while it runs; a second loop must
    // not start inside the first.
    if (m_bHelpMode)
        return;
    m_bHelpMode = TRUE;
    SetMessageText(AFX_IDS_HELPMODEMESSAGE);
    HCURSOR hHelp = ::LoadCursorA(nullptr, IDC_HELP);
    ::SetCapture(m_hWnd);
    ::SetCursor(hHelp);
    BOOL bShow = FALSE;
    POINT ptHit = {0, 0};
    MSG msg;
    while (m_bHelpMode) {
        // WM_QUIT taken here would be lost to the application's main loop, so it is posted again
        // before leaving.
        if (::GetMessageA(&msg, nullptr, 0, 0) <= 0) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        UINT m = msg.message;
        if (m == WM_LBUTTONDOWN || m == WM_NCLBUTTONDOWN) {
            // A click in a client area has coordinates relative to its window and is converted;
            // one on a caption or border is in screen coordinates already. The click is not
            // dispatched, so the button or view under it does not react.
            ptHit = CPoint(msg.lParam);
            if (m == WM_LBUTTONDOWN)
                ::ClientToScreen(msg.hwnd, &ptHit);
            bShow = TRUE;
            break;
        }
        if ((m == WM_KEYDOWN && msg.wParam == VK_ESCAPE) || m == WM_RBUTTONDOWN || m == WM_NCRBUTTONDOWN ||
            m == WM_CANCELMODE)
            break;
        if (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) {
            ::SetCursor(hHelp); // the other mouse messages are the help mode's
            continue;
        }
        // Other messages run normally, so menus still open and their commands reach OnCommand,
        // which then ends the loop.
        if (!AfxPreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        // A menu took the capture; the help mode keeps going after it.
        if (m_bHelpMode && ::GetCapture() != m_hWnd)
            ::SetCapture(m_hWnd);
    }
    // Another window may hold the capture by now, and it must not be taken from that one.
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    m_bHelpMode = FALSE;
    SetMessageText(AFX_IDS_IDLEMESSAGE);
    if (bShow)
        ShowHelpAt(ptHit);
}
