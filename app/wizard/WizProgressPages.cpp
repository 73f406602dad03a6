/*
 * Supplies the work that the old computer's pages, the new computer's file pages and the undo page
 * do on Next. The steps reach the project through Transfers() and take file names from other pages
 * of the wizard; the network and cable steps pass their work as a lambda to RunConnected or
 * RunOnChosenPort. Both van transfers share CWizVanTransferPage::RunStep, which sends a broken
 * transfer to the failure page. Other failures return 0, which keeps the user on the page.
 */
#include "app/wizard/WizProgressPages.h"

#include "app/wizard/Wizard.h"
#include "app/wizard/WizardHost.h"
#include "channels/network/Network.h"
#include "channels/parallel/ParallelPort.h"
#include "channels/parallel/PortCommand.h"
#include "engine/tasks/TasksRes.h"
#include "engine/tasks/services/ScreenSaverGuard.h"

// ---- the old computer: prepare

BOOL CWizONInProgressPrepare::RunStep()
{
    SetActionTextId(IDS_WIZ_CONNECTING);
    // The command connection lasts for the prepare only; the fill connects again.
    return RunConnected([this] { return PrepareOverNetwork(); });
}

BOOL CWizOFInProgressPrepare::RunStep()
{
    Transfers().CloseAll();
    SetActionTextId(IDS_WIZ_FILE_ADD_COMPUTER);
    CWizard *wizard = GetWizard();
    CMachine *other = wizard ? Transfers().AddMachineFromFile(wizard->m_ofSnapshot.m_strFileName) : nullptr;
    // Null stands for a missing wizard as well as for a file that could not be added; journals
    // need the other machine, so the step ends here.
    if (!other)
        return FALSE;
    SetActionTextId(IDS_WIZ_FILE_BUILD_JOURNALS);
    return BuildJournalsFor(other);
}

BOOL CWizOPInProgressPrepare::RunStep()
{
    SetActionTextId(IDS_WIZ_CONNECTING);
    return RunOnChosenPort([this](CParallelPort *port) { return PrepareOverCable(port); });
}

// ---- the old computer: fill

BOOL CWizOFInProgressFill::RunStep()
{
    CWizard *wizard = GetWizard();
    BOOL ok = wizard && Transfers().FillVanToFile(wizard->m_ofVan.m_strFileName);
    if (ok)
        Transfers().ReportFillResult();
    return ok;
}

BOOL CWizVanTransferPage::RunStep()
{
    // The flag describes this attempt only. Left over from an earlier one, it would send a good
    // transfer to the failure page.
    m_bVanFailed = FALSE;
    SetActionTextId(IDS_WIZ_CONNECTING);
    BOOL ok = ConnectAndFill();
    CWizard *wizard = GetWizard();
    if (m_bVanFailed && wizard) {
        // The failure page replaces the rest of the run, and TRUE lets Next move on to it. If the
        // attempt failed before the van began, the flag is still FALSE and the 0 returned below
        // keeps the page, so the user can try again.
        wizard->AppendFailedPage(wizard->m_onFailed);
        return TRUE;
    }
    return ok;
}

BOOL CWizONInProgressFill::ConnectAndFill()
{
    return RunConnected([this] { return FillOverNetwork(); });
}

BOOL CWizONInProgressFill::FillOverNetwork()
{
    CScreenSaverGuard screenSaverOff(TRUE);
    SetActionTextId(IDS_WIZ_TRANSFER_VAN);
    CNetwork *network = GetNetwork();
    CDataSocket *socket = network->OpenDataConnection(CPortCommand::UnloadVan);
    // No van data has been sent yet, so m_bVanFailed stays FALSE and the page stays.
    if (!socket) {
        AfxMessageBox(IDS_FILL_FAILED);
        return FALSE;
    }
    BOOL ok = Transfers().FillVanToSocket(socket);
    // Closed on success and on failure alike, and before the result is reported.
    network->CloseDataConnection(socket, ok);
    if (ok)
        Transfers().ReportFillResult();
    else
        m_bVanFailed = TRUE;
    return ok;
}

BOOL CWizOPInProgressFill::ConnectAndFill()
{
    return RunOnChosenPort([this](CParallelPort *port) { return FillOverCable(port); });
}

BOOL CWizOPInProgressFill::FillOverCable(CParallelPort *pPort)
{
    CScreenSaverGuard screenSaverOff(TRUE);
    SetActionTextId(IDS_WIZ_TRANSFER_VAN);
    // The command is sent only once the sync has succeeded. A failure of either leaves
    // m_bVanFailed FALSE, as the van has not begun.
    if (!pPort->SyncAsCaller() || !pPort->SendCommand(CPortCommand::UnloadVan, nullptr, 0)) {
        ReportUnlessStopped(IDS_FILL_FAILED);
        return FALSE;
    }
    if (!Transfers().FillVanToPort(pPort)) {
        m_bVanFailed = TRUE;
        return FALSE;
    }
    Transfers().ReportFillResult();
    return TRUE;
}

// ---- the new computer's files, and undo

BOOL CWizNFInProgressSnapshot::RunStep()
{
    SetActionTextId(IDS_WIZ_TAKE_SNAPSHOT);
    CWizard *wizard = GetWizard();
    // The name comes from the snapshot page, where CWizard's constructor presets it.
    return wizard && Transfers().StoreThisComputerToFile(wizard->m_nfSnapshot.m_strFileName);
}

BOOL CWizNFInProgressUnload::RunStep()
{
    Transfers().CloseAll();
    CWizard *wizard = GetWizard();
    BOOL ok = wizard && Transfers().UnloadVanFromFile(wizard->m_nfVan.m_strFileName);
    if (ok)
        Transfers().ReportUnloadResult();
    return ok;
}

BOOL CWizUndoInProgress::RunStep()
{
    Transfers().CloseAll();
    BOOL ok = Transfers().UndoMigration();
    if (ok)
        Transfers().ReportUndoResult();
    return ok;
}
