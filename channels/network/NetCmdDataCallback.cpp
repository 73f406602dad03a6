/*
 * Serves a command connection byte by byte: OnReceive reads a command and passes it to OnCommand,
 * whose override can open or refuse the data connection and later close it. The port follows its
 * command byte on the same stream, so each command must consume exactly what belongs to it.
 * m_bInHandler and m_nDeferred keep a nested receive event from starting a second command.
 */
#include "channels/network/NetCmdDataCallback.h"

#include "channels/network/DataSocket.h"
#include "channels/network/Network.h"
#include "channels/network/SocketArchive.h"

CNetCmdDataCallback::CNetCmdDataCallback()
    : m_pDataSocket(nullptr), m_pCommandSocket(nullptr), m_bInHandler(FALSE), m_nDeferred(0)
{
}

CNetCmdDataCallback::~CNetCmdDataCallback()
{
    delete m_pDataSocket;
}

BOOL CNetCmdDataCallback::OnCommand(BYTE)
{
    return FALSE;
}

BOOL CNetCmdDataCallback::OnReceive(CDataSocket *pSocket)
{
    if (!pSocket || pSocket != m_pCommandSocket)
        return FALSE;
    // Blocking calls inside OnCommand can dispatch messages and raise this event again; it is only
    // counted here.
    if (m_bInHandler) {
        ++m_nDeferred;
        return FALSE;
    }
    m_bInHandler = TRUE;
    m_nDeferred = 0;
    for (;;) {
        BYTE command = 0;
        // Data is waiting: this receive does not wait.
        const int n = m_pCommandSocket->CAsyncSocket::Receive(&command, 1);
        // A counted event may concern bytes that the command itself has read, such as the port;
        // then nothing is left and the loop ends.
        if (n == SOCKET_ERROR && WSAGetLastError() == WSAEWOULDBLOCK)
            break;
        // A closed peer or an error becomes command 0, so that OnCommand hears of it.
        if (n != 1)
            command = 0;
        OnCommand(command);
        // OnCommand may clear the command socket, but must not delete this object, whose members
        // are used after it returns.
        if (m_nDeferred <= 0 || !m_pCommandSocket)
            break;
        --m_nDeferred;
    }
    m_bInHandler = FALSE;
    return TRUE;
}

int CNetCmdDataCallback::SendByte(BYTE b)
{
    return m_pCommandSocket ? m_pCommandSocket->Send(&b, 1) : SOCKET_ERROR;
}

int CNetCmdDataCallback::SendAck()
{
    return SendByte(1);
}

int CNetCmdDataCallback::SendNak()
{
    return SendByte(0);
}

BOOL CNetCmdDataCallback::OpenDataConnection()
{
    if (!m_pCommandSocket)
        return FALSE;
    DWORD port = 0;
    if (!ReadDataPort(port)) {
        SendNak();
        return FALSE;
    }
    // A port the peer cannot listen on is no port: never connect anywhere else.
    if (port == 0 || port > 0xFFFF || m_pDataSocket) {
        // A data connection that is still open also leads here; its socket stays untouched.
        SendNak();
        return FALSE;
    }
    CNetwork *network = GetNetwork();
    m_pDataSocket = new CDataSocket(this);
    if (!m_pDataSocket->CreateAndConnect(network ? network->GetDataPort() : 0, m_strPeer, port)) {
        // Released at once, so that the next command can connect again.
        delete m_pDataSocket;
        m_pDataSocket = nullptr;
        SendNak();
        return FALSE;
    }
    SendAck();
    return TRUE;
}

BOOL CNetCmdDataCallback::ReadDataPort(DWORD &rPort)
{
    rPort = 0;
    try {
        CSocketArchive ar(m_pCommandSocket, CArchive::load);
        ar >> rPort;
    } catch (CException *e) {
        // Ends here so that a failed read becomes an answer of 0 instead of an exception in the
        // socket's event.
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

void CNetCmdDataCallback::RefuseDataConnection()
{
    if (!m_pCommandSocket)
        return;
    DWORD port = 0;
    // The value is ignored, but its four bytes must leave the stream or they would be read as
    // commands.
    ReadDataPort(port);
    SendNak();
}

BOOL CNetCmdDataCallback::CloseDataConnection(BOOL bSucceeded)
{
    BOOL result = TRUE;
    if (bSucceeded) {
        BYTE end = 0;
        // The blocking Receive is used because the byte may still be on its way. After a failed
        // transfer no handshake takes place.
        if (m_pCommandSocket && m_pCommandSocket->Receive(&end, 1) == 1 && end == 'C')
            SendAck();
        else
            result = FALSE;
    }
    delete m_pDataSocket;
    m_pDataSocket = nullptr;
    return result;
}
