/*
 * Sends and receives discovery messages over one of two carriers, picked by the last Open call;
 * m_nMode steers sending and polling. SendMessage builds a message with the next sequence number,
 * sends it through SendRaw and frees it. Incoming messages come from PollMailslot in mailslot mode
 * and from the socket's receive event in broadcast mode. The receiver's pointer is valid only
 * during OnMessage, so it must copy what it wants to keep.
 */
#include "channels/network/Mailslot.h"

#include "channels/network/DataSocket.h"
#include "channels/network/NetworkRes.h"
#include "common/SystemCalls.h"
#include "platform/framework/AfxMsgBox.h"

void CMsCallback::OnMessage(const MsMessage *, LPCSTR) {}

namespace {

// Messages of up to 64 KiB can be taken out of the mailslot, so that one
// that is too long to be ours is read and dropped instead of blocking the
// ones behind it.
const DWORD MaxMailslotMessage = 65535;

CString ReadComputerName()
{
    char name[MAX_COMPUTERNAME_LENGTH + 1] = "";
    DWORD size = sizeof name;
    // On failure the name is empty, and messages then carry only its zero.
    if (!SystemCalls().GetComputerNameA(name, &size))
        name[0] = '\0';
    return name;
}

CString MailslotPath(LPCSTR lpszComputer, LPCSTR lpszName)
{
    CString path;
    // The computer "." gives \\.\mailslot\name, the local form that creating a mailslot requires;
    // a sender puts the target's name there instead.
    path.Format("\\\\%s\\mailslot\\%s", lpszComputer, lpszName);
    return path;
}

} // namespace

// Starting from the tick count rather than a constant makes it unlikely that two runs use the same
// sequence numbers.
CMailslot::CMailslot()
    : m_nMode(modeNone), m_dwSequence(SystemCalls().GetTickCount()), m_strComputerName(ReadComputerName()),
      m_pReceiver(nullptr), m_hMailslot(INVALID_HANDLE_VALUE), m_nUdpPort(0), m_pSocket(nullptr),
      m_nDestinationPort(0), m_strBroadcastAddress("255.255.255.255")
{
}

CMailslot::~CMailslot()
{
    Close();
}

void CMailslot::ReportOpenFailure()
{
    AfxMessageBox(IDS_NET_NO_RESOURCE, MB_OK | MB_ICONEXCLAMATION);
}

BOOL CMailslot::OpenMailslot(LPCSTR lpszName, CMsCallback *pReceiver)
{
    // The previous carrier is released first, so at most one of mailslot and socket is open.
    Close();
    m_nMode = modeMailslot;
    m_pReceiver = pReceiver;
    m_strMailslotName = lpszName;
    // The 2000 ms is how long a read may wait for a message; ReadMailslot avoids that wait by
    // asking for the next message's size first.
    m_hMailslot = ::CreateMailslotA(MailslotPath(".", lpszName), MaxMailslotMessage, 2000, nullptr);
    if (m_hMailslot == INVALID_HANDLE_VALUE) {
        // The mode stays set: sending still works, as it needs only the slot's name, and
        // ReadMailslot returns null without a handle.
        ReportOpenFailure();
        return FALSE;
    }
    return TRUE;
}

BOOL CMailslot::OpenBroadcast(UINT nPort, CMsCallback *pReceiver)
{
    Close();
    m_nMode = modeBroadcast;
    m_pReceiver = pReceiver;
    m_nUdpPort = nPort;
    m_nDestinationPort = nPort;
    m_pSocket = new CDataSocket(this);
    BOOL on = TRUE;
    // Winsock refuses to send to a broadcast address unless SO_BROADCAST is set on the socket.
    if (!m_pSocket->CAsyncSocket::Create(nPort, SOCK_DGRAM, AFX_SOCKET_ALL_EVENTS) ||
        !m_pSocket->SetSockOpt(SO_BROADCAST, &on, sizeof on)) {
        // Nobody would hear this computer, and it would hear nobody.
        delete m_pSocket;
        m_pSocket = nullptr;
        ReportOpenFailure();
        return FALSE;
    }
    return TRUE;
}

void CMailslot::Close()
{
    // Both resources go back to their empty values, so Close can run repeatedly, as it does before
    // each open and in the destructor.
    if (m_hMailslot != INVALID_HANDLE_VALUE)
        ::CloseHandle(m_hMailslot);
    m_hMailslot = INVALID_HANDLE_VALUE;
    delete m_pSocket;
    m_pSocket = nullptr;
    m_nMode = modeNone;
}

DWORD CMailslot::NextSequence()
{
    m_dwSequence = NextMsSequence(m_dwSequence);
    return m_dwSequence;
}

MsMessage *CMailslot::BuildMessage(BYTE bType, DWORD dwParameter, DWORD *pcbMessage)
{
    return BuildMsMessage(NextSequence(), bType, dwParameter, m_strComputerName, pcbMessage);
}

DWORD CMailslot::SendConnectRequest(LPCSTR lpszTarget, UINT nListenPort)
{
    return SendMessage(lpszTarget, MsConnectToMe, nListenPort);
}

DWORD CMailslot::SendWhoIsThere(LPCSTR lpszTarget, UINT nListenPort)
{
    return SendMessage(lpszTarget, MsWhoIsThere, nListenPort);
}

DWORD CMailslot::SendMessage(LPCSTR lpszTarget, BYTE bType, DWORD dwParameter)
{
    DWORD size = 0;
    MsMessage *message = BuildMessage(bType, dwParameter, &size);
    // Copied now because the message is freed before the return. A number is used up even when its
    // send fails.
    const DWORD sequence = message->dwSequence;
    const BOOL sent = SendRaw(lpszTarget, message, size);
    FreeMsMessage(message);
    return sent ? sequence : 0;
}

BOOL CMailslot::SendRaw(LPCSTR lpszTarget, const MsMessage *pMessage, DWORD cbMessage)
{
    switch (m_nMode) {
    case modeMailslot: return WriteMailslot(lpszTarget, pMessage, cbMessage);
    case modeBroadcast: return SendBroadcast(lpszTarget, pMessage, cbMessage);
    default: return FALSE;
    }
}

BOOL CMailslot::WriteMailslot(LPCSTR lpszTarget, const MsMessage *pMessage, DWORD cbMessage)
{
    // FILE_SHARE_READ is needed because the receiving side holds the mailslot open for reading.
    HANDLE h = ::CreateFileA(MailslotPath(lpszTarget, m_strMailslotName), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return FALSE;
    DWORD written = 0;
    // Success means that the system took the whole message; a mailslot gives its sender no sign
    // that anyone read it.
    BOOL ok = ::WriteFile(h, pMessage, cbMessage, &written, nullptr) && written == cbMessage;
    ::CloseHandle(h);
    return ok;
}

BOOL CMailslot::SendBroadcast(LPCSTR lpszTarget, const MsMessage *pMessage, DWORD cbMessage)
{
    // A failed OpenBroadcast leaves the mode set but no socket, so null can arrive here.
    if (!m_pSocket)
        return FALSE;
    LPCSTR address = strcmp(lpszTarget, "*") == 0 ? static_cast<LPCSTR>(m_strBroadcastAddress) : lpszTarget;
    return m_pSocket->SendTo(pMessage, static_cast<int>(cbMessage), m_nDestinationPort, address) != SOCKET_ERROR;
}

MsMessage *CMailslot::ReadMailslot()
{
    if (m_hMailslot == INVALID_HANDLE_VALUE)
        return nullptr;
    DWORD next = MAILSLOT_NO_MESSAGE;
    if (!::GetMailslotInfo(m_hMailslot, nullptr, &next, nullptr, nullptr) || next == MAILSLOT_NO_MESSAGE)
        return nullptr;
    // Allocated as bytes because FreeMsMessage deletes a BYTE array. An empty message still gets a
    // one-byte buffer and a read, then fails the length check.
    BYTE *bytes = new BYTE[next ? next : 1];
    DWORD read = 0;
    const BOOL ok = ::ReadFile(m_hMailslot, bytes, next, &read, nullptr);
    if (ok && read == next && next < MsMailslotLimit && IsUsableMsMessage(bytes, read))
        return reinterpret_cast<MsMessage *>(bytes);
    delete[] bytes;
    return nullptr;
}

void CMailslot::PollMailslot()
{
    // Does nothing in the other modes, where messages arrive by event or not at all.
    if (m_nMode != modeMailslot || !m_pReceiver)
        return;
    while (MsMessage *message = ReadMailslot()) {
        m_pReceiver->OnMessage(message, nullptr);
        FreeMsMessage(message);
    }
}

BOOL CMailslot::OnReceive(CDataSocket *pSocket)
{
    // 17 bytes of fields, 15 of name and the zero make 33.
    BYTE buffer[MsMaximumDatagram];
    CString address;
    UINT port = 0;
    // Data is waiting: this receive does not wait. A longer datagram fails
    // to fit and is dropped.
    int n = pSocket->ReceiveFrom(buffer, sizeof buffer, address, port);
    if (n != SOCKET_ERROR && m_pReceiver && IsUsableMsMessage(buffer, static_cast<DWORD>(n)))
        m_pReceiver->OnMessage(reinterpret_cast<const MsMessage *>(buffer), address);
    // A dropped datagram counts as handled too: it has been taken off the socket.
    return TRUE;
}
