/*
 * Exchanges one check box with m_bDisplayAtStart in both directions; the member starts TRUE, so
 * the box opens ticked unless changed beforehand.
 */
#include "orbelin/window/WelcomeDialog.h"

#include "orbelin/OrbelinRes.h"

IMPLEMENT_DYNAMIC(CWelcomeDialog, CDialog)

CWelcomeDialog::CWelcomeDialog(CWnd *pParentWnd) : CDialog(IDD_WELCOME, pParentWnd), m_bDisplayAtStart(TRUE) {}

void CWelcomeDialog::DoDataExchange(CDataExchange *pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_DISPLAY_AT_START, m_bDisplayAtStart);
}
