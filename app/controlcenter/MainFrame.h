// CMainFrame: the Control Center's main window, a multi-document frame
// with the menu, the toolbar, the status bar and the project pane docked
// on its left. While the project tree has the keyboard focus every command
// goes to the tree's selected item first. The frame counts the menus open
// in it, its pane and the tree (a computer that asks to connect meanwhile
// is told this one is busy) and drives the discovery's poll timer. In
// wizard mode it exists hidden, and its pane mirrors the project all the
// same.
#pragma once

#include "platform/framework/window/WindowHalf.h"

#include "app/controlcenter/ProjectWnd.h"
#include "platform/toolkit/SECCustomToolBar.h"
#include "platform/toolkit/SECMDIFrameWnd.h"

#include <functional>

class CProject;

class CMainFrame : public SECMDIFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
public:
    CMainFrame();
    ~CMainFrame() override;

    // The window class the frame is made with (the application registers it).
    static void SetWindowClass(LPCSTR lpszClassName);
    // The project its pane shows, given before the frame is made.
    void SetProject(CProject *pProject) { m_pProject = pProject; }
    CProject *GetProject() const { return m_pProject; }

    BOOL PreCreateWindow(CREATESTRUCTA &cs) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void *pExtra, AFX_CMDHANDLERINFO *pHandlerInfo) override;
    // Kills the poll timer first.
    BOOL DestroyWindow() override;

    // Discovery's poll: when the interval is not 0, timer 1 ticks at it and
    // every tick (of any timer) calls pfnPoll.
    void StartPollTimer(UINT nIntervalMs, std::function<void()> pfnPoll);
    UINT_PTR GetPollTimer() const { return m_nPollTimer; }

    // The main frame a window of its pane belongs to, or null.
    static CMainFrame *Of(CWnd *pWnd);

    // Menus open in the frame, the pane or the tree.
    void EnterMenuLoop() { ++m_nOpenMenus; }
    void ExitMenuLoop() { --m_nOpenMenus; }
    int GetOpenMenuCount() const { return m_nOpenMenus; }

    CProjectWnd &GetProjectWnd() { return m_wndProject; }
    CProjectTree &GetProjectTree() { return m_wndProject.GetTree(); }
    SECCustomToolBar &GetToolBar() { return m_wndToolBar; }
    SECStatusBar &GetStatusBar() { return m_wndStatusBar; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCTA lpcs);
    afx_msg void OnViewProjectPane();
    afx_msg void OnUpdateViewProjectPane(CCmdUI *pCmdUI);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnEnterMenuLoop(BOOL bIsTrackPopupMenu);
    afx_msg void OnExitMenuLoop(BOOL bIsTrackPopupMenu);

    SECStatusBar m_wndStatusBar;
    SECCustomToolBar m_wndToolBar;
    CProjectWnd m_wndProject;
    int m_nOpenMenus;
    UINT_PTR m_nPollTimer;
    std::function<void()> m_pfnPoll;
    CProject *m_pProject;

    DECLARE_MESSAGE_MAP()
};
