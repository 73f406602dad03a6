/*
 * Fills four texts from a CMachine and exchanges them with the controls; only the friendly name
 * travels back to the caller, and only on OK.
 */
#include "app/controlcenter/MachinePropDialog.h"

#include "app/controlcenter/CenterDialogsRes.h"
#include "engine/snapshot/Machine.h"

#include <objbase.h>

CMachinePropDialog::CMachinePropDialog(const CMachine *pMachine, CWnd *pParentWnd)
    : CDialog(IDD_COMPUTER_PROPERTIES, pParentWnd)
{
    m_strFriendlyName = pMachine->GetName();
    m_strNetworkName = pMachine->m_strComputerName;
    m_strUserName = pMachine->m_strUserName;
    WCHAR wide[40] = L"";
    char text[40] = "";
    // The registry form takes 38 characters and a terminator, so 40 are enough. If the conversion
    // returns 0, the identity stays empty.
    if (StringFromGUID2(pMachine->m_identity, wide, 40))
        WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof text, nullptr, nullptr);
    m_strIdentity = text;
}

void CMachinePropDialog::DoDataExchange(CDataExchange *pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_COMPUTER_FRIENDLY_NAME, m_strFriendlyName);
    DDX_Text(pDX, IDC_COMPUTER_NETWORK_NAME, m_strNetworkName);
    DDX_Text(pDX, IDC_COMPUTER_ID, m_strIdentity);
    DDX_Text(pDX, IDC_COMPUTER_USER_NAME, m_strUserName);
}

BOOL RunMachinePropDialog(const CMachine *pMachine, CString &rName)
{
    CMachinePropDialog dialog(pMachine);
    // Replaces the name the constructor took from the machine, before DoModal copies it to the
    // control.
    dialog.m_strFriendlyName = rName;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    rName = dialog.m_strFriendlyName;
    return TRUE;
}
