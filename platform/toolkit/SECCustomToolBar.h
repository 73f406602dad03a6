// SECCustomToolBar and SECStatusBar: the docking toolkit's toolbar and
// status bar. The toolbar is the framework's (buttons from a toolbar
// resource, tool tips, fly-by prompts, command state); the toolkit's
// customising of buttons by the user is not offered here, and its extended
// bar styles (cool borders, a gripper) are kept but drawn as the plain bar.
#pragma once

#include "platform/framework/window/WindowHalf.h"

#include "platform/framework/window/FrameworkWnd.h"
#include "platform/toolkit/SECControlBar.h"

class SECCustomToolBar : public CToolBar {
    DECLARE_DYNAMIC(SECCustomToolBar)
public:
    SECCustomToolBar();
    using CToolBar::CreateEx;
    // dwExStyle: the toolkit's extended bar styles (CBRS_EX_*); lpszTitle
    // names the bar.
    BOOL CreateEx(DWORD dwExStyle, CWnd *pParentWnd, DWORD dwStyle = WS_VISIBLE | WS_CHILD | CBRS_TOP,
                  UINT nID = AFX_IDW_TOOLBAR, LPCSTR lpszTitle = nullptr);
    DWORD GetExBarStyle() const { return m_dwExStyle; }

protected:
    DWORD m_dwExStyle;
};

class SECStatusBar : public CStatusBar {
    DECLARE_DYNAMIC(SECStatusBar)
};
