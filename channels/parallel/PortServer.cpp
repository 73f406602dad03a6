/*
 * Runs the serving end of a cable session as a loop of wait, receive and serve, so each command
 * comes after a new wait for a caller. A command is answered with one accept or refuse reply
 * before any data moves. Serve closes the port whichever way the loop ends.
 */
#include "channels/parallel/PortServer.h"

#include "channels/parallel/ParallelPort.h"
#include "channels/parallel/ParallelRes.h"
#include "channels/parallel/PortCommand.h"
#include "engine/tasks/services/ProgressBase.h"

CPortServer::CPortServer(CParallelPort *pPort, CPortServerHost &host) : m_pPort(pPort), m_host(host) {}

int CPortServer::Serve(CProgressBase *pSink)
{
    // The port may have no sink either, so each use below tests for null.
    CProgressBase *sink = pSink ? pSink : m_pPort->GetProgress();
    CString waiting, connected;
    waiting.LoadString(IDS_PORT_WAITING);
    connected.LoadString(IDS_PORT_CONNECTED);
    int end;
    for (;;) {
        if (sink && !sink->CheckContinue()) {
            end = endStopped;
            break;
        }
        if (sink)
            sink->SetText(waiting);
        if (!m_pPort->WaitForCaller()) {
            end = endNoCaller;
            break;
        }
        if (sink)
            sink->SetText(connected);
        CPortCommand command;
        if (!m_pPort->ReceiveCommand(command)) {
            // A Stop is no time-out: the user knows why it ended.
            if (!m_pPort->WasStopped())
                AfxMessageBox(IDS_PORT_COMMAND_TIMEOUT);
            end = endNoCommand;
            break;
        }
        if (!ServeCommand(command)) {
            end = endInvalidCommand;
            break;
        }
    }
    m_pPort->Close();
    return end;
}

BOOL CPortServer::ServeCommand(const CPortCommand &command)
{
    BOOL wellFormed = command.IsWellFormed();
    switch (command.m_bCode) {
    case CPortCommand::Identify: {
        BOOL agreed = FALSE;
        // The record follows only an acceptance that was sent. TRUE keeps the loop running even
        // after a refusal or a failed exchange.
        if (m_pPort->SendReply(wellFormed) && wellFormed)
            m_pPort->AnswerIdentify(agreed);
        return TRUE;
    }
    case CPortCommand::SendSnapshot:
        if (m_pPort->SendReply(wellFormed) && wellFormed)
            m_host.StoreThisComputer(m_pPort);
        return TRUE;
    case CPortCommand::UnloadVan: {
        // A second unload is refused while the first one's task exists.
        BOOL accept = wellFormed && m_host.CanUnloadVan();
        // The order matters: the van is received only after the acceptance went out, and the
        // result is reported only when the unload succeeded.
        if (m_pPort->SendReply(accept) && accept && m_host.UnloadVanFromPort(m_pPort))
            m_host.ReportUnloadResult();
        return TRUE;
    }
    default: {
        m_pPort->SendReply(FALSE);
        CString text;
        text.FormatMessage(IDS_PORT_INVALID_COMMAND, static_cast<int>(command.m_bCode));
        AfxMessageBox(text);
        return FALSE;
    }
    }
}
