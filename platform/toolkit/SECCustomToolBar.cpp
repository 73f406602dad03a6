/*
 * Creates the toolkit's toolbar as a flat framework toolbar with an empty border rectangle,
 * keeping the extended styles and setting the title if one is given.
 */
#include "platform/toolkit/SECCustomToolBar.h"

IMPLEMENT_DYNAMIC(SECCustomToolBar, CToolBar)
IMPLEMENT_DYNAMIC(SECStatusBar, CStatusBar)

SECCustomToolBar::SECCustomToolBar() : m_dwExStyle(0) {}

BOOL SECCustomToolBar::CreateEx(DWORD dwExStyle, CWnd *pParentWnd, DWORD dwStyle, UINT nID, LPCSTR lpszTitle)
{
    m_dwExStyle = dwExStyle;
    if (!CToolBar::CreateEx(pParentWnd, TBSTYLE_FLAT, dwStyle, CRect(0, 0, 0, 0), nID))
        return FALSE;
    if (lpszTitle)
        SetWindowText(lpszTitle);
    return TRUE;
}
