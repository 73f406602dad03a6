// A window as it is on the screen, written as a 24-bit bitmap file, for the
// programs that take the screenshots people look at (tools/screenshots).
// Header-only.
#pragma once

#include <windows.h>

#include "tests/support/TestSupport.h"

#include <stdio.h>

#include <string>

namespace tov {

// FALSE when the file could not be written.
inline bool WriteWindowBitmap(HWND hWnd, const std::string &path)
{
    RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // Wine draws into a surface of its own and hands it to the X server when
    // the thread waits: a wait that returns at once makes the screen current.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT);
    RECT rc;
    GetWindowRect(hWnd, &rc);
    const int width = rc.right - rc.left, height = rc.bottom - rc.top;
    BITMAPINFOHEADER bih = {};
    bih.biSize = sizeof bih;
    bih.biWidth = width;
    bih.biHeight = height;
    bih.biPlanes = 1;
    bih.biBitCount = 24;
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    void *bits = nullptr;
    HBITMAP bmp = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO *>(&bih), DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, bmp);
    BitBlt(mem, 0, 0, width, height, screen, rc.left, rc.top, SRCCOPY);
    SelectObject(mem, old);
    DWORD stride = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
    DWORD size = stride * static_cast<DWORD>(height);
    bool written = false;
    if (FILE *f = fopen(path.c_str(), "wb")) {
        BITMAPFILEHEADER bfh = {};
        bfh.bfType = 0x4D42;
        bfh.bfOffBits = sizeof bfh + sizeof bih;
        bfh.bfSize = bfh.bfOffBits + size;
        bih.biSizeImage = size;
        written = fwrite(&bfh, sizeof bfh, 1, f) == 1 && fwrite(&bih, sizeof bih, 1, f) == 1 &&
                  fwrite(bits, 1, size, f) == size;
        fclose(f);
    }
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return written;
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
