// CSocket: the blocking socket. Connect, Accept, Send and Receive wait until
// they can complete, and while they wait they keep the thread's messages
// flowing (windows repaint, buttons answer, other sockets' events arrive).
// The call's own socket's events only wake it; a close or an event it does
// not wait for is delivered to the socket's handlers after the call returns.
//
// A wait ends early when:
//   - CancelBlockingCall is called (from a handler, or from OnMessagePending,
//     which a derived socket overrides to look at whatever may stop it):
//     the call fails with WSAEINTR;
//   - the time-out passes without an event of this socket: WSAETIMEDOUT;
//   - the socket is closed or deleted meanwhile: WSAENOTSOCK;
//   - the program is asked to quit (WM_QUIT is posted again): WSAEINTR.
#pragma once

#include "platform/framework/sockets/AfxAsyncSocket.h"

#include <vector>

class CSocket : public CAsyncSocket {
    DECLARE_DYNAMIC(CSocket)
public:
    CSocket();
    ~CSocket() override;

    // A socket registered for every event.
    BOOL Create(UINT nSocketPort = 0, int nSocketType = SOCK_STREAM, LPCSTR lpszSocketAddress = nullptr);

    BOOL Accept(CAsyncSocket &rConnectedSocket, SOCKADDR *lpSockAddr = nullptr, int *lpSockAddrLen = nullptr) override;
    void Close() override;
    // The bytes that came (0 when the peer closed), or SOCKET_ERROR.
    int Receive(void *lpBuf, int nBufLen, int nFlags = 0) override;
    // Every byte, or SOCKET_ERROR.
    int Send(const void *lpBuf, int nBufLen, int nFlags = 0) override;

    BOOL IsBlocking() const { return m_pBlocking != nullptr; }
    // Ends the waiting call (and any it waits inside) with WSAEINTR.
    void CancelBlockingCall();
    // The longest one wait lasts without an event of this socket, in
    // milliseconds; 0 waits for ever.
    void SetTimeOut(DWORD dwMilliseconds) { m_dwTimeOut = dwMilliseconds; }
    DWORD GetTimeOut() const { return m_dwTimeOut; }

    static CSocket *FromHandle(SOCKET hSocket);

protected:
    // Called again and again while a call waits; the base does nothing.
    virtual BOOL OnMessagePending();
    BOOL ConnectHelper(const SOCKADDR *lpSockAddr, int nSockAddrLen) override;
    BOOL OnBlockingNotification(long lEvent, int nErrorCode) override;

    // Waits for one of the events; FALSE with the socket error set.
    BOOL PumpMessages(long lEvents, int *pEventError = nullptr);

private:
    struct BlockingCall {
        long lAwaited;
        BOOL bWoken;
        int nEventError;
        BOOL bCancelled;
        BOOL bDeleted;
        std::vector<LPARAM> later; // events for the handlers once the call is over
        BlockingCall *pOuter;
    };
    BlockingCall *m_pBlocking;
    DWORD m_dwTimeOut;
};
