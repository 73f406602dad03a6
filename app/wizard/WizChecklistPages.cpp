/*
 * Holds Next back until the user has ticked every box on the page. Each click reads the boxes into
 * m_checks and sets the button mask from them; the two derived pages differ only in template,
 * picture and number of boxes.
 */
#include "app/wizard/WizChecklistPages.h"

#include "app/wizard/WizardRes.h"

IMPLEMENT_DYNAMIC(CWizChecklistPage, CTolvaWizPage)
IMPLEMENT_DYNAMIC(CWizOldBeforeTransfer, CWizChecklistPage)
IMPLEMENT_DYNAMIC(CWizNewBeforeTransfer, CWizChecklistPage)

BEGIN_MESSAGE_MAP(CWizChecklistPage, CTolvaWizPage)
    ON_BN_CLICKED(IDC_WIZ_CHECK1, OnBoxClicked)
    ON_BN_CLICKED(IDC_WIZ_CHECK2, OnBoxClicked)
    ON_BN_CLICKED(IDC_WIZ_CHECK3, OnBoxClicked)
END_MESSAGE_MAP()

CWizChecklistPage::CWizChecklistPage(UINT nIDTemplate, UINT nIDHeaderBitmap, int nBoxes)
    : CTolvaWizPage(nIDTemplate, nIDHeaderBitmap, PSWIZB_BACK), m_checks{0, 0, 0}, m_nBoxes(nBoxes)
{
}

void CWizChecklistPage::DoDataExchange(CDataExchange *pDX)
{
    CTolvaWizPage::DoDataExchange(pDX);
    // Control ids are computed, so the box ids must be consecutive: i = 2 has to give
    // IDC_WIZ_CHECK3. m_checks has room for three boxes at most.
    for (int i = 0; i < m_nBoxes; ++i)
        DDX_Check(pDX, IDC_WIZ_CHECK1 + i, m_checks[i]);
}

void CWizChecklistPage::OnBoxClicked()
{
    UpdateData(TRUE);
    BOOL all = TRUE;
    // With two boxes and only the first ticked, the result is FALSE and Back alone remains;
    // m_checks[2] is not looked at.
    for (int i = 0; i < m_nBoxes; ++i)
        all = all && m_checks[i] == BST_CHECKED;
    SetButtonMask(all ? (PSWIZB_BACK | PSWIZB_NEXT) : PSWIZB_BACK);
}

CWizOldBeforeTransfer::CWizOldBeforeTransfer() : CWizChecklistPage(IDD_WIZ_OLDBEFORE, IDB_WIZ_OLD_CHECKLIST, 3) {}

CWizNewBeforeTransfer::CWizNewBeforeTransfer() : CWizChecklistPage(IDD_WIZ_NEWBEFORE, IDB_WIZ_NEW_CHECKLIST, 2) {}
