/*
 * Runs both ends of a link around one command socket. As initiator, ConnectToComputer obtains the
 * socket, OpenDataConnection adds a data socket for a transfer and CloseDataConnection ends that
 * transfer. As target, OnMessage filters discovery messages, connects back, writes the answer and
 * hands the socket to the wizard page or a modal serving dialog. A set m_pCommandSocket marks the
 * link as taken: further connects and discovery messages are turned away until Disconnect or
 * ForgetCommandSocket clears it. Modal dialogs let other messages run, so the socket is tested
 * again after them.
 */
#include "channels/network/Network.h"

#include "channels/network/ConnectToMachineDialog.h"
#include "channels/network/CreateDataConnectionDialog.h"
#include "channels/network/DataSocket.h"
#include "channels/network/NetInProgressDialog.h"
#include "channels/network/NetworkRes.h"
#include "channels/network/SocketArchive.h"
#include "engine/archive/ArcArchive.h"
#include "platform/framework/window/FrameworkWnd.h"

namespace {

CNetwork *g_pNetwork = nullptr;
// In milliseconds: 10 * 60 * 1000 = 600000, ten minutes. One value serves every CNetwork object.
DWORD g_dwEndOfTransferTimeOut = 10 * 60 * 1000;

const char MailslotName[] = "qdrelay2.mls";

} // namespace

CNetwork *GetNetwork()
{
    return g_pNetwork;
}

void CNetwork::SetEndOfTransferTimeOut(DWORD dwMilliseconds)
{
    g_dwEndOfTransferTimeOut = dwMilliseconds;
}

DWORD CNetwork::GetEndOfTransferTimeOut()
{
    return g_dwEndOfTransferTimeOut;
}

CNetwork::CNetwork(UINT nBroadcastPort, UINT nCommandPort, UINT nDataPort)
    : m_pCommandSocket(nullptr), m_bDialogOpen(FALSE), m_dwLastSequence(0), m_pWizardPage(nullptr),
      m_nBroadcastPort(nBroadcastPort), m_nCommandPort(nCommandPort), m_nDataPort(nDataPort), m_pHost(nullptr),
      m_bPeerClosed(FALSE)
{
    g_pNetwork = this;
}

CNetwork::~CNetwork()
{
    Disconnect();
    m_discovery.Close();
    // An older object that is destroyed late must not unregister a newer one.
    if (g_pNetwork == this)
        g_pNetwork = nullptr;
}

BOOL CNetwork::Initialize()
{
    if (!AfxSocketInit()) {
        AfxMessageBox(IDS_NET_SOCKET_INIT, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    if (m_nBroadcastPort != 0)
        return m_discovery.OpenBroadcast(m_nBroadcastPort, this);
    return m_discovery.OpenMailslot(MailslotName, this);
}

// ----- A: the initiator

BOOL CNetwork::ConnectToComputer(LPCSTR lpszDisplayName, LPCSTR lpszTarget)
{
    if (m_pCommandSocket || m_bDialogOpen)
        return FALSE;
    CConnectToMachineDialog dialog(lpszDisplayName, lpszTarget);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    m_pCommandSocket = dialog.TakeSocket();
    if (!m_pCommandSocket)
        return FALSE;
    m_pCommandSocket->SetCallback(this);
    return TRUE;
}

CDataSocket *CNetwork::OpenDataConnection(BYTE bCommand)
{
    if (!m_pCommandSocket || m_bDialogOpen)
        return nullptr;
    CDataSocket *data = nullptr;
    {
        // The inner block destroys the dialog, which clears the dialog-open flag, before the
        // sockets get their callbacks.
        CCreateDataConnectionDialog dialog(m_pCommandSocket, bCommand);
        if (dialog.DoModal() == IDOK)
            data = dialog.TakeSocket();
    }
    if (data)
        data->SetCallback(this);
    // Done whether or not a data connection was made, so that later events of the command socket
    // reach this object again.
    if (m_pCommandSocket)
        m_pCommandSocket->SetCallback(this);
    return data;
}

BOOL CNetwork::CloseDataConnection(CDataSocket *pDataSocket, BOOL bSucceeded)
{
    // A failed transfer skips the handshake. TRUE here says only that the close went as intended,
    // not that data arrived.
    if (!bSucceeded) {
        delete pDataSocket;
        return TRUE;
    }
    if (!m_pCommandSocket || m_bDialogOpen) {
        delete pDataSocket;
        return FALSE;
    }
    const BYTE end = 'C';
    if (m_pCommandSocket->Send(&end, 1) != 1) {
        delete pDataSocket;
        return FALSE;
    }
    // B answers once its side is over (an unload writes its undo van first):
    // a longer wait than for a handshake, which the user's Stop also ends.
    BYTE answer = 0;
    const DWORD timeOut = m_pCommandSocket->GetTimeOut();
    m_pCommandSocket->SetTimeOut(g_dwEndOfTransferTimeOut);
    const int n = m_pCommandSocket->Receive(&answer, 1);
    // The command connection may have gone during the long wait, so it is tested before its
    // time-out is restored.
    if (m_pCommandSocket)
        m_pCommandSocket->SetTimeOut(timeOut);
    delete pDataSocket;
    return n == 1;
}

void CNetwork::Disconnect()
{
    CDataSocket *socket = m_pCommandSocket;
    // Cleared before the delete, so that code run by the closing socket finds no command
    // connection.
    m_pCommandSocket = nullptr;
    delete socket;
}

void CNetwork::ForgetCommandSocket(CDataSocket *pSocket)
{
    // The comparison keeps a late call for an old socket from dropping a newer one. Nothing is
    // deleted here, as the page has done that.
    if (m_pCommandSocket == pSocket)
        m_pCommandSocket = nullptr;
}

// ----- B: the target

BOOL CNetwork::IsMainWindowShown() const
{
    CWinApp *app = AfxGetApp();
    CWnd *main = app ? app->m_pMainWnd : nullptr;
    return main && main->m_hWnd && ::IsWindowVisible(main->m_hWnd);
}

BOOL CNetwork::IsAvailable()
{
    if (m_pHost && m_pHost->IsMenuOpen())
        return FALSE;
    if (m_pWizardPage)
        return TRUE;
    CWinApp *app = AfxGetApp();
    CWnd *main = app ? app->m_pMainWnd : nullptr;
    // IsMainWindowShown has checked main and its handle for null, so it must stay the first
    // operand. A main window disabled by a modal dialog counts as busy.
    return IsMainWindowShown() && ::IsWindowEnabled(main->m_hWnd);
}

BOOL CNetwork::ConfirmPeer(LPCSTR lpszName, LPCSTR lpszAddress)
{
    CString text;
    text.FormatMessage(IDS_NET_CONFIRM_PEER, lpszName, lpszAddress);
    return AfxMessageBox(text, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

BOOL CNetwork::OnClose(CDataSocket *pSocket)
{
    // Only noted here; AnswerConnectRequest reads the flag after the user has answered.
    if (pSocket && pSocket == m_pCommandSocket)
        m_bPeerClosed = TRUE;
    return FALSE;
}

BOOL CNetwork::ConnectBack(LPCSTR lpszKey, DWORD dwPort)
{
    // The port arrives as 32 bits: 65535 passes, while 0 and 65536 are refused before a socket is
    // made.
    if (dwPort == 0 || dwPort > 0xFFFF)
        return FALSE;
    // Reset first, so that the close of an earlier peer does not count against this one.
    m_bPeerClosed = FALSE;
    // Stored before connecting, so that OnMessage drops messages that arrive meanwhile.
    m_pCommandSocket = new CDataSocket(this);
    if (m_pCommandSocket->CreateAndConnect(m_nCommandPort, lpszKey, dwPort))
        return TRUE;
    Disconnect();
    return FALSE;
}

void CNetwork::OnMessage(const MsMessage *pMessage, LPCSTR lpszSenderAddress)
{
    const CString key = lpszSenderAddress ? CString(lpszSenderAddress) : CString(pMessage->szSender);
    // Both parts must match: sequence 7 twice in a row from one sender is dropped, but 7 from
    // another sender goes on. Only the last message is remembered.
    if (pMessage->dwSequence == m_dwLastSequence && key.CompareNoCase(m_strLastSender) == 0)
        return; // the same message again
    // Recorded before the test for an existing connection, so that a message ignored now is not
    // answered when it is repeated just after the connection ends.
    m_dwLastSequence = pMessage->dwSequence;
    m_strLastSender = key;
    if (m_pCommandSocket)
        return;
    switch (pMessage->bType) {
    case MsConnectToMe: AnswerConnectRequest(pMessage, key); break;
    case MsWhoIsThere: AnswerWhoIsThere(pMessage, key); break;
    default: break;
    }
}

void CNetwork::AnswerConnectRequest(const MsMessage *pMessage, LPCSTR lpszKey)
{
    // Hidden (the wizard on another page): nobody could see or stop what
    // would be served.
    if (!m_pWizardPage && !IsMainWindowShown())
        return;
    // Copied out now, so that nothing reads the message after the connect and the user's question.
    const CString name(pMessage->szSender);
    const DWORD sequence = pMessage->dwSequence;
    if (!ConnectBack(lpszKey, pMessage->dwParameter))
        return;
    // The initiator shows "Connected. Waiting for confirmation." meanwhile.
    BOOL available = IsAvailable();
    // A waiting wizard page takes the peer without this question.
    if (available && !m_pWizardPage)
        available = ConfirmPeer(name, lpszKey);
    // The other computer may have given up while the user was asked.
    if (m_bPeerClosed)
        available = FALSE;
    if (!m_pCommandSocket)
        return;
    // The answer is sent even when busy, so that the initiator learns of the refusal. Sequence 5
    // with this computer available goes out as 05 00 00 00 01.
    try {
        CSocketArchive ar(m_pCommandSocket, CArchive::store);
        ar << sequence << static_cast<BYTE>(available ? 1 : 0);
        ar.Flush();
    } catch (CException *e) {
        e->Delete();
        // A peer that did not get the answer is not served.
        available = FALSE;
    }
    if (!available) {
        Disconnect();
        return;
    }
    // The page now owns the socket, so this path must not call Disconnect.
    if (m_pWizardPage) {
        m_pWizardPage->OnPeerConnected(m_pCommandSocket, name, lpszKey);
        return;
    }
    {
        // The block destroys the dialog before Disconnect deletes the socket it is bound to.
        CNetInProgressDialog dialog(m_pCommandSocket, name, lpszKey, m_pHost);
        dialog.DoModal();
    }
    Disconnect();
}

void CNetwork::AnswerWhoIsThere(const MsMessage *pMessage, LPCSTR lpszKey)
{
    // A computer does not answer its own query, recognised by its sender name without regard to
    // case.
    if (!IsAvailable() || m_discovery.GetSenderName().CompareNoCase(pMessage->szSender) == 0)
        return;
    const DWORD sequence = pMessage->dwSequence;
    if (!ConnectBack(lpszKey, pMessage->dwParameter))
        return;
    const CString name = m_pHost ? m_pHost->GetThisComputerName() : m_discovery.GetSenderName();
    try {
        CSocketArchive ar(m_pCommandSocket, CArchive::store);
        ar << sequence;
        WriteArcString(ar, name);
        ar.Flush();
    } catch (CException *e) {
        e->Delete();
    }
    // The connection exists only to carry this reply, so it is dropped whether or not the write
    // succeeded.
    Disconnect();
}
