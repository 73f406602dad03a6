/*
 * Creates a size-box scroll bar as a child of the window that GetResizableWnd returns and keeps it
 * in the corner. Nothing here listens for size changes, so the owner must call UpdateSizeGrip
 * after each one.
 */
#include "platform/resizable/ResizableGrip.h"

CResizableGrip::~CResizableGrip() = default;

BOOL CResizableGrip::CreateSizeGrip()
{
    CWnd *pParent = GetResizableWnd();
    if (m_hGrip || !pParent || !pParent->m_hWnd)
        return m_hGrip != nullptr;
    // Made invisible and at 0,0; UpdateSizeGrip places and shows it.
    m_hGrip = ::CreateWindowExA(0, "SCROLLBAR", nullptr,
                                WS_CHILD | WS_CLIPSIBLINGS | SBS_SIZEGRIP | SBS_SIZEBOXBOTTOMRIGHTALIGN, 0, 0,
                                ::GetSystemMetrics(SM_CXVSCROLL), ::GetSystemMetrics(SM_CYHSCROLL), pParent->m_hWnd,
                                nullptr, AfxGetInstanceHandle(), nullptr);
    UpdateSizeGrip();
    return m_hGrip != nullptr;
}

void CResizableGrip::UpdateSizeGrip()
{
    CWnd *pParent = GetResizableWnd();
    // The grip is destroyed along with its parent while m_hGrip keeps the old handle, hence the
    // IsWindow test.
    if (!m_hGrip || !::IsWindow(m_hGrip) || !pParent)
        return;
    CRect client;
    pParent->GetClientRect(&client);
    int cx = ::GetSystemMetrics(SM_CXVSCROLL);
    int cy = ::GetSystemMetrics(SM_CYHSCROLL);
    BOOL show = !::IsZoomed(pParent->m_hWnd) && !::IsIconic(pParent->m_hWnd);
    ::SetWindowPos(m_hGrip, HWND_TOP, client.right - cx, client.bottom - cy, cx, cy,
                   SWP_NOACTIVATE | (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}
