// CDataSocket: a connected (or datagram) blocking socket that counts the
// bytes it moves, both ways together, and hands its receive and close
// events to its callback. Its blocking calls end when the current progress
// sink is stopped (the user pressed Stop) and after the time-out without
// an event, so a peer that disappears never holds the computer.
#pragma once

#include "platform/framework/sockets/AfxSocket.h"

class CNetCallback;

class CDataSocket : public CSocket {
    DECLARE_DYNAMIC(CDataSocket)
public:
    explicit CDataSocket(CNetCallback *pCallback = nullptr);

    // A stream socket bound to the local port (0: any) on any local address,
    // asking for every event, connected to the host (dotted address or
    // computer name) at the remote port.
    BOOL CreateAndConnect(UINT nLocalPort, LPCSTR lpszHost, UINT nRemotePort);

    // The blocking calls; what did not fail is added to the byte count.
    int Receive(void *lpBuf, int nBufLen, int nFlags = 0) override;
    int Send(const void *lpBuf, int nBufLen, int nFlags = 0) override;
    ULONGLONG GetTotalBytes() const { return m_nTotalBytes; }

    void OnReceive(int nErrorCode) override;
    void OnClose(int nErrorCode) override;
    // Tells the callback of the peer's close; TRUE (and remembered) when the
    // callback handled it.
    BOOL NotifyClose();
    // A new callback learns at once of a close that the last one handled.
    void SetCallback(CNetCallback *pCallback);
    CNetCallback *GetCallback() const { return m_pCallback; }

    // The last blocking call ended because the user stopped.
    BOOL WasStoppedByUser() const { return m_bStoppedByUser; }
    // The peer's address in network order, 0 when there is none.
    DWORD GetPeerAddress() const;

    // The time-out of the blocking calls of sockets made from now on.
    static void SetDefaultTimeOut(DWORD dwMilliseconds);
    static DWORD GetDefaultTimeOut();

protected:
    BOOL OnMessagePending() override;

    CNetCallback *m_pCallback;
    BOOL m_bCloseDelivered;
    ULONGLONG m_nTotalBytes;
    BOOL m_bStoppedByUser;
};
