/*
 * Collects answers to one broadcast query and lets the user pick a computer from them.
 * OnInitDialog opens the listener and sends the query, whose sequence number marks the answers
 * that belong to it. OnAccept parks each incoming connection in m_pending, and OnReceive reads one
 * answer from it, lists the name if it fits and drops the socket. DoDataExchange turns the
 * selection into m_strName and m_strAddress.
 */
#include "channels/network/BrowseNetworkDialog.h"

#include "channels/network/DataSocket.h"
#include "channels/network/ListenSocket.h"
#include "channels/network/Network.h"
#include "channels/network/NetworkRes.h"
#include "channels/network/SocketArchive.h"
#include "engine/archive/ArcArchive.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CBrowseNetworkDialog, CDialog)
    ON_LBN_SELCHANGE(IDC_NET_LIST, OnSelchangeList)
    ON_LBN_DBLCLK(IDC_NET_LIST, OnDblclkList)
END_MESSAGE_MAP()

CBrowseNetworkDialog::CBrowseNetworkDialog(CWnd *pParentWnd)
    : CDialog(IDD_NET_BROWSE, pParentWnd), m_pListen(nullptr), m_dwSequence(0)
{
}

CBrowseNetworkDialog::~CBrowseNetworkDialog()
{
    DeletePendingSockets();
    delete m_pListen;
}

void CBrowseNetworkDialog::DoDataExchange(CDataExchange *pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDOK, m_ok);
    DDX_Control(pDX, IDC_NET_LIST, m_list);
    DDX_LBString(pDX, IDC_NET_LIST, m_strName);
    if (pDX->m_bSaveAndValidate) {
        const int selected = m_list.GetCurSel();
        // The list index picks the address, so m_addresses and the list box must keep the same
        // order; no selection gives an empty address.
        m_strAddress = selected >= 0 && selected < m_addresses.GetSize() ? m_addresses[selected] : CString();
    }
}

BOOL CBrowseNetworkDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_ok.EnableWindow(FALSE);
    CNetwork *network = GetNetwork();
    m_pListen = new CListenSocket(this);
    // Without a listener or a sent query the list just stays empty.
    if (network && m_pListen->CreateAndListen(network->GetCommandPort(), 5))
        m_dwSequence = network->GetDiscovery().SendWhoIsThere("*", m_pListen->GetPort());
    return TRUE;
}

BOOL CBrowseNetworkDialog::OnAccept(CListenSocket *pSocket)
{
    if (pSocket != m_pListen)
        return TRUE;
    // The dialog owns the socket from here until OnReceive or DeletePendingSockets deletes it.
    if (CDataSocket *socket = m_pListen->AcceptConnection(this))
        m_pending.push_back(socket);
    return TRUE;
}

BOOL CBrowseNetworkDialog::OnReceive(CDataSocket *pSocket)
{
    auto it = std::find(m_pending.begin(), m_pending.end(), pSocket);
    if (it == m_pending.end())
        return TRUE;
    DWORD sequence = 0;
    CString name;
    try {
        CSocketArchive ar(pSocket, CArchive::load);
        ar >> sequence;
        ReadArcString(ar, name, MaxAnswerName);
    } catch (CException *e) {
        e->Delete();
        // The sequence may already have been read when the name fails, so an empty name is what
        // rejects the answer.
        name.Empty();
    }
    // A sequence of 0 means no query went out, so it matches nothing. The window is tested because
    // the dialog may have closed during the read, and a name already listed is not added twice.
    if (sequence == m_dwSequence && m_dwSequence != 0 && !name.IsEmpty() && m_list.m_hWnd &&
        m_list.FindStringExact(-1, name) == LB_ERR) {
        CString address;
        UINT port = 0;
        pSocket->GetPeerName(address, port);
        m_addresses.Add(address);
        m_list.AddString(name);
    }
    // The read waited and let other events in: find the socket again.
    it = std::find(m_pending.begin(), m_pending.end(), pSocket);
    if (it != m_pending.end()) {
        m_pending.erase(it);
        pSocket->Close();
        delete pSocket;
    }
    return TRUE;
}

void CBrowseNetworkDialog::OnSelchangeList()
{
    m_ok.EnableWindow(m_list.GetCurSel() != LB_ERR);
}

void CBrowseNetworkDialog::OnDblclkList()
{
    if (m_list.GetCurSel() != LB_ERR)
        OnOK();
}

void CBrowseNetworkDialog::OnOK()
{
    if (m_list.GetCurSel() == LB_ERR)
        return;
    CancelPendingReads();
    CDialog::OnOK();
}

void CBrowseNetworkDialog::OnCancel()
{
    CancelPendingReads();
    CDialog::OnCancel();
}

void CBrowseNetworkDialog::CancelPendingReads()
{
    for (CDataSocket *socket : m_pending)
        socket->CancelBlockingCall();
}

void CBrowseNetworkDialog::DeletePendingSockets()
{
    // The list is emptied first, so a callback during a delete finds no pending socket.
    std::vector<CDataSocket *> pending;
    pending.swap(m_pending);
    for (CDataSocket *socket : pending)
        delete socket;
}
