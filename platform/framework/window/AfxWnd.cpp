/*
 * Ties C++ window objects to Win32 windows and routes messages to them. Creation arms a CBT hook
 * that enters the new HWND in a per-thread map and swaps in AfxWndProc before the first messages
 * arrive; SubclassWindow does the same to an existing window. AfxWndProc looks up the object,
 * whose WindowProc tries OnWndMsg and the message maps before the earlier procedure. WM_NCDESTROY
 * takes the window out of the map and calls PostNcDestroy, after which the object may be gone.
 * Modal loops, idle work and window searches build on the same map.
 */
#include "platform/framework/window/AfxWnd.h"
#include "platform/framework/window/AfxTempMap.h"

#include <shellapi.h>
#include <stdio.h>

#include <unordered_map>

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

namespace {

// Per thread, because a window's messages are handled on the thread that created it; a lookup from
// another thread does not find the object.
thread_local std::unordered_map<HWND, CWnd *> *t_pPermanentMap = nullptr;
// The message now being handled on this thread. AfxCallWndProc sets and restores it; Default and
// GetCurrentMessage read it.
thread_local MSG t_currentMsg = {};
thread_local CWnd *t_pWndInit = nullptr;
thread_local HHOOK t_hHookCbt = nullptr;

std::unordered_map<HWND, CWnd *> &PermanentMap()
{
    // Kept alive to the thread's end: windows may still go during static destruction.
    if (!t_pPermanentMap)
        t_pPermanentMap = new std::unordered_map<HWND, CWnd *>;
    return *t_pPermanentMap;
}

AfxTempMap<HWND, CWnd> &WndTempMap()
{
    // Never destroyed: thread-exit destructors would run in an unknown order.
    static thread_local AfxTempMap<HWND, CWnd> *map = new AfxTempMap<HWND, CWnd>;
    return *map;
}

// Routes hWnd's messages to AfxWndProc; the old procedure becomes pWnd's default.
void HookProcedure(CWnd *pWnd, HWND hWnd)
{
    WNDPROC old = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    // If AfxWndProc was already in place it is not stored: as its own default it would call itself
    // without end.
    if (old != &AfxWndProc)
        pWnd->m_pfnSuper = old;
}

LRESULT CALLBACK CbtFilterHook(int code, WPARAM wParam, LPARAM lParam)
{
    // HCBT_CREATEWND comes before WM_NCCREATE and WM_CREATE, so the object gets those too.
    // Clearing t_pWndInit first makes the hook take one window per request; other windows made
    // during this creation are left alone.
    if (code == HCBT_CREATEWND && t_pWndInit) {
        CWnd *pWnd = t_pWndInit;
        t_pWndInit = nullptr;
        HWND hWnd = reinterpret_cast<HWND>(wParam);
        pWnd->Attach(hWnd);
        pWnd->PreSubclassWindow();
        HookProcedure(pWnd, hWnd);
    }
    return ::CallNextHookEx(t_hHookCbt, code, wParam, lParam);
}

BOOL IsIdleMessage(MSG *pMsg)
{
    if (CWinApp *app = AfxGetApp())
        return app->IsIdleMessage(pMsg);
    // Paints and caret blinks do not count as activity, or each blink would start another round of
    // idle work.
    return pMsg->message != WM_PAINT && pMsg->message != 0x0118 /* WM_SYSTIMER: caret blink */;
}

BOOL PumpOneMessage()
{
    if (CWinApp *app = AfxGetApp())
        return app->PumpMessage();
    MSG msg;
    if (::GetMessageA(&msg, nullptr, 0, 0) <= 0)
        return FALSE;
    if (!AfxPreTranslateMessage(&msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return TRUE;
}

// The window half's part of the application's loop.
BOOL HookPreTranslate(CWinThread *, MSG *pMsg)
{
    return AfxPreTranslateMessage(pMsg);
}

BOOL HookOnIdle(CWinThread *pThread, LONG lCount)
{
    // Count 0 updates the commands; later counts free the temporary wrappers and return FALSE, as
    // nothing is left to do.
    if (lCount == 0) {
        // Let the main window bring its commands' state up to date.
        if (CWnd *pMain = pThread->m_pMainWnd; pMain && pMain->m_hWnd && ::IsWindowVisible(pMain->m_hWnd))
            pMain->SendMessage(0x0363 /* WM_IDLEUPDATECMDUI */, TRUE, 0);
        return TRUE;
    }
    AfxDeleteTempObjects();
    return FALSE;
}

void HookDestroyMainWnd(CWinThread *pThread)
{
    if (pThread->m_pMainWnd && pThread->m_pMainWnd->m_hWnd)
        pThread->m_pMainWnd->DestroyWindow();
}

HWND HookGetMainHwnd(CWinThread *pThread)
{
    return pThread->m_pMainWnd ? pThread->m_pMainWnd->m_hWnd : nullptr;
}

struct HookInstaller {
    HookInstaller()
    {
        AFX_WINDOW_HOOKS *hooks = AfxGetWindowHooks();
        hooks->pfnPreTranslateMessage = &HookPreTranslate;
        hooks->pfnOnIdle = &HookOnIdle;
        hooks->pfnDestroyMainWnd = &HookDestroyMainWnd;
        hooks->pfnGetMainHwnd = &HookGetMainHwnd;
    }
} g_hookInstaller;

} // namespace

// ----- the HWND map and the window procedure -----

LRESULT AfxCallWndProc(CWnd *pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    // Handlers can send messages that come back through here. Without the save and restore, a
    // Default called after such a nested send would pass on the wrong message.
    MSG saved = t_currentMsg;
    t_currentMsg.hwnd = hWnd;
    t_currentMsg.message = nMsg;
    t_currentMsg.wParam = wParam;
    t_currentMsg.lParam = lParam;
    // pWnd may be gone once WindowProc returns: only locals from here on.
    LRESULT result = pWnd->WindowProc(nMsg, wParam, lParam);
    // Normally OnNcDestroy has removed the entry by now, so the lookup fails and PostNcDestroy
    // does not run twice. The search goes by hWnd because pWnd may already be deleted.
    if (nMsg == WM_NCDESTROY) {
        // A handler that did not call the base still leaves the map clean.
        auto &map = PermanentMap();
        auto it = map.find(hWnd);
        if (it != map.end()) {
            CWnd *p = it->second;
            p->Detach();
            p->PostNcDestroy();
        }
    }
    t_currentMsg = saved;
    return result;
}

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    CWnd *pWnd = CWnd::FromHandlePermanent(hWnd);
    if (!pWnd)
        return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
    return AfxCallWndProc(pWnd, hWnd, nMsg, wParam, lParam);
}

void AfxHookWindowCreate(CWnd *pWnd)
{
    // The hook may still be set by an outer creation, as when a WM_CREATE handler makes a child
    // window; it is then reused.
    if (!t_hHookCbt)
        t_hHookCbt = ::SetWindowsHookExA(WH_CBT, &CbtFilterHook, nullptr, ::GetCurrentThreadId());
    t_pWndInit = pWnd;
}

BOOL AfxUnhookWindowCreate()
{
    if (t_hHookCbt) {
        ::UnhookWindowsHookEx(t_hHookCbt);
        t_hHookCbt = nullptr;
    }
    // The hook clears t_pWndInit when it takes the object, so null means that a window came into
    // being, even if its creation failed later. With an unknown class name the hook never runs and
    // the result is FALSE.
    BOOL created = t_pWndInit == nullptr;
    t_pWndInit = nullptr;
    return created;
}

// The name is built from the arguments, so equal arguments share one registered class. The result
// points to a per-thread buffer that the next call on the thread overwrites: use or copy it before
// then.
LPCSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon)
{
    static thread_local char name[96];
    snprintf(name, sizeof name, "TovWnd:%x:%p:%p:%p", nClassStyle, static_cast<void *>(hCursor),
             static_cast<void *>(hbrBackground), static_cast<void *>(hIcon));
    WNDCLASSA wc;
    HINSTANCE hInst = AfxGetInstanceHandle();
    if (!::GetClassInfoA(hInst, name, &wc)) {
        memset(&wc, 0, sizeof wc);
        wc.style = nClassStyle;
        // Windows made through CreateEx get AfxWndProc on top of this, and HookProcedure keeps it
        // as their default.
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = hInst;
        wc.hCursor = hCursor;
        wc.hbrBackground = hbrBackground;
        wc.hIcon = hIcon;
        wc.lpszClassName = name;
        ::RegisterClassA(&wc);
    }
    return name;
}

void AfxInitCommonControls()
{
    static bool done = false;
    if (done)
        return;
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_WIN95_CLASSES | ICC_DATE_CLASSES | ICC_USEREX_CLASSES};
    ::InitCommonControlsEx(&icc);
    done = true;
}

BOOL AfxPreTranslateMessage(MSG *pMsg)
{
    // The target window and its parents up to the top-level window.
    for (HWND h = pMsg->hwnd; h; h = ::GetParent(h)) {
        CWnd *pWnd = CWnd::FromHandlePermanent(h);
        if (pWnd && pWnd->PreTranslateMessage(pMsg))
            return TRUE;
        // Stops at the first window without WS_CHILD, because GetParent on a popup would go on to
        // its owner.
        if (!(::GetWindowLongA(h, GWL_STYLE) & WS_CHILD))
            break;
    }
    return FALSE;
}

void AfxDeleteTempObjects()
{
    AfxTempMapBase::DeleteAll();
}

CWnd *AfxGetMainWnd()
{
    CWinApp *app = AfxGetApp();
    return app ? app->m_pMainWnd : nullptr;
}

// ----- CWnd -----

CWnd::CWnd() : m_hWnd(nullptr), m_nFlags(0), m_pfnSuper(nullptr), m_nModalResult(0) {}

// Destroys a window the object still holds. The derived parts are gone by now, so virtual calls
// during the destruction reach CWnd's versions, and a PostNcDestroy that deletes the object does
// not run again. A wrapper that is not in the map just lets go of its handle.
CWnd::~CWnd()
{
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this)
        ::DestroyWindow(m_hWnd);
    if (m_hWnd)
        Detach();
}

CWnd *CWnd::FromHandlePermanent(HWND hWnd)
{
    if (!hWnd || !t_pPermanentMap)
        return nullptr;
    auto it = t_pPermanentMap->find(hWnd);
    return it == t_pPermanentMap->end() ? nullptr : it->second;
}

// Gives the mapped object or, for a window without one, a temporary wrapper outside the permanent
// map. AfxDeleteTempObjects drops such wrappers at idle time, so callers must not keep the
// pointer.
CWnd *CWnd::FromHandle(HWND hWnd)
{
    if (!hWnd)
        return nullptr;
    if (CWnd *p = FromHandlePermanent(hWnd))
        return p;
    return WndTempMap().Get(hWnd, [](HWND h) {
        auto *p = new CWnd;
        p->m_hWnd = h;
        return p;
    });
}

// One window has one object: a null handle or one already in the map is refused, even if it maps
// to this same object.
BOOL CWnd::Attach(HWND hWndNew)
{
    if (!hWndNew || FromHandlePermanent(hWndNew))
        return FALSE;
    PermanentMap()[hWndNew] = this;
    m_hWnd = hWndNew;
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND h = m_hWnd;
    if (h && t_pPermanentMap) {
        auto it = t_pPermanentMap->find(h);
        // A temporary or borrowed wrapper for the same window must not remove the real object's
        // entry.
        if (it != t_pPermanentMap->end() && it->second == this)
            t_pPermanentMap->erase(it);
    }
    m_hWnd = nullptr;
    return h;
}

// Attach comes before the procedure is swapped. In the reverse order a message could reach
// AfxWndProc with no object in the map and miss the control's own procedure.
BOOL CWnd::SubclassWindow(HWND hWnd)
{
    if (!Attach(hWnd))
        return FALSE;
    PreSubclassWindow();
    HookProcedure(this, hWnd);
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd *pParent)
{
    HWND h = ::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID));
    return h && SubclassWindow(h);
}

// The old procedure goes back while m_hWnd is still known, since Detach clears it. The window
// lives on and the caller gets its handle.
HWND CWnd::UnsubclassWindow()
{
    if (m_pfnSuper)
        ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    return Detach();
}

void CWnd::PreSubclassWindow() {}

BOOL CWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT &rect, CWnd *pParentWnd,
                  UINT nID, CCreateContext *pContext)
{
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID, pContext);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT &rect,
                    CWnd *pParentWnd, UINT nID, LPVOID lpParam)
{
    // The rectangle holds edges while the other overload takes sizes: left 10 and right 110 give a
    // width of 100.
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, pParentWnd ? pParentWnd->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), lpParam);
}

// PreCreateWindow may change or refuse the request; the hook is then armed just around
// CreateWindowExA. When the result is FALSE, pbAttached tells whether the object was tied to a
// window on the way. If it was, the object may have deleted itself in PostNcDestroy; if not, the
// caller still owns it.
BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam, BOOL *pbAttached)
{
    if (pbAttached)
        *pbAttached = FALSE;
    AfxInitCommonControls();
    CREATESTRUCTA cs = {};
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = lpszClassName ? lpszClassName : AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, IDC_ARROW),
                                                                       reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    cs.lpszName = lpszWindowName;
    cs.style = dwStyle;
    cs.x = x;
    cs.y = y;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.hwndParent = hWndParent;
    cs.hMenu = nIDorHMenu;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = lpParam;
    if (!PreCreateWindow(cs))
        return FALSE;
    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName, cs.style, cs.x, cs.y, cs.cx, cs.cy,
                                  cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    BOOL attached = AfxUnhookWindowCreate();
    if (pbAttached)
        *pbAttached = attached;
    return hWnd != nullptr;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCTA &)
{
    return TRUE;
}

BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    return ::DestroyWindow(m_hWnd);
}

void CWnd::PostNcDestroy() {}

// Once OnWndMsg returns TRUE the object may be deleted, so nothing of it is read after that.
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_pfnSuper)
        return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

// Passes on the message with its original parameters, whatever arguments the handler was given. It
// has a meaning only while a message is being handled.
LRESULT CWnd::Default()
{
    return DefWindowProc(t_currentMsg.message, t_currentMsg.wParam, t_currentMsg.lParam);
}

const MSG *CWnd::GetCurrentMessage()
{
    return &t_currentMsg;
}

namespace {
// Calls the first entry of pTarget's maps that takes the message; the
// object may be deleted by the handler, so nothing of it is read afterwards.
BOOL DispatchEntry(CWnd *pTarget, UINT nMessage, UINT nCode, UINT nID, UINT nCallID, WPARAM wParam, LPARAM lParam,
                   LRESULT *pResult)
{
    const AFX_MSGMAP_ENTRY *e = pTarget->FindMessageEntry(nMessage, nCode, nID);
    if (!e)
        return FALSE;
    // nCallID carries the raw message number for the colour messages, which share one map entry.
    AFX_MSGCALL call = {nCallID, static_cast<int>(nCode), nullptr, wParam, lParam, 0};
    if (!e->pfnThunk(pTarget, call))
        return FALSE;
    if (pResult)
        *pResult = call.lResult;
    return TRUE;
}

bool IsCtlColor(UINT message)
{
    return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
}
} // namespace

// Returns FALSE when the message should go to the default procedure. Commands and notifications
// have their own routes, and reflected ones are looked up under a shifted number with their
// notification code. Drawing, measuring and colour messages fall back on CWnd's handlers, which
// call Default themselves, so these cases return TRUE and the default does not run twice.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT *pResult)
{
    switch (message) {
    case WM_COMMAND:
        if (!OnCommand(wParam, lParam))
            return FALSE;
        *pResult = 0;
        return TRUE;
    case WM_NOTIFY: {
        LRESULT r = 0;
        if (!OnNotify(wParam, lParam, &r))
            return FALSE;
        *pResult = r;
        return TRUE;
    }
    case WM_REFLECT_BASE + WM_COMMAND:
        return DispatchEntry(this, message, HIWORD(wParam), 0, 0, wParam, lParam, pResult);
    case WM_REFLECT_BASE + WM_NOTIFY:
        return DispatchEntry(this, message, reinterpret_cast<NMHDR *>(lParam)->code, 0, 0, wParam, lParam, pResult);
    case WM_DRAWITEM:
        if (!DispatchEntry(this, message, 0, 0, 0, wParam, lParam, pResult))
            CWnd::OnDrawItem(static_cast<int>(wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        return TRUE;
    case WM_MEASUREITEM:
        if (!DispatchEntry(this, message, 0, 0, 0, wParam, lParam, pResult))
            CWnd::OnMeasureItem(static_cast<int>(wParam), reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
        return TRUE;
    default:
        break;
    }
    if (IsCtlColor(message)) {
        // The seven colour messages share the WM_CTLCOLOR entry. The control type is the distance
        // from the first of them, so WM_CTLCOLORSTATIC gives 6.
        if (!DispatchEntry(this, WM_CTLCOLOR, 0, 0, message, wParam, lParam, pResult))
            *pResult = reinterpret_cast<LRESULT>(CWnd::OnCtlColor(CDC::FromHandle(reinterpret_cast<HDC>(wParam)),
                                                                  CWnd::FromHandle(reinterpret_cast<HWND>(lParam)),
                                                                  message - WM_CTLCOLORMSGBOX));
        return TRUE;
    }
    // Cleans up even if no map has an entry for WM_NCDESTROY. Returning TRUE keeps WindowProc from
    // calling the default on an object that PostNcDestroy may have deleted.
    if (message == WM_NCDESTROY && !FindMessageEntry(WM_NCDESTROY, 0, 0)) {
        OnNcDestroy();
        return TRUE;
    }
    return DispatchEntry(this, message, 0, 0, 0, wParam, lParam, pResult);
}

// A window handle in lParam means that a control sent the message, and the control's own object
// gets it first, reflected. Otherwise it comes from a menu or accelerator, and CN_COMMAND replaces
// the high word that tells those two apart. What is left goes through OnCmdMsg.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT nID = LOWORD(wParam);
    int nCode = HIWORD(wParam);
    HWND hCtl = reinterpret_cast<HWND>(lParam);
    if (hCtl) {
        CWnd *pChild = FromHandlePermanent(hCtl);
        if (pChild && pChild->OnChildNotify(WM_COMMAND, wParam, lParam, nullptr))
            return TRUE;
    } else {
        // Menus and accelerators: a command its update handler disabled does not run.
        nCode = CN_COMMAND;
        // Runs the command's update handler just to learn its state. A command blocked here counts
        // as handled, so it goes no further.
        CCmdUI state;
        state.m_nID = nID;
        state.DoUpdate(this, FALSE);
        if (state.m_bEnableChanged && !state.m_bEnabled)
            return TRUE;
    }
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT *pResult)
{
    NMHDR *pNMHDR = reinterpret_cast<NMHDR *>(lParam);
    CWnd *pChild = FromHandlePermanent(pNMHDR->hwndFrom);
    // A notification that the window sent to itself is not reflected but looked up as a plain one.
    if (pChild && pChild != this && pChild->OnChildNotify(WM_NOTIFY, pNMHDR->idFrom, lParam, pResult))
        return TRUE;
    return DispatchEntry(this, WM_NOTIFY, pNMHDR->code, static_cast<UINT>(pNMHDR->idFrom), 0, pNMHDR->idFrom, lParam,
                         pResult);
}

// The parent calls this on the child's object. FALSE hands the message back, and the parent then
// tries its own handlers.
BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT *pResult)
{
    if (message == WM_COMMAND || message == WM_NOTIFY)
        return OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, pResult);
    if (IsCtlColor(message))
        return DispatchEntry(this, WM_REFLECT_BASE + WM_CTLCOLOR, 0, 0, message, wParam, lParam, pResult);
    return DispatchEntry(this, WM_REFLECT_BASE + message, 0, 0, 0, wParam, lParam, pResult);
}

BOOL CWnd::PreTranslateMessage(MSG *)
{
    return FALSE;
}

BOOL CWnd::OnCmdMsg(UINT nID, int nCode, void *pExtra, AFX_CMDHANDLERINFO *pHandlerInfo)
{
    return CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// ----- modal loops -----

int CWnd::RunModalLoop(DWORD dwFlags)
{
    // The loop runs until EndModalLoop clears WF_CONTINUEMODAL, so the flag is checked again after
    // the steps that can run handlers.
    BOOL bIdle = TRUE;
    LONG lIdleCount = 0;
    // With MLF_SHOWONIDLE a hidden window appears at the first idle moment, when its start-up
    // messages are done, or sooner at a key press.
    BOOL bShowIdle = (dwFlags & MLF_SHOWONIDLE) && !(GetStyle() & WS_VISIBLE);
    m_nFlags |= WF_MODALLOOP | WF_CONTINUEMODAL;
    MSG msg;
    for (;;) {
        // While the queue is empty, WM_KICKIDLE goes out with a rising count until the window
        // answers 0 or MLF_NOIDLEMSG forbids it. After that the pump below waits for a message.
        while (bIdle && !::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (bShowIdle) {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                bShowIdle = FALSE;
            }
            if (!ContinueModal())
                goto done;
            if ((dwFlags & MLF_NOIDLEMSG) || !SendMessage(WM_KICKIDLE, MSGF_DIALOGBOX, lIdleCount++))
                bIdle = FALSE;
        }
        do {
            if (!ContinueModal())
                goto done;
            // The pump has taken WM_QUIT out of the queue. Posting it again lets the outer loop
            // end too, and -1 marks a run that was cut short.
            if (!PumpOneMessage()) {
                ::PostQuitMessage(0);
                m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
                return -1;
            }
            if (bShowIdle && (msg.message == WM_SYSKEYDOWN || msg.message == WM_KEYDOWN)) {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                bShowIdle = FALSE;
            }
            if (!ContinueModal())
                goto done;
            if (IsIdleMessage(&msg)) {
                bIdle = TRUE;
                lIdleCount = 0;
            }
        } while (::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    }
done:
    m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
    return m_nModalResult;
}

BOOL CWnd::ContinueModal()
{
    return (m_nFlags & WF_CONTINUEMODAL) != 0;
}

// The flag is cleared before the wake-up message is posted, so the loop sees the change when it
// checks. With no loop running, just the result is stored.
void CWnd::EndModalLoop(int nResult)
{
    m_nModalResult = nResult;
    if (m_nFlags & WF_CONTINUEMODAL) {
        m_nFlags &= ~WF_CONTINUEMODAL;
        // Wakes the loop when it waits in GetMessage.
        PostMessage(WM_NULL);
    }
}

// ----- the rest of CWnd -----

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    DWORD old = GetStyle();
    // Adding comes last, so a bit in both masks ends up set: 0x3 with 0x1 removed and 0x4 added
    // gives 0x6.
    DWORD style = (old & ~dwRemove) | dwAdd;
    if (style == old)
        return FALSE;
    ::SetWindowLongA(m_hWnd, GWL_STYLE, static_cast<LONG>(style));
    if (nFlags)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    DWORD old = GetExStyle();
    DWORD style = (old & ~dwRemove) | dwAdd;
    if (style == old)
        return FALSE;
    ::SetWindowLongA(m_hWnd, GWL_EXSTYLE, static_cast<LONG>(style));
    // Windows caches frame data, so a changed edge shows only if the caller passes
    // SWP_FRAMECHANGED in nFlags.
    if (nFlags)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

CWnd *CWnd::GetTopLevelParent() const
{
    HWND h = m_hWnd;
    while (h && (::GetWindowLongA(h, GWL_STYLE) & WS_CHILD))
        h = ::GetParent(h);
    return FromHandle(h);
}

// Starts from pParent or else the main window and climbs to the top level, since a child window
// cannot own a dialog. pWndTop gets that top-level window, even where the result is a popup.
CWnd *CWnd::GetSafeOwner(CWnd *pParent, HWND *pWndTop)
{
    HWND h = pParent ? pParent->m_hWnd : nullptr;
    if (!h) {
        CWnd *pMain = AfxGetMainWnd();
        h = pMain ? pMain->m_hWnd : nullptr;
    }
    while (h && (::GetWindowLongA(h, GWL_STYLE) & WS_CHILD))
        h = ::GetParent(h);
    if (pWndTop)
        *pWndTop = h;
    // Without an explicit parent, the popup last active over the main window becomes the owner, so
    // a second dialog stacks on the first.
    if (!pParent && h)
        h = ::GetLastActivePopup(h);
    return FromHandle(h);
}

// pbEnabled is TRUE only if this call did the disabling. An owner that was disabled before, as
// under nested dialogs, is then left disabled by AfxEndModalOwner.
HWND AfxBeginModalOwner(CWnd *pParent, BOOL *pbEnabled)
{
    CWnd *pOwner = CWnd::GetSafeOwner(pParent);
    HWND hWndOwner = pOwner ? pOwner->m_hWnd : nullptr;
    *pbEnabled = FALSE;
    if (hWndOwner && hWndOwner != ::GetDesktopWindow() && ::IsWindowEnabled(hWndOwner)) {
        ::EnableWindow(hWndOwner, FALSE);
        *pbEnabled = TRUE;
    }
    return hWndOwner;
}

void AfxEndModalOwner(HWND hWndOwner, BOOL bEnabled, HWND hWndModal)
{
    if (hWndModal)
        ::SetWindowPos(hWndModal, nullptr, 0, 0, 0, 0,
                       SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    if (bEnabled)
        ::EnableWindow(hWndOwner, TRUE);
    // With a modal window given, activation returns to the owner only if that window has it or no
    // window of this thread does; another window the user has moved to keeps it.
    if (hWndOwner && (!hWndModal || ::GetActiveWindow() == hWndModal || !::GetActiveWindow()))
        ::SetActiveWindow(hWndOwner);
}

void CWnd::GetWindowText(CString &rString) const
{
    // The reported length can be more than the real one, so ReleaseBuffer gets the count actually
    // copied. The extra character holds the terminating null.
    int n = ::GetWindowTextLengthA(m_hWnd);
    n = ::GetWindowTextA(m_hWnd, rString.GetBuffer(n + 1), n + 1);
    rString.ReleaseBuffer(n);
}

int CWnd::GetDlgItemText(int nID, CString &rString) const
{
    rString.Empty();
    if (HWND h = ::GetDlgItem(m_hWnd, nID))
        FromHandle(h)->GetWindowText(rString);
    return rString.GetLength();
}

void CWnd::SetFont(CFont *pFont, BOOL bRedraw)
{
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(pFont ? pFont->m_hObject : nullptr), bRedraw);
}

CFont *CWnd::GetFont() const
{
    return CFont::FromHandle(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
}

// Looks through the direct children first and then through each child's subtree, so a near match
// wins over a deeper one. With bOnlyPerm, a match without a permanent object is passed over.
CWnd *CWnd::GetDescendantWindow(int nID, BOOL bOnlyPerm) const
{
    for (HWND h = ::GetWindow(m_hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        if (::GetDlgCtrlID(h) == nID) {
            CWnd *p = bOnlyPerm ? FromHandlePermanent(h) : FromHandle(h);
            if (p)
                return p;
        }
    }
    for (HWND h = ::GetWindow(m_hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        // A stack wrapper lends the handle to the recursive call without entering the map;
        // clearing it leaves its destructor nothing to do.
        CWnd child;
        child.m_hWnd = h;
        CWnd *p = child.GetDescendantWindow(nID, bOnlyPerm);
        child.m_hWnd = nullptr;
        if (p)
            return p;
    }
    return nullptr;
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm)
{
    // Handlers may add or remove windows: take the next sibling before sending.
    for (HWND h = ::GetWindow(m_hWnd, GW_CHILD); h;) {
        HWND hNext = ::GetWindow(h, GW_HWNDNEXT);
        if (!bOnlyPerm || FromHandlePermanent(h))
            ::SendMessageA(h, message, wParam, lParam);
        // The handler may have destroyed h, so it is checked before its children are visited.
        if (bDeep && ::IsWindow(h)) {
            CWnd child;
            child.m_hWnd = h;
            child.SendMessageToDescendants(message, wParam, lParam, bDeep, bOnlyPerm);
            child.m_hWnd = nullptr;
        }
        h = hNext;
    }
}

void CWnd::DragAcceptFiles(BOOL bAccept)
{
    ::DragAcceptFiles(m_hWnd, bAccept);
}

// A RECT is laid out as two POINTs, so its two corners are converted one after the other.
void CWnd::ClientToScreen(LPRECT lpRect) const
{
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(lpRect));
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(lpRect) + 1);
}

void CWnd::ScreenToClient(LPRECT lpRect) const
{
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(lpRect));
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(lpRect) + 1);
}

BOOL CWnd::SetWindowPos(const CWnd *pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags)
{
    // A null pWndInsertAfter equals HWND_TOP; keeping the present order needs SWP_NOZORDER in
    // nFlags.
    return ::SetWindowPos(m_hWnd, pWndInsertAfter ? pWndInsertAfter->m_hWnd : nullptr, x, y, cx, cy, nFlags);
}

void CWnd::CenterWindow(CWnd *pAlternateOwner)
{
    HWND hOwner = pAlternateOwner ? pAlternateOwner->m_hWnd : ::GetWindow(m_hWnd, GW_OWNER);
    if (GetStyle() & WS_CHILD)
        hOwner = ::GetParent(m_hWnd);
    RECT area, self;
    ::GetWindowRect(m_hWnd, &self);
    // A hidden or minimised owner gives no useful place, so the screen's work area is used.
    if (hOwner && ::IsWindowVisible(hOwner) && !::IsIconic(hOwner)) {
        ::GetWindowRect(hOwner, &area);
    } else {
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    }
    int w = self.right - self.left, h = self.bottom - self.top;
    // Half of the space left over: an area from 100 to 900 and a width of 200 give x = 400, in
    // screen coordinates.
    int x = (area.left + area.right - w) / 2, y = (area.top + area.bottom - h) / 2;
    // A child's position is set in its parent's client coordinates.
    if (GetStyle() & WS_CHILD) {
        POINT p = {x, y};
        ::ScreenToClient(hOwner, &p);
        x = p.x;
        y = p.y;
    }
    ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int CWnd::MessageBox(LPCSTR lpszText, LPCSTR, UINT nType)
{
    return AfxMessageBox(lpszText, nType);
}

// ----- default handlers -----

int CWnd::OnCreate(LPCREATESTRUCTA)
{
    return static_cast<int>(Default());
}
void CWnd::OnDestroy()
{
    Default();
}
// Default comes first, while the handle and the old procedure are still known. Losing the main
// window also ends the application's loop through WM_QUIT. PostNcDestroy is last because it may
// delete the object.
void CWnd::OnNcDestroy()
{
    Default();
    CWinApp *app = AfxGetApp();
    if (app && app->m_pMainWnd == this) {
        app->m_pMainWnd = nullptr;
        ::PostQuitMessage(0);
    }
    Detach();
    PostNcDestroy();
}
// Like the plain handlers after it, this passes on the stored message, so arguments that an
// override changes before calling the base have no effect.
void CWnd::OnClose()
{
    Default();
}
void CWnd::OnPaint()
{
    Default();
}
BOOL CWnd::OnEraseBkgnd(CDC *)
{
    return static_cast<BOOL>(Default());
}
void CWnd::OnSize(UINT, int, int)
{
    Default();
}
void CWnd::OnMove(int, int)
{
    Default();
}
void CWnd::OnTimer(UINT_PTR)
{
    Default();
}
void CWnd::OnSysCommand(UINT, LPARAM)
{
    Default();
}
HCURSOR CWnd::OnQueryDragIcon()
{
    return reinterpret_cast<HCURSOR>(Default());
}
BOOL CWnd::OnSetCursor(CWnd *, UINT, UINT)
{
    return static_cast<BOOL>(Default());
}
void CWnd::OnSetFocus(CWnd *)
{
    Default();
}
void CWnd::OnKillFocus(CWnd *)
{
    Default();
}
void CWnd::OnShowWindow(BOOL, UINT)
{
    Default();
}
void CWnd::OnActivate(UINT, CWnd *, BOOL)
{
    Default();
}
void CWnd::OnGetMinMaxInfo(MINMAXINFO *)
{
    Default();
}
void CWnd::OnLButtonDown(UINT, CPoint)
{
    Default();
}
void CWnd::OnLButtonUp(UINT, CPoint)
{
    Default();
}
void CWnd::OnLButtonDblClk(UINT, CPoint)
{
    Default();
}
void CWnd::OnRButtonDown(UINT, CPoint)
{
    Default();
}
void CWnd::OnRButtonUp(UINT, CPoint)
{
    Default();
}
void CWnd::OnMouseMove(UINT, CPoint)
{
    Default();
}
void CWnd::OnContextMenu(CWnd *, CPoint)
{
    Default();
}
void CWnd::OnKeyDown(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnChar(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnInitMenuPopup(CMenu *, UINT, BOOL)
{
    Default();
}
void CWnd::OnDropFiles(HDROP)
{
    Default();
}
void CWnd::OnSysColorChange()
{
    Default();
}
BOOL CWnd::OnQueryNewPalette()
{
    return static_cast<BOOL>(Default());
}
void CWnd::OnPaletteChanged(CWnd *)
{
    Default();
}
void CWnd::OnWindowPosChanged(WINDOWPOS *)
{
    Default();
}
void CWnd::OnHScroll(UINT, UINT, CWnd *)
{
    Default();
}
void CWnd::OnVScroll(UINT, UINT, CWnd *)
{
    Default();
}

void CWnd::OnEnterMenuLoop(BOOL)
{
    Default();
}
void CWnd::OnExitMenuLoop(BOOL)
{
    Default();
}
void CWnd::OnMenuSelect(UINT, UINT, HMENU)
{
    Default();
}
int CWnd::OnMouseActivate(CWnd *, UINT, UINT)
{
    return static_cast<int>(Default());
}

// The control's own object is asked first, with the raw message so that its handler can tell the
// control type. A brush from there is final; otherwise the default one is used.
HBRUSH CWnd::OnCtlColor(CDC *, CWnd *pWnd, UINT)
{
    const MSG msg = t_currentMsg;
    CWnd *pChild = pWnd ? FromHandlePermanent(pWnd->m_hWnd) : nullptr;
    LRESULT r = 0;
    if (pChild && pChild != this && pChild->OnChildNotify(msg.message, msg.wParam, msg.lParam, &r))
        return reinterpret_cast<HBRUSH>(r);
    return reinterpret_cast<HBRUSH>(Default());
}

void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    const MSG msg = t_currentMsg;
    // For a menu item hwndItem holds a menu handle, not a window, so no child is looked up.
    CWnd *pChild = lpDrawItemStruct->CtlType != ODT_MENU ? FromHandlePermanent(lpDrawItemStruct->hwndItem) : nullptr;
    LRESULT r = 0;
    if (pChild && pChild->OnChildNotify(msg.message, msg.wParam, msg.lParam, &r))
        return;
    Default();
}

void CWnd::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT)
{
    const MSG msg = t_currentMsg;
    // The id is 0 for a menu. The structure names no window, so a control has to be found by its
    // id.
    CWnd *pChild = nIDCtl ? FromHandlePermanent(::GetDlgItem(m_hWnd, nIDCtl)) : nullptr;
    LRESULT r = 0;
    if (pChild && pChild->OnChildNotify(msg.message, msg.wParam, msg.lParam, &r))
        return;
    Default();
}

const AFX_MSGMAP *CWnd::GetMessageMap() const
{
    return GetThisMessageMap();
}

// CWnd has no entries besides the closing one, so a search that gets this far goes on to
// CCmdTarget's map.
const AFX_MSGMAP *CWnd::GetThisMessageMap()
{
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {&CCmdTarget::GetThisMessageMap, entries};
    return &map;
}
