/*
 * Replaces a static control's painting with a bitmap from the resources: LoadBitmap fills m_dib
 * and invalidates the control, and OnPaint draws from it.
 */
#include "app/controlcenter/progress/BxStaticDib.h"

IMPLEMENT_SERIAL(CBxStaticDib, CStatic, 65535)

BEGIN_MESSAGE_MAP(CBxStaticDib, CStatic)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CBxStaticDib::CBxStaticDib() = default;

CBxStaticDib::~CBxStaticDib()
{
    m_dib.DeleteObject();
}

BOOL CBxStaticDib::LoadBitmap(UINT nIDResource)
{
    BOOL ok = m_dib.Load(nIDResource);
    if (m_hWnd)
        Invalidate();
    return ok;
}

void CBxStaticDib::OnPaint()
{
    // Made even when there is no bitmap: it validates the update region, and without that WM_PAINT
    // would keep coming.
    CPaintDC dc(this);
    if (!m_dib.IsValid())
        return;
    CRect rc;
    GetClientRect(&rc);
    m_dib.Draw(dc, rc.left, rc.top, &rc);
}

void CBxStaticDib::PostNcDestroy()
{
    m_dib.DeleteObject();
    CStatic::PostNcDestroy();
}
