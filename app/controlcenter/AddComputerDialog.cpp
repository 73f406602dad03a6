/*
 * Keeps two answers to where to connect: the name in the edit and the address picked for it from
 * the network list. A change of the name drops the address, so GetTargetName falls back to the
 * name.
 */
#include "app/controlcenter/AddComputerDialog.h"

#include "app/controlcenter/CenterDialogsRes.h"

BEGIN_MESSAGE_MAP(CAddComputerDialog, CTransferMethodDialog)
    ON_EN_CHANGE(IDC_TRANSFER_NETWORK_NAME, OnChangeNetworkName)
    ON_BN_CLICKED(IDC_TRANSFER_BROWSE_NETWORK, OnBrowseNetwork)
    ON_BN_CLICKED(IDC_TRANSFER_BROWSE_FILE, OnBrowseFile)
END_MESSAGE_MAP()

CAddComputerDialog::CAddComputerDialog(CWnd *pParentWnd, CParallelPortList *pPorts)
    : CTransferMethodDialog(IDD_ADD_COMPUTER, pParentWnd, pPorts)
{
}

void CAddComputerDialog::DoDataExchange(CDataExchange *pDX)
{
    // Attached before the base class exchanges its data, so a call of EnableNetworkControls from
    // there finds both windows.
    DDX_Control(pDX, IDC_TRANSFER_NETWORK_NAME, m_nameEdit);
    DDX_Control(pDX, IDC_TRANSFER_BROWSE_NETWORK, m_nameBrowse);
    CTransferMethodDialog::DoDataExchange(pDX);
}

void CAddComputerDialog::EnableNetworkControls(BOOL bEnable)
{
    m_nameEdit.EnableWindow(bEnable);
    m_nameBrowse.EnableWindow(bEnable);
    // Runs the change handler by hand, so that OK follows the present text; this also drops a
    // browsed address.
    if (bEnable)
        OnChangeNetworkName();
}

void CAddComputerDialog::OnChangeNetworkName()
{
    EnableOkForText(m_nameEdit);
    m_strBrowsedAddress.Empty();
}

void CAddComputerDialog::OnBrowseNetwork()
{
    CString name, address;
    if (!BrowseNetworkList(this, name, address))
        return;
    // Setting the name forgets any older address; then the new one is kept.
    m_nameEdit.SetWindowText(name);
    // SetWindowText sends EN_CHANGE before it returns, so an address stored earlier would be
    // wiped.
    m_strBrowsedAddress = address;
}

void CAddComputerDialog::OnBrowseFile()
{
    PromptForFile(transferDocSnapshot, TRUE);
}

CString CAddComputerDialog::GetTargetName() const
{
    return m_strBrowsedAddress.IsEmpty() ? m_strNetworkName : m_strBrowsedAddress;
}
