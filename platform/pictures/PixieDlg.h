// CPixieDlg: a dialog that shows a picture. Its bitmap control paints the
// bitmap resource of the same id (or the one given), the listed static
// controls become hyperlinks, and the bitmap's palette stays realised
// while the dialog is up.
#pragma once

#include "platform/pictures/Hyperlink.h"
#include "platform/pictures/PalMsgHandler.h"
#include "platform/pictures/StaticDib.h"

#include <memory>
#include <vector>

class CPixieDlg : public CDialog {
    DECLARE_DYNAMIC(CPixieDlg)
public:
    // pHyperlinkIDs: control ids ending with 0 (or null); nIDBitmapCtrl 0: no picture.
    CPixieDlg(UINT nIDTemplate, const UINT *pHyperlinkIDs, UINT nIDBitmapCtrl, CWnd *pParentWnd = nullptr,
              UINT nIDBitmap = 0);
    ~CPixieDlg() override;

    BOOL OnInitDialog() override;

    CStaticDib &GetPicture() { return m_picture; }
    CHyperlink *GetHyperlink(UINT nID);
    CPalMsgHandler &GetPalMsgHandler() { return m_palHandler; }

protected:
    std::vector<UINT> m_hyperlinkIDs;
    std::vector<std::unique_ptr<CHyperlink>> m_hyperlinks;
    UINT m_nIDBitmapCtrl;
    UINT m_nIDBitmap;
    CStaticDib m_picture;
    CPalMsgHandler m_palHandler;
};
