/*
 * Measures strings as they are added and turns the greatest width into the horizontal scroll
 * range. ResetExtent takes a device context with the list's font, AddString raises the maximum,
 * and UpdateExtent gives the context back. A non-null m_hMeasureDC marks a run in progress.
 */
#include "app/controlcenter/HScrollListBox.h"

#include <string.h>

CHScrollListBox::CHScrollListBox()
    : m_nWidest(0), m_hMeasureDC(nullptr), m_hMeasureWnd(nullptr), m_hOldFont(nullptr), m_nAverageCharWidth(0)
{
}

CHScrollListBox::~CHScrollListBox()
{
    EndMeasuring();
}

void CHScrollListBox::ResetExtent()
{
    // A second reset during a run keeps the context and only clears the width.
    if (!m_hMeasureDC) {
        m_hMeasureWnd = m_hWnd;
        m_hMeasureDC = ::GetDC(m_hWnd);
        HGDIOBJ hFont = reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT));
        m_hOldFont = hFont ? ::SelectObject(m_hMeasureDC, hFont) : nullptr;
        TEXTMETRICA tm = {};
        ::GetTextMetricsA(m_hMeasureDC, &tm);
        m_nAverageCharWidth = tm.tmAveCharWidth;
    }
    m_nWidest = 0;
}

int CHScrollListBox::AddString(LPCSTR lpszItem)
{
    if (m_hMeasureDC) {
        SIZE size = {};
        if (::GetTextExtentPoint32A(m_hMeasureDC, lpszItem, static_cast<int>(strlen(lpszItem)), &size) &&
            size.cx > m_nWidest)
            m_nWidest = size.cx;
    }
    return CListBox::AddString(lpszItem);
}

LRESULT CHScrollListBox::UpdateExtent()
{
    if (!m_hMeasureDC)
        return 0;
    EndMeasuring();
    // A widest line of 300 and an average character of 7 give an extent of 307.
    return SendMessage(LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(m_nWidest + m_nAverageCharWidth));
}

void CHScrollListBox::EndMeasuring()
{
    if (!m_hMeasureDC)
        return;
    // The borrowed context goes back with its original font selected.
    if (m_hOldFont)
        ::SelectObject(m_hMeasureDC, m_hOldFont);
    ::ReleaseDC(m_hMeasureWnd, m_hMeasureDC);
    m_hMeasureDC = nullptr;
    m_hOldFont = nullptr;
}
