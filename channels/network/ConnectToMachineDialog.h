// CConnectToMachineDialog: dialog 158 "Establishing Connection" on the
// initiator while it opens the command connection: it listens on "Command
// Port", sends the target a connect-to-me message and waits for the target
// to connect back and say it is available. It ends with OK when it is (the
// network then takes the socket), and stays open with its status until the
// user presses Stop otherwise; a handshake has no time-out of its own.
// Only a connection from the target's own address is taken; any other is
// closed and listening goes on.
#pragma once

#include "channels/network/NetAddress.h"
#include "channels/network/NetHandshakeDialog.h"

class CConnectToMachineDialog : public CNetHandshakeDialog {
public:
    // The display name is shown; the target (a computer name or dotted
    // address) is where the request goes.
    CConnectToMachineDialog(LPCSTR lpszDisplayName, LPCSTR lpszTarget);

    BOOL OnInitDialog() override;
    BOOL OnAccept(CListenSocket *pSocket) override;
    BOOL OnReceive(CDataSocket *pSocket) override;

    DWORD GetSequence() const { return m_dwSequence; }

protected:
    CString m_strTarget;
    CNetAddresses m_target;
    DWORD m_dwSequence;
    BOOL m_bAccepted;
};
