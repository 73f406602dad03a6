// Discovery: two running copies find each other by short datagrams
// (MsMessage). CMailslot carries them either as UDP datagrams on the
// broadcast port (to one computer, or to every computer at the limited
// broadcast address) or through the Windows mailslot "qdrelay2.mls", which
// the main frame polls every two seconds. Whoever receives the messages is
// a CMsCallback (the network object).
//
// What arrives is outside input: a datagram or mailslot message is handed
// on only when IsUsableMsMessage holds; a mailslot message too long to be
// ours is read and dropped, so it never stops discovery.
#pragma once

#include "channels/network/MsMessage.h"
#include "channels/network/NetCallback.h"
#include "platform/framework/AfxString.h"

class CDataSocket;

class CMsCallback {
public:
    virtual ~CMsCallback() = default;
    // lpszSenderAddress: the dotted address for a datagram, null for a
    // mailslot message.
    virtual void OnMessage(const MsMessage *pMessage, LPCSTR lpszSenderAddress);
};

class CMailslot : public CNetCallback {
public:
    enum { modeNone = 0, modeMailslot = 1, modeBroadcast = 2 };
    enum { MailslotPollInterval = 2000 };

    CMailslot();
    ~CMailslot() override;

    // Creates the local mailslot for reading; on failure shows "Cannot
    // allocate required resource. Please wait a minute and try again.".
    BOOL OpenMailslot(LPCSTR lpszName, CMsCallback *pReceiver);
    // A datagram socket on the port, broadcasting allowed; a failure shows
    // the same message.
    BOOL OpenBroadcast(UINT nPort, CMsCallback *pReceiver);
    void Close();

    // Each returns the message's sequence, or 0 when it did not go out.
    DWORD SendConnectRequest(LPCSTR lpszTarget, UINT nListenPort);
    // lpszTarget "*": every computer.
    DWORD SendWhoIsThere(LPCSTR lpszTarget, UINT nListenPort);
    DWORD SendMessage(LPCSTR lpszTarget, BYTE bType, DWORD dwParameter);

    // Mailslot mode: hands every waiting message to the receiver.
    void PollMailslot();
    DWORD GetPollInterval() const { return m_nMode == modeMailslot ? MailslotPollInterval : 0; }

    // The datagram socket's receive event.
    BOOL OnReceive(CDataSocket *pSocket) override;

    int GetMode() const { return m_nMode; }
    // This computer's name as the messages carry it.
    const CString &GetSenderName() const { return m_strComputerName; }
    DWORD GetLastSequence() const { return m_dwSequence; }
    void SetLastSequence(DWORD dwSequence) { m_dwSequence = dwSequence; }
    // Every copy sends to the port it listens on; two ends of a test on one
    // computer cannot share a port, so one of them sends to the other's.
    void SetDestinationPort(UINT nPort) { m_nDestinationPort = nPort; }
    // What "*" stands for on the datagram path: the limited broadcast
    // address, or loopback for tests that must not reach any other computer.
    void SetBroadcastAddress(LPCSTR lpszAddress) { m_strBroadcastAddress = lpszAddress; }

    // One waiting mailslot message (free it with FreeMsMessage), or null.
    MsMessage *ReadMailslot();

protected:
    DWORD NextSequence();
    MsMessage *BuildMessage(BYTE bType, DWORD dwParameter, DWORD *pcbMessage);
    BOOL SendRaw(LPCSTR lpszTarget, const MsMessage *pMessage, DWORD cbMessage);
    BOOL WriteMailslot(LPCSTR lpszTarget, const MsMessage *pMessage, DWORD cbMessage);
    BOOL SendBroadcast(LPCSTR lpszTarget, const MsMessage *pMessage, DWORD cbMessage);
    void ReportOpenFailure();

    int m_nMode;
    DWORD m_dwSequence;
    CString m_strComputerName;
    CMsCallback *m_pReceiver;
    CString m_strMailslotName;
    HANDLE m_hMailslot;
    UINT m_nUdpPort;
    CDataSocket *m_pSocket;
    UINT m_nDestinationPort;
    CString m_strBroadcastAddress;
};
