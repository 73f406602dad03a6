/*
 * Ties a wizard page to the sheet that hosts it. Initialization sets the heading's font and
 * derives the caption from the heading text; each activation then hands the sheet the page's
 * buttons, title and palette and sets the state of Cancel. The setters may be called before the
 * page has a window: they store the value, and OnInitDialog or OnSetActive applies it later.
 */
#include "app/wizard/WizPageBase.h"

#include "app/wizard/WizBase.h"
#include "app/wizard/WizardRes.h"

IMPLEMENT_DYNAMIC(CWizPageBase, CPropertyPage)

CWizPageBase::CWizPageBase(UINT nIDTemplate)
    : CPropertyPage(nIDTemplate, 0), m_nHeaderBitmap(0), m_nHeaderCtrl(IDC_WIZ_HEADER),
      m_nButtonMask(PSWIZB_BACK | PSWIZB_NEXT), m_pWizSheet(nullptr)
{
}

CWizBase *CWizPageBase::GetWizSheet()
{
    // A sheet once found is cached. A failed lookup leaves the pointer null, so the next call
    // tries again; a parent that is not a CWizBase also gives null, which callers have to test.
    if (!m_pWizSheet) {
        CWnd *pParent = m_hWnd ? CWnd::FromHandlePermanent(::GetParent(m_hWnd)) : nullptr;
        if (!pParent)
            pParent = GetSheet();
        m_pWizSheet = dynamic_cast<CWizBase *>(pParent);
    }
    return m_pWizSheet;
}

void CWizPageBase::PostButtonMask()
{
    // While a step runs the buttons stay off until the step's end sets them.
    CWizBase *pSheet = GetWizSheet();
    if (pSheet && !pSheet->IsNavigationDisabled())
        pSheet->PostWizardButtons(m_nButtonMask);
}

CPalette *CWizPageBase::GetHeaderPalette()
{
    if (m_nHeaderBitmap == 0)
        return nullptr;
    return m_header.GetDib().GetPalette();
}

void CWizPageBase::SetButtonMask(UINT nMask)
{
    if (nMask == m_nButtonMask)
        return;
    m_nButtonMask = nMask;
    PostButtonMask();
}

void CWizPageBase::AttachHeaderPicture()
{
    // The control is subclassed once; later calls only load another bitmap into the same object.
    if (!m_header.m_hWnd) {
        HWND hCtrl = ::GetDlgItem(m_hWnd, static_cast<int>(m_nHeaderCtrl));
        if (!hCtrl || !m_header.SubclassWindow(hCtrl))
            return;
    }
    m_header.LoadBitmap(m_nHeaderBitmap);
    // The picture is shown at its own size: a stretched 256-colour picture
    // would lose its lines.
    if (m_header.HasBitmap()) {
        CSize size = m_header.GetDib().GetSize();
        m_header.SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CWizPageBase::SetHeaderBitmap(UINT nIDBitmap)
{
    if (nIDBitmap == m_nHeaderBitmap)
        return;
    m_nHeaderBitmap = nIDBitmap;
    // Before the window exists only the id is stored, and OnInitDialog loads the picture.
    if (m_hWnd && ::IsWindow(m_hWnd) && ::GetDlgItem(m_hWnd, static_cast<int>(m_nHeaderCtrl))) {
        AttachHeaderPicture();
        m_header.Invalidate(TRUE);
    }
}

BOOL CWizPageBase::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    HWND hHeading = ::GetDlgItem(m_hWnd, IDC_WIZ_HEADING);
    if (hHeading) {
        if (CWizBase *pSheet = GetWizSheet())
            ::SendMessageA(hHeading, WM_SETFONT, reinterpret_cast<WPARAM>(pSheet->GetTitleFont()->m_hObject), TRUE);
        // A caption that is already set is kept; only an empty one is built from the heading.
        if (m_strCaption.IsEmpty()) {
            CString heading;
            GetDlgItemText(IDC_WIZ_HEADING, heading);
            m_strCaption.FormatMessage(IDS_WIZ_CAPTION, static_cast<LPCSTR>(heading));
        }
    }
    if (m_nHeaderBitmap != 0)
        AttachHeaderPicture();
    return TRUE;
}

BOOL CWizPageBase::OnSetActive()
{
    PostButtonMask();
    CWizBase *pSheet = GetWizSheet();
    if (pSheet) {
        // As the program's own window the sheet keeps the program's title.
        if (!pSheet->IsAppWindow())
            pSheet->SetTitle(m_strCaption);
        // The palette is handed over on each activation, null included, because the sheet has one
        // handler for its pages.
        pSheet->GetPalMsgHandler().SetPalette(GetHeaderPalette());
        // A page that ends the wizard has Finish as its only button.
        if (CWnd *pCancel = pSheet->GetDlgItem(IDCANCEL))
            pCancel->EnableWindow(m_nButtonMask != PSWIZB_FINISH);
    }
    return CPropertyPage::OnSetActive();
}
