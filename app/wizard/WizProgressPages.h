// The progress pages of the wizard's runs. Each one runs its step of the
// migration when the user presses Next: prepare and fill on the old
// computer, serve, snapshot and unload on the new one, and undo. Until the
// project and the channels are part of the program a step does nothing and
// reports no success, so the page stays.
#pragma once

#include "app/wizard/TolvaWizPageProgress.h"
#include "app/wizard/WizardRes.h"

#define TOV_WIZ_PROGRESS_PAGE(theClass, nIDTemplate, nIDHeaderBitmap)        \
    class theClass : public CTolvaWizPageProgress {                          \
    public:                                                                  \
        theClass() : CTolvaWizPageProgress(nIDTemplate, nIDHeaderBitmap) {} \
    };

// The old computer.
TOV_WIZ_PROGRESS_PAGE(CWizONInProgressPrepare, IDD_WIZ_ON_PREPARE, IDB_WIZ_OLD_NETWORK)
TOV_WIZ_PROGRESS_PAGE(CWizONInProgressFill, IDD_WIZ_ON_FILL, IDB_WIZ_OLD_NETWORK)
TOV_WIZ_PROGRESS_PAGE(CWizOFInProgressPrepare, IDD_WIZ_OF_PREPARE, IDB_WIZ_OLD_FILES)
TOV_WIZ_PROGRESS_PAGE(CWizOFInProgressFill, IDD_WIZ_OF_FILL, IDB_WIZ_OLD_FILES)
TOV_WIZ_PROGRESS_PAGE(CWizOPInProgressPrepare, IDD_WIZ_OP_PREPARE, IDB_WIZ_OLD_CABLE)
TOV_WIZ_PROGRESS_PAGE(CWizOPInProgressFill, IDD_WIZ_OP_FILL, IDB_WIZ_OLD_CABLE)
// The new computer, and undo.
TOV_WIZ_PROGRESS_PAGE(CWizNNInProgress, IDD_WIZ_NN_PROGRESS, IDB_WIZ_NEW_NETWORK)
TOV_WIZ_PROGRESS_PAGE(CWizNPInProgress, IDD_WIZ_NP_PROGRESS, IDB_WIZ_NEW_CABLE)
TOV_WIZ_PROGRESS_PAGE(CWizNFInProgressSnapshot, IDD_WIZ_NF_SNAPSHOT, IDB_WIZ_NEW_FILES)
TOV_WIZ_PROGRESS_PAGE(CWizNFInProgressUnload, IDD_WIZ_NF_UNLOAD, IDB_WIZ_NEW_FILES)
TOV_WIZ_PROGRESS_PAGE(CWizUndoInProgress, IDD_WIZ_UNDO_PROGRESS, IDB_WIZ_UNDO_PROGRESS)

#undef TOV_WIZ_PROGRESS_PAGE
