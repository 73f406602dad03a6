// CNetwork: the one network object of the application. It owns the
// discovery transport, the command connection and the answers to discovery
// messages.
//
// Over the network one computer acts (the initiator, A: it takes the
// other's snapshot or sends it the moving van) and the other serves (the
// target, B). Every connection is opened by B connecting back to a port on
// which A listens. All integers are little-endian.
//   1. Command connection: A listens on "Command Port" (backlog 1) and sends
//      B a connect-to-me message carrying that port (sequence s). B connects
//      back from its "Command Port" and writes s (u32) and an availability
//      byte (1 available, 0 busy). A keeps the connection when both are good.
//   2. Data connection, once per transfer: A listens on "Data Port" and
//      sends the command byte and that port (u32) in one send; B connects
//      back from its "Data Port" and answers one byte on the command
//      connection (1 connected, 0 failed).
//   3. 'T': B writes its computer snapshot on the data connection; 'U': A
//      writes the moving van and B unloads it.
//   4. End of transfer: A sends 'C' and waits for one byte; B, when its side
//      succeeded, reads the 'C' and answers 1. A failed side skips this.
//   5. 'E' stops B's serving dialog; nothing sends it.
//
// What this computer accepts from the other is bounded: a connection is
// taken only from the computer asked (the resolved target, and for a data
// connection the peer of the command connection); a port outside 1-65535 is
// refused; every wait ends after a time-out and when the user stops.
// Serving is never silent: B serves while a wizard page waits for the old
// computer, or in the Control Center after the user confirmed the calling
// computer (its name and address); a program whose main window is hidden and
// that has no serving page does not answer at all.
#pragma once

#include "channels/network/Mailslot.h"
#include "channels/network/NetCallback.h"

class CDataSocket;

// What the network needs of the program above it (the project and its main
// frame implement it): the state of the main frame's menus, this computer's
// name as its record has it, and the transfers the target serves.
class CNetworkHost {
public:
    virtual ~CNetworkHost() = default;
    // A menu of the main frame is open (its menu-loop depth is not 0).
    virtual BOOL IsMenuOpen() = 0;
    // The network name of this computer's record.
    virtual CString GetThisComputerName() = 0;
    // 'T': this computer's snapshot onto the data socket.
    virtual BOOL StoreThisComputer(CDataSocket *pSocket) = 0;
    // Whether a van may be received now; FALSE (the user was told why)
    // refuses a 'U' before its data connection is made.
    virtual BOOL CanUnloadVan() = 0;
    // 'U': receives the van from the data socket and unloads it.
    virtual BOOL UnloadVanFromSocket(CDataSocket *pSocket) = 0;
    // After a 'U' that succeeded.
    virtual void ReportUnloadResult() = 0;
};

// The wizard page of the new computer while it waits for the old computer.
class CNetServingPage {
public:
    virtual ~CNetServingPage() = default;
    // This computer connected back to an old computer that asked for it:
    // the command socket, the old computer's name and the text under which
    // it is reached (its address, or its name for a mailslot message). The
    // network keeps the socket registered while the page serves; the page
    // deletes it and calls CNetwork::ForgetCommandSocket.
    virtual void OnPeerConnected(CDataSocket *pCommandSocket, LPCSTR lpszPeerName, LPCSTR lpszPeer) = 0;
};

class CNetwork : public CNetCallback, public CMsCallback {
public:
    enum { DefaultBroadcastPort = 29717 };

    // The ports of the settings "Broadcast Port" (0: the mailslot),
    // "Command Port" and "Data Port" (0: any free port).
    explicit CNetwork(UINT nBroadcastPort = DefaultBroadcastPort, UINT nCommandPort = 0, UINT nDataPort = 0);
    ~CNetwork() override;

    // Starts the socket library ("Windows socket init error") and opens the
    // discovery transport; FALSE after the failure was shown.
    BOOL Initialize();
    void SetHost(CNetworkHost *pHost) { m_pHost = pHost; }
    CNetworkHost *GetHost() const { return m_pHost; }

    // A: the command connection to the target (a computer name or dotted
    // address) through dialog 158; FALSE at once while a command connection
    // or a connection dialog exists.
    BOOL ConnectToComputer(LPCSTR lpszDisplayName, LPCSTR lpszTarget);
    // A: a data connection for the command byte through dialog 158, or null.
    CDataSocket *OpenDataConnection(BYTE bCommand);
    // A: the end-of-transfer handshake; always deletes the data socket.
    BOOL CloseDataConnection(CDataSocket *pDataSocket, BOOL bSucceeded);
    // Deletes (and so closes) the command connection.
    void Disconnect();

    void SetWizardPage(CNetServingPage *pPage) { m_pWizardPage = pPage; }
    CNetServingPage *GetWizardPage() const { return m_pWizardPage; }
    // No menu is open, and a wizard page serves or the main window is
    // shown and enabled.
    BOOL IsAvailable();

    // B's side of discovery.
    void OnMessage(const MsMessage *pMessage, LPCSTR lpszSenderAddress) override;
    // Notes that the peer closed the command connection (while the user is
    // asked whether it may connect); the close stays unhandled.
    BOOL OnClose(CDataSocket *pSocket) override;
    // The main frame's timer tick (mailslot mode).
    void Poll() { m_discovery.PollMailslot(); }
    DWORD GetPollInterval() const { return m_discovery.GetPollInterval(); }

    CMailslot &GetDiscovery() { return m_discovery; }
    CDataSocket *GetCommandSocket() const { return m_pCommandSocket; }
    // A serving page deleted the command socket.
    void ForgetCommandSocket(CDataSocket *pSocket);
    UINT GetCommandPort() const { return m_nCommandPort; }
    UINT GetDataPort() const { return m_nDataPort; }
    BOOL IsDialogOpen() const { return m_bDialogOpen; }
    void SetDialogOpen(BOOL bOpen) { m_bDialogOpen = bOpen; }

    // How long A waits for B's answer at the end of a transfer: B answers
    // only when its unload is over (10 minutes unless set).
    static void SetEndOfTransferTimeOut(DWORD dwMilliseconds);
    static DWORD GetEndOfTransferTimeOut();

protected:
    // Whether the main window is shown; without one nothing is shown.
    BOOL IsMainWindowShown() const;
    // The user lets the calling computer connect.
    BOOL ConfirmPeer(LPCSTR lpszName, LPCSTR lpszAddress);
    // A new command socket connected back to the key at the port; FALSE
    // (and no socket) when that failed.
    BOOL ConnectBack(LPCSTR lpszKey, DWORD dwPort);
    void AnswerConnectRequest(const MsMessage *pMessage, LPCSTR lpszKey);
    void AnswerWhoIsThere(const MsMessage *pMessage, LPCSTR lpszKey);

    CMailslot m_discovery;
    CDataSocket *m_pCommandSocket;
    BOOL m_bDialogOpen;
    DWORD m_dwLastSequence;
    CString m_strLastSender;
    CNetServingPage *m_pWizardPage;
    UINT m_nBroadcastPort;
    UINT m_nCommandPort;
    UINT m_nDataPort;
    CNetworkHost *m_pHost;
    BOOL m_bPeerClosed;
};

// The application's network object (the last one made), or null.
CNetwork *GetNetwork();
