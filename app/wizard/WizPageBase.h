// CWizPageBase: a page of the migration wizard: a bold heading (control
// 1032) that also names the page in the sheet's title bar, a header picture
// (control 1111) drawn from a 256-colour bitmap with its own palette, and
// the wizard buttons the page enables (1 Back, 2 Next, 4 Finish; a page
// with Finish alone ends the wizard and Cancel is off there).
#pragma once

#include "app/controlcenter/progress/BxStaticDib.h"
#include "platform/framework/window/FrameworkWnd.h"

class CWizBase;

class CWizPageBase : public CPropertyPage {
    DECLARE_DYNAMIC(CWizPageBase)
public:
    explicit CWizPageBase(UINT nIDTemplate);

    // Posts the page's button mask to the sheet.
    virtual void PostButtonMask();
    // The header picture's palette, or null when the page has none.
    virtual CPalette *GetHeaderPalette();

    // A different mask is stored and posted; the same one changes nothing.
    void SetButtonMask(UINT nMask);
    UINT GetButtonMask() const { return m_nButtonMask; }
    // A different bitmap is stored and, once the page has its window,
    // loaded and painted.
    void SetHeaderBitmap(UINT nIDBitmap);
    UINT GetHeaderBitmap() const { return m_nHeaderBitmap; }
    const CString &GetCaption() const { return m_strCaption; }
    CBxStaticDib &GetHeaderPicture() { return m_header; }
    // The owning sheet, found from the page's parent window.
    CWizBase *GetWizSheet();

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;

protected:
    // Subclasses the picture control and loads the bitmap into it.
    void AttachHeaderPicture();

    CString m_strCaption;
    UINT m_nHeaderBitmap;
    UINT m_nHeaderCtrl;
    CBxStaticDib m_header;
    UINT m_nButtonMask;
    CWizBase *m_pWizSheet;
};
