// CHScrollListBox: a list box that measures the strings added between
// ResetExtent and UpdateExtent in its own font and then scrolls
// horizontally exactly as far as the widest of them, plus one average
// character, so that long paths can be read to their end.
#pragma once

#include "platform/framework/window/FrameworkWnd.h"

class CHScrollListBox : public CListBox {
public:
    CHScrollListBox();
    ~CHScrollListBox() override;

    // Starts measuring (the list's contents are kept); the widest width is 0.
    void ResetExtent();
    // Measured while measuring; added in any case.
    int AddString(LPCSTR lpszItem);
    // Ends measuring and sets the horizontal extent; nothing when not
    // measuring. The result of the set.
    LRESULT UpdateExtent();

    int GetWidestWidth() const { return m_nWidest; }
    BOOL IsMeasuring() const { return m_hMeasureDC != nullptr; }

protected:
    void EndMeasuring();

    int m_nWidest;
    HDC m_hMeasureDC;
    HGDIOBJ m_hPreviousFont;
    int m_nAverageCharWidth;
};
