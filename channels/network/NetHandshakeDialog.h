// CNetHandshakeDialog: what the initiator's two connection dialogs share
// (dialog 158 "Establishing Connection"): the status line (static 1019), the
// listening socket, the connection accepted on it (owned until the network
// takes it), and the network's dialog-open flag, set while one exists.
#pragma once

#include "channels/network/NetCallback.h"
#include "platform/framework/window/FrameworkWnd.h"

class CDataSocket;
class CListenSocket;

class CNetHandshakeDialog : public CDialog, public CNetCallback {
public:
    ~CNetHandshakeDialog() override;

    BOOL OnInitDialog() override;
    // The accepted socket, which the caller owns from then on.
    CDataSocket *TakeSocket();
    const CString &GetStatus() const { return m_strStatus; }

protected:
    CNetHandshakeDialog();
    void SetStatus(UINT nID);

    CString m_strStatus;
    CListenSocket *m_pListen;
    CDataSocket *m_pSocket;
};
