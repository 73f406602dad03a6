/*
 * Docks a bar after giving it the wanted thickness, where zero or less keeps the bar's own, and
 * finds a free bar id by counting upward.
 */
#include "platform/toolkit/SECMDIFrameWnd.h"

IMPLEMENT_DYNCREATE(SECMDIFrameWnd, CMDIFrameWnd)
IMPLEMENT_DYNCREATE(SECMDIChildWnd, CMDIChildWnd)

void SECMDIFrameWnd::DockControlBarEx(CControlBar *pBar, UINT nDockBarID, int, int, float, int nSize)
{
    if (nSize > 0)
        pBar->m_nThickness = nSize;
    DockControlBar(pBar, nDockBarID);
}

UINT SECMDIFrameWnd::GetFreeBarId(UINT nFirst) const
{
    UINT nID = nFirst;
    while (GetControlBar(nID))
        ++nID;
    return nID;
}
