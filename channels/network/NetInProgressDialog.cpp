/*
 * Serves one peer over a command socket that it borrows. Each command byte arrives in OnCommand,
 * which runs the whole transfer before it returns: open the data connection, let the host move the
 * data, close the connection with the host's result. A close by the peer or a completed stop ends
 * the dialog.
 */
#include "channels/network/NetInProgressDialog.h"

#include "channels/network/DataSocket.h"
#include "channels/network/Network.h"
#include "channels/network/NetworkRes.h"

CNetInProgressDialog::CNetInProgressDialog(CDataSocket *pCommandSocket, LPCSTR lpszPeerName,
                                           LPCSTR lpszPeerAddress, CNetworkHost *pHost)
    : CProgressDialogBase(IDD_NET_IN_PROGRESS, nullptr, nullptr, nullptr), m_strPeerName(lpszPeerName),
      m_pHost(pHost)
{
    m_pCommandSocket = pCommandSocket;
    m_strPeer = lpszPeerAddress;
    if (m_pCommandSocket)
        m_pCommandSocket->SetCallback(this);
}

CNetInProgressDialog::~CNetInProgressDialog()
{
    // Only the data socket is deleted here; the network deletes the command socket after DoModal
    // returns.
    delete m_pDataSocket;
    m_pDataSocket = nullptr;
}

BOOL CNetInProgressDialog::OnInitDialog()
{
    CProgressDialogBase::OnInitDialog();
    ::SetDlgItemTextA(m_hWnd, IDC_NET_PEER, m_strPeerName);
    return TRUE;
}

BOOL CNetInProgressDialog::OnCommand(BYTE bCommand)
{
    if (m_hWnd) {
        ShowWindow(SW_SHOWNORMAL);
        UpdateWindow();
    }
    switch (bCommand) {
    case 'E': OnCancel(); break;
    case 'T': ServeSnapshot(); break;
    case 'U': ServeVan(); break;
    default: break; // a stray 'C', or 0 from a failed read
    }
    return TRUE;
}

void CNetInProgressDialog::ServeSnapshot()
{
    // Without a host the connection is still closed, as a failed transfer.
    if (OpenDataConnection())
        CloseDataConnection(m_pHost && m_pHost->StoreThisComputer(m_pDataSocket));
}

void CNetInProgressDialog::ServeVan()
{
    // A second unload is refused while the first one's task exists, before
    // the van is asked for.
    if (!m_pHost || !m_pHost->CanUnloadVan()) {
        RefuseDataConnection();
        return;
    }
    if (!OpenDataConnection())
        return;
    const BOOL unloaded = m_pHost && m_pHost->UnloadVanFromSocket(m_pDataSocket);
    CloseDataConnection(unloaded);
    // Reported after the close, so that the peer is not kept waiting by the report.
    if (unloaded)
        m_pHost->ReportUnloadResult();
}

BOOL CNetInProgressDialog::OnClose(CDataSocket *pSocket)
{
    if (!pSocket || pSocket != m_pCommandSocket)
        return FALSE;
    // A transfer may still be using the data socket, so it is closed before the dialog ends.
    if (m_pDataSocket)
        m_pDataSocket->Close();
    EndDialog(IDOK);
    return TRUE;
}

void CNetInProgressDialog::OnCancel()
{
    // While the work continues the base class handles the stop. The sockets are closed only by a
    // call that finds it no longer continuing; an 'E' from the peer takes the same path.
    if (IsContinuing()) {
        CProgressDialogBase::OnCancel();
        return;
    }
    if (m_pCommandSocket)
        m_pCommandSocket->Close();
    if (m_pDataSocket)
        m_pDataSocket->Close();
    Stop();
    EndDialog(IDCANCEL);
}
