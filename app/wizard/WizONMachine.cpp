/*
 * Chooses the computer to connect to by keeping a shown name and, after browsing, the address
 * behind it. Typing and browsing both pass through the edit's change handler, which updates the
 * buttons and drops an address that no longer belongs to the name. GetConnectTarget then prefers
 * the address over the name.
 */
#include "app/wizard/WizONMachine.h"

#include "app/wizard/WizardHost.h"
#include "app/wizard/WizardRes.h"

IMPLEMENT_DYNAMIC(CWizONMachine, CTolvaWizPage)

BEGIN_MESSAGE_MAP(CWizONMachine, CTolvaWizPage)
    ON_EN_CHANGE(IDC_WIZ_COMPUTER_NAME, OnChangeName)
    ON_BN_CLICKED(IDC_WIZ_BROWSE_NETWORK, OnBrowse)
END_MESSAGE_MAP()

CWizONMachine::CWizONMachine() : CTolvaWizPage(IDD_WIZ_ONMACHINE, IDB_WIZ_OLD_NETWORK, PSWIZB_BACK) {}

void CWizONMachine::DoDataExchange(CDataExchange *pDX)
{
    CTolvaWizPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_WIZ_COMPUTER_NAME, m_nameEdit);
    DDX_Text(pDX, IDC_WIZ_COMPUTER_NAME, m_strComputerName);
}

CString CWizONMachine::GetConnectTarget() const
{
    return m_strBrowsedAddress.IsEmpty() ? m_strComputerName : m_strBrowsedAddress;
}

void CWizONMachine::OnChangeName()
{
    CString text;
    m_nameEdit.GetWindowText(text);
    SetButtonMask(text.IsEmpty() ? PSWIZB_BACK : (PSWIZB_BACK | PSWIZB_NEXT));
    // A page made again puts the kept name back: that is no new name.
    if (text != m_strComputerName) {
        // With "PC1" picked, showing "PC1" again keeps its address. Typing "PC12" stores that name
        // and clears the address, so the connection goes by name. The comparison respects case, so
        // "pc1" also counts as new.
        m_strComputerName = text;
        m_strBrowsedAddress.Empty();
    }
}

void CWizONMachine::OnBrowse()
{
    CString name, address;
    if (!GetWizardHost().pNetworkList->BrowseNetwork(this, name, address))
        return;
    // Setting the text can run OnChangeName at once, and that empties the address. The address is
    // therefore stored last; stored earlier, it would be lost.
    m_nameEdit.SetWindowText(name);
    m_strComputerName = name;
    m_strBrowsedAddress = address;
}
