// CNetCallback: the interface through which a socket reports its events to
// whoever serves it at the moment (a dialog, a wizard page, the network
// object). A socket never owns its callback. Each operation returns TRUE
// when it handled the event.
#pragma once

#include <windows.h>

class CDataSocket;
class CListenSocket;

class CNetCallback {
public:
    virtual ~CNetCallback() = default;
    // A connection waits on the listening socket.
    virtual BOOL OnAccept(CListenSocket *pSocket);
    // Data waits on the socket.
    virtual BOOL OnReceive(CDataSocket *pSocket);
    // The peer closed the socket.
    virtual BOOL OnClose(CDataSocket *pSocket);
};
