// For the network's tests: the program above the network played by a fake
// host (menus, this computer's name, the 'T' and 'U' transfers as the test
// sets them), an application with a main window that is shown and enabled
// until the test says otherwise, and connected pairs of data sockets on
// loopback. Header-only: only tests that link the network include it.
#pragma once

#include "channels/network/BrowseNetworkDialog.h"
#include "channels/network/DataSocket.h"
#include "channels/network/ListenSocket.h"
#include "channels/network/NetCallback.h"
#include "channels/network/Network.h"
#include "channels/network/NetworkRes.h"
#include "platform/framework/window/FrameworkWnd.h"
#include "tests/support/GuiDriver.h"
#include "tests/support/ScriptedPeer.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tov {

class FakeNetworkHost : public CNetworkHost {
public:
    BOOL IsMenuOpen() override { return menuOpen; }
    CString GetThisComputerName() override { return name.c_str(); }
    BOOL StoreThisComputer(CDataSocket *pSocket) override
    {
        ++stores;
        return store ? store(pSocket) : FALSE;
    }
    BOOL CanUnloadVan() override
    {
        ++unloadQuestions;
        return canUnload;
    }
    BOOL UnloadVanFromSocket(CDataSocket *pSocket) override
    {
        ++unloads;
        return unload ? unload(pSocket) : FALSE;
    }
    void ReportUnloadResult() override { ++reports; }

    BOOL menuOpen = FALSE;
    std::string name = "NEW-PC";
    std::function<BOOL(CDataSocket *)> store;
    std::function<BOOL(CDataSocket *)> unload;
    BOOL canUnload = TRUE;
    int stores = 0, unloads = 0, reports = 0, unloadQuestions = 0;
};

// An application whose main window is shown and enabled.
class NetworkApp {
public:
    explicit NetworkApp(const char *name) : m_app(name)
    {
        AfxWinInit(GetModuleHandleA(nullptr), nullptr, const_cast<LPSTR>(""), SW_SHOW);
        m_main.CreateEx(0, "STATIC", "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr);
        m_app.m_pMainWnd = &m_main;
    }
    ~NetworkApp()
    {
        m_app.m_pMainWnd = nullptr;
        m_main.DestroyWindow();
    }
    HWND Main() const { return m_main.m_hWnd; }

private:
    CWinApp m_app;
    CWnd m_main;
};

// Accepts what connects to a listener on loopback and keeps the last one.
class LoopbackListener : public CNetCallback {
public:
    LoopbackListener() : m_listen(this) {}
    bool Listen() { return m_listen.CreateAndListen(0, 5) != FALSE; }
    UINT Port() const { return static_cast<UINT>(m_listen.GetPort()); }
    BOOL OnAccept(CListenSocket *pSocket) override
    {
        ++accepted;
        last.reset(pSocket->AcceptConnection(callback));
        return TRUE;
    }

    CListenSocket m_listen;
    CNetCallback *callback = nullptr;
    std::unique_ptr<CDataSocket> last;
    int accepted = 0;
};

// A connected pair of data sockets on loopback.
struct SocketPair {
    explicit SocketPair(CNetCallback *clientCallback = nullptr, CNetCallback *serverCallback = nullptr)
        : client(new CDataSocket(clientCallback))
    {
        listener.callback = serverCallback;
        if (!listener.Listen() || !client->CreateAndConnect(0, "127.0.0.1", listener.Port()))
            return;
        PumpUntil([&] { return listener.last != nullptr; });
        server = std::move(listener.last);
    }
    bool Ok() const { return client && server; }

    LoopbackListener listener;
    std::unique_ptr<CDataSocket> client;
    std::unique_ptr<CDataSocket> server;
};

// The network object of a test on loopback: its datagrams come in on a free
// port and go to the scripted peer's (another free port), and "every
// computer" is loopback, never the real network.
class LoopbackNetwork {
public:
    explicit LoopbackNetwork(CNetworkHost *pHost)
        : m_nPort(FreeUdpPort()), m_nPeerPort(FreeUdpPort()), m_network(new CNetwork(m_nPort, 0, 0))
    {
        m_network->SetHost(pHost);
        m_bReady = AfxSocketInit() && m_network->Initialize();
        m_network->GetDiscovery().SetDestinationPort(m_nPeerPort);
        m_network->GetDiscovery().SetBroadcastAddress("127.0.0.1");
    }
    bool Ready() const { return m_bReady != FALSE; }
    CNetwork *operator->() const { return m_network.get(); }
    CNetwork &operator*() const { return *m_network; }
    // This computer's datagram port, and the peer's.
    UINT Port() const { return m_nPort; }
    UINT PeerPort() const { return m_nPeerPort; }

private:
    UINT m_nPort, m_nPeerPort;
    std::unique_ptr<CNetwork> m_network;
    BOOL m_bReady = FALSE;
};

// Presses Stop in the connection dialog once it shows the status text;
// a status that never shows fails the test.
inline void StopConnectionWhenShown(const std::string &status)
{
    PostAction([status] {
        HWND dialog = nullptr;
        EXPECT_TRUE(PumpUntil([&] {
            dialog = FindThreadWindow("Establishing Connection", false);
            return dialog && WindowText(GetDlgItem(dialog, IDC_NET_STATUS)) == status;
        })) << status;
        if (dialog)
            ClickButton(dialog, IDCANCEL);
    });
}

// The user of the network list (dialog 161): waits until a computer
// answered and a moment more for any other answer, notes every name listed,
// chooses the first and presses OK (Cancel when nobody answered). The
// dialog's result; the names go to *names, the choice is the dialog's
// m_strName and m_strAddress.
inline int ChooseFirstInNetworkList(CBrowseNetworkDialog &list, std::vector<std::string> *names)
{
    PostAction([names] {
        HWND h = FindThreadWindow("Network List", false);
        if (!h)
            return;
        HWND box = GetDlgItem(h, IDC_NET_LIST);
        PumpUntil([&] { return SendMessageA(box, LB_GETCOUNT, 0, 0) > 0; }, 30000);
        PumpUntil([] { return false; }, 500); // any second answer would be here by now
        for (int i = 0; i < SendMessageA(box, LB_GETCOUNT, 0, 0); ++i) {
            char text[64] = "";
            SendMessageA(box, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
            names->push_back(text);
        }
        SendMessageA(box, LB_SETCURSEL, 0, 0);
        ClickButton(h, names->empty() ? IDCANCEL : IDOK);
    });
    return static_cast<int>(list.DoModal());
}

} // namespace tov
