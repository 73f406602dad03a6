/*
 * Gives wizard pages their header picture, their button mask and access to the wizard and the
 * parallel ports. The lookups cope with a missing wizard or port list: the count is then 0, the
 * name empty and the picture the default one.
 */
#include "app/wizard/TolvaWizPage.h"

#include "app/wizard/Wizard.h"
#include "app/wizard/WizardRes.h"
#include "channels/parallel/ParallelPortList.h"

IMPLEMENT_DYNAMIC(CTolvaWizPage, CWizPageBase)

UINT WizMethodHeaderBitmap(int nMethod)
{
    switch (nMethod) {
    case 0:
        return IDB_WIZ_OLD_NETWORK;
    case 1:
        return IDB_WIZ_OLD_CABLE;
    default:
        return IDB_WIZ_OLD_FILES;
    }
}

CTolvaWizPage::CTolvaWizPage(UINT nIDTemplate, UINT nIDHeaderBitmap, UINT nButtonMask) : CWizPageBase(nIDTemplate)
{
    m_nHeaderBitmap = nIDHeaderBitmap;
    m_nButtonMask = nButtonMask;
}

CWizard *CTolvaWizPage::GetWizard()
{
    // Null when the page's sheet is not a CWizard, so callers test the result.
    return dynamic_cast<CWizard *>(GetWizSheet());
}

int CTolvaWizPage::CountParallelPorts()
{
    CParallelPortList *pList = CParallelPortList::GetApplicationList();
    return pList ? pList->EnumeratePorts() : 0;
}

CString CTolvaWizPage::GetParallelPortName(int nIndex)
{
    CParallelPortList *pList = CParallelPortList::GetApplicationList();
    CParallelPort *pPort = pList ? pList->GetPort(nIndex) : nullptr;
    return pPort ? pPort->GetName() : CString();
}

void CTolvaWizPage::OnChoiceMade()
{
    // A user's click cannot clear a radio group, so Next need not be disabled again.
    SetButtonMask(PSWIZB_BACK | PSWIZB_NEXT);
}

void CTolvaWizPage::SetMethodHeaderBitmap()
{
    CWizard *pWizard = GetWizard();
    // Without a wizard the method is -1, which takes the default case: the files picture.
    SetHeaderBitmap(WizMethodHeaderBitmap(pWizard ? pWizard->GetMethod() : -1));
}
