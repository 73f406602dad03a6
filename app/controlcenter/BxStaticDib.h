// CBxStaticDib: a static control that paints a device-independent bitmap
// (the wizard pages' header pictures).
#pragma once

#include "FrameworkWnd.h"

class CBxStaticDib : public CStatic {
    DECLARE_SERIAL(CBxStaticDib)
public:
    CBxStaticDib();
    ~CBxStaticDib() override;

    // The bitmap resource, kept as a DIB section; FALSE when it is missing.
    BOOL LoadBitmap(UINT nIDResource);
    BOOL HasBitmap() const { return m_hDib != nullptr; }
    void FreeBitmap();

protected:
    afx_msg void OnPaint();
    void PostNcDestroy() override;

    HBITMAP m_hDib;

    DECLARE_MESSAGE_MAP()
};
