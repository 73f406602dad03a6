// SECMDIFrameWnd and SECMDIChildWnd: the docking toolkit's MDI frame and
// document window, reduced to what a user of these programs sees. Bars
// dock on the frame's sides (the toolbar at the top, a pane on the left),
// each across the whole of its side in a row of its own, in the order they
// were made; a bar that is hidden and shown again comes back where it was,
// with its size. Bars do not float, are not dragged to another side and
// do not share a row here.
#pragma once

#include "platform/framework/window/WindowHalf.h"

#include "platform/framework/window/FrameworkWnd.h"

class SECMDIFrameWnd : public CMDIFrameWnd {
    DECLARE_DYNCREATE(SECMDIFrameWnd)
public:
    // Docks the bar on the side (AFX_IDW_DOCKBAR_*) nSize pixels across (its
    // width on the left or right, its height at the top or bottom). nCol,
    // nRow and fShare say where in the side's rows it goes; every bar has a
    // row of its own here, and all of it.
    void DockControlBarEx(CControlBar *pBar, UINT nDockBarID, int nCol = 0, int nRow = 0, float fShare = 1.0f,
                          int nSize = 150);
    // The first id from nFirst that none of the frame's bars has.
    UINT GetFreeBarId(UINT nFirst = 100) const;
};

class SECMDIChildWnd : public CMDIChildWnd {
    DECLARE_DYNCREATE(SECMDIChildWnd)
};
