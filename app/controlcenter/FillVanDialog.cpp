/*
 * Runs the shared transfer-method dialog on the fill template and sends its Browse button to the
 * base's file prompt.
 */
#include "app/controlcenter/FillVanDialog.h"

#include "app/controlcenter/CenterDialogsRes.h"

BEGIN_MESSAGE_MAP(CFillVanDialog, CTransferMethodDialog)
    ON_BN_CLICKED(IDC_TRANSFER_BROWSE_FILE, OnBrowseFile)
END_MESSAGE_MAP()

CFillVanDialog::CFillVanDialog(LPCSTR lpszNewComputerName, CWnd *pParentWnd, CParallelPortList *pPorts)
    : CTransferMethodDialog(IDD_FILL_VAN, pParentWnd, pPorts)
{
    // An inherited member, so the initializer list cannot set it.
    m_strNetworkName = lpszNewComputerName;
}

void CFillVanDialog::OnBrowseFile()
{
    PromptForFile(transferDocVan, FALSE);
}
