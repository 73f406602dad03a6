/*
 * Fetches the other computer's snapshot and builds the moving journals from it. RunConnected and
 * RunOnChosenPort open a connection or a port, run the step they are given and close it again;
 * PrepareOverNetwork and PrepareOverCable rely on it being open. Both prepare functions close what
 * the transfers hold, add the other computer and end in BuildJournalsFor. The first failure ends
 * the sequence with FALSE.
 */
#include "app/wizard/TolvaWizPageProgress.h"

#include "app/wizard/Wizard.h"
#include "app/wizard/WizardHost.h"
#include "channels/network/Network.h"
#include "channels/parallel/ParallelPort.h"
#include "channels/parallel/ParallelPortList.h"
#include "channels/parallel/ParallelRes.h"
#include "channels/parallel/PortCommand.h"
#include "engine/archive/ArcArchive.h"
#include "engine/rules/RuleFiles.h"
#include "engine/rules/RuleSetRef.h"
#include "engine/rules/RulesRes.h"

IMPLEMENT_DYNAMIC(CTolvaWizPageProgress, CWizPageProgress)

CTolvaWizPageProgress::CTolvaWizPageProgress(UINT nIDTemplate, UINT nIDHeaderBitmap) : CWizPageProgress(nIDTemplate)
{
    m_nHeaderBitmap = nIDHeaderBitmap;
}

CWizard *CTolvaWizPageProgress::GetWizard()
{
    return dynamic_cast<CWizard *>(GetWizSheet());
}

void CTolvaWizPageProgress::UpdateProcessedText()
{
    CArcArchive *pArchive = GetArchive();
    // With no archive or no window the line keeps the text it has.
    if (!pArchive || !HasWindow())
        return;
    CString text;
    FormatSize(text, pArchive->GetByteCount());
    m_processed.SetWindowText(text);
}

IWizTransfers &CTolvaWizPageProgress::Transfers()
{
    // The host's pTransfers is dereferenced without a test, so it must be set before a step runs.
    return *GetWizardHost().pTransfers;
}

void CTolvaWizPageProgress::ReportUnlessStopped(UINT nIDText)
{
    // A step that fails because the user stopped it needs no message.
    if (IsContinuing())
        AfxMessageBox(nIDText);
}

BOOL CTolvaWizPageProgress::BuildMovingJournals(CMachine *pOther)
{
    CWizard *wizard = GetWizard();
    CString base;
    base.LoadString(IDS_RULESET_BASE);
    CRuleSetRef ref;
    // The base path goes in first; the chosen modifications are then applied to the same
    // reference.
    ref.SetBase(GetRuleSetFilePath(base));
    // A missing wizard is reported like modifications that could not be applied.
    if (!wizard || !wizard->m_migrationMods.ApplyModifications(ref)) {
        AfxMessageBox(IDS_RULESET_MISSING);
        return FALSE;
    }
    return Transfers().CreateFillTask(pOther, ref);
}

BOOL CTolvaWizPageProgress::BuildJournalsFor(CMachine *pOther)
{
    // The fill task comes first; if it is refused, CreateJournals is not called.
    return BuildMovingJournals(pOther) && Transfers().CreateJournals();
}

BOOL CTolvaWizPageProgress::PrepareOverNetwork()
{
    Transfers().CloseAll();
    SetActionTextId(IDS_WIZ_ADD_COMPUTER);
    CNetwork *network = GetNetwork();
    CDataSocket *socket = network ? network->OpenDataConnection(CPortCommand::SendSnapshot) : nullptr;
    // A null socket stands for a missing network as well as a failed opening, so network is valid
    // below this test.
    if (!socket) {
        AfxMessageBox(IDS_WIZ_CANNOT_LOAD_SNAPSHOT);
        return FALSE;
    }
    CMachine *other = Transfers().AddMachineFromSocket(socket);
    // The data connection is closed on both outcomes, before the result is tested; the second
    // argument tells whether the machine was added.
    network->CloseDataConnection(socket, other != nullptr);
    if (!other)
        return FALSE;
    SetActionTextId(IDS_WIZ_BUILD_JOURNALS);
    return BuildJournalsFor(other);
}

BOOL CTolvaWizPageProgress::PrepareOverCable(CParallelPort *pPort)
{
    Transfers().CloseAll();
    SetActionTextId(IDS_WIZ_ADD_COMPUTER);
    // The command is sent only if Connect succeeded. The user may have stopped either call, hence
    // the conditional message.
    if (!pPort->Connect() || !pPort->SendCommand(CPortCommand::SendSnapshot, nullptr, 0)) {
        ReportUnlessStopped(IDS_WIZ_CANNOT_LOAD_SNAPSHOT);
        return FALSE;
    }
    CMachine *other = Transfers().AddMachineFromPort(pPort);
    if (!other)
        return FALSE;
    SetActionTextId(IDS_WIZ_BUILD_JOURNALS);
    return BuildJournalsFor(other);
}

BOOL CTolvaWizPageProgress::RunOnChosenPort(const std::function<BOOL(CParallelPort *)> &step)
{
    CWizard *wizard = GetWizard();
    CParallelPortList *list = CParallelPortList::GetApplicationList();
    // The port stays null without a wizard, without a port list or when it cannot be opened; one
    // message covers all three.
    CParallelPort *port = wizard && list ? list->OpenPort(wizard->m_portQuery.m_nPort) : nullptr;
    if (!port) {
        AfxMessageBox(IDS_PORT_IN_USE);
        return FALSE;
    }
    // The result is kept so that the port is closed after a failed step too.
    BOOL ok = step(port);
    port->Close();
    return ok;
}

BOOL CTolvaWizPageProgress::RunConnected(const std::function<BOOL()> &step)
{
    CWizard *wizard = GetWizard();
    CNetwork *network = GetNetwork();
    // Both pointers are tested before the connection is tried, since its arguments are read
    // through the wizard.
    if (!wizard || !network ||
        !network->ConnectToComputer(wizard->m_onMachine.m_strComputerName, wizard->m_onMachine.GetConnectTarget())) {
        AfxMessageBox(IDS_WIZ_CANNOT_CONNECT);
        return FALSE;
    }
    // As with the port, the result waits until the connection is closed.
    BOOL ok = step();
    network->Disconnect();
    return ok;
}
