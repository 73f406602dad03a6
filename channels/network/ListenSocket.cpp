/*
 * Opens a listener and turns waiting connections into CDataSocket objects. The accept event only
 * tells the callback; AcceptConnection does the accepting, and its result belongs to the caller.
 */
#include "channels/network/ListenSocket.h"

#include "channels/network/DataSocket.h"
#include "channels/network/NetCallback.h"

IMPLEMENT_DYNAMIC(CListenSocket, CSocket)

CListenSocket::CListenSocket(CNetCallback *pCallback) : m_nPort(0), m_pCallback(pCallback) {}

BOOL CListenSocket::CreateAndListen(UINT nPort, int nBacklog)
{
    if (!CAsyncSocket::Create(nPort, SOCK_STREAM, AFX_SOCKET_ALL_EVENTS))
        return FALSE;
    if (!Listen(nBacklog))
        return FALSE;
    m_nPort = static_cast<int>(nPort);
    if (nPort == 0) {
        CString address;
        UINT bound = 0;
        if (!GetSockName(address, bound))
            return FALSE;
        // With port 0 the number exists only after binding, and GetPort must return the real one.
        m_nPort = static_cast<int>(bound);
    }
    return TRUE;
}

CDataSocket *CListenSocket::AcceptConnection(CNetCallback *pCallback)
{
    CDataSocket *socket = new CDataSocket(pCallback);
    // Accept attaches the connection to this object, which must not have a handle yet.
    if (Accept(*socket))
        return socket;
    delete socket;
    return nullptr;
}

void CListenSocket::OnAccept(int nErrorCode)
{
    CSocket::OnAccept(nErrorCode);
    if (m_pCallback)
        m_pCallback->OnAccept(this);
}
