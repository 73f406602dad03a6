// CListenSocket: a listening socket that hands its accept events to its
// callback. The callback accepts a waiting connection into a CDataSocket of
// its own (AcceptConnection does that) and closes the listener when it wants
// no more.
#pragma once

#include "platform/framework/sockets/AfxSocket.h"

class CDataSocket;
class CNetCallback;

class CListenSocket : public CSocket {
    DECLARE_DYNAMIC(CListenSocket)
public:
    explicit CListenSocket(CNetCallback *pCallback = nullptr);

    // A stream socket on the port (0: the system chooses) on any local
    // address, asking for every event, listening with the backlog; the
    // port bound is read back.
    BOOL CreateAndListen(UINT nPort, int nBacklog);
    int GetPort() const { return m_nPort; }

    // The waiting connection in a new CDataSocket with the callback, or
    // null when it could not be accepted.
    CDataSocket *AcceptConnection(CNetCallback *pCallback);

    void OnAccept(int nErrorCode) override;

protected:
    int m_nPort;
    CNetCallback *m_pCallback;
};
