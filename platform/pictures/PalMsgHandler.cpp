/*
 * Subclasses a window and realises a palette for it when palette or focus messages arrive. Install
 * ties the object to the window, SubclassProc leads each message back to the object, and
 * WindowProc acts on it before passing most on. The palette is only pointed to, so it must outlive
 * its use here.
 */
#include "platform/pictures/PalMsgHandler.h"

CPalMsgHandler::CPalMsgHandler() : m_hWnd(nullptr), m_pPalette(nullptr) {}

CPalMsgHandler::~CPalMsgHandler()
{
    Unhook();
}

BOOL CPalMsgHandler::Install(CWnd *pWnd, CPalette *pPalette)
{
    // A handler serves one window at a time; a second Install moves it, and a failed one leaves it
    // unhooked.
    Unhook();
    if (!pWnd || !pWnd->m_hWnd)
        return FALSE;
    // The object's address is the subclass id, so several handlers can hook the same window, and
    // Unhook removes just its own.
    if (!::SetWindowSubclass(pWnd->m_hWnd, &SubclassProc, reinterpret_cast<UINT_PTR>(this),
                             reinterpret_cast<DWORD_PTR>(this)))
        return FALSE;
    m_hWnd = pWnd->m_hWnd;
    m_pPalette = pPalette;
    return TRUE;
}

void CPalMsgHandler::Unhook()
{
    if (m_hWnd) {
        ::RemoveWindowSubclass(m_hWnd, &SubclassProc, reinterpret_cast<UINT_PTR>(this));
        m_hWnd = nullptr;
    }
}

void CPalMsgHandler::SetPalette(CPalette *pPalette)
{
    m_pPalette = pPalette;
    if (m_hWnd && m_pPalette)
        DoRealizePalette(TRUE);
}

int CPalMsgHandler::DoRealizePalette(BOOL bForeground)
{
    if (!m_hWnd || !m_pPalette || !m_pPalette->m_hObject)
        return 0;
    HDC hdc = ::GetDC(m_hWnd);
    // The last argument asks for background mapping, hence the negation.
    HPALETTE old = ::SelectPalette(hdc, static_cast<HPALETTE>(m_pPalette->m_hObject), !bForeground);
    int changed = static_cast<int>(::RealizePalette(hdc));
    ::SelectPalette(hdc, old, TRUE);
    ::ReleaseDC(m_hWnd, hdc);
    if (changed > 0 && changed != static_cast<int>(GDI_ERROR))
        ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    return changed == static_cast<int>(GDI_ERROR) ? 0 : changed;
}

LRESULT CPalMsgHandler::Default(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::DefSubclassProc(m_hWnd, message, wParam, lParam);
}

LRESULT CPalMsgHandler::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_QUERYNEWPALETTE:
        // The answer tells the system whether colours changed, so the message ends here; without a
        // palette it takes the default path.
        if (m_pPalette)
            return DoRealizePalette(TRUE) > 0;
        break;
    case WM_PALETTECHANGED:
        // Another window's change: fit in with the background colours.
        if (m_pPalette && reinterpret_cast<HWND>(wParam) != m_hWnd && !::IsChild(m_hWnd, reinterpret_cast<HWND>(wParam)))
            DoRealizePalette(FALSE);
        break;
    case WM_SETFOCUS:
        if (m_pPalette)
            DoRealizePalette(TRUE);
        break;
    default:
        break;
    }
    return Default(message, wParam, lParam);
}

LRESULT CALLBACK CPalMsgHandler::SubclassProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                              DWORD_PTR dwRefData)
{
    auto *self = reinterpret_cast<CPalMsgHandler *>(dwRefData);
    // Unhook sets m_hWnd to null, so the message is passed on with the hWnd parameter instead of
    // through Default.
    if (message == WM_NCDESTROY) {
        // The window goes: the hook goes with it.
        self->Unhook();
        return ::DefSubclassProc(hWnd, message, wParam, lParam);
    }
    return self->WindowProc(message, wParam, lParam);
}
