/*
 * Draws and sizes a docked bar without any child controls for its parts. GetEdgeRect picks the
 * sizing edge from the CBRS_ALIGN_ bit in m_dwStyle, and the caption, close button and inside
 * rectangles are worked out from it on every call, so painting and hit testing share one geometry.
 * A press on the edge starts tracking, mouse moves turn the distance into a new thickness, and
 * SetBarSize stores it and has the frame lay itself out again.
 */
#include "platform/toolkit/SECControlBar.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(SECControlBar, CControlBar)

namespace {
const int kEdge = 5;   // the sizing edge's width
const int kBorder = 2; // around the inside
} // namespace

BEGIN_MESSAGE_MAP(SECControlBar, CControlBar)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_SETCURSOR()
    ON_WM_SIZE()
END_MESSAGE_MAP()

SECControlBar::SECControlBar()
    : m_nMinSize(24), m_dwExStyle(0), m_bTracking(FALSE), m_nTrackStartSize(0)
{
    // Set in the body because the member is inherited and can't stand in this class's initializer
    // list.
    m_nThickness = 150;
}

SECControlBar::~SECControlBar() {}

BOOL SECControlBar::Create(CWnd *pParentWnd, LPCSTR lpszWindowName, DWORD dwStyle, DWORD dwExStyle, UINT nID)
{
    // The CBRS_EX_ bits stay in this member and CreateEx gets 0, because Windows would read them
    // as its own extended styles: 0x0200 is WS_EX_CLIENTEDGE there.
    m_dwExStyle = dwExStyle;
    DWORD wndStyle = PrepareCreate(dwStyle, pParentWnd) | WS_CLIPCHILDREN;
    CString strClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    if (!pParentWnd || !CreateEx(0, strClass, lpszWindowName, wndStyle, 0, 0, 0, 0, pParentWnd->m_hWnd,
                                 reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)))) {
        CancelCreate();
        return FALSE;
    }
    return TRUE;
}

void SECControlBar::SetBarSize(int nSize)
{
    // The minimum is applied here, so it holds for sizes set by the program as well as for drags.
    m_nThickness = std::max(nSize, m_nMinSize);
    if (m_pDockSite)
        m_pDockSite->RecalcLayout();
}

// A bar docked left has its edge on its right side, and so on round the frame. With no alignment
// bit set the rectangle is empty, so no edge is painted or hit.
CRect SECControlBar::GetEdgeRect() const
{
    CRect client;
    GetClientRect(&client);
    CRect edge = client;
    if (m_dwStyle & CBRS_ALIGN_LEFT)
        edge.left = edge.right - kEdge;
    else if (m_dwStyle & CBRS_ALIGN_RIGHT)
        edge.right = edge.left + kEdge;
    else if (m_dwStyle & CBRS_ALIGN_TOP)
        edge.top = edge.bottom - kEdge;
    else if (m_dwStyle & CBRS_ALIGN_BOTTOM)
        edge.bottom = edge.top + kEdge;
    else
        edge.SetRectEmpty();
    return edge;
}

CRect SECControlBar::GetCaptionRect() const
{
    if (!HasCaption())
        return CRect();
    CRect client;
    GetClientRect(&client);
    CRect edge = GetEdgeRect();
    // The caption stops short of the sizing edge. For a bar docked left and 150 wide the edge is
    // 145 to 150 and the caption runs from 2 to 143; docked at the bottom, it moves down by kEdge
    // because the edge is on top.
    CRect caption(client.left + kBorder, client.top + kBorder, client.right - kBorder,
                  client.top + kBorder + ::GetSystemMetrics(SM_CYSMCAPTION));
    if (m_dwStyle & CBRS_ALIGN_LEFT)
        caption.right = edge.left - kBorder;
    else if (m_dwStyle & CBRS_ALIGN_RIGHT)
        caption.left = edge.right + kBorder;
    else if (m_dwStyle & CBRS_ALIGN_BOTTOM)
        caption.OffsetRect(0, kEdge);
    return caption;
}

CRect SECControlBar::GetCloseRect() const
{
    if (!(m_dwExStyle & CBRS_EX_GRIPPER_CLOSE))
        return CRect();
    CRect caption = GetCaptionRect();
    // A square with 2 pixels free above, below and to the right: a caption 17 high gives a side of
    // 13. Without a caption the height is 0, the side is negative and there is no button.
    int side = caption.Height() - 4;
    if (side <= 0)
        return CRect();
    return CRect(caption.right - side - 2, caption.top + 2, caption.right - 2, caption.top + 2 + side);
}

void SECControlBar::GetInsideRect(CRect &rect) const
{
    GetClientRect(&rect);
    CRect edge = GetEdgeRect();
    if (m_dwStyle & CBRS_ALIGN_LEFT)
        rect.right = edge.left;
    else if (m_dwStyle & CBRS_ALIGN_RIGHT)
        rect.left = edge.right;
    else if (m_dwStyle & CBRS_ALIGN_TOP)
        rect.bottom = edge.top;
    else if (m_dwStyle & CBRS_ALIGN_BOTTOM)
        rect.top = edge.bottom;
    // The caption's bottom already includes the upper border, and DeflateRect then adds another.
    // With a caption 17 high the child starts at 2 + 17 + 2 = 21. The clamps below keep a tiny bar
    // from giving an inverted rectangle.
    if (HasCaption())
        rect.top = GetCaptionRect().bottom;
    rect.DeflateRect(kBorder, kBorder);
    if (rect.right < rect.left)
        rect.right = rect.left;
    if (rect.bottom < rect.top)
        rect.bottom = rect.top;
}

SECControlBar::HitPart SECControlBar::HitTest(CPoint point) const
{
    // The close button lies inside the caption, so it must be tested first.
    if (GetCloseRect().PtInRect(point))
        return hitClose;
    if (GetEdgeRect().PtInRect(point))
        return hitEdge;
    if (GetCaptionRect().PtInRect(point))
        return hitCaption;
    return hitNone;
}

// The bar's own parts have no command state to refresh.
void SECControlBar::OnUpdateCmdUI(CFrameWnd *, BOOL) {}

void SECControlBar::OnPaint()
{
    CPaintDC dc(this);
    CRect edge = GetEdgeRect();
    if (!edge.IsRectEmpty())
        ::DrawEdge(dc.m_hDC, &edge, EDGE_RAISED, BF_RECT);
    if (!HasCaption())
        return;
    CRect caption = GetCaptionRect();
    ::FillRect(dc.m_hDC, &caption, ::GetSysColorBrush(COLOR_INACTIVECAPTION));
    CString title;
    GetWindowText(title);
    CRect text = caption;
    text.left += 4;
    CRect close = GetCloseRect();
    if (!close.IsRectEmpty())
        text.right = close.left - 2;
    HGDIOBJ oldFont = ::SelectObject(dc.m_hDC, ::GetStockObject(DEFAULT_GUI_FONT));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(::GetSysColor(COLOR_INACTIVECAPTIONTEXT));
    dc.DrawText(title, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    ::SelectObject(dc.m_hDC, oldFont);
    if (!close.IsRectEmpty()) {
        // A flat button with a cross, drawn with lines so that it needs no symbol font.
        ::DrawEdge(dc.m_hDC, &close, BDR_RAISEDINNER, BF_RECT);
        HPEN pen = ::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNTEXT));
        HGDIOBJ oldPen = ::SelectObject(dc.m_hDC, pen);
        CRect cross = close;
        cross.DeflateRect(3, 3);
        // Two passes one pixel apart make each stroke two pixels wide. LineTo leaves out its end
        // point, which is why the second stroke runs from right - 1 to left - 1.
        for (int dx = 0; dx < 2; ++dx) {
            dc.MoveTo(cross.left + dx, cross.top);
            dc.LineTo(cross.right + dx, cross.bottom);
            dc.MoveTo(cross.right - 1 + dx, cross.top);
            dc.LineTo(cross.left - 1 + dx, cross.bottom);
        }
        ::SelectObject(dc.m_hDC, oldPen);
        ::DeleteObject(pen);
    }
}

void SECControlBar::OnSize(UINT, int, int)
{
    // The window class has no redraw-on-size styles, so the moved edge and caption need a full
    // repaint.
    Invalidate();
}

void SECControlBar::OnLButtonDown(UINT, CPoint point)
{
    switch (HitTest(point)) {
    case hitClose:
        if (m_pDockSite)
            m_pDockSite->ShowControlBar(this, FALSE, FALSE);
        break;
    case hitEdge:
        m_bTracking = TRUE;
        m_ptTrackStart = point;
        // Kept in screen coordinates because the client origin itself moves when a bar docked
        // right or at the bottom changes size.
        ClientToScreen(&m_ptTrackStart);
        m_nTrackStartSize = m_nThickness;
        ::SetCapture(m_hWnd);
        break;
    default:
        break;
    }
}

void SECControlBar::OnMouseMove(UINT, CPoint point)
{
    if (!m_bTracking)
        return;
    ClientToScreen(&point);
    int delta = 0;
    if (m_dwStyle & CBRS_ALIGN_LEFT)
        delta = point.x - m_ptTrackStart.x;
    else if (m_dwStyle & CBRS_ALIGN_RIGHT)
        delta = m_ptTrackStart.x - point.x;
    else if (m_dwStyle & CBRS_ALIGN_TOP)
        delta = point.y - m_ptTrackStart.y;
    else
        delta = m_ptTrackStart.y - point.y;
    // Always taken from the size at the start, so nothing adds up over many moves. A right bar of
    // 150 dragged from x 800 to 770 becomes 180.
    int size = m_nTrackStartSize + delta;
    // The frame keeps some room of its own.
    if (m_pDockSite) {
        CRect client;
        m_pDockSite->GetClientRect(&client);
        // In a client 400 wide with a minimum of 24 the bar stops at 376. If the frame is too
        // small for both, SetBarSize's minimum wins.
        size = std::min(size, static_cast<int>(IsHorz() ? client.Height() : client.Width()) - m_nMinSize);
    }
    SetBarSize(size);
}

void SECControlBar::OnLButtonUp(UINT, CPoint)
{
    if (m_bTracking && ::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    m_bTracking = FALSE;
}

BOOL SECControlBar::OnSetCursor(CWnd *pWnd, UINT nHitTest, UINT message)
{
    // Children pass this message up to their parent, so pWnd is checked to leave their cursors
    // alone.
    if (pWnd && pWnd->m_hWnd == m_hWnd && nHitTest == HTCLIENT) {
        CPoint point;
        ::GetCursorPos(&point);
        ScreenToClient(&point);
        if (m_bTracking || HitTest(point) == hitEdge) {
            ::SetCursor(::LoadCursorA(nullptr, IsHorz() ? IDC_SIZENS : IDC_SIZEWE));
            return TRUE;
        }
    }
    return CControlBar::OnSetCursor(pWnd, nHitTest, message);
}
