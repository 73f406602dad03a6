/*
 * Keeps a transfer dialog's controls in step with the chosen medium. Each radio handler turns the
 * other two media off and then its own on, and the enabling call also decides whether OK is
 * available. These enabling methods are virtual, so a derived dialog can change the rule for its
 * medium. The port controls depend on the number of ports found when the dialog opens.
 */
#include "app/controlcenter/TransferMethodDialog.h"

#include "app/controlcenter/CenterDialogsRes.h"
#include "channels/parallel/ParallelPortList.h"

BEGIN_MESSAGE_MAP(CTransferMethodDialog, CDialog)
    ON_BN_CLICKED(IDC_TRANSFER_NETWORK, OnNetwork)
    ON_BN_CLICKED(IDC_TRANSFER_PARALLEL, OnParallelPort)
    ON_BN_CLICKED(IDC_TRANSFER_FILE, OnFile)
    ON_EN_CHANGE(IDC_TRANSFER_FILE_NAME, OnChangeFileName)
END_MESSAGE_MAP()

CTransferMethodDialog::CTransferMethodDialog(UINT nIDTemplate, CWnd *pParentWnd, CParallelPortList *pPorts)
    : CDialog(nIDTemplate, pParentWnd), m_nMethod(methodNetwork), m_nPortIndex(0), m_nPortCount(0),
      m_pPorts(pPorts ? pPorts : CParallelPortList::GetApplicationList())
{
}

void CTransferMethodDialog::DoDataExchange(CDataExchange *pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TRANSFER_FILE_NAME, m_fileEdit);
    DDX_Control(pDX, IDC_TRANSFER_BROWSE_FILE, m_fileBrowse);
    DDX_Control(pDX, IDC_TRANSFER_PARALLEL, m_parallelRadio);
    DDX_Control(pDX, IDC_TRANSFER_SINGLE_PORT, m_singlePort);
    DDX_Control(pDX, IDC_TRANSFER_PORTS, m_portCombo);
    DDX_Control(pDX, IDOK, m_ok);
    // DDX_Radio stores the zero-based position of the checked button in its group, so the method
    // constants 0, 1 and 2 must follow the button order.
    DDX_Radio(pDX, IDC_TRANSFER_NETWORK, m_nMethod);
    DDX_Text(pDX, IDC_TRANSFER_NETWORK_NAME, m_strNetworkName);
    DDX_Text(pDX, IDC_TRANSFER_FILE_NAME, m_strFileName);
    DDX_CBIndex(pDX, IDC_TRANSFER_PORTS, m_nPortIndex);
}

BOOL CTransferMethodDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // A missing port list counts as no ports, which keeps m_pPorts from being used in the branches
    // below.
    m_nPortCount = m_pPorts ? m_pPorts->EnumeratePorts() : 0;
    if (m_nPortCount == 0) {
        m_parallelRadio.EnableWindow(FALSE);
        m_portCombo.ShowWindow(SW_HIDE);
        m_singlePort.ShowWindow(SW_HIDE);
    } else if (m_nPortCount == 1) {
        m_portCombo.ShowWindow(SW_HIDE);
        m_singlePort.SetWindowText(m_pPorts->GetPort(0)->GetName());
    } else {
        m_singlePort.ShowWindow(SW_HIDE);
        for (int i = 0; i < m_nPortCount; ++i)
            m_portCombo.AddString(m_pPorts->GetPort(i)->GetName());
        // The data exchange in the base call ran before these names were added, so the first port
        // is selected here.
        m_portCombo.SetCurSel(0);
    }
    // Brings the controls in line with the network method set by the constructor.
    OnNetwork();
    return TRUE;
}

void CTransferMethodDialog::OnOK()
{
    // Enter reaches here even while the chosen medium lacks its name.
    if (!m_ok.IsWindowEnabled())
        return;
    CDialog::OnOK();
}

void CTransferMethodDialog::OnNetwork()
{
    // The chosen medium comes last in all three handlers: it sets the state of OK, which the base
    // methods leave alone when called with FALSE.
    EnableFileControls(FALSE);
    EnablePortControls(FALSE);
    EnableNetworkControls(TRUE);
}

void CTransferMethodDialog::OnParallelPort()
{
    EnableNetworkControls(FALSE);
    EnableFileControls(FALSE);
    EnablePortControls(TRUE);
}

void CTransferMethodDialog::OnFile()
{
    EnableNetworkControls(FALSE);
    EnablePortControls(FALSE);
    EnableFileControls(TRUE);
}

void CTransferMethodDialog::OnChangeFileName()
{
    EnableOkForText(m_fileEdit);
}

void CTransferMethodDialog::EnableOkForText(CWnd &control)
{
    m_ok.EnableWindow(control.GetWindowTextLength() > 0);
}

// The prompt starts from the text now in the edit, which stays unchanged unless a path is
// confirmed. For a single-line edit, setting the text raises EN_CHANGE, and OnChangeFileName then
// updates OK.
void CTransferMethodDialog::PromptForFile(TransferDocKind kind, BOOL bOpen)
{
    CString path;
    m_fileEdit.GetWindowText(path);
    if (PromptDocumentFile(this, kind, bOpen, path))
        m_fileEdit.SetWindowText(path);
}

void CTransferMethodDialog::EnableNetworkControls(BOOL bEnable)
{
    if (bEnable)
        m_ok.EnableWindow(TRUE);
}

void CTransferMethodDialog::EnableFileControls(BOOL bEnable)
{
    m_fileEdit.EnableWindow(bEnable);
    m_fileBrowse.EnableWindow(bEnable);
    if (bEnable)
        EnableOkForText(m_fileEdit);
}

void CTransferMethodDialog::EnablePortControls(BOOL bEnable)
{
    m_portCombo.EnableWindow(bEnable);
    if (bEnable)
        m_ok.EnableWindow(TRUE);
}

// With one port the combo box is hidden and gets no names, so its exchanged index can be -1 and 0
// is returned instead. With three ports and the second chosen, the result is 1.
int CTransferMethodDialog::GetPortIndex() const
{
    return m_nPortCount == 1 ? 0 : m_nPortIndex;
}
