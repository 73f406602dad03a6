/*
 * Puts byte counting, user stop and callback dispatch on top of CSocket's blocking calls. A
 * Receive or Send that has to wait runs OnMessagePending, which polls the current progress object
 * and cancels the wait once it no longer continues. The constructor gives each socket the default
 * time-out of that moment, so a later change leaves existing sockets alone. A close that one
 * callback handled is kept in m_bCloseDelivered and replayed by SetCallback to the next.
 */
#include "channels/network/DataSocket.h"

#include "channels/network/NetCallback.h"
#include "engine/tasks/services/ProgressBase.h"

IMPLEMENT_DYNAMIC(CDataSocket, CSocket)

namespace {
// A minute without a byte: every answer of the protocol is a few bytes, and
// a transfer keeps bytes moving.
DWORD g_dwDefaultTimeOut = 60000;
} // namespace

void CDataSocket::SetDefaultTimeOut(DWORD dwMilliseconds)
{
    g_dwDefaultTimeOut = dwMilliseconds;
}

DWORD CDataSocket::GetDefaultTimeOut()
{
    return g_dwDefaultTimeOut;
}

CDataSocket::CDataSocket(CNetCallback *pCallback)
    : m_pCallback(pCallback), m_bCloseDelivered(FALSE), m_nTotalBytes(0), m_bStoppedByUser(FALSE)
{
    SetTimeOut(g_dwDefaultTimeOut);
}

BOOL CDataSocket::CreateAndConnect(UINT nLocalPort, LPCSTR lpszHost, UINT nRemotePort)
{
    if (!CAsyncSocket::Create(nLocalPort, SOCK_STREAM, AFX_SOCKET_ALL_EVENTS))
        return FALSE;
    // When this fails, the created handle stays with the object until it is closed or deleted.
    return Connect(lpszHost, nRemotePort);
}

int CDataSocket::Receive(void *lpBuf, int nBufLen, int nFlags)
{
    // Cleared before each call, so that the flag speaks only of the latest one; OnMessagePending
    // sets it during the wait.
    m_bStoppedByUser = FALSE;
    int n = CSocket::Receive(lpBuf, nBufLen, nFlags);
    // A return of 0, the peer's orderly close, passes this test and adds nothing.
    if (n != SOCKET_ERROR)
        m_nTotalBytes += static_cast<ULONGLONG>(n);
    return n;
}

int CDataSocket::Send(const void *lpBuf, int nBufLen, int nFlags)
{
    m_bStoppedByUser = FALSE;
    int n = CSocket::Send(lpBuf, nBufLen, nFlags);
    if (n != SOCKET_ERROR)
        m_nTotalBytes += static_cast<ULONGLONG>(n);
    return n;
}

BOOL CDataSocket::OnMessagePending()
{
    CProgressBase *progress = GetCurrentProgress();
    if (progress && !progress->IsContinuing()) {
        m_bStoppedByUser = TRUE;
        CancelBlockingCall();
    }
    return FALSE;
}

void CDataSocket::OnReceive(int nErrorCode)
{
    CSocket::OnReceive(nErrorCode);
    if (m_pCallback)
        m_pCallback->OnReceive(this);
}

void CDataSocket::OnClose(int nErrorCode)
{
    CSocket::OnClose(nErrorCode);
    NotifyClose();
}

BOOL CDataSocket::NotifyClose()
{
    // The flag follows the latest answer: without a callback, or when it returns FALSE,
    // SetCallback has nothing to replay.
    m_bCloseDelivered = m_pCallback && m_pCallback->OnClose(this);
    return m_bCloseDelivered;
}

void CDataSocket::SetCallback(CNetCallback *pCallback)
{
    m_pCallback = pCallback;
    if (m_bCloseDelivered)
        NotifyClose();
}

DWORD CDataSocket::GetPeerAddress() const
{
    SOCKADDR_IN addr = {};
    int len = sizeof addr;
    if (m_hSocket == INVALID_SOCKET || !GetPeerName(reinterpret_cast<SOCKADDR *>(&addr), &len))
        return 0;
    return addr.sin_addr.s_addr;
}
