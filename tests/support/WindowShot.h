// Pictures of windows for people to look at: a window as it draws itself
// (repainted first, with its frame), written as a 24-bit bitmap file, and
// numbered series of them. The screenshot programs that tools/screenshots
// runs use it. Header-only.
#pragma once

#include <windows.h>

#include "tests/support/TestSupport.h"

#include <stdio.h>

#include <string>

namespace tov {

// FALSE when the file could not be written.
inline bool WriteWindowBitmap(HWND hWnd, const std::string &path)
{
    ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    RECT rc;
    ::GetWindowRect(hWnd, &rc);
    LONG cx = rc.right - rc.left, cy = rc.bottom - rc.top;
    BITMAPINFOHEADER bih = {};
    bih.biSize = sizeof bih;
    bih.biWidth = cx;
    bih.biHeight = cy;
    bih.biPlanes = 1;
    bih.biBitCount = 24;
    bih.biCompression = BI_RGB;
    DWORD stride = (static_cast<DWORD>(cx) * 3 + 3) & ~3u;
    bih.biSizeImage = stride * static_cast<DWORD>(cy);

    // Read from the window's own surface: the display may not show yet what
    // was drawn last.
    HDC screen = ::GetDC(nullptr);
    HDC window = ::GetWindowDC(hWnd);
    HDC mem = ::CreateCompatibleDC(screen);
    void *bits = nullptr;
    HBITMAP bmp = ::CreateDIBSection(screen, reinterpret_cast<BITMAPINFO *>(&bih), DIB_RGB_COLORS, &bits, nullptr, 0);
    bool ok = false;
    if (bmp) {
        HGDIOBJ old = ::SelectObject(mem, bmp);
        ::BitBlt(mem, 0, 0, cx, cy, window, 0, 0, SRCCOPY);
        ::SelectObject(mem, old);
        if (FILE *f = fopen(path.c_str(), "wb")) {
            BITMAPFILEHEADER bfh = {};
            bfh.bfType = 0x4D42;
            bfh.bfOffBits = sizeof bfh + sizeof bih;
            bfh.bfSize = bfh.bfOffBits + bih.biSizeImage;
            ok = fwrite(&bfh, sizeof bfh, 1, f) == 1 && fwrite(&bih, sizeof bih, 1, f) == 1 &&
                 fwrite(bits, 1, bih.biSizeImage, f) == bih.biSizeImage;
            ok = fclose(f) == 0 && ok;
        }
        ::DeleteObject(bmp);
    }
    ::DeleteDC(mem);
    ::ReleaseDC(hWnd, window);
    ::ReleaseDC(nullptr, screen);
    return ok;
}

// Numbered shots into one folder: NN-name.bmp, each taken once the
// window's messages are pumped.
class ShotSeries {
public:
    explicit ShotSeries(const std::string &folder) : m_folder(folder) {}
    void Take(HWND hWnd, const std::string &name)
    {
        PumpPending();
        char file[300];
        snprintf(file, sizeof file, "%s\\%02d-%s.bmp", m_folder.c_str(), ++m_count, name.c_str());
        if (!WriteWindowBitmap(hWnd, file))
            ++m_failures;
    }
    void Fail() { ++m_failures; }
    int Failures() const { return m_failures; }

private:
    std::string m_folder;
    int m_count = 0;
    int m_failures = 0;
};

} // namespace tov
