/*
 * Closes a wizard run after success, failure or undo. The plain pages differ only in dialog
 * template and header bitmap. The pages built on CWizRestartPage also carry a restart flag: it
 * starts as TRUE, travels to the check box and back through the data exchange, and is acted on
 * when Finish is pressed, before the base class finishes the wizard.
 */
#include "app/wizard/WizEndPages.h"

#include "app/wizard/WizardHost.h"
#include "app/wizard/WizardRes.h"

IMPLEMENT_DYNAMIC(CWizONDone, CTolvaWizPage)
IMPLEMENT_DYNAMIC(CWizOFDone, CTolvaWizPage)
IMPLEMENT_DYNAMIC(CWizONFailed, CTolvaWizPage)
IMPLEMENT_DYNAMIC(CWizNFailed, CTolvaWizPage)
IMPLEMENT_DYNAMIC(CWizRestartPage, CTolvaWizPage)
IMPLEMENT_DYNAMIC(CWizNDone, CWizRestartPage)
IMPLEMENT_DYNAMIC(CWizUndoDone, CWizRestartPage)

CWizONDone::CWizONDone() : CTolvaWizPage(IDD_WIZ_ONDONE, IDB_WIZ_OLD_DONE, PSWIZB_FINISH) {}

CWizOFDone::CWizOFDone() : CTolvaWizPage(IDD_WIZ_OFDONE, IDB_WIZ_OLD_DONE, PSWIZB_FINISH) {}

CWizONFailed::CWizONFailed() : CTolvaWizPage(IDD_WIZ_ONFAILED, IDB_WIZ_OLD_DONE, PSWIZB_FINISH) {}

CWizNFailed::CWizNFailed() : CTolvaWizPage(IDD_WIZ_NFAILED, IDB_WIZ_NEW_DONE, PSWIZB_FINISH) {}

// The flag is set before a window exists, so the first exchange has a value to show.
CWizRestartPage::CWizRestartPage(UINT nIDTemplate, UINT nIDHeaderBitmap)
    : CTolvaWizPage(nIDTemplate, nIDHeaderBitmap, PSWIZB_FINISH), m_bRestart(TRUE)
{
}

void CWizRestartPage::DoDataExchange(CDataExchange *pDX)
{
    CTolvaWizPage::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_WIZ_REBOOT, m_bRestart);
}

BOOL CWizRestartPage::OnWizardFinish()
{
    // A failed exchange returns FALSE, which keeps the wizard open and requests no restart.
    if (!UpdateData(TRUE))
        return FALSE;
    if (m_bRestart)
        GetWizardHost().pApp->ExitWindowsWithPrivilege(EWX_REBOOT);
    return CTolvaWizPage::OnWizardFinish();
}

CWizNDone::CWizNDone() : CWizRestartPage(IDD_WIZ_NDONE, IDB_WIZ_NEW_DONE) {}

CWizUndoDone::CWizUndoDone() : CWizRestartPage(IDD_WIZ_UNDODONE, IDB_WIZ_UNDO_DONE) {}
