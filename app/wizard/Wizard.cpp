/*
 * Builds the sheet's list of pages as the user decides. The constructor adds the welcome page and
 * the first choice; the choice pages' Append methods drop what follows the active page and add the
 * run of the new choice, so going back and choosing again rebuilds the rest. The pages are members
 * of the wizard, so a page taken off the sheet keeps its choices. The constructor reads the wizard
 * host, which therefore has to be installed beforehand.
 */
#include "app/wizard/Wizard.h"

#include "app/controlcenter/WizardRunningMark.h"
#include "app/wizard/WizardHost.h"
#include "app/wizard/WizardRes.h"
#include "app/wizard/WizardSequence.h"

IMPLEMENT_DYNAMIC(CWizard, CWizBase)

CWizard::CWizard(LPCSTR pszCaption) : CWizBase(pszCaption, nullptr, 0)
{
    // The host's pointers need no null test: SetWizardHost and the first use fill each gap with a
    // default part.
    const CWizardHost &host = GetWizardHost();
    // This computer's snapshot file: "C:\<name> Snapshot.qds".
    m_nfSnapshot.m_strFileName.FormatMessage(IDS_WIZ_SNAPSHOT_FILE,
                                             static_cast<LPCSTR>(host.pProject->GetThisComputerName()),
                                             static_cast<LPCSTR>(host.pApp->GetDocExtension(wizDocSnapshot)));
    if (host.pApp->IsWizardMode())
        EnableAppWindow(IDI_WIZARD);
    AddPage(&m_welcome);
    if (host.pProject->CanUndo())
        AddPage(&m_undoOrMigrate);
    else
        AddPage(&m_oldOrNew);
}

CWizard::~CWizard() = default;

INT_PTR CWizard::DoModal()
{
    // The tasks that the pages run must not report over the pages: their
    // success messages and the restart question stay away while it runs.
    CWizardRunningMark running;
    // The mark is a local object, so it lasts until the modal run has returned.
    return CWizBase::DoModal();
}

void CWizard::AddPages(std::initializer_list<CPropertyPage *> pages)
{
    for (CPropertyPage *page : pages)
        AddPage(page);
}

CWizPageBase *CWizard::FindPage(UINT nIDTemplate)
{
    // A new page member must be added here as well, or AppendMethodPages finds no page for its id
    // and leaves it out of the run.
    CWizPageBase *const all[] = {
        &m_welcome,   &m_undoOrMigrate, &m_oldOrNew,   &m_oldBeforeTransfer, &m_newBeforeTransfer, &m_migrationMods,
        &m_netQuery,  &m_undoInProgress, &m_undoDone,  &m_portQuery,         &m_nDone,             &m_nFailed,
        &m_oldReady,  &m_onMachine,     &m_onPrepare,  &m_onFill,            &m_onDone,            &m_onFailed,
        &m_ofSnapshot, &m_ofPrepare,    &m_ofVan,      &m_ofFill,            &m_ofDone,            &m_opPrepare,
        &m_opFill,    &m_nnProgress,    &m_nfSnapshot, &m_nfSnapshotProgress, &m_nfGoToOld,        &m_nfVan,
        &m_nfUnload,  &m_npProgress,
    };
    for (CWizPageBase *page : all) {
        if (page->GetTemplateID() == nIDTemplate)
            return page;
    }
    return nullptr;
}

void CWizard::AppendUndoOrMigratePages()
{
    RemovePagesAfterActive();
    if (GetUndoChoice() == 0)
        AddPages({&m_undoInProgress, &m_undoDone});
    else
        AddPage(&m_oldOrNew);
}

void CWizard::AppendOldOrNewPages()
{
    RemovePagesAfterActive();
    if (GetComputer() == 0)
        AddPages({&m_oldBeforeTransfer, &m_migrationMods});
    else
        AddPage(&m_newBeforeTransfer);
    // Both branches end with the method choice. Choice 0 gives the old computer's checklist, the
    // mods page and this one; any other value gives the new computer's checklist and this one.
    AddPage(&m_netQuery);
}

void CWizard::AppendMethodPages()
{
    RemovePagesAfterActive();
    std::vector<UINT> run;
    BOOL portZero = FALSE;
    // The port list is asked only for the cable.
    int ports = GetMethod() == 1 ? CTolvaWizPage::CountParallelPorts() : 0;
    if (!GetMethodRun(GetComputer(), GetMethod(), ports, run, &portZero)) {
        AfxMessageBox(IDS_INTERNAL_ERROR);
        return;
    }
    if (portZero)
        m_portQuery.m_nPort = 0;
    for (UINT id : run) {
        if (CWizPageBase *page = FindPage(id))
            AddPage(page);
    }
}

void CWizard::AppendReadyPage()
{
    // Removes nothing, unlike the other Append methods: the page goes to the end of the list as it
    // stands.
    AddPage(&m_oldReady);
}

void CWizard::AppendFailedPage(CWizPageBase &failedPage)
{
    // With the rest gone, the failure page comes directly after the active page, where Next leads.
    RemovePagesAfterActive();
    AddPage(&failedPage);
}
