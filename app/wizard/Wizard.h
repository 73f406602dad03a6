// CWizard: the migration wizard. One modal sheet holds every page of every
// path as a member and shows the pages of the path the user is on: it starts
// with the welcome page and the first choice; each choice page removes the
// pages after itself on Next and appends the run of its choice. Pages reach
// each other's choices through the wizard. In the page classes' names O is
// the old computer and N the new one; after it N is the network, P the
// parallel cable, F files.
#pragma once

#include "app/wizard/WizBase.h"
#include "app/wizard/WizChecklistPages.h"
#include "app/wizard/WizChoicePages.h"
#include "app/wizard/WizEndPages.h"
#include "app/wizard/WizFilePages.h"
#include "app/wizard/WizMigrationMods.h"
#include "app/wizard/WizONMachine.h"
#include "app/wizard/WizOldReady.h"
#include "app/wizard/WizProgressPages.h"

#include <initializer_list>

class CWizard : public CWizBase {
    DECLARE_DYNAMIC(CWizard)
public:
    // The application's title as caption.
    explicit CWizard(LPCSTR pszCaption);
    ~CWizard() override;

    // The modal run, with the wizard marked as running for the Control
    // Center's prompts (app/controlcenter/WizardRunningMark.h).
    INT_PTR DoModal() override;

    // The runs of the choices, after the pages behind the active one went.
    void AppendUndoOrMigratePages();
    void AppendOldOrNewPages();
    void AppendMethodPages();
    void AppendReadyPage();
    // A run that failed on the way: the failure page in place of the rest.
    void AppendFailedPage(CWizPageBase &failedPage);

    // 0 old, 1 new, -1 not chosen yet.
    int GetComputer() const { return m_oldOrNew.m_nChoice; }
    // 0 undo, 1 a new migration, -1 not chosen yet.
    int GetUndoChoice() const { return m_undoOrMigrate.m_nChoice; }
    // 0 network, 1 parallel cable, 2 files, -1 not chosen yet.
    int GetMethod() const { return m_netQuery.m_nChoice; }
    // The page of a dialog id, or null.
    CWizPageBase *FindPage(UINT nIDTemplate);

    CWizWelcome m_welcome;
    CWizUndoOrMigrate m_undoOrMigrate;
    CWizOldOrNew m_oldOrNew;
    CWizOldBeforeTransfer m_oldBeforeTransfer;
    CWizNewBeforeTransfer m_newBeforeTransfer;
    CWizMigrationMods m_migrationMods;
    CWizNetQuery m_netQuery;
    CWizUndoInProgress m_undoInProgress;
    CWizUndoDone m_undoDone;
    CWizPPortQuery m_portQuery;
    CWizNDone m_nDone;
    CWizNFailed m_nFailed;
    CWizOldReady m_oldReady;
    CWizONMachine m_onMachine;
    CWizONInProgressPrepare m_onPrepare;
    CWizONInProgressFill m_onFill;
    CWizONDone m_onDone;
    CWizONFailed m_onFailed;
    CWizOFSnapshot m_ofSnapshot;
    CWizOFInProgressPrepare m_ofPrepare;
    CWizOFVan m_ofVan;
    CWizOFInProgressFill m_ofFill;
    CWizOFDone m_ofDone;
    CWizOPInProgressPrepare m_opPrepare;
    CWizOPInProgressFill m_opFill;
    CWizNNInProgress m_nnProgress;
    CWizNFSnapshot m_nfSnapshot;
    CWizNFInProgressSnapshot m_nfSnapshotProgress;
    CWizNFGoToOld m_nfGoToOld;
    CWizNFVan m_nfVan;
    CWizNFInProgressUnload m_nfUnload;
    CWizNPInProgress m_npProgress;

protected:
    void AddPages(std::initializer_list<CPropertyPage *> pages);
};
