// CNetInProgressDialog: dialog 159 "Network Connection", the Control
// Center's server of one command connection. It shows the peer's name and
// the progress of what it serves ('T': this computer's snapshot goes to the
// peer; 'U': the peer's van is received and unloaded) and ends when the
// peer closes the command connection. Stop first asks; once the user said
// yes, the next Stop closes the connection.
#pragma once

#include "app/controlcenter/progress/ProgressDialogBase.h"
#include "channels/network/NetCmdDataCallback.h"

class CNetworkHost;

class CNetInProgressDialog : public CProgressDialogBase, public CNetCmdDataCallback {
public:
    // Binds itself as the command socket's callback and becomes the current
    // progress sink; pHost serves the commands.
    CNetInProgressDialog(CDataSocket *pCommandSocket, LPCSTR lpszPeerName, LPCSTR lpszPeerAddress,
                         CNetworkHost *pHost);
    ~CNetInProgressDialog() override;

    BOOL OnInitDialog() override;
    using CProgressDialogBase::OnCommand;
    BOOL OnCommand(BYTE bCommand) override;
    using CProgressDialogBase::OnClose;
    BOOL OnClose(CDataSocket *pSocket) override;
    void OnCancel() override;

protected:
    void ServeSnapshot();
    void ServeVan();

    CString m_strPeerName;
    CNetworkHost *m_pHost;
};
