// CFrameWnd: a window with a menu, bars and a view. LoadFrame makes it from
// one resource id: its title (the first line of the string), menu,
// accelerators and icon. Commands go to the active view (which passes them to
// its document and the document's template), then to the frame itself, then
// to the application. At idle time the bars bring their commands' state up
// to date; when a menu opens, each item is updated the same way and an item
// whose command nothing handles is disabled (m_bAutoMenuEnable). The frame
// deletes itself when its window goes, so frames are always made with new;
// when LoadFrame fails the object is gone too.
//
// The help commands are handlers of the frame that a program puts into its
// own map when it has help:
//
//     ON_COMMAND(ID_HELP_FINDER, CMDIFrameWnd::OnHelpFinder)
//     ON_COMMAND(ID_HELP, CMDIFrameWnd::OnHelp)
//     ON_COMMAND(ID_CONTEXT_HELP, CMDIFrameWnd::OnContextHelp)
//
// F1 (OnHelp) asks the window with the focus and then its parents for help
// (WM_COMMANDHELP); Shift+F1 (OnContextHelp) turns the cursor into the help
// cursor until a click, which asks the window under it (WM_HELPHITTEST, then
// WM_COMMANDHELP), or a menu command, which shows the command's help.
#pragma once

#include "platform/framework/window/WindowHalf.h"

#include "platform/framework/window/AfxWnd.h"

#include <string>
#include <vector>

class CControlBar;
class CView;

// Frame styles besides the window's own.
#define FWS_ADDTOTITLE 0x00008000L  // the active document's title joins the caption

// A new view in a frame: what the frame and its views are made for.
struct CCreateContext {
    CRuntimeClass *m_pNewViewClass;
    CDocument *m_pCurrentDoc;
    CDocTemplate *m_pNewDocTemplate;
    CView *m_pLastView;
    CFrameWnd *m_pCurrentFrame;
};

// The style of a view made by a frame.
#define AFX_WS_DEFAULT_VIEW (WS_CHILD | WS_VISIBLE | WS_BORDER)

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    CFrameWnd();
    ~CFrameWnd() override;

    static const CRect rectDefault;

    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd *pParentWnd = nullptr, CCreateContext *pContext = nullptr);
    BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
                const RECT &rect = rectDefault, CWnd *pParentWnd = nullptr, LPCSTR lpszMenuName = nullptr,
                DWORD dwExStyle = 0, CCreateContext *pContext = nullptr);
    BOOL LoadAccelTable(LPCSTR lpszResourceName);

    // The client: by default the context's view as the first pane.
    virtual BOOL OnCreateClient(LPCREATESTRUCTA lpcs, CCreateContext *pContext);
    CWnd *CreateView(CCreateContext *pContext, UINT nID = AFX_IDW_PANE_FIRST);
    // Lays out the bars and the first pane.
    virtual void RecalcLayout(BOOL bNotify = TRUE);
    // The views' first update, then shows the frame (bMakeVisible).
    void InitialUpdateFrame(CDocument *pDoc, BOOL bMakeVisible);
    virtual void ActivateFrame(int nCmdShow = -1);

    // The frame whose view is active: this one, or an MDI frame's active child.
    virtual CFrameWnd *GetActiveFrame();
    CView *GetActiveView() const { return m_pViewActive; }
    void SetActiveView(CView *pViewNew, BOOL bNotify = TRUE);
    virtual CDocument *GetActiveDocument();

    // Bars.
    void AddControlBar(CControlBar *pBar);
    void RemoveControlBar(CControlBar *pBar);
    CControlBar *GetControlBar(UINT nID) const;
    void ShowControlBar(CControlBar *pBar, BOOL bShow, BOOL bDelay);
    // The sides bars may be docked on.
    void EnableDocking(DWORD dwDockStyle) { m_dwDockStyle = dwDockStyle; }
    // Puts the bar on a side (AFX_IDW_DOCKBAR_*; 0: the first its style allows).
    void DockControlBar(CControlBar *pBar, UINT nDockBarID = 0, LPCRECT lpRect = nullptr);
    const std::vector<CControlBar *> &GetControlBars() const { return m_listControlBars; }

    // The message line (pane 0 of the status bar).
    void SetMessageText(LPCSTR lpszText);
    void SetMessageText(UINT nID);
    // The status-line part of a command's string (before "\n").
    virtual void GetMessageString(UINT nID, CString &rMessage) const;
    virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
    void UpdateFrameTitleForDocument(LPCSTR lpszDocName);
    CString GetTitle() const { return m_strTitle; }
    void SetTitle(LPCSTR lpszTitle) { m_strTitle = lpszTitle; }

    BOOL PreTranslateMessage(MSG *pMsg) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void *pExtra, AFX_CMDHANDLERINFO *pHandlerInfo) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreCreateWindow(CREATESTRUCTA &cs) override;

    // The framework's help commands (see above).
    afx_msg void OnHelp();
    afx_msg void OnContextHelp();
    afx_msg void OnHelpFinder();
    afx_msg void OnHelpIndex();
    BOOL IsInHelpMode() const { return m_bHelpMode; }

    BOOL m_bAutoMenuEnable; // a command nothing handles is disabled in menus
    HACCEL m_hAccelTable;
    HMENU m_hMenuDefault;   // the menu without a document
    UINT m_nIDHelp;
    DWORD m_dwDockStyle;

protected:
    int OnCreateHelper(LPCREATESTRUCTA lpcs, CCreateContext *pContext);
    // The window class with the resource's icon.
    LPCSTR GetIconWndClass(DWORD dwDefaultStyle, UINT nIDResource);
    // Puts the bars' sides around what is left of rect; the first pane gets the rest.
    void RepositionBars(const RECT &rect);
    void UpdateMenuItems(CMenu *pMenu);
    // Help for the window at the screen point, or the frame's own.
    void ShowHelpAt(POINT ptScreen);
    void PostNcDestroy() override;

    afx_msg int OnCreate(LPCREATESTRUCTA lpcs);
    afx_msg void OnDestroy();
    afx_msg void OnClose();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnSetFocus(CWnd *pOldWnd);
    afx_msg void OnInitMenuPopup(CMenu *pPopupMenu, UINT nIndex, BOOL bSysMenu);
    afx_msg void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu);
    afx_msg void OnDropFiles(HDROP hDropInfo);
    afx_msg LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam);
    afx_msg BOOL OnToolTipText(UINT nID, NMHDR *pNMHDR, LRESULT *pResult);
    afx_msg BOOL OnBarCheck(UINT nID);
    afx_msg void OnUpdateControlBarMenu(CCmdUI *pCmdUI);
    // F6 and Shift+F6 move between the panes of the frame's splitter.
    afx_msg BOOL OnNextPaneCmd(UINT nID);
    afx_msg void OnUpdateNextPaneMenu(CCmdUI *pCmdUI);
    afx_msg LRESULT OnDDEInitiate(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDDEExecute(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDDETerminate(WPARAM wParam, LPARAM lParam);

    CView *m_pViewActive;
    CString m_strTitle;
    std::vector<CControlBar *> m_listControlBars;
    BOOL m_bHelpMode;
    BOOL m_bDelayedLayout;
    CString m_strClassName;
    CString m_strTipText; // the last tool tip, valid until the next
    std::wstring m_wstrTipText;

    DECLARE_MESSAGE_MAP()
};
