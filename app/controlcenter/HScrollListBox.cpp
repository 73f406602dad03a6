#include "app/controlcenter/HScrollListBox.h"

CHScrollListBox::CHScrollListBox() : m_nWidest(0), m_hMeasureDC(nullptr), m_hPreviousFont(nullptr), m_nAverageCharWidth(0)
{
}

CHScrollListBox::~CHScrollListBox()
{
    EndMeasuring();
}

void CHScrollListBox::ResetExtent()
{
    if (!m_hMeasureDC && m_hWnd) {
        m_hMeasureDC = ::GetDC(m_hWnd);
        HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT));
        m_hPreviousFont = font ? ::SelectObject(m_hMeasureDC, font) : nullptr;
        TEXTMETRICA metrics = {};
        ::GetTextMetricsA(m_hMeasureDC, &metrics);
        m_nAverageCharWidth = metrics.tmAveCharWidth;
    }
    m_nWidest = 0;
}

int CHScrollListBox::AddString(LPCSTR lpszItem)
{
    if (m_hMeasureDC) {
        SIZE size = {};
        ::GetTextExtentPoint32A(m_hMeasureDC, lpszItem, lstrlenA(lpszItem), &size);
        if (size.cx > m_nWidest)
            m_nWidest = size.cx;
    }
    return CListBox::AddString(lpszItem);
}

LRESULT CHScrollListBox::UpdateExtent()
{
    if (!m_hMeasureDC)
        return 0;
    EndMeasuring();
    return SendMessage(LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(m_nWidest + m_nAverageCharWidth));
}

void CHScrollListBox::EndMeasuring()
{
    if (!m_hMeasureDC)
        return;
    if (m_hPreviousFont)
        ::SelectObject(m_hMeasureDC, m_hPreviousFont);
    // The list may be gone by now (a dialog that ended while measuring).
    ::ReleaseDC(m_hWnd, m_hMeasureDC);
    m_hMeasureDC = nullptr;
    m_hPreviousFont = nullptr;
}
