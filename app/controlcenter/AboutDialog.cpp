/*
 * Runs the About box and, from a double-click on its notice line, a second modal dialog with the
 * credits. The wizard flag is static and read once per box, in OnInitDialog, so setting it while a
 * box is open changes nothing there. The credits are joined into one string in the second dialog's
 * constructor and reach the control through data exchange.
 */
#include "app/controlcenter/AboutDialog.h"

IMPLEMENT_DYNAMIC(CAboutDialog, CBxAboutDialog)
IMPLEMENT_DYNAMIC(CBexoltDialog, CDialog)

BOOL CAboutDialog::s_bWizardMode = FALSE;

namespace {
const UINT kIconCtrl = 1117;
const UINT kNoticeLine = 1118;
const UINT kWizardIcon = 104;
const UINT kCreditsText = 1119;
} // namespace

BEGIN_MESSAGE_MAP(CAboutDialog, CBxAboutDialog)
    ON_STN_DBLCLK(kNoticeLine, OnNoticeDblClk)
END_MESSAGE_MAP()

CAboutDialog::CAboutDialog(CWnd *pParentWnd) : CBxAboutDialog(pParentWnd) {}

BOOL CAboutDialog::OnInitDialog()
{
    CBxAboutDialog::OnInitDialog();
    if (s_bWizardMode) {
        // LoadIcon gives a shared icon, so nothing here has to destroy it.
        HICON hIcon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(kWizardIcon));
        SendDlgItemMessageA(m_hWnd, kIconCtrl, STM_SETICON, reinterpret_cast<WPARAM>(hIcon), 0);
    }
    return TRUE;
}

void CAboutDialog::OnNoticeDblClk()
{
    CBexoltDialog dlg(this);
    dlg.DoModal();
}

// The null at the end stops the constructor's loop, so a new line goes before it.
const char *const CBexoltDialog::s_credits[] = {
    "Everyone who moved to a new computer and told us what got lost on the way.",
    "The testers who filled and unloaded more vans than anyone should.",
    "The authors of zlib, which packs every moving van.",
    "The MinGW-w64 and GCC projects, whose compilers build the program.",
    "The Wine project, on which it is built and tested every day.",
    "CMake and GoogleTest, which keep the build and the tests honest.",
    "Our families and friends, for their patience.",
    nullptr,
};

CBexoltDialog::CBexoltDialog(CWnd *pParentWnd) : CDialog(231, pParentWnd)
{
    for (const char *const *p = s_credits; *p; ++p) {
        m_strCredits += *p;
        m_strCredits += "\r\n";
    }
}

void CBexoltDialog::DoDataExchange(CDataExchange *pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kCreditsText, m_strCredits);
}
