/*
 * Keeps a packed bitmap as one block of bytes, header and colour table first and pixel bits after,
 * and draws it through GDI. Both Load forms end in LoadPacked, which checks the header before it
 * copies anything. A failed load leaves the object empty, and the size, depth and drawing methods
 * then answer zero or FALSE.
 */
#include "platform/pictures/Dib.h"

IMPLEMENT_DYNAMIC(CDib, CObject)

CDib::CDib() : m_cbHeader(0) {}

CDib::~CDib() = default;

void CDib::DeleteObject()
{
    m_data.clear();
    m_cbHeader = 0;
    m_palette.DeleteObject();
}

BOOL CDib::Load(UINT nIDResource)
{
    return Load(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDResource));
}

BOOL CDib::Load(HINSTANCE hInst, LPCSTR lpszResourceName)
{
    DeleteObject();
    HRSRC hRes = ::FindResourceA(hInst, lpszResourceName, reinterpret_cast<LPCSTR>(RT_BITMAP));
    if (!hRes)
        return FALSE;
    HGLOBAL hGlobal = ::LoadResource(hInst, hRes);
    const BYTE *p = hGlobal ? static_cast<const BYTE *>(::LockResource(hGlobal)) : nullptr;
    return p && LoadPacked(p, ::SizeofResource(hInst, hRes));
}

BOOL CDib::LoadPacked(const BYTE *pData, DWORD cbData)
{
    // The old bitmap goes before the new bytes are read, so pData must not point into this
    // object's own m_data.
    DeleteObject();
    if (cbData < sizeof(BITMAPINFOHEADER))
        return FALSE;
    BITMAPINFOHEADER bih;
    memcpy(&bih, pData, sizeof bih);
    if (bih.biSize < sizeof bih || bih.biSize > cbData || bih.biWidth <= 0 || bih.biHeight == 0 ||
        bih.biWidth > 0x4000 || bih.biHeight > 0x4000 || bih.biHeight < -0x4000 || bih.biPlanes != 1 ||
        (bih.biCompression != BI_RGB && bih.biCompression != BI_RLE8 && bih.biCompression != BI_RLE4))
        return FALSE;
    // Zero in biClrUsed means the full table for the depth: 4 bits give 16 colours, 8 bits give
    // 256.
    DWORD colours = bih.biClrUsed;
    if (!colours && bih.biBitCount <= 8)
        colours = 1u << bih.biBitCount;
    if (colours > 256)
        return FALSE;
    DWORD cbHeader = bih.biSize + colours * sizeof(RGBQUAD);
    // Rows are padded to 32 bits: 5 pixels of 8 bits are 40 bits, (40 + 31) / 32 is 2, and 2 * 4
    // makes 8 bytes.
    DWORD stride = ((static_cast<DWORD>(bih.biWidth) * bih.biBitCount + 31) / 32) * 4;
    DWORD rows = static_cast<DWORD>(bih.biHeight < 0 ? -bih.biHeight : bih.biHeight);
    // Run-length rows vary in length, so the size of compressed bits comes from the header.
    DWORD cbBits = bih.biCompression == BI_RGB ? stride * rows : bih.biSizeImage;
    // The header size is tested first, so the subtraction cannot wrap.
    if (cbHeader > cbData || cbBits > cbData - cbHeader)
        return FALSE;
    // IsValid goes by m_data alone, so it is filled only after the checks above have passed.
    m_data.assign(pData, pData + cbHeader + cbBits);
    m_cbHeader = cbHeader;

    // Deeper pixels hold their colours directly; a table given with them stays in the header but
    // makes no palette.
    if (colours && bih.biBitCount <= 8) {
        std::vector<BYTE> buf(sizeof(LOGPALETTE) + colours * sizeof(PALETTEENTRY));
        auto *pal = reinterpret_cast<LOGPALETTE *>(buf.data());
        pal->palVersion = 0x300;
        pal->palNumEntries = static_cast<WORD>(colours);
        const RGBQUAD *table = reinterpret_cast<const RGBQUAD *>(m_data.data() + bih.biSize);
        for (DWORD i = 0; i < colours; ++i) {
            pal->palPalEntry[i].peRed = table[i].rgbRed;
            pal->palPalEntry[i].peGreen = table[i].rgbGreen;
            pal->palPalEntry[i].peBlue = table[i].rgbBlue;
            pal->palPalEntry[i].peFlags = 0;
        }
        m_palette.CreatePalette(pal);
    }
    return TRUE;
}

CSize CDib::GetSize() const
{
    if (!IsValid())
        return CSize(0, 0);
    // A negative height marks rows stored from the top down; -200 still means 200 rows.
    LONG h = Info()->bmiHeader.biHeight;
    return CSize(Info()->bmiHeader.biWidth, h < 0 ? -h : h);
}

int CDib::GetBitCount() const
{
    return IsValid() ? Info()->bmiHeader.biBitCount : 0;
}

BOOL CDib::Draw(CDC &dc, int x, int y, const CRect *prcDst, BOOL bForceBackground)
{
    if (!IsValid())
        return FALSE;
    CSize size = GetSize();
    // Plain handles: the splash thread draws too, and keeps no temporary objects.
    HPALETTE hOld = nullptr;
    if (m_palette.m_hObject) {
        hOld = ::SelectPalette(dc.m_hDC, static_cast<HPALETTE>(m_palette.m_hObject), bForceBackground);
        ::RealizePalette(dc.m_hDC);
    }
    // A destination rectangle replaces x and y as well as the size.
    int cx = prcDst ? prcDst->Width() : size.cx;
    int cy = prcDst ? prcDst->Height() : size.cy;
    int left = prcDst ? prcDst->left : x;
    int top = prcDst ? prcDst->top : y;
    ::SetStretchBltMode(dc.m_hDC, COLORONCOLOR);
    int lines = ::StretchDIBits(dc.m_hDC, left, top, cx, cy, 0, 0, size.cx, size.cy, Bits(), Info(), DIB_RGB_COLORS,
                                SRCCOPY);
    if (hOld)
        ::SelectPalette(dc.m_hDC, hOld, TRUE);
    return lines != 0 && lines != static_cast<int>(GDI_ERROR);
}
