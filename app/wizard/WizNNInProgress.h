// CWizNNInProgress: the new computer's page over the network. Next does not
// run a step: it registers the page with the network and waits, with the
// navigation off, while the old computer drives the move. The old computer
// connects twice, for its prepare and for its fill; on each command
// connection the page serves one command: 'T' sends this computer's
// snapshot, 'U' receives the moving van and unloads it. The page owns each
// command connection from the moment it arrives and closes it after its
// transfer.
//
// Serving states: 0 not serving, 1 waiting for the first connection, 2
// connected and waiting for 'T', 3 snapshot sent and waiting for the second
// connection (from the computer that took the snapshot only), 4 connected
// again and waiting for 'U', 5 the van unloaded.
//
// Socket notifications drive the page. Two things never happen inside one:
// a socket is never deleted inside its own close notification (it is
// released once that returns), and the sheet's Next is never pressed there
// (it is posted, after the buttons work again).
#pragma once

#include "app/wizard/TolvaWizPageProgress.h"
#include "channels/network/NetCmdDataCallback.h"
#include "channels/network/Network.h"

class CWizNNInProgress : public CTolvaWizPageProgress, public CNetCmdDataCallback, public CNetServingPage {
    DECLARE_DYNAMIC(CWizNNInProgress)
public:
    enum State {
        stateIdle = 0,
        stateWaitingFirst = 1,
        stateWaitingSnapshot = 2,
        stateWaitingSecond = 3,
        stateWaitingVan = 4,
        stateComplete = 5,
    };

    CWizNNInProgress();
    ~CWizNNInProgress() override;

    LRESULT OnWizardNext() override;
    void OnPeerConnected(CDataSocket *pCommandSocket, LPCSTR lpszPeerName, LPCSTR lpszPeer) override;
    BOOL OnCommand(BYTE bCommand) override;
    BOOL OnClose(CDataSocket *pSocket) override;

    // Ends the step and leaves the network; state 0.
    void StopListening();
    // Closes and deletes the command connection the page holds, and clears
    // the network's record of it.
    void CloseCommandConnection();
    // The wait ends: "Move failed" once something had begun.
    void EndWait();

    int GetState() const { return m_nState; }
    BOOL HasFailed() const { return m_bFailed; }
    BOOL IsServingCommand() const { return m_bServing; }
    // The computer that took the snapshot, as it is reached.
    const CString &GetSnapshotPeer() const { return m_strSnapshotPeer; }

protected:
    void DoDataExchange(CDataExchange *pDX) override;
    afx_msg void OnStop();
    afx_msg LRESULT OnReleaseClosed(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

    // The data connection of a command, and its end (the network's
    // handshakes; a test replaces them).
    virtual BOOL OpenCommandData();
    virtual BOOL CloseCommandData(BOOL bSucceeded);
    virtual void RefuseCommandData();
    // 'T' and 'U': the transfer on the data connection.
    BOOL ServeSnapshot();
    BOOL ServeVan();
    BOOL RefuseVan();
    // The command connection the old computer closed: the network forgets it
    // now, the page deletes it once the notification returned.
    void ReleaseClosedConnection();
    // Next, once the buttons work again.
    void PostNext();

    int m_nState;
    BOOL m_bFailed;
    BOOL m_bServing;
    BOOL m_bPeerClosed;
    CString m_strSnapshotPeer;
    CDataSocket *m_pClosedSocket; // owned, deleted after its notification
};
