// CHScrollListBox: a list box whose horizontal scroll range follows its
// widest line, so that long paths can be scrolled into view. Between
// ResetExtent and UpdateExtent every string added is measured in the
// list's font.
#pragma once

#include "platform/framework/window/WindowHalf.h"

#include "platform/framework/window/AfxCtrls.h"

class CHScrollListBox : public CListBox {
public:
    CHScrollListBox();
    // Releases a measuring context still held.
    ~CHScrollListBox() override;

    // Starts measuring (the contents stay); the widest width becomes 0.
    void ResetExtent();
    // Adds the string, measured while measuring.
    int AddString(LPCSTR lpszItem);
    // Ends measuring: the horizontal extent becomes the widest width plus
    // an average character. Nothing (0) when not measuring; else the
    // result of the set.
    LRESULT UpdateExtent();

    int GetWidest() const { return m_nWidest; }

private:
    void EndMeasuring();

    int m_nWidest;
    HDC m_hMeasureDC;
    HWND m_hMeasureWnd;
    HGDIOBJ m_hOldFont;
    int m_nAverageCharWidth;
};
