/*
 * Turns a static control into a clickable link. Subclassing gives it click notifications and an
 * underlined copy of its font; a click then goes through OnClicked to Open, which marks the link
 * visited and repaints it so that CtlColor picks the other colour.
 */
#include "platform/pictures/Hyperlink.h"

#include "common/SystemCalls.h"

IMPLEMENT_DYNAMIC(CHyperlink, CStatic)

BEGIN_MESSAGE_MAP(CHyperlink, CStatic)
    ON_WM_SETCURSOR()
    ON_CONTROL_REFLECT(STN_CLICKED, OnClicked)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

CHyperlink::CHyperlink() : m_bVisited(FALSE) {}

CString CHyperlink::GetURL() const
{
    if (!m_strURL.IsEmpty())
        return m_strURL;
    CString text;
    GetWindowText(text);
    return text;
}

void CHyperlink::PreSubclassWindow()
{
    // Clicks come only to statics with SS_NOTIFY.
    ::SetWindowLongA(m_hWnd, GWL_STYLE, ::GetWindowLongA(m_hWnd, GWL_STYLE) | SS_NOTIFY);
    LOGFONTA lf = {};
    // A null answer means the control has no font of its own, so the default GUI font is the
    // model.
    HFONT hFont = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    ::GetObjectA(hFont ? static_cast<HGDIOBJ>(hFont) : ::GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
    lf.lfUnderline = TRUE;
    m_font.DeleteObject();
    if (m_font.CreateFontIndirect(&lf))
        SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_font.m_hObject), FALSE);
}

BOOL CHyperlink::OnSetCursor(CWnd *, UINT, UINT)
{
    ::SetCursor(::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_HAND)));
    return TRUE;
}

BOOL CHyperlink::Open()
{
    CString url = GetURL();
    // ShellExecute reports success as a value above 32; a failed open leaves the link unvisited.
    BOOL ok =
        reinterpret_cast<INT_PTR>(SystemCalls().ShellExecuteA(nullptr, "open", url, nullptr, nullptr, SW_SHOWNORMAL)) > 32;
    if (ok) {
        m_bVisited = TRUE;
        Invalidate();
    }
    return ok;
}

void CHyperlink::OnClicked()
{
    Open();
}

HBRUSH CHyperlink::CtlColor(CDC *pDC, UINT)
{
    pDC->SetTextColor(m_bVisited ? clrVisited : clrLink);
    pDC->SetBkMode(TRANSPARENT);
    // A system colour brush belongs to the system, so nobody has to delete it.
    return ::GetSysColorBrush(COLOR_BTNFACE);
}
