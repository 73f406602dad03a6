/*
 * Runs the frame side of an MDI window by creating the system's MDICLIENT window and steering it
 * with WM_MDI messages. The active child is not cached: the methods that need it ask the client
 * through MDIGetActive, so menu, title, command routing and idle updates follow whichever child is
 * active at that moment. The shared state is m_hWndMDIClient, which is null until CreateClient has
 * run and again after OnDestroy.
 */
#include "platform/framework/window/AfxMDIFrameWnd.h"
#include "platform/framework/window/AfxControlBar.h"
#include "platform/framework/window/AfxDocument.h"
#include "platform/framework/window/AfxMDIChildWnd.h"

IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
    ON_WM_DESTROY()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_COMMAND_RANGE(ID_WINDOW_ARRANGE, ID_WINDOW_TILE_HORZ, OnWindowCommand)
    ON_UPDATE_COMMAND_UI_RANGE(ID_WINDOW_ARRANGE, ID_WINDOW_TILE_HORZ, OnUpdateWindowCommand)
END_MESSAGE_MAP()

CMDIFrameWnd::CMDIFrameWnd() : m_hWndMDIClient(nullptr) {}

BOOL CMDIFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd *pParentWnd, CCreateContext *pContext)
{
    return CFrameWnd::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext);
}

// Recognises the Window menu by its command ids, not by its position or text. The scan goes from
// the last popup to the first, so the rightmost wins if two hold such commands. A menu bar without
// them gives null, which callers pass on as "no Window menu".
HMENU CMDIFrameWnd::GetWindowMenuPopup(HMENU hMenuBar)
{
    if (!hMenuBar)
        return nullptr;
    int count = ::GetMenuItemCount(hMenuBar);
    for (int i = count - 1; i >= 0; --i) {
        HMENU hPopup = ::GetSubMenu(hMenuBar, i);
        if (!hPopup)
            continue;
        int n = ::GetMenuItemCount(hPopup);
        for (int j = 0; j < n; ++j) {
            UINT id = ::GetMenuItemID(hPopup, j);
            // Only direct items of the popup count. GetMenuItemID returns -1 for an item that
            // opens a submenu; as a UINT that is the largest value, so it falls outside the range.
            if (id >= ID_WINDOW_ARRANGE && id <= ID_WINDOW_TILE_HORZ)
                return hPopup;
        }
    }
    return nullptr;
}

BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCTA lpcs, CCreateContext *)
{
    return CreateClient(lpcs, CMenu::FromHandle(GetWindowMenuPopup(lpcs->hMenu)));
}

BOOL CMDIFrameWnd::CreateClient(LPCREATESTRUCTA, CMenu *pWindowMenu)
{
    CLIENTCREATESTRUCT ccs;
    ccs.hWindowMenu = pWindowMenu ? pWindowMenu->m_hMenu : nullptr;
    // The client numbers its children upwards from this id and uses the numbers as command ids in
    // the Window menu. The frame's own commands must stay out of that range.
    ccs.idFirstChild = AFX_IDM_FIRST_MDICHILD;
    // Created with zero size, so the client needs a rectangle from the frame before it shows. ccs
    // may be a local because the client reads it during creation. MDIS_ALLCHILDSTYLES lets
    // children keep the styles they ask for.
    m_hWndMDIClient = ::CreateWindowExA(WS_EX_CLIENTEDGE, "MDICLIENT", nullptr,
                                        WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_VSCROLL |
                                            WS_HSCROLL | MDIS_ALLCHILDSTYLES,
                                        0, 0, 0, 0, m_hWnd,
                                        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(AFX_IDW_PANE_FIRST)),
                                        AfxGetInstanceHandle(), &ccs);
    return m_hWndMDIClient != nullptr;
}

LRESULT CMDIFrameWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // DefFrameProcA carries out picks from the child list, MDI menu keys and focus changes, so
    // messages the frame leaves unhandled must end here and not in the plain window procedure. The
    // client handle is still null for the earliest messages, such as WM_NCCREATE.
    return ::DefFrameProcA(m_hWnd, m_hWndMDIClient, message, wParam, lParam);
}

void CMDIFrameWnd::OnDestroy()
{
    CFrameWnd::OnDestroy();
    // WM_DESTROY reaches the frame before its child windows are destroyed, so the client still
    // exists during the base call. From here on MDIGetActive answers null.
    m_hWndMDIClient = nullptr;
}

CMDIChildWnd *CMDIFrameWnd::MDIGetActive(BOOL *pbMaximized) const
{
    BOOL bMaximized = FALSE;
    HWND hChild = m_hWndMDIClient
                      ? reinterpret_cast<HWND>(::SendMessageA(m_hWndMDIClient, WM_MDIGETACTIVE, 0,
                                                              reinterpret_cast<LPARAM>(&bMaximized)))
                      : nullptr;
    // Written even when there is no child, so callers need not set it beforehand.
    if (pbMaximized)
        *pbMaximized = hChild && bMaximized;
    // Looks only among the windows already bound to an object. An active child that has none, or
    // is of another class, gives null.
    CWnd *pWnd = FromHandlePermanent(hChild);
    return pWnd && pWnd->IsKindOf(RUNTIME_CLASS(CMDIChildWnd)) ? static_cast<CMDIChildWnd *>(pWnd) : nullptr;
}

void CMDIFrameWnd::MDIActivate(CWnd *pWndActivate)
{
    ::SendMessageA(m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(pWndActivate->m_hWnd), 0);
}

void CMDIFrameWnd::MDINext()
{
    ::SendMessageA(m_hWndMDIClient, WM_MDINEXT, 0, 0);
}

void CMDIFrameWnd::MDICascade()
{
    ::SendMessageA(m_hWndMDIClient, WM_MDICASCADE, 0, 0);
}

void CMDIFrameWnd::MDITile(int nType)
{
    ::SendMessageA(m_hWndMDIClient, WM_MDITILE, static_cast<WPARAM>(nType), 0);
}

void CMDIFrameWnd::MDIIconArrange()
{
    ::SendMessageA(m_hWndMDIClient, WM_MDIICONARRANGE, 0, 0);
}

// The client swaps the menu bar and moves its list of children to hMenuWindow, but the bar shows
// the change only after DrawMenuBar. Nothing here destroys the previous menu.
void CMDIFrameWnd::MDISetMenu(HMENU hMenuFrame, HMENU hMenuWindow)
{
    ::SendMessageA(m_hWndMDIClient, WM_MDISETMENU, reinterpret_cast<WPARAM>(hMenuFrame),
                   reinterpret_cast<LPARAM>(hMenuWindow));
    ::DrawMenuBar(m_hWnd);
}

// Picks the first menu there is: hMenuAlt, the active child's, then the default.
void CMDIFrameWnd::OnUpdateFrameMenu(HMENU hMenuAlt)
{
    CMDIChildWnd *pActive = MDIGetActive();
    HMENU hMenu = hMenuAlt;
    if (!hMenu && pActive && pActive->m_hMenuShared)
        hMenu = pActive->m_hMenuShared;
    if (!hMenu)
        hMenu = m_hMenuDefault;
    // Two children of one template share a menu handle, so switching between them finds the bar
    // already right and skips the reset and redraw.
    if (hMenu && ::GetMenu(m_hWnd) != hMenu)
        MDISetMenu(hMenu, GetWindowMenuPopup(hMenu));
}

CFrameWnd *CMDIFrameWnd::GetActiveFrame()
{
    CMDIChildWnd *pActive = MDIGetActive();
    return pActive ? static_cast<CFrameWnd *>(pActive) : this;
}

void CMDIFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    if (!(GetStyle() & FWS_ADDTOTITLE))
        return;
    BOOL bMaximized = FALSE;
    CMDIChildWnd *pActive = MDIGetActive(&bMaximized);
    // A maximised child's title is shown by the system beside the frame's.
    CDocument *pDoc = pActive && !bMaximized ? GetActiveDocument() : nullptr;
    // A null title, for a frame without a child or document, leaves the document part out.
    UpdateFrameTitleForDocument(bAddToTitle && pDoc ? static_cast<LPCSTR>(pDoc->GetTitle()) : nullptr);
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void *pExtra, AFX_CMDHANDLERINFO *pHandlerInfo)
{
    if (CMDIChildWnd *pActive = MDIGetActive())
        if (pActive->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CMDIFrameWnd::PreTranslateMessage(MSG *pMsg)
{
    // Keys such as Ctrl+F4 and Ctrl+F6 are turned into system commands for the active child here,
    // ahead of the base class's handling. A frame accelerator on the same key is therefore not
    // reached while a child is active.
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST && MDIGetActive() &&
        ::TranslateMDISysAccel(m_hWndMDIClient, pMsg))
        return TRUE;
    return CFrameWnd::PreTranslateMessage(pMsg);
}

LRESULT CMDIFrameWnd::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam)
{
    CFrameWnd::OnIdleUpdateCmdUI(wParam, lParam);
    if (CMDIChildWnd *pActive = MDIGetActive())
        pActive->SendMessage(WM_IDLEUPDATECMDUI, wParam, lParam);
    // Refreshing the title on idle picks up a renamed document or a child that was maximised or
    // restored, without either having to notify the frame.
    OnUpdateFrameTitle(TRUE);
    return 0;
}

void CMDIFrameWnd::OnWindowCommand(UINT nID)
{
    switch (nID) {
    case ID_WINDOW_ARRANGE:
        MDIIconArrange();
        break;
    case ID_WINDOW_CASCADE:
        MDICascade();
        break;
    case ID_WINDOW_TILE_HORZ:
        MDITile(MDITILE_HORIZONTAL);
        break;
    default:
        break;
    }
}

void CMDIFrameWnd::OnUpdateWindowCommand(CCmdUI *pCmdUI)
{
    pCmdUI->Enable(MDIGetActive() != nullptr);
}
