/*
 * Turns an event-driven socket into one whose calls seem to block. Accept, Receive and Send try
 * the base operation first and, on WSAEWOULDBLOCK, enter PumpMessages, which dispatches the
 * thread's messages until an event of this socket arrives, then try again; ConnectHelper waits
 * once and takes its result from the event. Waits can nest, because a dispatched handler may start
 * another call, so each wait keeps a record on its own stack frame, linked through m_pBlocking.
 * OnBlockingNotification, CancelBlockingCall and the destructor reach a wait by setting flags in
 * those records.
 */
#include "platform/framework/sockets/AfxSocket.h"

#include "platform/framework/AfxModule.h"
#include "platform/framework/AfxWinApp.h"

IMPLEMENT_DYNAMIC(CSocket, CAsyncSocket)

CSocket::CSocket() : m_pBlocking(nullptr), m_dwTimeOut(0) {}

CSocket::~CSocket()
{
    // A call still waiting further up the stack must not touch this object.
    for (BlockingCall *call = m_pBlocking; call; call = call->pOuter)
        call->bDeleted = TRUE;
    m_pBlocking = nullptr;
}

BOOL CSocket::Create(UINT nSocketPort, int nSocketType, LPCSTR lpszSocketAddress)
{
    return CAsyncSocket::Create(nSocketPort, nSocketType, AFX_SOCKET_ALL_EVENTS, lpszSocketAddress);
}

CSocket *CSocket::FromHandle(SOCKET hSocket)
{
    CAsyncSocket *socket = CAsyncSocket::LookupHandle(hSocket);
    // A handle that belongs to a plain CAsyncSocket gives null, just as an unknown one does.
    return socket && socket->IsKindOf(RUNTIME_CLASS(CSocket)) ? static_cast<CSocket *>(socket) : nullptr;
}

void CSocket::CancelBlockingCall()
{
    // This only sets flags: each wait sees its own after its next OnMessagePending, unless an
    // event has already woken it.
    for (BlockingCall *call = m_pBlocking; call; call = call->pOuter)
        call->bCancelled = TRUE;
}

BOOL CSocket::OnMessagePending()
{
    return FALSE;
}

BOOL CSocket::OnBlockingNotification(long lEvent, int nErrorCode)
{
    BlockingCall *call = m_pBlocking;
    // With no call waiting the event is not taken here, and FALSE says so.
    if (!call)
        return FALSE;
    // While Receive waits for FD_READ | FD_CLOSE, an FD_WRITE is only put aside, an FD_READ only
    // wakes, and an FD_CLOSE does both.
    const BOOL awaited = (call->lAwaited & lEvent) != 0;
    if (awaited) {
        // Outer waits are woken too, since the inner call may use up the event they need. The
        // retry loops stand a needless wake: they try again and go back to waiting.
        for (BlockingCall *c = call; c; c = c->pOuter)
            c->bWoken = TRUE;
        call->nEventError = nErrorCode;
    }
    // A close is news for the handlers as well; other events wait for them.
    if (!awaited || lEvent == FD_CLOSE)
        call->later.push_back(WSAMAKESELECTREPLY(lEvent, nErrorCode));
    return TRUE;
}

BOOL CSocket::PumpMessages(long lEvents, int *pEventError)
{
    // The record lives in this stack frame, so every exit must unlink it, except where the socket
    // itself is gone.
    BlockingCall call = {lEvents, FALSE, 0, FALSE, FALSE, {}, m_pBlocking};
    m_pBlocking = &call;
    DWORD start = GetTickCount();
    int error = 0;
    for (;;) {
        // Tested first, so an event that has arrived wins over a cancel or a time-out noticed in
        // the same pass.
        if (call.bWoken)
            break;
        // A handler run by the last message may have closed the socket.
        if (m_hSocket == INVALID_SOCKET) {
            error = WSAENOTSOCK;
            break;
        }
        OnMessagePending();
        // From here no member may be read, m_pBlocking included; only the local record is still
        // valid.
        if (call.bDeleted) {
            WSASetLastError(WSAENOTSOCK);
            return FALSE;
        }
        if (call.bCancelled) {
            error = WSAEINTR;
            break;
        }
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is
        // 32 ms.
        DWORD waited = GetTickCount() - start;
        if (m_dwTimeOut && waited >= m_dwTimeOut) {
            error = WSAETIMEDOUT;
            break;
        }
        MSG msg;
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                // The quit message is put back so that the program's outer message loop also ends.
                PostQuitMessage(static_cast<int>(msg.wParam));
                error = WSAEINTR;
                break;
            }
            CWinApp *app = AfxGetApp();
            if (!app || !app->PreTranslateMessage(&msg)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
            // The message may have deleted this socket.
            if (call.bDeleted) {
                WSASetLastError(WSAENOTSOCK);
                return FALSE;
            }
            continue;
        }
        // Sleeps for what is left of the time-out: with 5000 set and 1200 gone, at most 3800 ms.
        // MWMO_INPUTAVAILABLE makes it return for input already in the queue, not just for new
        // input.
        MsgWaitForMultipleObjectsEx(0, nullptr, m_dwTimeOut ? m_dwTimeOut - waited : INFINITE, QS_ALLINPUT,
                                    MWMO_INPUTAVAILABLE);
    }
    m_pBlocking = call.pOuter;
    for (LPARAM later : call.later)
        RepostNotification(WSAGETSELECTEVENT(later), WSAGETSELECTERROR(later));
    if (pEventError)
        *pEventError = call.nEventError;
    // Set last, so that reposting the events cannot overwrite the error.
    if (error) {
        WSASetLastError(error);
        return FALSE;
    }
    return TRUE;
}

BOOL CSocket::Accept(CAsyncSocket &rConnectedSocket, SOCKADDR *lpSockAddr, int *lpSockAddrLen)
{
    for (;;) {
        if (CAsyncSocket::Accept(rConnectedSocket, lpSockAddr, lpSockAddrLen))
            return TRUE;
        // A wake promises nothing, so the loop tries again; each new wait starts its time-out
        // afresh.
        if (WSAGetLastError() != WSAEWOULDBLOCK || !PumpMessages(FD_ACCEPT | FD_CLOSE))
            return FALSE;
    }
}

BOOL CSocket::ConnectHelper(const SOCKADDR *lpSockAddr, int nSockAddrLen)
{
    if (CAsyncSocket::ConnectHelper(lpSockAddr, nSockAddrLen))
        return TRUE;
    if (WSAGetLastError() != WSAEWOULDBLOCK)
        return FALSE;
    int error = 0;
    if (!PumpMessages(FD_CONNECT, &error))
        return FALSE;
    // TRUE from the pump means only that FD_CONNECT came; a refused connection shows up here, as
    // the event's error.
    if (error) {
        WSASetLastError(error);
        return FALSE;
    }
    return TRUE;
}

void CSocket::Close()
{
    CAsyncSocket::Close();
}

int CSocket::Receive(void *lpBuf, int nBufLen, int nFlags)
{
    for (;;) {
        int n = CAsyncSocket::Receive(lpBuf, nBufLen, nFlags);
        // A result of 0, the peer's close, also returns here and is not retried.
        if (n != SOCKET_ERROR || WSAGetLastError() != WSAEWOULDBLOCK)
            return n;
        if (!PumpMessages(FD_READ | FD_CLOSE))
            return SOCKET_ERROR;
    }
}

int CSocket::Send(const void *lpBuf, int nBufLen, int nFlags)
{
    const char *p = static_cast<const char *>(lpBuf);
    int left = nBufLen;
    while (left > 0) {
        // A send may take only part: of 10000 bytes, 8192 may go first, then p moves on and 1808
        // are left. An error after that returns SOCKET_ERROR without telling how much went out.
        int n = CAsyncSocket::Send(p, left, nFlags);
        if (n == SOCKET_ERROR) {
            if (WSAGetLastError() != WSAEWOULDBLOCK || !PumpMessages(FD_WRITE | FD_CLOSE))
                return SOCKET_ERROR;
            continue;
        }
        p += n;
        left -= n;
    }
    return nBufLen;
}
