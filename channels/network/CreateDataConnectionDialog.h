// CCreateDataConnectionDialog: dialog 158 on the initiator while it opens a
// data connection: it listens on "Data Port", sends the command byte and the
// port over the command connection and waits both for the target's
// connection (taken only from the command connection's peer) and for its
// answer byte, in either order. A 0 answer closes the command connection.
#pragma once

#include "channels/network/NetHandshakeDialog.h"

class CCreateDataConnectionDialog : public CNetHandshakeDialog {
public:
    CCreateDataConnectionDialog(CDataSocket *pCommandSocket, BYTE bCommand);

    BOOL OnInitDialog() override;
    BOOL OnAccept(CListenSocket *pSocket) override;
    BOOL OnReceive(CDataSocket *pSocket) override;

protected:
    void EndIfReady();

    CDataSocket *m_pCommandSocket;
    BYTE m_bCommand;
    BYTE m_bAnswer;
};
