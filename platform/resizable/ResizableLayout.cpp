/*
 * Keeps child windows at fixed distances from points given as percentages of the parent's client
 * area. AddAnchor measures the distances once, and PlaceAnchor turns them back into a rectangle
 * for a given client size, for GetAnchorRect and ArrangeLayout alike. Since each layout starts
 * from the stored distances and not from the last position, rounding does not add up over many
 * resizes.
 */
#include "platform/resizable/ResizableLayout.h"

const CSize TOP_LEFT(0, 0);
const CSize TOP_CENTER(50, 0);
const CSize TOP_RIGHT(100, 0);
const CSize MIDDLE_LEFT(0, 50);
const CSize MIDDLE_CENTER(50, 50);
const CSize MIDDLE_RIGHT(100, 50);
const CSize BOTTOM_LEFT(0, 100);
const CSize BOTTOM_CENTER(50, 100);
const CSize BOTTOM_RIGHT(100, 100);

namespace {

int Along(int extent, int percent)
{
    // MulDiv rounds to the nearest whole number: 50 percent of 301 is 151. Measuring and placing
    // both go through here, so an unchanged client size gives back the exact starting rectangle.
    return MulDiv(extent, percent, 100);
}

} // namespace

CResizableLayout::~CResizableLayout() = default;

void CResizableLayout::AddAnchor(HWND hWnd, CSize topLeft, CSize bottomRight)
{
    CWnd *pParent = GetResizableWnd();
    if (!pParent || !hWnd || ::GetParent(hWnd) != pParent->m_hWnd)
        return;
    // Keeps at most one anchor for a window, which the searches rely on when they stop at the
    // first match.
    RemoveAnchor(hWnd);
    CRect client;
    pParent->GetClientRect(&client);
    CRect rc;
    ::GetWindowRect(hWnd, &rc);
    pParent->ScreenToClient(&rc);
    Anchor a;
    a.hWnd = hWnd;
    a.topLeft = topLeft;
    a.bottomRight = bottomRight;
    // A button from 310 to 390 in a client area 400 wide, anchored at 100 percent on both sides,
    // gets the margins -90 and -10. At a width of 500 PlaceAnchor puts it from 410 to 490.
    a.marginTopLeft = CSize(rc.left - Along(client.Width(), topLeft.cx), rc.top - Along(client.Height(), topLeft.cy));
    a.marginBottomRight = CSize(rc.right - Along(client.Width(), bottomRight.cx),
                                rc.bottom - Along(client.Height(), bottomRight.cy));
    m_anchors.push_back(a);
}

void CResizableLayout::AddAnchor(UINT nID, CSize topLeft, CSize bottomRight)
{
    // GetDlgItem gives null for an ID the window lacks, and the other overload ignores null, so
    // callers may pass IDs of controls that may not exist.
    if (CWnd *pParent = GetResizableWnd())
        AddAnchor(::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID)), topLeft, bottomRight);
}

void CResizableLayout::RemoveAnchor(HWND hWnd)
{
    for (size_t i = 0; i < m_anchors.size(); ++i) {
        if (m_anchors[i].hWnd == hWnd) {
            m_anchors.erase(m_anchors.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

void CResizableLayout::RemoveAllAnchors()
{
    m_anchors.clear();
}

CRect CResizableLayout::PlaceAnchor(const Anchor &a, CSize client)
{
    return CRect(Along(client.cx, a.topLeft.cx) + a.marginTopLeft.cx, Along(client.cy, a.topLeft.cy) + a.marginTopLeft.cy,
                 Along(client.cx, a.bottomRight.cx) + a.marginBottomRight.cx,
                 Along(client.cy, a.bottomRight.cy) + a.marginBottomRight.cy);
}

BOOL CResizableLayout::GetAnchorRect(HWND hWnd, CSize client, RECT *pRect) const
{
    for (const Anchor &a : m_anchors) {
        if (a.hWnd == hWnd) {
            *pRect = PlaceAnchor(a, client);
            return TRUE;
        }
    }
    return FALSE;
}

void CResizableLayout::ArrangeLayout()
{
    CWnd *pParent = GetResizableWnd();
    if (!pParent || !pParent->m_hWnd || m_anchors.empty())
        return;
    CRect client;
    pParent->GetClientRect(&client);
    HDWP hdwp = ::BeginDeferWindowPos(static_cast<int>(m_anchors.size()));
    for (const Anchor &a : m_anchors) {
        // A destroyed control stays in the list until its anchor is removed; it is passed over
        // here.
        if (!::IsWindow(a.hWnd))
            continue;
        CRect now;
        ::GetWindowRect(a.hWnd, &now);
        pParent->ScreenToClient(&now);
        CRect rc = PlaceAnchor(a, client.Size());
        if (rc == now)
            continue;
        // The handle can change with each call, so the returned one must be carried on. Null means
        // the batch is lost, and then neither this call nor EndDeferWindowPos may be made with it.
        if (hdwp)
            hdwp = ::DeferWindowPos(hdwp, a.hWnd, nullptr, rc.left, rc.top, rc.Width(), rc.Height(),
                                    SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    }
    if (hdwp)
        ::EndDeferWindowPos(hdwp);
    // Controls that moved leave parts of themselves behind.
    ::RedrawWindow(pParent->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}
