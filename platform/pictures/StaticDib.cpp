/*
 * Paints a loaded bitmap centred in a static control, covering the whole client area itself so
 * that no separate erase is needed.
 */
#include "platform/pictures/StaticDib.h"

IMPLEMENT_DYNAMIC(CStaticDib, CStatic)

BEGIN_MESSAGE_MAP(CStaticDib, CStatic)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BOOL CStaticDib::LoadDib(UINT nIDResource)
{
    BOOL ok = m_dib.Load(nIDResource);
    if (m_hWnd)
        Invalidate();
    return ok;
}

BOOL CStaticDib::OnEraseBkgnd(CDC *)
{
    // OnPaint fills everything.
    return TRUE;
}

void CStaticDib::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    ::FillRect(dc.m_hDC, &rc, ::GetSysColorBrush(COLOR_BTNFACE));
    if (!m_dib.IsValid())
        return;
    CSize size = m_dib.GetSize();
    // A 120-pixel bitmap in a 200-pixel client starts at 40; a 240-pixel one starts at -20 and is
    // cut equally on both sides.
    m_dib.Draw(dc, rc.left + (rc.Width() - size.cx) / 2, rc.top + (rc.Height() - size.cy) / 2);
}
