/*
 * Turns the window messages that WSAAsyncSelect posts into handler calls on socket objects, and
 * wraps the Windows Sockets calls on their handles. A handle arrives through Socket, Attach or
 * Accept; Register enters it in the calling thread's table and asks for its events, and the
 * thread's message loop then carries each notification through WindowProc and Deliver to a
 * handler. Table and window are thread-local, so a socket must be registered, detached and closed
 * on one thread, and that thread must pump messages. The library must be started before a socket
 * is made. Cleanup after a failure saves the error code and sets it again.
 */
#include "platform/framework/sockets/AfxAsyncSocket.h"

#include "common/SystemCalls.h"

#include <map>
#include <vector>

IMPLEMENT_DYNAMIC(CAsyncSocket, CObject)

// The notification window of a thread and the sockets registered on it.
class CSocketNotifier {
public:
    struct Entry {
        CAsyncSocket *pSocket;
        UINT nMessage;
        UINT nInherited; // an accepted socket's events may still come under its listener's number
        // Tells this registration from a later one that reuses the same handle value; Deliver
        // compares it after a handler returns.
        DWORD dwSerial;
        int nDepth;      // handlers of this socket running on the stack
        // Notifications that came while nDepth was above 0, kept as raw lParam values so that they
        // can be posted again unchanged.
        std::vector<LPARAM> held;
    };

    static CSocketNotifier &ForThread();
    HWND Window();
    Entry *Find(SOCKET hSocket);
    UINT NextMessage();
    void Deliver(UINT nMessage, SOCKET hSocket, LPARAM lParam);

    // Erasing or adding other sockets leaves a pointer to an Entry valid, as std::map does not
    // move its nodes. Only erasing the socket's own entry invalidates it.
    std::map<SOCKET, Entry> m_entries;
    DWORD m_dwNextSerial = 1;

private:
    static LRESULT CALLBACK WindowProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam);
    static BOOL ConditionHolds(SOCKET hSocket);
    static void Call(CAsyncSocket *pSocket, long lEvent, int nError);

    HWND m_hWnd = nullptr;
    UINT m_nNext = 0;
};

namespace {

// Each socket has its own message number in this range, so that a late
// notification of a closed socket never reaches a new socket that got the
// same handle.
const UINT FirstMessage = WM_APP + 0x2000;
const UINT MessageCount = 0x1000;
const char WindowClass[] = "TovanelSocketNotify";

// Never destroyed: a thread's state outlives its sockets (a thread that
// ends takes its window with it).
thread_local CSocketNotifier *t_pNotifier = nullptr;

// The address of a host (null: the one given) at the port; FALSE, with
// WSAEINVAL, when the host does not resolve.
BOOL MakeSockAddr(SOCKADDR_IN &addr, LPCSTR lpszHost, u_long defaultHost, UINT nPort)
{
    // The default comes in host byte order and is swapped here, while ResolveAddress already
    // writes network order.
    in_addr host;
    host.s_addr = htonl(defaultHost);
    if (lpszHost && !CAsyncSocket::ResolveAddress(lpszHost, &host)) {
        WSASetLastError(WSAEINVAL);
        return FALSE;
    }
    memset(&addr, 0, sizeof addr);
    addr.sin_family = AF_INET;
    addr.sin_addr = host;
    // Only the low 16 bits of the port survive the cast: 65616 would become 80.
    addr.sin_port = htons(static_cast<u_short>(nPort));
    return TRUE;
}

// The dotted address and port that getpeername or getsockname gives.
BOOL NameOf(int(PASCAL *pfnName)(SOCKET, sockaddr *, int *), SOCKET hSocket, CString &rAddress, UINT &rPort)
{
    SOCKADDR_IN addr = {};
    int len = sizeof addr;
    // On failure both results keep the values the caller gave them.
    if (pfnName(hSocket, reinterpret_cast<SOCKADDR *>(&addr), &len) == SOCKET_ERROR)
        return FALSE;
    rAddress = inet_ntoa(addr.sin_addr);
    rPort = ntohs(addr.sin_port);
    return TRUE;
}

} // namespace

CSocketNotifier &CSocketNotifier::ForThread()
{
    if (!t_pNotifier)
        t_pNotifier = new CSocketNotifier;
    return *t_pNotifier;
}

HWND CSocketNotifier::Window()
{
    // The window is made on first use and made anew if it has been destroyed since.
    if (m_hWnd && IsWindow(m_hWnd))
        return m_hWnd;
    HINSTANCE hInstance = GetModuleHandleA(nullptr);
    WNDCLASSA wc = {};
    // A window class belongs to the whole process, so only the first thread to get here registers
    // it; later threads find it and just create their window.
    if (!GetClassInfoA(hInstance, WindowClass, &wc)) {
        wc.lpfnWndProc = &CSocketNotifier::WindowProc;
        wc.hInstance = hInstance;
        wc.lpszClassName = WindowClass;
        RegisterClassA(&wc);
    }
    // A message-only window: no top-level enumeration ever sees it.
    m_hWnd = CreateWindowExA(0, WindowClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, hInstance, nullptr);
    return m_hWnd;
}

CSocketNotifier::Entry *CSocketNotifier::Find(SOCKET hSocket)
{
    auto it = m_entries.find(hSocket);
    return it == m_entries.end() ? nullptr : &it->second;
}

UINT CSocketNotifier::NextMessage()
{
    // The counter runs on through the range instead of restarting at the lowest free number, so a
    // number just given up is reused as late as possible. After 0xAFFF (counter 4095) comes 0xA000
    // again (4096 % 4096 = 0). One full round without a free number returns 0, which Register
    // treats as failure.
    for (UINT tries = 0; tries < MessageCount; ++tries) {
        UINT message = FirstMessage + (m_nNext++ % MessageCount);
        bool used = false;
        for (const auto &e : m_entries)
            used = used || e.second.nMessage == message;
        if (!used)
            return message;
    }
    return 0;
}

LRESULT CALLBACK CSocketNotifier::WindowProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    if (nMessage >= FirstMessage && nMessage < FirstMessage + MessageCount) {
        ForThread().Deliver(nMessage, static_cast<SOCKET>(wParam), lParam);
        return 0;
    }
    return DefWindowProcA(hWnd, nMessage, wParam, lParam);
}

// A read or accept notification that waited in the queue may be out of date:
// a blocking call can have taken the data or the connection meanwhile.
// Delivering it then would make a handler wait for nothing.
BOOL CSocketNotifier::ConditionHolds(SOCKET hSocket)
{
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(hSocket, &readable);
    timeval now = {0, 0};
    // The zero timeout makes select a poll. A listener counts as readable when a connection waits,
    // and a stream also when the peer has closed it. An error from select is not 1 either, so the
    // notification is then dropped.
    return select(0, &readable, nullptr, nullptr, &now) == 1;
}

void CSocketNotifier::Call(CAsyncSocket *pSocket, long lEvent, int nError)
{
    // A notification carries one event bit, never a combination, so a plain switch is enough.
    switch (lEvent) {
    case FD_READ: pSocket->OnReceive(nError); break;
    case FD_WRITE: pSocket->OnSend(nError); break;
    case FD_OOB: pSocket->OnOutOfBandData(nError); break;
    case FD_ACCEPT: pSocket->OnAccept(nError); break;
    case FD_CONNECT: pSocket->OnConnect(nError); break;
    case FD_CLOSE: pSocket->OnClose(nError); break;
    default: break;
    }
}

void CSocketNotifier::Deliver(UINT nMessage, SOCKET hSocket, LPARAM lParam)
{
    Entry *e = Find(hSocket);
    // Messages still queued for a closed socket end here: its entry is gone, or the handle now
    // belongs to a registration with another number. An nInherited of 0 matches nothing, as the
    // numbers handed out start at 0xA000.
    if (!e || (nMessage != e->nMessage && nMessage != e->nInherited))
        return;
    const long event = WSAGETSELECTEVENT(lParam);
    const int error = WSAGETSELECTERROR(lParam);
    CAsyncSocket *socket = e->pSocket;
    // The blocking call is asked before the depth check because it may itself run inside a handler
    // of this socket. If the event were held back first, that call would wait for something that
    // is only posted after it returns.
    if (socket->OnBlockingNotification(event, error))
        return;
    if (e->nDepth > 0) {
        e->held.push_back(lParam);
        return;
    }
    // Only error-free read and accept events are polled; one that carries an error must reach the
    // handler whatever the socket's state.
    if ((event == FD_READ || event == FD_ACCEPT) && error == 0 && !ConditionHolds(hSocket))
        return;
    // Copied before the call, since the handler can erase the entry and leave e dangling. If it
    // closes the socket and registers a new one that gets the same handle, Find succeeds again but
    // the serial differs, and the new entry's depth must not be touched.
    const DWORD serial = e->dwSerial;
    ++e->nDepth;
    Call(socket, event, error);
    // The handler may have closed or deleted the socket.
    e = Find(hSocket);
    if (!e || e->dwSerial != serial)
        return;
    // Held events are posted rather than called directly, so each passes through Deliver afresh
    // and a stale read is dropped there. Posting does not dispatch anything, so the list cannot
    // change during the loop.
    if (--e->nDepth == 0 && !e->held.empty()) {
        for (LPARAM held : e->held)
            PostMessageA(m_hWnd, e->nMessage, static_cast<WPARAM>(hSocket), held);
        e->held.clear();
    }
}

// ----- CAsyncSocket

CAsyncSocket::CAsyncSocket() : m_hSocket(INVALID_SOCKET), m_nMessage(0) {}

CAsyncSocket::~CAsyncSocket()
{
    // Virtual calls in a destructor do not reach a derived class, so an override of Close is not
    // run from here.
    if (m_hSocket != INVALID_SOCKET)
        CAsyncSocket::Close();
}

// Needs m_hSocket set already, as it is the key of the entry. WSAAsyncSelect also switches the
// socket to non-blocking mode, which is why the transfer calls return at once.
BOOL CAsyncSocket::Register(long lEvent, UINT nInheritedMessage)
{
    CSocketNotifier &notifier = CSocketNotifier::ForThread();
    HWND hWnd = notifier.Window();
    UINT message = notifier.NextMessage();
    if (!hWnd || !message) {
        WSASetLastError(WSAENOBUFS);
        return FALSE;
    }
    CSocketNotifier::Entry entry = {this, message, nInheritedMessage, notifier.m_dwNextSerial++, 0, {}};
    // Replaces an entry already stored under this handle, including its held events and depth.
    notifier.m_entries[m_hSocket] = entry;
    m_nMessage = message;
    if (WSAAsyncSelect(m_hSocket, hWnd, message, lEvent) == SOCKET_ERROR) {
        // Unregister comes between the failure and the return, so the code is kept aside for the
        // caller.
        int error = WSAGetLastError();
        Unregister();
        WSASetLastError(error);
        return FALSE;
    }
    return TRUE;
}

void CAsyncSocket::Unregister()
{
    CSocketNotifier &notifier = CSocketNotifier::ForThread();
    CSocketNotifier::Entry *e = notifier.Find(m_hSocket);
    // The entry is erased only if it still names this object; another object may have registered
    // the same handle since.
    if (e && e->pSocket == this)
        notifier.m_entries.erase(m_hSocket);
    m_nMessage = 0;
}

BOOL CAsyncSocket::Socket(int nSocketType, long lEvent, int nProtocolType, int nAddressFormat)
{
    SOCKET s = socket(nAddressFormat, nSocketType, nProtocolType);
    if (s == INVALID_SOCKET)
        return FALSE;
    if (!Attach(s, lEvent)) {
        int error = WSAGetLastError();
        closesocket(s);
        // Attach has already stored the handle. Left in place, it would be closed a second time by
        // the destructor.
        m_hSocket = INVALID_SOCKET;
        WSASetLastError(error);
        return FALSE;
    }
    return TRUE;
}

BOOL CAsyncSocket::Create(UINT nSocketPort, int nSocketType, long lEvent, LPCSTR lpszSocketAddress)
{
    if (!Socket(nSocketType, lEvent))
        return FALSE;
    if (Bind(nSocketPort, lpszSocketAddress))
        return TRUE;
    int error = WSAGetLastError();
    Close();
    WSASetLastError(error);
    return FALSE;
}

BOOL CAsyncSocket::Attach(SOCKET hSocket, long lEvent)
{
    if (hSocket == INVALID_SOCKET)
        return FALSE;
    m_hSocket = hSocket;
    return Register(lEvent, 0);
}

SOCKET CAsyncSocket::Detach()
{
    SOCKET s = m_hSocket;
    if (s != INVALID_SOCKET) {
        // An event mask of 0 cancels the notifications, and removing the entry makes Deliver drop
        // those already queued. The handle stays open and non-blocking for its new owner.
        WSAAsyncSelect(s, CSocketNotifier::ForThread().Window(), 0, 0);
        Unregister();
    }
    m_hSocket = INVALID_SOCKET;
    return s;
}

BOOL CAsyncSocket::AsyncSelect(long lEvent)
{
    // The new mask replaces the old one instead of adding to it: asking for FD_READ alone ends
    // FD_WRITE and all others.
    return WSAAsyncSelect(m_hSocket, CSocketNotifier::ForThread().Window(), m_nMessage, lEvent) != SOCKET_ERROR;
}

BOOL CAsyncSocket::Bind(UINT nSocketPort, LPCSTR lpszSocketAddress)
{
    SOCKADDR_IN addr;
    // An empty address is turned into null here, so that it means any local address instead of
    // failing to resolve.
    if (!MakeSockAddr(addr, lpszSocketAddress && *lpszSocketAddress ? lpszSocketAddress : nullptr, INADDR_ANY,
                      nSocketPort))
        return FALSE;
    return Bind(reinterpret_cast<SOCKADDR *>(&addr), sizeof addr);
}

BOOL CAsyncSocket::Bind(const SOCKADDR *lpSockAddr, int nSockAddrLen)
{
    return bind(m_hSocket, lpSockAddr, nSockAddrLen) != SOCKET_ERROR;
}

BOOL CAsyncSocket::Listen(int nConnectionBacklog)
{
    return listen(m_hSocket, nConnectionBacklog) != SOCKET_ERROR;
}

BOOL CAsyncSocket::Accept(CAsyncSocket &rConnectedSocket, SOCKADDR *lpSockAddr, int *lpSockAddrLen)
{
    SOCKET s = accept(m_hSocket, lpSockAddr, lpSockAddrLen);
    if (s == INVALID_SOCKET)
        return FALSE;
    // The handle is overwritten without closing an earlier one, so the object passed in must not
    // own a socket.
    rConnectedSocket.m_hSocket = s;
    // Windows gives an accepted socket its listener's message number and events until it selects
    // its own. A notification posted in between carries the new handle under the listener's
    // number, and passing m_nMessage lets Deliver accept it.
    if (!rConnectedSocket.Register(AFX_SOCKET_ALL_EVENTS, m_nMessage)) {
        int error = WSAGetLastError();
        closesocket(s);
        rConnectedSocket.m_hSocket = INVALID_SOCKET;
        WSASetLastError(error);
        return FALSE;
    }
    return TRUE;
}

BOOL CAsyncSocket::ResolveAddress(LPCSTR lpszHost, in_addr *pAddress)
{
    if (!lpszHost || !*lpszHost)
        return FALSE;
    unsigned long a = inet_addr(lpszHost);
    if (a != INADDR_NONE || strcmp(lpszHost, "255.255.255.255") == 0) {
        pAddress->s_addr = a;
        return TRUE;
    }
    // The lookup blocks the thread until it is answered. Only the first IPv4 address is used, and
    // it is copied out because the hostent belongs to the socket library.
    hostent *h = gethostbyname(lpszHost);
    if (!h || h->h_addrtype != AF_INET || !h->h_addr_list || !h->h_addr_list[0])
        return FALSE;
    memcpy(pAddress, h->h_addr_list[0], sizeof *pAddress);
    return TRUE;
}

BOOL CAsyncSocket::Connect(LPCSTR lpszHostAddress, UINT nHostPort)
{
    SOCKADDR_IN addr;
    // The pointer passed on is never null, so the INADDR_ANY default is not used here: a
    // connection needs a host that resolves.
    if (!MakeSockAddr(addr, lpszHostAddress ? lpszHostAddress : "", INADDR_ANY, nHostPort))
        return FALSE;
    return Connect(reinterpret_cast<SOCKADDR *>(&addr), sizeof addr);
}

BOOL CAsyncSocket::Connect(const SOCKADDR *lpSockAddr, int nSockAddrLen)
{
    return ConnectHelper(lpSockAddr, nSockAddrLen);
}

// Both Connect overloads end here, so a derived class can change the connecting step in one place.
// On a non-blocking socket, FALSE with WSAEWOULDBLOCK means that the attempt is under way; its
// outcome comes through OnConnect.
BOOL CAsyncSocket::ConnectHelper(const SOCKADDR *lpSockAddr, int nSockAddrLen)
{
    return connect(m_hSocket, lpSockAddr, nSockAddrLen) != SOCKET_ERROR;
}

void CAsyncSocket::Close()
{
    if (m_hSocket == INVALID_SOCKET)
        return;
    SOCKET s = m_hSocket;
    // Unregister looks the entry up by m_hSocket, so it must run before the member is cleared. The
    // handle is closed last, once no entry refers to it, and a second Close returns at the top.
    Unregister();
    m_hSocket = INVALID_SOCKET;
    closesocket(s);
}

BOOL CAsyncSocket::ShutDown(int nHow)
{
    return shutdown(m_hSocket, nHow) != SOCKET_ERROR;
}

int CAsyncSocket::Receive(void *lpBuf, int nBufLen, int nFlags)
{
    return recv(m_hSocket, static_cast<char *>(lpBuf), nBufLen, nFlags);
}

int CAsyncSocket::Send(const void *lpBuf, int nBufLen, int nFlags)
{
    return send(m_hSocket, static_cast<const char *>(lpBuf), nBufLen, nFlags);
}

int CAsyncSocket::ReceiveFrom(void *lpBuf, int nBufLen, SOCKADDR *lpSockAddr, int *lpSockAddrLen, int nFlags)
{
    return recvfrom(m_hSocket, static_cast<char *>(lpBuf), nBufLen, nFlags, lpSockAddr, lpSockAddrLen);
}

int CAsyncSocket::ReceiveFrom(void *lpBuf, int nBufLen, CString &rSocketAddress, UINT &rSocketPort, int nFlags)
{
    SOCKADDR_IN addr = {};
    int len = sizeof addr;
    int n = ReceiveFrom(lpBuf, nBufLen, reinterpret_cast<SOCKADDR *>(&addr), &len, nFlags);
    // The sender's address and port are written only when a datagram was received.
    if (n != SOCKET_ERROR) {
        rSocketAddress = inet_ntoa(addr.sin_addr);
        rSocketPort = ntohs(addr.sin_port);
    }
    return n;
}

int CAsyncSocket::SendTo(const void *lpBuf, int nBufLen, const SOCKADDR *lpSockAddr, int nSockAddrLen, int nFlags)
{
    return sendto(m_hSocket, static_cast<const char *>(lpBuf), nBufLen, nFlags, lpSockAddr, nSockAddrLen);
}

int CAsyncSocket::SendTo(const void *lpBuf, int nBufLen, UINT nHostPort, LPCSTR lpszHostAddress, int nFlags)
{
    SOCKADDR_IN addr;
    if (!MakeSockAddr(addr, lpszHostAddress, INADDR_BROADCAST, nHostPort))
        return SOCKET_ERROR;
    return SendTo(lpBuf, nBufLen, reinterpret_cast<SOCKADDR *>(&addr), sizeof addr, nFlags);
}

BOOL CAsyncSocket::GetPeerName(SOCKADDR *lpSockAddr, int *lpSockAddrLen) const
{
    return getpeername(m_hSocket, lpSockAddr, lpSockAddrLen) != SOCKET_ERROR;
}

BOOL CAsyncSocket::GetPeerName(CString &rPeerAddress, UINT &rPeerPort) const
{
    return NameOf(&getpeername, m_hSocket, rPeerAddress, rPeerPort);
}

BOOL CAsyncSocket::GetSockName(SOCKADDR *lpSockAddr, int *lpSockAddrLen) const
{
    return getsockname(m_hSocket, lpSockAddr, lpSockAddrLen) != SOCKET_ERROR;
}

BOOL CAsyncSocket::GetSockName(CString &rSocketAddress, UINT &rSocketPort) const
{
    return NameOf(&getsockname, m_hSocket, rSocketAddress, rSocketPort);
}

BOOL CAsyncSocket::SetSockOpt(int nOptionName, const void *lpOptionValue, int nOptionLen, int nLevel)
{
    return setsockopt(m_hSocket, nLevel, nOptionName, static_cast<const char *>(lpOptionValue), nOptionLen) !=
           SOCKET_ERROR;
}

BOOL CAsyncSocket::GetSockOpt(int nOptionName, void *lpOptionValue, int *lpOptionLen, int nLevel) const
{
    return getsockopt(m_hSocket, nLevel, nOptionName, static_cast<char *>(lpOptionValue), lpOptionLen) !=
           SOCKET_ERROR;
}

BOOL CAsyncSocket::IOCtl(long lCommand, DWORD *lpArgument)
{
    return ioctlsocket(m_hSocket, lCommand, reinterpret_cast<u_long *>(lpArgument)) != SOCKET_ERROR;
}

CAsyncSocket *CAsyncSocket::LookupHandle(SOCKET hSocket)
{
    // Sees only sockets registered on the calling thread; one that belongs to another thread gives
    // null.
    CSocketNotifier::Entry *e = CSocketNotifier::ForThread().Find(hSocket);
    return e ? e->pSocket : nullptr;
}

void CAsyncSocket::RepostNotification(long lEvent, int nErrorCode)
{
    if (m_hSocket == INVALID_SOCKET || !m_nMessage)
        return;
    // Packs the values as Windows does, event in the low word and error in the high word: FD_CLOSE
    // (0x20) with WSAECONNRESET (0x2746) gives 0x27460020. The message is queued, so the handler
    // runs later from the message loop and not inside this call.
    PostMessageA(CSocketNotifier::ForThread().Window(), m_nMessage, static_cast<WPARAM>(m_hSocket),
                 WSAMAKESELECTREPLY(lEvent, nErrorCode));
}

BOOL CAsyncSocket::OnBlockingNotification(long, int)
{
    return FALSE;
}

void CAsyncSocket::OnReceive(int) {}
void CAsyncSocket::OnSend(int) {}
void CAsyncSocket::OnOutOfBandData(int) {}
void CAsyncSocket::OnAccept(int) {}
void CAsyncSocket::OnConnect(int) {}
void CAsyncSocket::OnClose(int) {}

// ----- the library

namespace {
// atexit needs a plain function without a result, which WSACleanup is not.
void EndSockets()
{
    WSACleanup();
}
} // namespace

BOOL AfxSocketInit(WSADATA *lpwsaData)
{
    // An entry set in the SystemCalls table takes the place of the library's own WSAStartup.
    auto startup = SystemCalls().WSAStartup ? SystemCalls().WSAStartup : &::WSAStartup;
    WSADATA data;
    if (startup(MAKEWORD(1, 1), lpwsaData ? lpwsaData : &data) != 0)
        return FALSE;
    // Each start is matched by one end when the program ends.
    atexit(&EndSockets);
    return TRUE;
}
