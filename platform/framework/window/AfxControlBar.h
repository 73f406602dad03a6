// CControlBar: a bar along one side of a frame (a toolbar, the status bar,
// a docked pane). The frame keeps its bars in the order they were made and
// lays them out in RecalcLayout: each visible bar takes its side of what is
// left (WM_SIZEPARENT), and the frame's first pane gets the rest. At idle
// time each visible bar brings its items' state up to date from the frame's
// command routing (OnUpdateCmdUI).
#pragma once

#include "platform/framework/window/WindowHalf.h"

#include "platform/framework/window/AfxWnd.h"

// Bar styles travel in the style given to a bar's Create: the low word (and
// CBRS_GRIPPER) is the bar's, the rest the window's.
#define CBRS_FLOATING 0x0001L
#define CBRS_SIZE_FIXED 0x0002L
#define CBRS_SIZE_DYNAMIC 0x0004L
#define CBRS_HIDE_INPLACE 0x0008L
#define CBRS_TOOLTIPS 0x0010L
#define CBRS_FLYBY 0x0020L
#define CBRS_BORDER_LEFT 0x0100L
#define CBRS_BORDER_TOP 0x0200L
#define CBRS_BORDER_RIGHT 0x0400L
#define CBRS_BORDER_BOTTOM 0x0800L
#define CBRS_BORDER_ANY 0x0F00L
#define CBRS_ALIGN_LEFT 0x1000L
#define CBRS_ALIGN_TOP 0x2000L
#define CBRS_ALIGN_RIGHT 0x4000L
#define CBRS_ALIGN_BOTTOM 0x8000L
#define CBRS_ALIGN_ANY 0xF000L
#define CBRS_GRIPPER 0x00400000L
#define CBRS_ALL 0x0040FFFFL
#define CBRS_NOALIGN 0x00000000L
#define CBRS_LEFT (CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT)
#define CBRS_TOP (CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM)
#define CBRS_RIGHT (CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT)
#define CBRS_BOTTOM (CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP)

// WM_SIZEPARENT's parameter: what is left of the frame's client area.
struct AFX_SIZEPARENTPARAMS {
    HDWP hDWP;
    RECT rect;
    SIZE sizeTotal;
    BOOL bStretch;
};

class CControlBar : public CWnd {
    DECLARE_DYNAMIC(CControlBar)
public:
    CControlBar();
    ~CControlBar() override;

    DWORD GetBarStyle() const { return m_dwStyle; }
    void SetBarStyle(DWORD dwStyle) { m_dwStyle = dwStyle & CBRS_ALL; }
    // The sides (CBRS_ALIGN_*) it may be docked on.
    void EnableDocking(DWORD dwDockStyle) { m_dwDockStyle = dwDockStyle & CBRS_ALIGN_ANY; }
    BOOL IsVisible() const { return m_hWnd && (GetStyle() & WS_VISIBLE); }
    BOOL IsHorz() const { return (m_dwStyle & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0; }
    CFrameWnd *GetDockingFrame() const { return m_pDockSite; }

    // Its size on its side: the thickness across, and (bStretch) the whole
    // length of the side along.
    virtual CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz);
    // Updates the bar's items from pTarget's routing.
    virtual void OnUpdateCmdUI(CFrameWnd *pTarget, BOOL bDisableIfNoHndler) = 0;

    DWORD m_dwStyle;     // CBRS_ bar styles
    DWORD m_dwDockStyle; // the sides it may dock on
    CFrameWnd *m_pDockSite;
    BOOL m_bAutoDelete;  // the object goes with its window
    int m_nThickness;    // CalcFixedLayout's default thickness

protected:
    // The window part of dwStyle; keeps the bar part and joins the frame's bars.
    DWORD PrepareCreate(DWORD dwStyle, CWnd *pParentWnd);
    // Creation failed: leave the frame's bars again.
    void CancelCreate();
    void PostNcDestroy() override;

    afx_msg LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    afx_msg void OnDestroy();

    DECLARE_MESSAGE_MAP()
};
