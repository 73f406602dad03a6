// CWnd: a window object found from its HWND. Every window the framework
// creates or subclasses runs through one window procedure, which finds the
// object in the thread's HWND map and hands the message to its message map
// (ON_WM_*, ON_MESSAGE, ON_NOTIFY, control notifications and commands):
//
//     BEGIN_MESSAGE_MAP(CMyDialog, CDialog)
//         ON_WM_TIMER()
//         ON_BN_CLICKED(1001, OnBrowse)
//         ON_NOTIFY(LVN_ITEMCHANGED, 1002, OnItemChanged)
//         ON_MESSAGE(WM_APP + 1, OnDone)
//     END_MESSAGE_MAP()
//
// A message with no entry goes to the window's original procedure
// (Default()). Windows made by Create/CreateEx are subclassed before their
// first message, so handlers see WM_NCCREATE and WM_CREATE. A window object
// may delete itself inside any of its handlers (directly, or through
// DestroyWindow and a PostNcDestroy that deletes it): nothing touches the
// object after the handler returns.
#pragma once

#include "platform/framework/window/WindowHalf.h"

#include "platform/framework/AfxWinApp.h"
#include "platform/framework/window/AfxGdi.h"

#include <commctrl.h>

// Messages of the framework's own.
#define WM_SIZEPARENT 0x0361      // a frame lays out its bars: lParam an AFX_SIZEPARENTPARAMS
#define WM_SETMESSAGESTRING 0x0362 // a frame's message line: wParam a string id, or lParam a text
#define WM_IDLEUPDATECMDUI 0x0363 // idle time: bring the commands' state up to date
#define WM_INITIALUPDATE 0x0364   // a view's first update, once its frame is complete
#define WM_COMMANDHELP 0x0365     // F1: lParam a help id (0 for the window's own); TRUE when help was shown
#define WM_HELPHITTEST 0x0366     // context help: lParam the point; returns a help id or 0
#define WM_KICKIDLE 0x036A        // the modal loop idles: wParam MSGF_DIALOGBOX, lParam the idle count
#define WM_REFLECT_BASE 0xBC00    // a notification handed back to the control that sent it
#define WM_CTLCOLOR 0x0019        // stands for all the WM_CTLCOLOR* messages in a map

// Flags of CWnd::m_nFlags.
#define WF_CONTINUEMODAL 0x0001
#define WF_MODALLOOP 0x0002

// Flags of CWnd::RunModalLoop.
#define MLF_NOIDLEMSG 0x0001
#define MLF_SHOWONIDLE 0x0004

class CFrameWnd;
struct CCreateContext;

class CWnd : public CCmdTarget {
    DECLARE_DYNAMIC(CWnd)
public:
    CWnd();
    // Destroys a window it still owns.
    ~CWnd() override;

    HWND m_hWnd;
    operator HWND() const { return m_hWnd; }
    HWND GetSafeHwnd() const { return m_hWnd; }

    // The thread's HWND map.
    static CWnd *FromHandle(HWND hWnd);           // a temporary object for windows without one
    static CWnd *FromHandlePermanent(HWND hWnd);  // null for windows without one
    BOOL Attach(HWND hWndNew);
    HWND Detach();
    // Routes hWnd's messages through this object (the old procedure stays as Default()).
    BOOL SubclassWindow(HWND hWnd);
    BOOL SubclassDlgItem(UINT nID, CWnd *pParent);
    HWND UnsubclassWindow();
    // Called just before a window is subclassed.
    virtual void PreSubclassWindow();

    // Creation. lpszClassName null: the framework's own window class. The
    // context (documents and views) reaches OnCreate as lpCreateParams.
    virtual BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT &rect,
                        CWnd *pParentWnd, UINT nID, CCreateContext *pContext = nullptr);
    // *pbAttached tells whether the window existed for a while (and so went
    // through PostNcDestroy when creation failed).
    BOOL CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                  int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam = nullptr,
                  BOOL *pbAttached = nullptr);
    BOOL CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT &rect,
                  CWnd *pParentWnd, UINT nID, LPVOID lpParam = nullptr);
    virtual BOOL PreCreateWindow(CREATESTRUCTA &cs);
    virtual BOOL DestroyWindow();
    // After WM_NCDESTROY, once the object is detached; windows that own
    // themselves delete themselves here.
    virtual void PostNcDestroy();

    // Message handling.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT *pResult);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The current message, passed on to the original procedure.
    LRESULT Default();
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT *pResult);
    // A notification from this control to its parent, offered back to it
    // first (ON_*_REFLECT). TRUE when it handled it.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT *pResult);
    virtual BOOL PreTranslateMessage(MSG *pMsg);
    BOOL OnCmdMsg(UINT nID, int nCode, void *pExtra, AFX_CMDHANDLERINFO *pHandlerInfo) override;
    // The message being handled on this thread (valid inside a handler).
    static const MSG *GetCurrentMessage();

    // Modal loops: runs until EndModalLoop; WM_KICKIDLE while idle.
    virtual int RunModalLoop(DWORD dwFlags = 0);
    virtual BOOL ContinueModal();
    virtual void EndModalLoop(int nResult);

    // Styles.
    DWORD GetStyle() const { return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE)); }
    DWORD GetExStyle() const { return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_EXSTYLE)); }
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);

    // Family.
    CWnd *GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
    CWnd *GetOwner() const { return FromHandle(::GetWindow(m_hWnd, GW_OWNER)); }
    CWnd *GetTopLevelParent() const;
    CWnd *GetDlgItem(int nID) const { return FromHandle(::GetDlgItem(m_hWnd, nID)); }
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
    CWnd *GetLastActivePopup() const { return FromHandle(::GetLastActivePopup(m_hWnd)); }
    // The nearest frame window among the parents, or null.
    CFrameWnd *GetParentFrame() const;
    // The child (at any depth) with that id, or null.
    CWnd *GetDescendantWindow(int nID, BOOL bOnlyPerm = FALSE) const;
    // Sends the message to every child (bDeep: and their children), only to
    // those with an object of their own when bOnlyPerm.
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL bDeep = TRUE,
                                  BOOL bOnlyPerm = FALSE);
    void DragAcceptFiles(BOOL bAccept = TRUE);
    // The window a modal window should disable: pParent's (or the main
    // window's) top-level window, or its last active popup.
    static CWnd *GetSafeOwner(CWnd *pParent = nullptr, HWND *pWndTop = nullptr);

    // Text.
    void SetWindowText(LPCSTR lpszString) { ::SetWindowTextA(m_hWnd, lpszString); }
    int GetWindowText(LPSTR lpszStringBuf, int nMaxCount) const
    {
        return ::GetWindowTextA(m_hWnd, lpszStringBuf, nMaxCount);
    }
    void GetWindowText(CString &rString) const;
    int GetWindowTextLength() const { return ::GetWindowTextLengthA(m_hWnd); }
    void SetDlgItemText(int nID, LPCSTR lpszString) { ::SetDlgItemTextA(m_hWnd, nID, lpszString); }
    int GetDlgItemText(int nID, CString &rString) const;
    void SetDlgItemInt(int nID, UINT nValue, BOOL bSigned = TRUE) { ::SetDlgItemInt(m_hWnd, nID, nValue, bSigned); }
    UINT GetDlgItemInt(int nID, BOOL *lpTrans = nullptr, BOOL bSigned = TRUE) const
    {
        return ::GetDlgItemInt(m_hWnd, nID, lpTrans, bSigned);
    }
    void CheckDlgButton(int nID, UINT nCheck) { ::CheckDlgButton(m_hWnd, nID, nCheck); }
    UINT IsDlgButtonChecked(int nID) const { return ::IsDlgButtonChecked(m_hWnd, nID); }
    void SetFont(CFont *pFont, BOOL bRedraw = TRUE);
    CFont *GetFont() const;

    // State.
    BOOL IsWindow() const { return m_hWnd && ::IsWindow(m_hWnd); }
    BOOL EnableWindow(BOOL bEnable = TRUE) { return ::EnableWindow(m_hWnd, bEnable); }
    BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
    BOOL ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    BOOL IsIconic() const { return ::IsIconic(m_hWnd); }
    CWnd *SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
    static CWnd *GetFocus() { return FromHandle(::GetFocus()); }
    static CWnd *GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
    BOOL SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
    void BringWindowToTop() { ::BringWindowToTop(m_hWnd); }
    HICON SetIcon(HICON hIcon, BOOL bBigIcon)
    {
        return reinterpret_cast<HICON>(SendMessage(WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL,
                                                   reinterpret_cast<LPARAM>(hIcon)));
    }
    CMenu *GetSystemMenu(BOOL bRevert) const { return CMenu::FromHandle(::GetSystemMenu(m_hWnd, bRevert)); }
    CMenu *GetMenu() const { return CMenu::FromHandle(::GetMenu(m_hWnd)); }
    BOOL SetMenu(CMenu *pMenu) { return ::SetMenu(m_hWnd, pMenu ? pMenu->m_hMenu : nullptr); }
    void DrawMenuBar() { ::DrawMenuBar(m_hWnd); }

    // Geometry and painting.
    void GetClientRect(LPRECT lpRect) const { ::GetClientRect(m_hWnd, lpRect); }
    void GetWindowRect(LPRECT lpRect) const { ::GetWindowRect(m_hWnd, lpRect); }
    void ClientToScreen(LPPOINT lpPoint) const { ::ClientToScreen(m_hWnd, lpPoint); }
    void ClientToScreen(LPRECT lpRect) const;
    void ScreenToClient(LPPOINT lpPoint) const { ::ScreenToClient(m_hWnd, lpPoint); }
    void ScreenToClient(LPRECT lpRect) const;
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE)
    {
        ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
    }
    void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE)
    {
        MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, bRepaint);
    }
    BOOL SetWindowPos(const CWnd *pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    void CenterWindow(CWnd *pAlternateOwner = nullptr);
    void Invalidate(BOOL bErase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, bErase); }
    void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE) { ::InvalidateRect(m_hWnd, lpRect, bErase); }
    void UpdateWindow() { ::UpdateWindow(m_hWnd); }
    void SetRedraw(BOOL bRedraw = TRUE) { SendMessage(WM_SETREDRAW, bRedraw, 0); }
    CDC *GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }
    int ReleaseDC(CDC *pDC) { return ::ReleaseDC(m_hWnd, pDC->m_hDC); }

    // Messages, timers.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return ::SendMessageA(m_hWnd, message, wParam, lParam);
    }
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return ::PostMessageA(m_hWnd, message, wParam, lParam);
    }
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer = nullptr)
    {
        return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
    }
    BOOL KillTimer(UINT_PTR nIDEvent) { return ::KillTimer(m_hWnd, nIDEvent); }
    // Through the framework's message box hook.
    int MessageBox(LPCSTR lpszText, LPCSTR lpszCaption = nullptr, UINT nType = MB_OK);

    // The handlers' defaults: each passes the message on (Default()).
    afx_msg int OnCreate(LPCREATESTRUCTA lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnNcDestroy();
    afx_msg void OnClose();
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC *pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnMove(int x, int y);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    afx_msg HCURSOR OnQueryDragIcon();
    afx_msg BOOL OnSetCursor(CWnd *pWnd, UINT nHitTest, UINT message);
    afx_msg void OnSetFocus(CWnd *pOldWnd);
    afx_msg void OnKillFocus(CWnd *pNewWnd);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg void OnActivate(UINT nState, CWnd *pWndOther, BOOL bMinimized);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO *lpMMI);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnContextMenu(CWnd *pWnd, CPoint pos);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnInitMenuPopup(CMenu *pPopupMenu, UINT nIndex, BOOL bSysMenu);
    afx_msg void OnDropFiles(HDROP hDropInfo);
    afx_msg void OnSysColorChange();
    afx_msg BOOL OnQueryNewPalette();
    afx_msg void OnPaletteChanged(CWnd *pFocusWnd);
    afx_msg void OnWindowPosChanged(WINDOWPOS *lpwndpos);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CWnd *pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CWnd *pScrollBar);
    // Both offer the message to the control first (reflection).
    afx_msg HBRUSH OnCtlColor(CDC *pDC, CWnd *pWnd, UINT nCtlColor);
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    afx_msg void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    afx_msg void OnEnterMenuLoop(BOOL bIsTrackPopupMenu);
    afx_msg void OnExitMenuLoop(BOOL bIsTrackPopupMenu);
    afx_msg void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu);
    afx_msg int OnMouseActivate(CWnd *pDesktopWnd, UINT nHitTest, UINT message);

    UINT m_nFlags;
    WNDPROC m_pfnSuper; // the procedure the window had before the framework's
    int m_nModalResult;

protected:
    DECLARE_MESSAGE_MAP()

    friend LRESULT AfxCallWndProc(CWnd *pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
};

// The main window of the application (or of the calling thread's CWinThread).
CWnd *AfxGetMainWnd();
// A modal window's owner: pParent's top-level window (or the main window's
// last active popup), disabled until AfxEndModalOwner. *pbEnabled says
// whether it was enabled here.
HWND AfxBeginModalOwner(CWnd *pParent, BOOL *pbEnabled);
// Enables the owner again before the modal window goes, so that it gets the activation.
void AfxEndModalOwner(HWND hWndOwner, BOOL bEnabled, HWND hWndModal);
// The window procedure of every framework window.
LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
// The next window this thread creates becomes pWnd (subclassed before its first message).
void AfxHookWindowCreate(CWnd *pWnd);
// TRUE when the hooked window was created; clears the hook either way.
BOOL AfxUnhookWindowCreate();
// The framework's window class (registered on first use).
LPCSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = nullptr, HBRUSH hbrBackground = nullptr,
                           HICON hIcon = nullptr);
// Loads the common controls once.
void AfxInitCommonControls();
// What the application loop does with each message before dispatching it:
// PreTranslateMessage of the target window and its parents.
BOOL AfxPreTranslateMessage(MSG *pMsg);
// Idle time: temporary objects go.
void AfxDeleteTempObjects();

// ----- Message-map entries for windows -----

template <class T, auto F> BOOL AfxWndThunk_v(CCmdTarget *p, AFX_MSGCALL &)
{
    (static_cast<T *>(p)->*F)();
    return TRUE;
}
template <class T, auto F> BOOL AfxWndThunk_Create(CCmdTarget *p, AFX_MSGCALL &c)
{
    c.lResult = (static_cast<T *>(p)->*F)(reinterpret_cast<LPCREATESTRUCTA>(c.lParam));
    return TRUE;
}
template <class T, auto F> BOOL AfxWndThunk_b_DC(CCmdTarget *p, AFX_MSGCALL &c)
{
    c.lResult = (static_cast<T *>(p)->*F)(CDC::FromHandle(reinterpret_cast<HDC>(c.wParam)));
    return TRUE;
}
template <class T, auto F> BOOL AfxWndThunk_Size(CCmdTarget *p, AFX_MSGCALL &c)
{
    (static_cast<T *>(p)->*F)(static_cast<UINT>(c.wParam), static_cast<short>(LOWORD(c.lParam)),
                              static_cast<short>(HIWORD(c.lParam)));
    return TRUE;
}
template <class T, auto F> BOOL AfxWndThunk_Move(CCmdTarget *p, AFX_MSGCALL &c)
{
    (static_cast<T *>(p)->*F)(static_cast<short>(LOWORD(c.lParam)), static_cast<short>(HIWORD(c.lParam)));
    return TRUE;
}
template <class T, auto F> BOOL AfxWndThunk_Timer(CCmdTarget *p, AFX_MSGCALL &c)
{
    (static_cast<T *>(p)->*F)(static_cast<UINT_PTR>(c.wParam));
    return TRUE;
}
template <class T, auto F> BOOL AfxWndThunk_SysCommand(CCmdTarget *p, AFX_MSGCALL &c)
{
    (static_cast<T *>(p)->*F)(static_cast<UINT>(c.wParam), c.lParam);
    return TRUE;
}
template <class T, auto F> BOOL AfxWndThunk_Handle(CCmdTarget *p, AFX_MSGCALL &c)
{
    c.lResult = reinterpret_cast<LRESULT>((static_cast<T *>(p)->*F)());
    return TRUE;
}
template <class T, auto F> BOOL AfxWndThunk_b_v(CCmdTarget *p, AFX_MSGCALL &c)
{
    c.lResult = (static_cast<T *>(p)->*F)();
    return TRUE;
}
template <class T, auto F> BOOL AfxWndThunk_SetCursor(CCmdTarget *p, AFX_MSGCALL &c)
{
    c.lResult = (static_cast<T *>(p)->*F)(CWnd::FromHandle(reinterpret_cast<HWND>(c.wParam)), LOWORD(c.lParam),
                                          HIWORD(c.lParam));
    return TRUE;
}
template <class T, auto F> BOOL AfxWndThunk_Wnd(CCmdTarget *p, AFX_MSGCALL &c)
{
    (static_cast<T *>(p)->*F)(CWnd::FromHandle(reinterpret_cast<HWND>(c.wParam)));
    return TRUE;
}
template <class T, auto F> BOOL AfxWndThunk_ShowWindow(CCmdTarget *p, AFX_MSGCALL &c)
{
    (static_cast<T *>(p)->*F)(static_cast<BOOL>(c.wParam), static_cast<UINT>(c.lParam));
    return TRUE;
}
template <class T, auto F> BOOL AfxWndThunk_Activate(CCmdTarget *p, AFX_MSGCALL &c)
{
    (static_cast<T *>(p)->*F)(LOWORD(c.wParam), CWnd::FromHandle(reinterpret_cast<HWND>(c.lParam)),
                              HIWORD(c.wParam) != 0);
    return TRUE;
}
template <class T, auto F, class P> BOOL AfxWndThunk_Ptr(CCmdTarget *p, AFX_MSGCALL &c)
{
    (static_cast<T *>(p)->*F)(reinterpret_cast<P>(c.lParam));
    return TRUE;
}
template <class T, auto F> BOOL AfxWndThunk_Mouse(CCmdTarget *p, AFX_MSGCALL &c)
{
    (static_cast<T *>(p)->*F)(static_cast<UINT>(c.wParam), CPoint(c.lParam));
    return TRUE;
}
template <class T, auto F> BOOL AfxWndThunk_ContextMenu(CCmdTarget *p, AFX_MSGCALL &c)
{
    (static_cast<T *>(p)->*F)(CWnd::FromHandle(reinterpret_cast<HWND>(c.wParam)), CPoint(c.lParam));
    return TRUE;
}
template <class T, auto F> BOOL AfxWndThunk_Key(CCmdTarget *p, AFX_MSGCALL &c)
{
    (static_cast<T *>(p)->*F)(static_cast<UINT>(c.wParam), LOWORD(c.lParam), HIWORD(c.lParam));
    return TRUE;
}
template <class T, auto F> BOOL AfxWndThunk_InitMenuPopup(CCmdTarget *p, AFX_MSGCALL &c)
{
    (static_cast<T *>(p)->*F)(CMenu::FromHandle(reinterpret_cast<HMENU>(c.wParam)), LOWORD(c.lParam),
                              HIWORD(c.lParam) != 0);
    return TRUE;
}
template <class T, auto F> BOOL AfxWndThunk_DropFiles(CCmdTarget *p, AFX_MSGCALL &c)
{
    (static_cast<T *>(p)->*F)(reinterpret_cast<HDROP>(c.wParam));
    return TRUE;
}
template <class T, auto F> BOOL AfxWndThunk_Scroll(CCmdTarget *p, AFX_MSGCALL &c)
{
    (static_cast<T *>(p)->*F)(LOWORD(c.wParam), static_cast<short>(HIWORD(c.wParam)),
                              CWnd::FromHandle(reinterpret_cast<HWND>(c.lParam)));
    return TRUE;
}
// WM_CTLCOLOR*: nID carries the real message.
template <class T, auto F> BOOL AfxWndThunk_CtlColor(CCmdTarget *p, AFX_MSGCALL &c)
{
    c.lResult = reinterpret_cast<LRESULT>((static_cast<T *>(p)->*F)(
        CDC::FromHandle(reinterpret_cast<HDC>(c.wParam)), CWnd::FromHandle(reinterpret_cast<HWND>(c.lParam)),
        c.nID - WM_CTLCOLORMSGBOX));
    return TRUE;
}
// The control's own colour: a null brush lets the parent decide.
template <class T, auto F> BOOL AfxWndThunk_CtlColorReflect(CCmdTarget *p, AFX_MSGCALL &c)
{
    HBRUSH hbr = (static_cast<T *>(p)->*F)(CDC::FromHandle(reinterpret_cast<HDC>(c.wParam)),
                                           c.nID - WM_CTLCOLORMSGBOX);
    c.lResult = reinterpret_cast<LRESULT>(hbr);
    return hbr != nullptr;
}
template <class T, auto F, class P> BOOL AfxWndThunk_Item(CCmdTarget *p, AFX_MSGCALL &c)
{
    (static_cast<T *>(p)->*F)(static_cast<int>(c.wParam), reinterpret_cast<P>(c.lParam));
    return TRUE;
}
template <class T, auto F> BOOL AfxWndThunk_Message(CCmdTarget *p, AFX_MSGCALL &c)
{
    c.lResult = (static_cast<T *>(p)->*F)(c.wParam, c.lParam);
    return TRUE;
}
// ON_NOTIFY: fn(NMHDR *pNMHDR, LRESULT *pResult).
template <class T, auto F> BOOL AfxWndThunk_Notify(CCmdTarget *p, AFX_MSGCALL &c)
{
    (static_cast<T *>(p)->*F)(reinterpret_cast<NMHDR *>(c.lParam), &c.lResult);
    return TRUE;
}
// ON_NOTIFY_REFLECT_EX / ON_CONTROL_REFLECT_EX: FALSE lets the parent handle it too.
template <class T, auto F> BOOL AfxWndThunk_NotifyEx(CCmdTarget *p, AFX_MSGCALL &c)
{
    return (static_cast<T *>(p)->*F)(reinterpret_cast<NMHDR *>(c.lParam), &c.lResult);
}
template <class T, auto F> BOOL AfxWndThunk_MenuLoop(CCmdTarget *p, AFX_MSGCALL &c)
{
    (static_cast<T *>(p)->*F)(static_cast<BOOL>(c.wParam));
    return TRUE;
}
template <class T, auto F> BOOL AfxWndThunk_MenuSelect(CCmdTarget *p, AFX_MSGCALL &c)
{
    (static_cast<T *>(p)->*F)(LOWORD(c.wParam), HIWORD(c.wParam), reinterpret_cast<HMENU>(c.lParam));
    return TRUE;
}
template <class T, auto F> BOOL AfxWndThunk_MouseActivate(CCmdTarget *p, AFX_MSGCALL &c)
{
    c.lResult = (static_cast<T *>(p)->*F)(CWnd::FromHandle(reinterpret_cast<HWND>(c.wParam)), LOWORD(c.lParam),
                                          HIWORD(c.lParam));
    return TRUE;
}
// WM_MDIACTIVATE: fn(BOOL bActivate, CWnd *pActivateWnd, CWnd *pDeactivateWnd), sent to both children.
template <class T, auto F> BOOL AfxWndThunk_MDIActivate(CCmdTarget *p, AFX_MSGCALL &c)
{
    T *pWnd = static_cast<T *>(p);
    HWND hActivate = reinterpret_cast<HWND>(c.lParam);
    (pWnd->*F)(hActivate == pWnd->m_hWnd, CWnd::FromHandle(hActivate),
               CWnd::FromHandle(reinterpret_cast<HWND>(c.wParam)));
    return TRUE;
}
// ON_NOTIFY_EX(_RANGE): BOOL fn(UINT id, NMHDR *pNMHDR, LRESULT *pResult); FALSE lets the routing go on.
template <class T, auto F> BOOL AfxWndThunk_NotifyExId(CCmdTarget *p, AFX_MSGCALL &c)
{
    NMHDR *pNMHDR = reinterpret_cast<NMHDR *>(c.lParam);
    return (static_cast<T *>(p)->*F)(static_cast<UINT>(pNMHDR->idFrom), pNMHDR, &c.lResult);
}
template <class T, auto F> BOOL AfxWndThunk_b_v_cmd(CCmdTarget *p, AFX_MSGCALL &)
{
    return (static_cast<T *>(p)->*F)();
}

#define AFX_WND_ENTRY(msg, thunk) {(msg), 0, 0, 0, &thunk},
#define ON_WM_CREATE() AFX_WND_ENTRY(WM_CREATE, (AfxWndThunk_Create<ThisClass, &ThisClass::OnCreate>))
#define ON_WM_DESTROY() AFX_WND_ENTRY(WM_DESTROY, (AfxWndThunk_v<ThisClass, &ThisClass::OnDestroy>))
#define ON_WM_NCDESTROY() AFX_WND_ENTRY(WM_NCDESTROY, (AfxWndThunk_v<ThisClass, &ThisClass::OnNcDestroy>))
#define ON_WM_CLOSE() AFX_WND_ENTRY(WM_CLOSE, (AfxWndThunk_v<ThisClass, &ThisClass::OnClose>))
#define ON_WM_PAINT() AFX_WND_ENTRY(WM_PAINT, (AfxWndThunk_v<ThisClass, &ThisClass::OnPaint>))
#define ON_WM_ERASEBKGND() AFX_WND_ENTRY(WM_ERASEBKGND, (AfxWndThunk_b_DC<ThisClass, &ThisClass::OnEraseBkgnd>))
#define ON_WM_SIZE() AFX_WND_ENTRY(WM_SIZE, (AfxWndThunk_Size<ThisClass, &ThisClass::OnSize>))
#define ON_WM_MOVE() AFX_WND_ENTRY(WM_MOVE, (AfxWndThunk_Move<ThisClass, &ThisClass::OnMove>))
#define ON_WM_TIMER() AFX_WND_ENTRY(WM_TIMER, (AfxWndThunk_Timer<ThisClass, &ThisClass::OnTimer>))
#define ON_WM_SYSCOMMAND() AFX_WND_ENTRY(WM_SYSCOMMAND, (AfxWndThunk_SysCommand<ThisClass, &ThisClass::OnSysCommand>))
#define ON_WM_QUERYDRAGICON() \
    AFX_WND_ENTRY(WM_QUERYDRAGICON, (AfxWndThunk_Handle<ThisClass, &ThisClass::OnQueryDragIcon>))
#define ON_WM_SETCURSOR() AFX_WND_ENTRY(WM_SETCURSOR, (AfxWndThunk_SetCursor<ThisClass, &ThisClass::OnSetCursor>))
#define ON_WM_SETFOCUS() AFX_WND_ENTRY(WM_SETFOCUS, (AfxWndThunk_Wnd<ThisClass, &ThisClass::OnSetFocus>))
#define ON_WM_KILLFOCUS() AFX_WND_ENTRY(WM_KILLFOCUS, (AfxWndThunk_Wnd<ThisClass, &ThisClass::OnKillFocus>))
#define ON_WM_SHOWWINDOW() AFX_WND_ENTRY(WM_SHOWWINDOW, (AfxWndThunk_ShowWindow<ThisClass, &ThisClass::OnShowWindow>))
#define ON_WM_ACTIVATE() AFX_WND_ENTRY(WM_ACTIVATE, (AfxWndThunk_Activate<ThisClass, &ThisClass::OnActivate>))
#define ON_WM_GETMINMAXINFO() \
    AFX_WND_ENTRY(WM_GETMINMAXINFO, (AfxWndThunk_Ptr<ThisClass, &ThisClass::OnGetMinMaxInfo, MINMAXINFO *>))
#define ON_WM_WINDOWPOSCHANGED() \
    AFX_WND_ENTRY(WM_WINDOWPOSCHANGED, (AfxWndThunk_Ptr<ThisClass, &ThisClass::OnWindowPosChanged, WINDOWPOS *>))
#define ON_WM_LBUTTONDOWN() AFX_WND_ENTRY(WM_LBUTTONDOWN, (AfxWndThunk_Mouse<ThisClass, &ThisClass::OnLButtonDown>))
#define ON_WM_LBUTTONUP() AFX_WND_ENTRY(WM_LBUTTONUP, (AfxWndThunk_Mouse<ThisClass, &ThisClass::OnLButtonUp>))
#define ON_WM_LBUTTONDBLCLK() \
    AFX_WND_ENTRY(WM_LBUTTONDBLCLK, (AfxWndThunk_Mouse<ThisClass, &ThisClass::OnLButtonDblClk>))
#define ON_WM_RBUTTONDOWN() AFX_WND_ENTRY(WM_RBUTTONDOWN, (AfxWndThunk_Mouse<ThisClass, &ThisClass::OnRButtonDown>))
#define ON_WM_RBUTTONUP() AFX_WND_ENTRY(WM_RBUTTONUP, (AfxWndThunk_Mouse<ThisClass, &ThisClass::OnRButtonUp>))
#define ON_WM_MOUSEMOVE() AFX_WND_ENTRY(WM_MOUSEMOVE, (AfxWndThunk_Mouse<ThisClass, &ThisClass::OnMouseMove>))
#define ON_WM_CONTEXTMENU() \
    AFX_WND_ENTRY(WM_CONTEXTMENU, (AfxWndThunk_ContextMenu<ThisClass, &ThisClass::OnContextMenu>))
#define ON_WM_KEYDOWN() AFX_WND_ENTRY(WM_KEYDOWN, (AfxWndThunk_Key<ThisClass, &ThisClass::OnKeyDown>))
#define ON_WM_CHAR() AFX_WND_ENTRY(WM_CHAR, (AfxWndThunk_Key<ThisClass, &ThisClass::OnChar>))
#define ON_WM_INITMENUPOPUP() \
    AFX_WND_ENTRY(WM_INITMENUPOPUP, (AfxWndThunk_InitMenuPopup<ThisClass, &ThisClass::OnInitMenuPopup>))
#define ON_WM_DROPFILES() AFX_WND_ENTRY(WM_DROPFILES, (AfxWndThunk_DropFiles<ThisClass, &ThisClass::OnDropFiles>))
#define ON_WM_SYSCOLORCHANGE() AFX_WND_ENTRY(WM_SYSCOLORCHANGE, (AfxWndThunk_v<ThisClass, &ThisClass::OnSysColorChange>))
#define ON_WM_QUERYNEWPALETTE() \
    AFX_WND_ENTRY(WM_QUERYNEWPALETTE, (AfxWndThunk_b_v<ThisClass, &ThisClass::OnQueryNewPalette>))
#define ON_WM_PALETTECHANGED() AFX_WND_ENTRY(WM_PALETTECHANGED, (AfxWndThunk_Wnd<ThisClass, &ThisClass::OnPaletteChanged>))
#define ON_WM_HSCROLL() AFX_WND_ENTRY(WM_HSCROLL, (AfxWndThunk_Scroll<ThisClass, &ThisClass::OnHScroll>))
#define ON_WM_VSCROLL() AFX_WND_ENTRY(WM_VSCROLL, (AfxWndThunk_Scroll<ThisClass, &ThisClass::OnVScroll>))
#define ON_WM_CTLCOLOR() AFX_WND_ENTRY(WM_CTLCOLOR, (AfxWndThunk_CtlColor<ThisClass, &ThisClass::OnCtlColor>))
#define ON_WM_DRAWITEM() \
    AFX_WND_ENTRY(WM_DRAWITEM, (AfxWndThunk_Item<ThisClass, &ThisClass::OnDrawItem, LPDRAWITEMSTRUCT>))
#define ON_WM_MEASUREITEM() \
    AFX_WND_ENTRY(WM_MEASUREITEM, (AfxWndThunk_Item<ThisClass, &ThisClass::OnMeasureItem, LPMEASUREITEMSTRUCT>))
#define ON_WM_ENTERMENULOOP() \
    AFX_WND_ENTRY(WM_ENTERMENULOOP, (AfxWndThunk_MenuLoop<ThisClass, &ThisClass::OnEnterMenuLoop>))
#define ON_WM_EXITMENULOOP() \
    AFX_WND_ENTRY(WM_EXITMENULOOP, (AfxWndThunk_MenuLoop<ThisClass, &ThisClass::OnExitMenuLoop>))
#define ON_WM_MENUSELECT() AFX_WND_ENTRY(WM_MENUSELECT, (AfxWndThunk_MenuSelect<ThisClass, &ThisClass::OnMenuSelect>))
#define ON_WM_MOUSEACTIVATE() \
    AFX_WND_ENTRY(WM_MOUSEACTIVATE, (AfxWndThunk_MouseActivate<ThisClass, &ThisClass::OnMouseActivate>))
#define ON_WM_MDIACTIVATE() \
    AFX_WND_ENTRY(WM_MDIACTIVATE, (AfxWndThunk_MDIActivate<ThisClass, &ThisClass::OnMDIActivate>))
// HBRUSH CtlColor(CDC *pDC, UINT nCtlColor) in the control itself.
#define ON_WM_CTLCOLOR_REFLECT() \
    AFX_WND_ENTRY(WM_REFLECT_BASE + WM_CTLCOLOR, (AfxWndThunk_CtlColorReflect<ThisClass, &ThisClass::CtlColor>))
// LRESULT fn(WPARAM, LPARAM).
#define ON_MESSAGE(message, memberFxn) AFX_WND_ENTRY(message, (AfxWndThunk_Message<ThisClass, &ThisClass::memberFxn>))
#define ON_NOTIFY(code, id, memberFxn) \
    {WM_NOTIFY, static_cast<UINT>(code), (id), (id), &AfxWndThunk_Notify<ThisClass, &ThisClass::memberFxn>},
#define ON_NOTIFY_RANGE(code, id, idLast, memberFxn) \
    {WM_NOTIFY, static_cast<UINT>(code), (id), (idLast), &AfxWndThunk_Notify<ThisClass, &ThisClass::memberFxn>},
#define ON_NOTIFY_REFLECT(code, memberFxn) \
    {WM_REFLECT_BASE + WM_NOTIFY, static_cast<UINT>(code), 0, 0, &AfxWndThunk_Notify<ThisClass, &ThisClass::memberFxn>},
#define ON_NOTIFY_REFLECT_EX(code, memberFxn) \
    {WM_REFLECT_BASE + WM_NOTIFY, static_cast<UINT>(code), 0, 0, &AfxWndThunk_NotifyEx<ThisClass, &ThisClass::memberFxn>},
#define ON_NOTIFY_EX(code, id, memberFxn) \
    {WM_NOTIFY, static_cast<UINT>(code), (id), (id), &AfxWndThunk_NotifyExId<ThisClass, &ThisClass::memberFxn>},
#define ON_NOTIFY_EX_RANGE(code, id, idLast, memberFxn) \
    {WM_NOTIFY, static_cast<UINT>(code), (id), (idLast), &AfxWndThunk_NotifyExId<ThisClass, &ThisClass::memberFxn>},
// Control notifications through WM_COMMAND: fn().
#define ON_CONTROL(code, id, memberFxn) \
    {WM_COMMAND, static_cast<UINT>(code), (id), (id), &AfxThunkCommand<ThisClass, &ThisClass::memberFxn>},
#define ON_CONTROL_REFLECT(code, memberFxn) \
    {WM_REFLECT_BASE + WM_COMMAND, static_cast<UINT>(code), 0, 0, &AfxThunkCommand<ThisClass, &ThisClass::memberFxn>},
// BOOL fn(): FALSE lets the parent handle it too.
#define ON_CONTROL_REFLECT_EX(code, memberFxn) \
    {WM_REFLECT_BASE + WM_COMMAND, static_cast<UINT>(code), 0, 0, &AfxWndThunk_b_v_cmd<ThisClass, &ThisClass::memberFxn>},
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)
#define ON_STN_DBLCLK(id, memberFxn) ON_CONTROL(STN_DBLCLK, id, memberFxn)
