// The progress pages of the wizard's runs. Each one runs its step of the
// migration when the user presses Next: prepare and fill on the old
// computer, serve, snapshot and unload on the new one, and undo. Every step
// goes through the project's transfers (IWizTransfers); the network's and
// the cable's calling ends are the application's network object and port
// list.
#pragma once

#include "app/wizard/TolvaWizPageProgress.h"
#include "app/wizard/WizNNInProgress.h"
#include "app/wizard/WizNPInProgress.h"
#include "app/wizard/WizardRes.h"

#define TOV_WIZ_PROGRESS_PAGE(theClass, nIDTemplate, nIDHeaderBitmap)        \
    class theClass : public CTolvaWizPageProgress {                          \
    public:                                                                  \
        theClass() : CTolvaWizPageProgress(nIDTemplate, nIDHeaderBitmap) {} \
        BOOL RunStep() override;                                             \
    };

// The old computer.
TOV_WIZ_PROGRESS_PAGE(CWizONInProgressPrepare, IDD_WIZ_ON_PREPARE, IDB_WIZ_OLD_NETWORK)
TOV_WIZ_PROGRESS_PAGE(CWizOFInProgressPrepare, IDD_WIZ_OF_PREPARE, IDB_WIZ_OLD_FILES)
TOV_WIZ_PROGRESS_PAGE(CWizOFInProgressFill, IDD_WIZ_OF_FILL, IDB_WIZ_OLD_FILES)
TOV_WIZ_PROGRESS_PAGE(CWizOPInProgressPrepare, IDD_WIZ_OP_PREPARE, IDB_WIZ_OLD_CABLE)
// The new computer's files, and undo.
TOV_WIZ_PROGRESS_PAGE(CWizNFInProgressSnapshot, IDD_WIZ_NF_SNAPSHOT, IDB_WIZ_NEW_FILES)
TOV_WIZ_PROGRESS_PAGE(CWizNFInProgressUnload, IDD_WIZ_NF_UNLOAD, IDB_WIZ_NEW_FILES)
TOV_WIZ_PROGRESS_PAGE(CWizUndoInProgress, IDD_WIZ_UNDO_PROGRESS, IDB_WIZ_UNDO_PROGRESS)

#undef TOV_WIZ_PROGRESS_PAGE

class CParallelPort;

// The fills that send the van to the new computer: a van transfer that
// began and failed leads to "Migration Canceled" in place of the rest of
// the run.
class CWizVanTransferPage : public CTolvaWizPageProgress {
public:
    CWizVanTransferPage(UINT nIDTemplate, UINT nIDHeaderBitmap) : CTolvaWizPageProgress(nIDTemplate, nIDHeaderBitmap)
    {
    }
    BOOL RunStep() override;
    BOOL HasVanFailed() const { return m_bVanFailed; }

protected:
    // Connects, runs the transfer, disconnects: the result of the transfer.
    virtual BOOL ConnectAndFill() = 0;

    BOOL m_bVanFailed = FALSE;
};

class CWizONInProgressFill : public CWizVanTransferPage {
public:
    CWizONInProgressFill() : CWizVanTransferPage(IDD_WIZ_ON_FILL, IDB_WIZ_OLD_NETWORK) {}

protected:
    BOOL ConnectAndFill() override;
    // On the command connection: 'U' and the van.
    BOOL FillOverNetwork();
};

class CWizOPInProgressFill : public CWizVanTransferPage {
public:
    CWizOPInProgressFill() : CWizVanTransferPage(IDD_WIZ_OP_FILL, IDB_WIZ_OLD_CABLE) {}

protected:
    BOOL ConnectAndFill() override;
    // On the open port: 'U' and the van.
    BOOL FillOverCable(CParallelPort *pPort);
};
