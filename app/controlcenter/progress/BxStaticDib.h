// CBxStaticDib: a static control that paints a device-independent bitmap
// (the wizard pages' header pictures) over its whole client area.
#pragma once

#include "platform/pictures/Dib.h"

class CBxStaticDib : public CStatic {
    DECLARE_SERIAL(CBxStaticDib)
public:
    CBxStaticDib();
    ~CBxStaticDib() override;

    // The bitmap resource; FALSE when it is missing.
    BOOL LoadBitmap(UINT nIDResource);
    BOOL HasBitmap() const { return m_dib.IsValid(); }
    CDib &GetDib() { return m_dib; }

protected:
    afx_msg void OnPaint();
    // The bitmap goes with the window, after its last message.
    void PostNcDestroy() override;

    CDib m_dib;

    DECLARE_MESSAGE_MAP()
};
