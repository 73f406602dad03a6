/*
 * Sets up a picture dialog: OnInitDialog subclasses the listed link controls and the bitmap
 * control, then hooks the dialog's own messages with the bitmap's palette.
 */
#include "platform/pictures/PixieDlg.h"

IMPLEMENT_DYNAMIC(CPixieDlg, CDialog)

CPixieDlg::CPixieDlg(UINT nIDTemplate, const UINT *pHyperlinkIDs, UINT nIDBitmapCtrl, CWnd *pParentWnd,
                     UINT nIDBitmap)
    : CDialog(nIDTemplate, pParentWnd), m_nIDBitmapCtrl(nIDBitmapCtrl),
      m_nIDBitmap(nIDBitmap ? nIDBitmap : nIDBitmapCtrl)
{
    // The ids are copied up to the closing 0, so the caller's array is not needed later.
    for (const UINT *p = pHyperlinkIDs; p && *p; ++p)
        m_hyperlinkIDs.push_back(*p);
}

CPixieDlg::~CPixieDlg()
{
    m_palHandler.Unhook();
}

CHyperlink *CPixieDlg::GetHyperlink(UINT nID)
{
    for (size_t i = 0; i < m_hyperlinks.size(); ++i)
        if (m_hyperlinks[i]->m_hWnd && static_cast<UINT>(m_hyperlinks[i]->GetDlgCtrlID()) == nID)
            return m_hyperlinks[i].get();
    return nullptr;
}

BOOL CPixieDlg::OnInitDialog()
{
    BOOL result = CDialog::OnInitDialog();
    m_hyperlinks.clear();
    for (UINT id : m_hyperlinkIDs) {
        auto link = std::make_unique<CHyperlink>();
        // An id without a control is skipped, so positions here need not match m_hyperlinkIDs.
        if (link->SubclassDlgItem(id, this))
            m_hyperlinks.push_back(std::move(link));
    }
    CPalette *pPalette = nullptr;
    if (m_nIDBitmapCtrl && !m_picture.m_hWnd && m_picture.SubclassDlgItem(m_nIDBitmapCtrl, this)) {
        m_picture.LoadDib(m_nIDBitmap);
        pPalette = m_picture.GetDib().GetPalette();
    }
    // Hooked even with a null palette, so one can be supplied later through SetPalette.
    m_palHandler.Install(this, pPalette);
    return result;
}
