/*
 * Keeps what a connection attempt needs while its dialog runs: a status text and two sockets, both
 * deleted with the dialog unless TakeSocket hands the accepted one over first.
 */
#include "channels/network/NetHandshakeDialog.h"

#include "channels/network/DataSocket.h"
#include "channels/network/ListenSocket.h"
#include "channels/network/Network.h"
#include "channels/network/NetworkRes.h"

CNetHandshakeDialog::CNetHandshakeDialog() : CDialog(IDD_NET_CONNECT), m_pListen(nullptr), m_pSocket(nullptr)
{
    if (CNetwork *network = GetNetwork())
        network->SetDialogOpen(TRUE);
}

CNetHandshakeDialog::~CNetHandshakeDialog()
{
    delete m_pListen;
    delete m_pSocket;
    if (CNetwork *network = GetNetwork())
        network->SetDialogOpen(FALSE);
}

BOOL CNetHandshakeDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    ::SetDlgItemTextA(m_hWnd, IDC_NET_STATUS, m_strStatus);
    return TRUE;
}

void CNetHandshakeDialog::SetStatus(UINT nID)
{
    m_strStatus.LoadString(nID);
    // Before the window exists the text is only stored; OnInitDialog shows it then.
    if (m_hWnd)
        ::SetDlgItemTextA(m_hWnd, IDC_NET_STATUS, m_strStatus);
}

CDataSocket *CNetHandshakeDialog::TakeSocket()
{
    CDataSocket *socket = m_pSocket;
    // Cleared so that the destructor does not delete a socket the caller now owns.
    m_pSocket = nullptr;
    return socket;
}
