/*
 * Asks one computer to connect back and ends with IDOK once it reports itself available.
 * OnInitDialog resolves the target, listens and only then sends the request, so the answer finds
 * an open port. OnAccept keeps one connection in m_pSocket, and OnReceive checks its reply against
 * the sequence of the request.
 */
#include "channels/network/ConnectToMachineDialog.h"

#include "channels/network/DataSocket.h"
#include "channels/network/ListenSocket.h"
#include "channels/network/Network.h"
#include "channels/network/NetworkRes.h"
#include "channels/network/SocketArchive.h"

CConnectToMachineDialog::CConnectToMachineDialog(LPCSTR lpszDisplayName, LPCSTR lpszTarget)
    : m_strTarget(lpszTarget), m_dwSequence(0), m_bAccepted(FALSE)
{
    m_strStatus.FormatMessage(IDS_NET_CONNECTING, lpszDisplayName);
}

BOOL CConnectToMachineDialog::OnInitDialog()
{
    CNetHandshakeDialog::OnInitDialog();
    CNetwork *network = GetNetwork();
    m_pListen = new CListenSocket(this);
    // The answer is taken only from the computer asked, so its address
    // must be known.
    if (network && m_target.Resolve(m_strTarget) && m_pListen->CreateAndListen(network->GetCommandPort(), 1))
        m_dwSequence = network->GetDiscovery().SendConnectRequest(m_strTarget, m_pListen->GetPort());
    // The sequence is still 0 if any step above failed, from a missing network to an unsent
    // request.
    if (m_dwSequence == 0)
        SetStatus(IDS_NET_CONNECT_FAILED);
    return TRUE;
}

BOOL CConnectToMachineDialog::OnAccept(CListenSocket *pSocket)
{
    if (m_bAccepted || pSocket != m_pListen)
        return TRUE;
    CDataSocket *socket = m_pListen->AcceptConnection(this);
    if (socket && !m_target.Contains(socket->GetPeerAddress())) {
        delete socket; // not the computer asked: keep listening
        return TRUE;
    }
    // A failed accept also gets here, with a null socket: it uses up the single attempt, and the
    // listener closes either way.
    m_bAccepted = TRUE;
    m_pSocket = socket;
    SetStatus(socket ? IDS_NET_CONNECTED : IDS_NET_CONNECT_FAILED);
    m_pListen->Close();
    return TRUE;
}

BOOL CConnectToMachineDialog::OnReceive(CDataSocket *pSocket)
{
    if (!pSocket || pSocket != m_pSocket)
        return FALSE;
    DWORD sequence = 0;
    BYTE available = 0;
    try {
        CSocketArchive ar(m_pSocket, CArchive::load);
        // The reply is four bytes of sequence, then one byte that is nonzero when the computer is
        // available.
        ar >> sequence >> available;
    } catch (CException *e) {
        // The user ends the dialog with Stop.
        e->Delete();
        return TRUE;
    }
    if (sequence == m_dwSequence && available != 0) {
        EndDialog(IDOK);
        return TRUE;
    }
    m_pSocket->Close();
    SetStatus(IDS_NET_BUSY);
    return TRUE;
}
