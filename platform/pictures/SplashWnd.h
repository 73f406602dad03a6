// CSplashWnd: the splash screen. It runs in a thread of its own: a
// borderless topmost window that shows a bitmap resource in the middle of
// the screen until its time is up, a click, or Close. The starter hands
// the address of its own pointer to the splash; the splash clears it when
// it ends, and Close clears it at once. Both happen under one critical
// section, so the starter's pointer never names a splash that is gone.
#pragma once

#include "platform/pictures/Dib.h"

class CSplashWnd {
public:
    // Starts the splash thread; *ppBackPointer is the splash until it ends.
    // Null (and *ppBackPointer null) when the bitmap is missing.
    static CSplashWnd *Start(UINT nIDBitmap, UINT nDisplayMs, CSplashWnd **ppBackPointer);
    // Ends the splash *ppSplash names, if any, and clears the pointer.
    static void Close(CSplashWnd **ppSplash);
    // Reads the pointer under the splash's lock.
    static CSplashWnd *Get(CSplashWnd *const *ppSplash);

    // The window, once it exists (from the starter's side, only under Get's answer).
    HWND GetHwnd() const { return m_hWnd; }

private:
    CSplashWnd(UINT nDisplayMs, CSplashWnd **ppBackPointer);
    ~CSplashWnd();
    static DWORD WINAPI ThreadProc(LPVOID pParam);
    static LRESULT CALLBACK WndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    void Run();

    CDib m_dib;
    UINT m_nDisplayMs;
    CSplashWnd **m_ppBackPointer;
    HWND m_hWnd;
    BOOL m_bCloseAsked;
};
