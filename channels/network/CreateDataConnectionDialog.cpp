/*
 * Opens a data connection by sending a request over an existing command connection. Two events
 * must follow, in either order: the peer connects to the listener (OnAccept) and answers on the
 * command socket (OnReceive). Each stores its result and calls EndIfReady, so the later one closes
 * the dialog.
 */
#include "channels/network/CreateDataConnectionDialog.h"

#include "channels/network/DataSocket.h"
#include "channels/network/ListenSocket.h"
#include "channels/network/Network.h"
#include "channels/network/NetworkRes.h"

#include <string.h>

CCreateDataConnectionDialog::CCreateDataConnectionDialog(CDataSocket *pCommandSocket, BYTE bCommand)
    : m_pCommandSocket(pCommandSocket), m_bCommand(bCommand), m_bAnswer(0)
{
    if (m_pCommandSocket)
        m_pCommandSocket->SetCallback(this);
    m_strStatus.LoadString(IDS_NET_CREATING_DATA);
}

BOOL CCreateDataConnectionDialog::OnInitDialog()
{
    CNetHandshakeDialog::OnInitDialog();
    CNetwork *network = GetNetwork();
    m_pListen = new CListenSocket(this);
    BOOL sent = FALSE;
    if (m_pCommandSocket && m_pListen->CreateAndListen(network ? network->GetDataPort() : 0, 1)) {
        BYTE request[5];
        // The port comes from the listener, since 0 is asked for without a network. It follows the
        // command byte as four bytes, low byte first: port 5000 (0x1388) goes out as 88 13 00 00.
        const DWORD port = static_cast<DWORD>(m_pListen->GetPort());
        request[0] = m_bCommand;
        memcpy(request + 1, &port, sizeof port);
        // A partly sent request counts as a failure.
        sent = m_pCommandSocket->Send(request, sizeof request) == sizeof request;
    }
    if (!sent)
        SetStatus(IDS_NET_CONNECT_FAILED);
    return TRUE;
}

BOOL CCreateDataConnectionDialog::OnAccept(CListenSocket *pSocket)
{
    if (m_pSocket || pSocket != m_pListen)
        return TRUE;
    CDataSocket *socket = m_pListen->AcceptConnection(this);
    // Only the computer at the other end of the command connection.
    if (socket && (!m_pCommandSocket || socket->GetPeerAddress() != m_pCommandSocket->GetPeerAddress())) {
        delete socket;
        return TRUE;
    }
    m_pListen->Close();
    if (!socket) {
        SetStatus(IDS_NET_CONNECT_FAILED);
        return TRUE;
    }
    m_pSocket = socket;
    SetStatus(IDS_NET_CONNECTED);
    EndIfReady();
    return TRUE;
}

BOOL CCreateDataConnectionDialog::OnReceive(CDataSocket *pSocket)
{
    if (!pSocket || pSocket != m_pCommandSocket)
        return FALSE;
    BYTE answer = 0;
    // A failed read counts as the answer 0, a refusal, which also closes the command connection.
    if (m_pCommandSocket->Receive(&answer, 1) != 1)
        answer = 0;
    m_bAnswer = answer;
    if (m_bAnswer != 0) {
        EndIfReady();
    } else {
        m_pCommandSocket->Close();
        SetStatus(IDS_NET_BUSY);
    }
    return TRUE;
}

void CCreateDataConnectionDialog::EndIfReady()
{
    if (m_bAnswer != 0 && m_pSocket)
        EndDialog(IDOK);
}
