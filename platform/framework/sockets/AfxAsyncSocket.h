// CAsyncSocket: a Windows Sockets socket whose events arrive as messages on
// the thread that made it. Each thread that makes sockets gets one hidden
// notification window; every socket is registered there under a message
// number of its own, and the window turns each notification into a call of
// the socket's On... handler. A handle map finds the object of a socket
// handle.
//
// Delivery order: a notification for a socket whose handler is already
// running further up the stack is held back and posted again when that
// handler returns, so one socket's handlers never nest; other sockets'
// notifications are delivered as they come. A socket that is closed or
// deleted inside a handler gets nothing more, also not what was held back.
//
// AfxSocketInit starts the socket library.
#pragma once

#include "platform/framework/AfxObject.h"
#include "platform/framework/AfxString.h"

// Every event a socket can ask for.
const long AFX_SOCKET_ALL_EVENTS = FD_READ | FD_WRITE | FD_OOB | FD_ACCEPT | FD_CONNECT | FD_CLOSE;

class CAsyncSocket : public CObject {
    DECLARE_DYNAMIC(CAsyncSocket)
public:
    enum { receives = 0, sends = 1, both = 2 };

    CAsyncSocket();
    // Closes the socket.
    ~CAsyncSocket() override;

    // A socket of the type bound to the port (0: any) on the address (null:
    // any), registered for the events.
    BOOL Create(UINT nSocketPort = 0, int nSocketType = SOCK_STREAM, long lEvent = AFX_SOCKET_ALL_EVENTS,
                LPCSTR lpszSocketAddress = nullptr);
    // The socket alone, registered for the events, not bound.
    BOOL Socket(int nSocketType = SOCK_STREAM, long lEvent = AFX_SOCKET_ALL_EVENTS, int nProtocolType = 0,
                int nAddressFormat = PF_INET);
    // Takes an open handle over (it is closed with the object).
    BOOL Attach(SOCKET hSocket, long lEvent = AFX_SOCKET_ALL_EVENTS);
    // Gives the handle up; no more events reach the object.
    SOCKET Detach();
    BOOL AsyncSelect(long lEvent = AFX_SOCKET_ALL_EVENTS);

    BOOL Bind(UINT nSocketPort, LPCSTR lpszSocketAddress = nullptr);
    BOOL Bind(const SOCKADDR *lpSockAddr, int nSockAddrLen);
    BOOL Listen(int nConnectionBacklog = 5);
    // The waiting connection into rConnectedSocket, which gets its own
    // registration for every event.
    virtual BOOL Accept(CAsyncSocket &rConnectedSocket, SOCKADDR *lpSockAddr = nullptr, int *lpSockAddrLen = nullptr);
    // The host is a dotted address or a name the system resolves.
    BOOL Connect(LPCSTR lpszHostAddress, UINT nHostPort);
    BOOL Connect(const SOCKADDR *lpSockAddr, int nSockAddrLen);
    virtual void Close();
    BOOL ShutDown(int nHow = sends);

    // Without waiting: the bytes moved, or SOCKET_ERROR (WSAEWOULDBLOCK when
    // nothing could move now).
    virtual int Receive(void *lpBuf, int nBufLen, int nFlags = 0);
    virtual int Send(const void *lpBuf, int nBufLen, int nFlags = 0);
    int ReceiveFrom(void *lpBuf, int nBufLen, CString &rSocketAddress, UINT &rSocketPort, int nFlags = 0);
    int ReceiveFrom(void *lpBuf, int nBufLen, SOCKADDR *lpSockAddr, int *lpSockAddrLen, int nFlags = 0);
    // The host is a dotted address or a name; null is the broadcast address.
    int SendTo(const void *lpBuf, int nBufLen, UINT nHostPort, LPCSTR lpszHostAddress = nullptr, int nFlags = 0);
    int SendTo(const void *lpBuf, int nBufLen, const SOCKADDR *lpSockAddr, int nSockAddrLen, int nFlags = 0);

    BOOL GetPeerName(CString &rPeerAddress, UINT &rPeerPort) const;
    BOOL GetPeerName(SOCKADDR *lpSockAddr, int *lpSockAddrLen) const;
    BOOL GetSockName(CString &rSocketAddress, UINT &rSocketPort) const;
    BOOL GetSockName(SOCKADDR *lpSockAddr, int *lpSockAddrLen) const;
    BOOL SetSockOpt(int nOptionName, const void *lpOptionValue, int nOptionLen, int nLevel = SOL_SOCKET);
    BOOL GetSockOpt(int nOptionName, void *lpOptionValue, int *lpOptionLen, int nLevel = SOL_SOCKET) const;
    BOOL IOCtl(long lCommand, DWORD *lpArgument);

    static int GetLastError() { return WSAGetLastError(); }
    // The object registered for the handle on this thread, or null.
    static CAsyncSocket *LookupHandle(SOCKET hSocket);
    static CAsyncSocket *FromHandle(SOCKET hSocket) { return LookupHandle(hSocket); }
    // The address of a dotted address or a host name, in network order;
    // FALSE when the name does not resolve.
    static BOOL ResolveAddress(LPCSTR lpszHost, in_addr *pAddress);

    operator SOCKET() const { return m_hSocket; }

    // The notifications; the error code is the event's own.
    virtual void OnReceive(int nErrorCode);
    virtual void OnSend(int nErrorCode);
    virtual void OnOutOfBandData(int nErrorCode);
    virtual void OnAccept(int nErrorCode);
    virtual void OnConnect(int nErrorCode);
    virtual void OnClose(int nErrorCode);

    SOCKET m_hSocket;

protected:
    // A notification for this socket arrived while a blocking call of it
    // waits (CSocket); TRUE when the blocking call took it.
    virtual BOOL OnBlockingNotification(long lEvent, int nErrorCode);
    virtual BOOL ConnectHelper(const SOCKADDR *lpSockAddr, int nSockAddrLen);

    // Sends a notification for this socket through its thread's window again
    // (a held-back event).
    void RepostNotification(long lEvent, int nErrorCode);

private:
    friend class CSocketNotifier;
    // Registers the handle on this thread's window with a message number of
    // its own (and, for an accepted socket, the listener's as well).
    BOOL Register(long lEvent, UINT nInheritedMessage);
    void Unregister();

    UINT m_nMessage; // this socket's notification message, 0 when not registered
};

// Starts the socket library (Windows Sockets 1.1) and makes it end with the
// program; FALSE when it cannot start. Calling it again is harmless.
BOOL AfxSocketInit(WSADATA *lpwsaData = nullptr);
