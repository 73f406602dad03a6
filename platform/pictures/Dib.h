// CDib: a device-independent bitmap held in memory (header, colour table
// and bits) with the palette made from its colour table.
#pragma once

#include "platform/framework/window/FrameworkWnd.h"

#include <vector>

class CDib : public CObject {
    DECLARE_DYNAMIC(CDib)
public:
    CDib();
    ~CDib() override;

    // A bitmap resource of the resource module. FALSE (and empty) when
    // missing or not a bitmap the kit can show.
    BOOL Load(UINT nIDResource);
    BOOL Load(HINSTANCE hInst, LPCSTR lpszResourceName);
    // From the bytes of a bitmap without its file header (a packed DIB).
    BOOL LoadPacked(const BYTE *pData, DWORD cbData);
    void DeleteObject();

    BOOL IsValid() const { return !m_data.empty(); }
    CSize GetSize() const;
    int GetBitCount() const;
    // The palette of a bitmap with a colour table, else null.
    CPalette *GetPalette() { return m_palette.m_hObject ? &m_palette : nullptr; }
    // Draws the bitmap at its size (or stretched to rcDst) with its palette selected.
    BOOL Draw(CDC &dc, int x, int y, const CRect *prcDst = nullptr, BOOL bForceBackground = TRUE);

protected:
    const BITMAPINFO *Info() const { return reinterpret_cast<const BITMAPINFO *>(m_data.data()); }
    const BYTE *Bits() const { return m_data.data() + m_cbHeader; }

    std::vector<BYTE> m_data;
    DWORD m_cbHeader;
    CPalette m_palette;
};
