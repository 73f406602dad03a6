// CPalMsgHandler: hooks a window's messages (without taking its class
// over) and keeps a palette realised for it: in the foreground when the
// window is about to get the focus (WM_QUERYNEWPALETTE, WM_SETFOCUS), in
// the background when another window changed the system palette
// (WM_PALETTECHANGED). The window is repainted when realising changed
// colours. On displays without palettes realising changes nothing.
#pragma once

#include "platform/framework/window/FrameworkWnd.h"

class CPalMsgHandler {
public:
    CPalMsgHandler();
    virtual ~CPalMsgHandler();

    // Hooks pWnd's messages with pPalette (may be null) as the palette.
    BOOL Install(CWnd *pWnd, CPalette *pPalette);
    void Unhook();
    BOOL IsHooked() const { return m_hWnd != nullptr; }
    HWND GetHookedWindow() const { return m_hWnd; }

    // A new palette (null: none), realised at once in the foreground when hooked.
    virtual void SetPalette(CPalette *pPalette);
    CPalette *GetPalette() const { return m_pPalette; }

    // Realises the palette for the hooked window; the number of entries that changed.
    virtual int DoRealizePalette(BOOL bForeground);

protected:
    // Messages of the hooked window, before the window sees them.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_hWnd;
    CPalette *m_pPalette;

private:
    static LRESULT CALLBACK SubclassProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR uIdSubclass,
                                         DWORD_PTR dwRefData);
};
