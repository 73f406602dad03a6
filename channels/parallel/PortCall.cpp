/*
 * Runs one call from opening the port to closing it, and keeps the outcome for GetResult.
 * Connecting and sending the command happen inside a progress scope, which ends before the
 * transfer starts. Once the port is open, each path reaches the Close at the end.
 */
#include "channels/parallel/PortCall.h"

#include "channels/parallel/ParallelPortList.h"
#include "channels/parallel/ParallelRes.h"
#include "engine/tasks/services/ProgressScope.h"

CPortCall::CPortCall(CParallelPortList &list, int nPortIndex)
    : m_list(list), m_nPortIndex(nPortIndex), m_nResult(resultNoPort)
{
}

BOOL CPortCall::Run(BYTE bCommand, CPortTransfer &transfer)
{
    CParallelPort *port = m_list.OpenPort(m_nPortIndex);
    if (!port) {
        m_nResult = resultNoPort;
        AfxMessageBox(IDS_PORT_IN_USE);
        return FALSE;
    }
    BOOL result = FALSE;
    {
        CProgressScope scope(IDS_PORT_WAITING, nullptr, CProgressScope::modeSteps);
        scope.SetStepCount(1);
        // A wait window of the scope's own is not the current sink: the
        // port's waits keep it alive and see its Stop.
        BOOL ownWindow = scope.GetSink() && scope.GetSink() != GetCurrentProgress();
        if (ownWindow)
            port->SetProgress(scope.GetSink());
        BOOL connected = port->Connect() && port->SendCommand(bCommand, nullptr, 0);
        // A stop can show in the port or in the scope, so both are asked; a stopped call shows no
        // message.
        BOOL stopped = !connected && (port->WasStopped() || !scope.IsContinuing());
        // The sink belongs to the scope and the port outlives it, so the pointer must be taken
        // back here.
        if (ownWindow)
            port->SetProgress(nullptr);
        if (connected) {
            scope.End();
            result = transfer.TransferOverPort(port);
            m_nResult = result ? resultTransferred : resultTransferFailed;
        } else if (stopped) {
            m_nResult = resultStopped;
        } else {
            m_nResult = resultNotConnected;
            AfxMessageBox(IDS_PORT_CANNOT_CONNECT);
        }
    }
    port->Close();
    return result;
}
