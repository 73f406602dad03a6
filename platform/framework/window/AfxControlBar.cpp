/*
 * Keeps a bar registered with its frame and places it when the frame lays itself out.
 * PrepareCreate splits the style and joins the frame's bars, so it must run before the window is
 * created; CancelCreate undoes the joining, both after a failed creation and when the window is
 * destroyed. During layout each bar in turn receives the same rectangle, cuts its strip from it
 * and leaves the rest for the next, so the order of the bars decides who gets the corners.
 */
#include "platform/framework/window/AfxControlBar.h"
#include "platform/framework/window/AfxFrameWnd.h"

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
    ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CControlBar::CControlBar()
    : m_dwStyle(0), m_dwDockStyle(0), m_pDockSite(nullptr), m_bAutoDelete(FALSE), m_nThickness(24)
{
}

CControlBar::~CControlBar()
{
    // m_pDockSite is still set only if CancelCreate has not run, so the bar is not removed twice.
    if (m_pDockSite)
        m_pDockSite->RemoveControlBar(this);
}

DWORD CControlBar::PrepareCreate(DWORD dwStyle, CWnd *pParentWnd)
{
    // For CBRS_TOP | WS_VISIBLE the bar keeps 0x2800, and the window gets WS_VISIBLE | WS_CHILD.
    m_dwStyle = dwStyle & CBRS_ALL;
    CWnd *pFrame = pParentWnd;
    // The parent may be a window inside the frame; the bar still joins the frame above it.
    if (pFrame && !pFrame->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
        pFrame = pFrame->GetParentFrame();
    m_pDockSite = static_cast<CFrameWnd *>(pFrame);
    if (m_pDockSite)
        m_pDockSite->AddControlBar(this);
    return (dwStyle & ~CBRS_ALL) | WS_CHILD;
}

void CControlBar::CancelCreate()
{
    if (m_pDockSite)
        m_pDockSite->RemoveControlBar(this);
    m_pDockSite = nullptr;
}

CSize CControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    // 32767 stands for the whole length of the side; OnSizeParent uses just the thickness across
    // it.
    if (bHorz)
        return CSize(bStretch ? 32767 : m_nThickness, m_nThickness);
    return CSize(m_nThickness, bStretch ? 32767 : m_nThickness);
}

LRESULT CControlBar::OnSizeParent(WPARAM, LPARAM lParam)
{
    AFX_SIZEPARENTPARAMS *pLayout = reinterpret_cast<AFX_SIZEPARENTPARAMS *>(lParam);
    DWORD align = m_dwStyle & CBRS_ALIGN_ANY;
    // A hidden or unaligned bar takes no room: the rectangle passes on unchanged.
    if (!IsVisible() || !align)
        return 0;
    CRect rect(pLayout->rect);
    BOOL bHorz = (align & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0;
    CSize size = CalcFixedLayout(pLayout->bStretch, bHorz);
    CRect bar = rect;
    // In an 800 by 600 area a top bar of 24 takes y 0 to 24 and moves the top to 24; a left bar
    // after it then runs from 24 to 600.
    if (align & CBRS_ALIGN_TOP) {
        bar.bottom = bar.top + size.cy;
        pLayout->rect.top = bar.bottom;
    } else if (align & CBRS_ALIGN_BOTTOM) {
        bar.top = bar.bottom - size.cy;
        pLayout->rect.bottom = bar.top;
    } else if (align & CBRS_ALIGN_LEFT) {
        bar.right = bar.left + size.cx;
        pLayout->rect.left = bar.right;
    } else {
        bar.left = bar.right - size.cx;
        pLayout->rect.right = bar.left;
    }
    // A bar never takes more than the room that is left.
    if (pLayout->rect.right < pLayout->rect.left)
        pLayout->rect.right = pLayout->rect.left;
    if (pLayout->rect.bottom < pLayout->rect.top)
        pLayout->rect.bottom = pLayout->rect.top;
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    // DeferWindowPos may return a different handle, which the next bar must use, so it is stored
    // back.
    if (pLayout->hDWP)
        pLayout->hDWP = ::DeferWindowPos(pLayout->hDWP, m_hWnd, nullptr, bar.left, bar.top, bar.Width(), bar.Height(),
                                         flags);
    else
        ::SetWindowPos(m_hWnd, nullptr, bar.left, bar.top, bar.Width(), bar.Height(), flags);
    return 0;
}

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    // wParam carries the flag for disabling items without a handler.
    if (IsVisible() && m_pDockSite)
        OnUpdateCmdUI(m_pDockSite, static_cast<BOOL>(wParam));
    return 0;
}

void CControlBar::OnDestroy()
{
    // Leaves the frame while the window still exists, so the frame does not lay out or update a
    // dead bar.
    CancelCreate();
    Default();
}

void CControlBar::PostNcDestroy()
{
    // An object with m_bAutoDelete must come from new, and nothing may touch it after this.
    if (m_bAutoDelete)
        delete this;
}
