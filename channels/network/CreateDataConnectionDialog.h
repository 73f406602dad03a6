// CCreateDataConnectionDialog: dialog 158 on the initiator while it opens a
// data connection: it listens on "Data Port", sends the command byte and the
// port over the command connection and waits both for the target's
// connection (taken only from the command connection's peer) and for its
// answer byte, in either order. A 0 answer closes the command connection.
#pragma once

#include "channels/network/NetCallback.h"
#include "platform/framework/window/FrameworkWnd.h"

class CDataSocket;
class CListenSocket;

class CCreateDataConnectionDialog : public CDialog, public CNetCallback {
public:
    CCreateDataConnectionDialog(CDataSocket *pCommandSocket, BYTE bCommand);
    ~CCreateDataConnectionDialog() override;

    BOOL OnInitDialog() override;
    BOOL OnAccept(CListenSocket *pSocket) override;
    BOOL OnReceive(CDataSocket *pSocket) override;

    // The accepted data socket, which the caller owns from then on.
    CDataSocket *TakeDataSocket();
    const CString &GetStatus() const { return m_strStatus; }

protected:
    void SetStatus(UINT nID);
    void EndIfReady();

    CString m_strStatus;
    CListenSocket *m_pListen;
    CDataSocket *m_pCommandSocket;
    BYTE m_bCommand;
    CDataSocket *m_pDataSocket;
    BYTE m_bAnswer;
};
