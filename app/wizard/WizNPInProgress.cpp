/*
 * Answers the old computer's commands over the cable in one blocking loop. RunStep opens the
 * chosen port and hands it to ServeCable, which wraps it as a line for ServeLine. That loop polls
 * for a caller, passes each command to ServeCommand and stops on completion, failure or the user's
 * wish. m_nState fixes the order of the commands, and m_bFailed marks failures at the van, which
 * lead to the failed page.
 */
#include "app/wizard/WizNPInProgress.h"

#include "app/wizard/Wizard.h"
#include "app/wizard/WizardHost.h"
#include "channels/parallel/ParallelPort.h"
#include "channels/parallel/PortCommand.h"

IMPLEMENT_DYNAMIC(CWizNPInProgress, CTolvaWizPageProgress)

BOOL CWizPortLine::WaitForCaller()
{
    return m_pPort->WaitForCaller();
}

BOOL CWizPortLine::ReceiveCommand(CPortCommand &command)
{
    return m_pPort->ReceiveCommand(command);
}

BOOL CWizPortLine::SendReply(BOOL bAccept)
{
    return m_pPort->SendReply(bAccept);
}

BOOL CWizPortLine::AnswerIdentify()
{
    BOOL agreed = FALSE;
    // Only whether the exchange went through is returned; the agreed value is not passed on.
    return m_pPort->AnswerIdentify(agreed);
}

BOOL CWizNPInProgress::RunStep()
{
    m_bFailed = FALSE;
    SetActionTextId(IDS_WIZ_WAITING_CONNECTION);
    Transfers().CloseAll();
    BOOL ok = RunOnChosenPort([this](CParallelPort *port) { return ServeCable(port); });
    CWizard *wizard = GetWizard();
    // m_bFailed is set only for a refused or failed unload. That case returns TRUE with the failed
    // page appended; an earlier failure, such as in the snapshot, returns the port run's own
    // result.
    if (m_bFailed && wizard) {
        wizard->AppendFailedPage(wizard->m_nFailed);
        return TRUE;
    }
    return ok;
}

BOOL CWizNPInProgress::ServeCable(CParallelPort *pPort)
{
    CWizPortLine line(pPort);
    return ServeLine(line);
}

BOOL CWizNPInProgress::ServeLine(CWizCableLine &line)
{
    SetActionTextId(IDS_WIZ_WAITING_SNAPSHOT);
    // Each run starts over here, so a snapshot served in an earlier run does not let a van in.
    m_nState = stateWaitingSnapshot;
    while (IsContinuing()) {
        if (line.WaitForCaller()) {
            CPortCommand command;
            Served served = line.ReceiveCommand(command) ? ServeCommand(line, command) : servedFailed;
            if (served == servedComplete)
                return TRUE;
            if (served == servedFailed) {
                SetActionTextId(IDS_WIZ_MOVE_FAILED);
                return FALSE;
            }
        }
        // Reached when no caller came and also after a served command, so the window keeps
        // handling messages and a stop can be noticed.
        PumpIfDue();
    }
    // Stopped: the user knows why.
    return FALSE;
}

CWizNPInProgress::Served CWizNPInProgress::ServeCommand(CWizCableLine &line, const CPortCommand &command)
{
    // Only a well-formed command of the expected code is accepted.
    const BOOL wellFormed = command.IsWellFormed();
    // A malformed command is treated as code 0 and gets the refusal at the end, as does a known
    // command in the wrong state. For example, I, T, I, U runs through to completion, while U in
    // state 2 is refused at once.
    switch (wellFormed ? command.m_bCode : 0) {
    case CPortCommand::Identify:
        // Leaves the state alone, so identifying between the other commands does not disturb their
        // order.
        return line.SendReply(TRUE) && line.AnswerIdentify() ? servedNext : servedFailed;
    case CPortCommand::SendSnapshot:
        if (m_nState != stateWaitingSnapshot)
            break;
        // The acceptance goes out before the transfer takes over the port; if it cannot be sent,
        // no transfer starts.
        if (!line.SendReply(TRUE))
            return servedFailed;
        SetActionTextId(IDS_WIZ_TAKE_SNAPSHOT_STEP);
        if (!Transfers().StoreThisComputerToPort(line.GetPort()))
            return servedFailed;
        SetActionTextId(IDS_WIZ_WAITING_UNLOAD);
        m_nState = stateWaitingVan;
        return servedNext;
    case CPortCommand::UnloadVan:
        if (m_nState != stateWaitingVan)
            break;
        if (!Transfers().CanUnloadVan()) {
            // Set before the reply, whose result is not used: the step fails whether or not the
            // refusal gets through.
            m_bFailed = TRUE;
            line.SendReply(FALSE);
            return servedFailed;
        }
        if (!line.SendReply(TRUE))
            return servedFailed;
        SetActionTextId(IDS_WIZ_UNLOAD_VAN);
        if (!Transfers().UnloadVanFromPort(line.GetPort())) {
            m_bFailed = TRUE;
            return servedFailed;
        }
        Transfers().ReportUnloadResult();
        SetActionTextId(IDS_WIZ_MOVE_COMPLETE);
        m_nState = stateComplete;
        return servedComplete;
    default: break;
    }
    line.SendReply(FALSE);
    return servedFailed;
}
