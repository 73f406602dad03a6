// CProjectWnd: the project pane, the sizable bar docked on the main
// frame's left that holds the project tree. Its help is the pane's own
// topic.
#pragma once

#include "platform/framework/window/WindowHalf.h"

#include "app/controlcenter/ProjectTree.h"
#include "platform/toolkit/SECControlBar.h"

class CProjectWnd : public SECControlBar {
    DECLARE_DYNAMIC(CProjectWnd)
public:
    CProjectWnd();
    ~CProjectWnd() override;

    CProjectTree &GetTree() { return m_wndTree; }
    UINT GetHelpId() const { return m_nHelpId; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCTA lpcs);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnEnterMenuLoop(BOOL bIsTrackPopupMenu);
    afx_msg void OnExitMenuLoop(BOOL bIsTrackPopupMenu);
    afx_msg LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam);

    CProjectTree m_wndTree;
    UINT m_nHelpId;

    DECLARE_MESSAGE_MAP()
};
