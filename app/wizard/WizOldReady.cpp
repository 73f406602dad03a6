/*
 * Shows what the transfer will carry: the project's fill totals for disk and registry, formatted
 * for the locale. The summary and the header bitmap are renewed on each activation, so going back
 * and changing the plan or the method does not leave old values on the page.
 */
#include "app/wizard/WizOldReady.h"

#include "app/wizard/WizardHost.h"
#include "app/wizard/WizardRes.h"
#include "engine/snapshot/TreeType.h"
#include "engine/tasks/services/LocaleNumberFormat.h"
#include "engine/tasks/services/ProgressBase.h"

IMPLEMENT_DYNAMIC(CWizOldReady, CTolvaWizPage)

CWizOldReady::CWizOldReady() : CTolvaWizPage(IDD_WIZ_OLDREADY, 0, PSWIZB_BACK | PSWIZB_NEXT) {}

BOOL CWizOldReady::OnInitDialog()
{
    // The constructor passes 0 as bitmap, since the method is not fixed when the page is built; it
    // is set here before the base class initializes the dialog.
    SetMethodHeaderBitmap();
    return CTolvaWizPage::OnInitDialog();
}

BOOL CWizOldReady::OnSetActive()
{
    SetMethodHeaderBitmap();
    FillSummary();
    return CTolvaWizPage::OnSetActive();
}

void CWizOldReady::FillSummary()
{
    // Starting from zero lets a tree type without fill data show as 0.
    ULONGLONG diskBytes = 0, diskLeaves = 0, diskTrees = 0;
    ULONGLONG regBytes = 0, regLeaves = 0, regTrees = 0;
    IWizProject *pProject = GetWizardHost().pProject;
    pProject->AddFillTotals(TREETYPE_DISK, diskBytes, diskLeaves, diskTrees);
    pProject->AddFillTotals(TREETYPE_REGISTRY, regBytes, regLeaves, regTrees);

    CLocaleNumberFormat format;
    // Shared by both counts, as SetDlgItemText copies the text before the buffer is reused.
    char number[64] = "";
    // Files are the disk's leaves; settings are the registry's keys and values.
    format.FormatInt64(static_cast<LONGLONG>(diskLeaves), number, sizeof number);
    SetDlgItemText(IDC_WIZ_FILES_TOTAL, number);
    // With 30 registry leaves in 5 trees the page shows 35 settings, whereas 120 disk leaves in 10
    // trees show as 120 files: folders are not counted.
    format.FormatInt64(static_cast<LONGLONG>(regLeaves + regTrees), number, sizeof number);
    SetDlgItemText(IDC_WIZ_SETTINGS_TOTAL, number);
    CString size;
    FormatSize(size, diskBytes + regBytes);
    SetDlgItemText(IDC_WIZ_DATA_TOTAL, size);
}
