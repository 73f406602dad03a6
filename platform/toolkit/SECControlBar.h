// SECControlBar: the docking toolkit's sizable bar, a pane docked on a side
// of the frame (SECMDIFrameWnd::DockControlBarEx) that holds a child
// window. With CBRS_EX_GRIPPER it shows a caption with its title, and with
// CBRS_EX_GRIPPER_CLOSE a button there that hides it; the frame's
// ShowControlBar brings it back in place. The user drags the edge that
// faces the frame's client to make it wider or narrower. The child goes in
// GetInsideRect, which the bar's own OnSize fits it to in derived classes.
#pragma once

#include "platform/framework/window/WindowHalf.h"

#include "platform/framework/window/FrameworkWnd.h"

// The toolkit's extended bar styles. The caption and its hide button are
// drawn here; the other looks are kept and drawn as the plain bar.
#define CBRS_EX_STDCONTEXTMENU 0x0001L
#define CBRS_EX_FLATSTYLE 0x0010L
#define CBRS_EX_BORDERSPACE 0x0020L
#define CBRS_EX_COOLBORDERS 0x0100L
#define CBRS_EX_GRIPPER 0x0200L
#define CBRS_EX_GRIPPER_CLOSE 0x0400L
#define CBRS_EX_GRIPPER_EXPAND 0x0800L

class SECControlBar : public CControlBar {
    DECLARE_DYNAMIC(SECControlBar)
public:
    SECControlBar();
    ~SECControlBar() override;

    // lpszWindowName is the title in the caption; dwExStyle the CBRS_EX_ styles.
    virtual BOOL Create(CWnd *pParentWnd, LPCSTR lpszWindowName,
                        DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_LEFT,
                        DWORD dwExStyle = CBRS_EX_STDCONTEXTMENU, UINT nID = 1);
    DWORD GetExBarStyle() const { return m_dwExStyle; }
    // The room for the bar's child: the client area without the caption and the sizing edge.
    virtual void GetInsideRect(CRect &rect) const;
    // Its size across its side.
    int GetBarSize() const { return m_nThickness; }
    void SetBarSize(int nSize);

    void OnUpdateCmdUI(CFrameWnd *pTarget, BOOL bDisableIfNoHndler) override;

    int m_nMinSize; // the narrowest the user can make it

protected:
    enum HitPart { hitNone, hitCaption, hitClose, hitEdge };
    HitPart HitTest(CPoint point) const;
    CRect GetCaptionRect() const;
    CRect GetCloseRect() const;
    CRect GetEdgeRect() const;
    BOOL HasCaption() const { return (m_dwExStyle & CBRS_EX_GRIPPER) != 0; }

    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd *pWnd, UINT nHitTest, UINT message);
    afx_msg void OnSize(UINT nType, int cx, int cy);

    DWORD m_dwExStyle;
    BOOL m_bTracking;
    CPoint m_ptTrackStart; // screen
    int m_nTrackStartSize;

    DECLARE_MESSAGE_MAP()
};
