/*
 * Serves two command connections in turn from socket callbacks, with m_nState deciding which
 * connection or command is acceptable next. OnWizardNext starts the wait, OnPeerConnected takes
 * over a socket, and OnCommand runs the matching transfer. After the van, Next is posted so that
 * OnWizardNext can leave the page. m_bServing tells the close and stop handlers that a transfer is
 * on the stack, and a socket closed by the peer is parked in m_pClosedSocket until it can be
 * deleted.
 */
#include "app/wizard/WizNNInProgress.h"

#include "app/wizard/Wizard.h"
#include "app/wizard/WizardHost.h"
#include "app/wizard/WizardRes.h"
#include "channels/network/DataSocket.h"
#include "channels/parallel/PortCommand.h"

IMPLEMENT_DYNAMIC(CWizNNInProgress, CTolvaWizPageProgress)

namespace {

// WM_APP is 0x8000, so this is 0x8001, clear of the WM_USER range that window classes use for
// themselves.
const UINT WM_WIZ_RELEASE_CLOSED = WM_APP + 1;

} // namespace

BEGIN_MESSAGE_MAP(CWizNNInProgress, CTolvaWizPageProgress)
    ON_BN_CLICKED(IDC_WIZ_STOP, OnStop)
    ON_MESSAGE(WM_WIZ_RELEASE_CLOSED, OnReleaseClosed)
END_MESSAGE_MAP()

CWizNNInProgress::CWizNNInProgress()
    : CTolvaWizPageProgress(IDD_WIZ_NN_PROGRESS, IDB_WIZ_NEW_NETWORK), m_nState(stateIdle), m_bFailed(FALSE),
      m_bServing(FALSE), m_bPeerClosed(FALSE), m_pClosedSocket(nullptr)
{
}

CWizNNInProgress::~CWizNNInProgress()
{
    CNetwork *network = GetNetwork();
    // Another page may have registered since; only this page's own registration is withdrawn, so
    // that the network keeps no pointer to a destroyed page.
    if (network && network->GetWizardPage() == this)
        network->SetWizardPage(nullptr);
    CloseCommandConnection();
    delete m_pClosedSocket;
}

void CWizNNInProgress::DoDataExchange(CDataExchange *pDX)
{
    CTolvaWizPageProgress::DoDataExchange(pDX);
    // Clears the failure on every exchange, whether loading or saving.
    m_bFailed = FALSE;
}

// One button press has three meanings: after a failure it appends the failed page and moves on,
// after completion it moves on, and otherwise it starts listening and returns -1 to stay here. The
// qualified CWizPageBase calls bypass the progress page's own handling of Next.
LRESULT CWizNNInProgress::OnWizardNext()
{
    if (m_bFailed) {
        if (CWizard *wizard = GetWizard())
            wizard->AppendFailedPage(wizard->m_nFailed);
        return CWizPageBase::OnWizardNext();
    }
    if (m_nState == stateComplete)
        return CWizPageBase::OnWizardNext();
    BeginStep();
    SetActionTextId(IDS_WIZ_WAITING_CONNECTION);
    if (CNetwork *network = GetNetwork())
        network->SetWizardPage(this);
    m_nState = stateWaitingFirst;
    // Forgets the peer of an earlier run, so that any computer may make the first connection.
    m_strSnapshotPeer.Empty();
    Transfers().CloseAll();
    return -1;
}

void CWizNNInProgress::OnPeerConnected(CDataSocket *pCommandSocket, LPCSTR lpszPeerName, LPCSTR lpszPeer)
{
    (void)lpszPeerName;
    // One connection at a time, and the van comes from the computer that
    // took this computer's snapshot or from nobody: any other connection is
    // sent away.
    const BOOL first = m_nState == stateWaitingFirst;
    // The second connection must come from the same peer, ignoring case: after "PC1" took the
    // snapshot, "pc1" is accepted and "PC2" is not.
    const BOOL second = m_nState == stateWaitingSecond && m_strSnapshotPeer.CompareNoCase(lpszPeer) == 0;
    if (!pCommandSocket || m_pCommandSocket || !(first || second)) {
        if (CNetwork *network = GetNetwork())
            network->ForgetCommandSocket(pCommandSocket);
        // A turned-away socket is owned here too, so the network drops its record before the
        // delete.
        delete pCommandSocket;
        return;
    }
    // The parked socket need not wait for its message: when that arrives, it finds null and
    // deletes nothing.
    delete m_pClosedSocket;
    m_pClosedSocket = nullptr;
    m_pCommandSocket = pCommandSocket;
    m_strPeer = lpszPeer;
    m_bPeerClosed = FALSE;
    pCommandSocket->SetCallback(this);
    if (first) {
        m_strSnapshotPeer = lpszPeer;
        m_nState = stateWaitingSnapshot;
        SetActionTextId(IDS_WIZ_WAITING_SNAPSHOT);
    } else {
        m_nState = stateWaitingVan;
        SetActionTextId(IDS_WIZ_WAITING_UNLOAD);
    }
}

BOOL CWizNNInProgress::OpenCommandData()
{
    return CNetCmdDataCallback::OpenDataConnection();
}

BOOL CWizNNInProgress::CloseCommandData(BOOL bSucceeded)
{
    return CNetCmdDataCallback::CloseDataConnection(bSucceeded);
}

// A command that does not fit the state, or whose data connection fails to open, leaves served
// FALSE and ends the wait. ServeVan and RefuseVan return TRUE even when the move failed, because
// they have already ended it themselves.
BOOL CWizNNInProgress::OnCommand(BYTE bCommand)
{
    m_bServing = TRUE;
    BOOL served = FALSE;
    if (bCommand == CPortCommand::SendSnapshot && m_nState == stateWaitingSnapshot && OpenCommandData())
        served = ServeSnapshot();
    else if (bCommand == CPortCommand::UnloadVan && m_nState == stateWaitingVan)
        served = Transfers().CanUnloadVan() ? OpenCommandData() && ServeVan() : RefuseVan();
    if (!served)
        EndWait();
    m_bServing = FALSE;
    return TRUE;
}

BOOL CWizNNInProgress::ServeSnapshot()
{
    SetActionTextId(IDS_WIZ_TAKE_SNAPSHOT_STEP);
    BOOL ok = Transfers().StoreThisComputerToSocket(m_pDataSocket);
    // The call stands before "&& ok" so that the data connection is closed after a failed transfer
    // as well. The snapshot counts only if both went well: a stored snapshot with a failed close
    // still gives FALSE.
    ok = CloseCommandData(ok) && ok;
    CloseCommandConnection();
    if (!ok)
        return FALSE;
    SetActionTextId(IDS_WIZ_WAITING_UNLOAD);
    // The page stays registered with the network, so the old computer can connect again for its
    // van.
    m_nState = stateWaitingSecond;
    return TRUE;
}

BOOL CWizNNInProgress::ServeVan()
{
    SetActionTextId(IDS_WIZ_UNLOAD_VAN);
    BOOL ok = Transfers().UnloadVanFromSocket(m_pDataSocket);
    CloseCommandData(ok);
    CloseCommandConnection();
    if (ok) {
        Transfers().ReportUnloadResult();
        StopListening();
        // Must follow StopListening, which sets the state to idle. The posted Next looks for
        // stateComplete; finding idle, it would start a new wait.
        m_nState = stateComplete;
        SetActionTextId(IDS_WIZ_MOVE_COMPLETE);
    } else {
        EndWait();
        // Tells the posted Next to append the failed page, as the state is idle again by now.
        m_bFailed = TRUE;
    }
    PostNext();
    return TRUE;
}

// The project holds an unload task: the old computer is told no before its
// van comes, and the move has failed here.
BOOL CWizNNInProgress::RefuseVan()
{
    RefuseCommandData();
    CloseCommandConnection();
    EndWait();
    m_bFailed = TRUE;
    SetActionTextId(IDS_WIZ_MOVE_FAILED);
    PostNext();
    return TRUE;
}

void CWizNNInProgress::RefuseCommandData()
{
    CNetCmdDataCallback::RefuseDataConnection();
}

BOOL CWizNNInProgress::OnClose(CDataSocket *pSocket)
{
    if (!pSocket || pSocket != m_pCommandSocket)
        return FALSE;
    if (m_bServing) {
        // A transfer is on the stack and uses both connections: its data
        // socket fails now, and the transfer's own end cleans up.
        m_bPeerClosed = TRUE;
        if (m_pDataSocket)
            m_pDataSocket->Close();
        return TRUE;
    }
    // No transfer is running, so the data socket can go at once. The command socket is the one
    // notifying, so it is only released.
    delete m_pDataSocket;
    m_pDataSocket = nullptr;
    StopListening();
    ReleaseClosedConnection();
    return TRUE;
}

void CWizNNInProgress::ReleaseClosedConnection()
{
    CDataSocket *socket = m_pCommandSocket;
    m_pCommandSocket = nullptr;
    if (!socket)
        return;
    // Detached first, so the parked socket can no longer call this page.
    socket->SetCallback(nullptr);
    if (CNetwork *network = GetNetwork())
        network->ForgetCommandSocket(socket);
    delete m_pClosedSocket;
    m_pClosedSocket = socket;
    // Without a window no message can be posted; the socket then waits for the next connection or
    // the destructor.
    if (HasWindow())
        PostMessage(WM_WIZ_RELEASE_CLOSED);
}

LRESULT CWizNNInProgress::OnReleaseClosed(WPARAM, LPARAM)
{
    delete m_pClosedSocket;
    m_pClosedSocket = nullptr;
    return 0;
}

void CWizNNInProgress::OnStop()
{
    AskStop();
    // A running transfer is left to OnCommand, which ends the wait when the transfer returns with
    // failure. In the idle state there is no wait to end.
    if (!IsContinuing() && !m_bServing && m_nState != stateIdle)
        EndWait();
}

void CWizNNInProgress::StopListening()
{
    if (IsRunning())
        EndStep();
    if (CNetwork *network = GetNetwork()) {
        if (network->GetWizardPage() == this)
            network->SetWizardPage(nullptr);
    }
    m_nState = stateIdle;
}

void CWizNNInProgress::CloseCommandConnection()
{
    CDataSocket *socket = m_pCommandSocket;
    if (!socket)
        return;
    // The member is cleared before the delete, so it never points to a deleted socket and a second
    // call does nothing.
    m_pCommandSocket = nullptr;
    if (CNetwork *network = GetNetwork())
        network->ForgetCommandSocket(socket);
    delete socket;
}

void CWizNNInProgress::EndWait()
{
    // The text is chosen before StopListening resets the state. States 1 and 3 have no command
    // connection in progress and clear the text; the others report a failed move.
    if (m_nState == stateWaitingFirst || m_nState == stateWaitingSecond)
        SetActionText("");
    else
        SetActionTextId(IDS_WIZ_MOVE_FAILED);
    StopListening();
    CloseCommandConnection();
}

void CWizNNInProgress::PostNext()
{
    if (CWizBase *sheet = GetWizSheet())
        sheet->PostMessage(PSM_PRESSBUTTON, PSBTN_NEXT);
}
