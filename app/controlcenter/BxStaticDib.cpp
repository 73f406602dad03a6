/*
 * Owns one bitmap handle, released by a new load, by FreeBitmap, with the window and in the
 * destructor. FreeBitmap clears the handle, so these may follow one another. A picture can be
 * loaded before the window exists.
 */
#include "BxStaticDib.h"

IMPLEMENT_SERIAL(CBxStaticDib, CStatic, 65535)

BEGIN_MESSAGE_MAP(CBxStaticDib, CStatic)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CBxStaticDib::CBxStaticDib() : m_hDib(nullptr) {}

CBxStaticDib::~CBxStaticDib()
{
    FreeBitmap();
}

BOOL CBxStaticDib::LoadBitmap(UINT nIDResource)
{
    FreeBitmap();
    m_hDib = static_cast<HBITMAP>(LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDResource), IMAGE_BITMAP, 0,
                                             0, LR_CREATEDIBSECTION));
    if (m_hWnd)
        Invalidate();
    return m_hDib != nullptr;
}

void CBxStaticDib::FreeBitmap()
{
    if (m_hDib) {
        DeleteObject(m_hDib);
        m_hDib = nullptr;
    }
}

void CBxStaticDib::OnPaint()
{
    // Made even without a bitmap: it validates the window, which would otherwise keep getting
    // WM_PAINT.
    CPaintDC dc(this);
    if (!m_hDib)
        return;
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    BITMAP bm = {};
    GetObjectA(m_hDib, sizeof bm, &bm);
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, m_hDib);
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchBlt(dc, 0, 0, rc.right, rc.bottom, mem, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
    // The bitmap must leave the memory DC, or a later DeleteObject would fail.
    SelectObject(mem, old);
    DeleteDC(mem);
}

void CBxStaticDib::PostNcDestroy()
{
    FreeBitmap();
    CStatic::PostNcDestroy();
}
