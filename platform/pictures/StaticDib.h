// CStaticDib: a static control that paints a device-independent bitmap,
// centred in its client area on the dialog's background.
#pragma once

#include "platform/pictures/Dib.h"

class CStaticDib : public CStatic {
    DECLARE_DYNAMIC(CStaticDib)
public:
    CDib &GetDib() { return m_dib; }
    BOOL LoadDib(UINT nIDResource);

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC *pDC);
    DECLARE_MESSAGE_MAP()

    CDib m_dib;
};
