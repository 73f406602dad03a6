/*
 * Keeps the check states of the main menu in step between three holders: the list control, the
 * page's own m_menu and the "Main" inside m_list. ReadChecks and SetChecks connect the control
 * with m_menu, and the two copy methods connect m_menu with the list. The Advanced sheet works
 * from the list, so the states are pushed there before it opens and fetched back afterwards.
 */
#include "app/wizard/WizMigrationMods.h"

#include "app/controlcenter/MigModSheet.h"
#include "app/wizard/WizardRes.h"
#include "engine/rules/RuleSetRef.h"

IMPLEMENT_DYNAMIC(CWizMigrationMods, CTolvaWizPage)

BEGIN_MESSAGE_MAP(CWizMigrationMods, CTolvaWizPage)
    ON_LBN_SELCHANGE(IDC_MIGMOD_LIST, OnSelchangeList)
    ON_BN_CLICKED(IDC_WIZ_ADVANCED, OnAdvanced)
END_MESSAGE_MAP()

CWizMigrationMods::CWizMigrationMods()
    : CTolvaWizPage(IDD_WIZ_MIGMODS, IDB_WIZ_MIGMODS, PSWIZB_BACK | PSWIZB_NEXT), CMigModDlgBase(&m_menu),
      m_menu(MIGMOD_MAIN_MENU), m_pListMain(nullptr)
{
    m_list.Load();
    // The pointer leads into m_list, so the lookup has to follow Load.
    m_pListMain = m_list.FindMenu(MIGMOD_MAIN_MENU);
}

void CWizMigrationMods::DoDataExchange(CDataExchange *pDX)
{
    CTolvaWizPage::DoDataExchange(pDX);
    ExchangeMigModControls(pDX);
    // Checks are read only when saving; on the way in, OnInitDialog fills the list once the
    // controls are attached.
    if (pDX->m_bSaveAndValidate)
        ReadChecks();
}

BOOL CWizMigrationMods::OnInitDialog()
{
    CTolvaWizPage::OnInitDialog();
    FillList();
    return TRUE;
}

void CWizMigrationMods::CopyChecksToList()
{
    if (!m_pListMain)
        return;
    for (int i = 0; i < m_menu.GetCount() && i < m_pListMain->GetCount(); ++i)
        m_pListMain->GetLine(i).m_checked = m_menu.GetLine(i).m_checked;
}

void CWizMigrationMods::CopyChecksFromList()
{
    if (!m_pListMain)
        return;
    for (int i = 0; i < m_menu.GetCount() && i < m_pListMain->GetCount(); ++i)
        m_menu.GetLine(i).m_checked = m_pListMain->GetLine(i).m_checked;
}

void CWizMigrationMods::OnSelchangeList()
{
    ShowLineHelp();
}

void CWizMigrationMods::OnAdvanced()
{
    // Picks up clicks made since the last exchange; without it the sheet would start from older
    // states.
    ReadChecks();
    CopyChecksToList();
    {
        CMigModSheet sheet(m_list);
        sheet.DoModal();
    }
    // Runs whatever DoModal returned, after the inner block has destroyed the sheet.
    CopyChecksFromList();
    SetChecks();
}

BOOL CWizMigrationMods::ApplyModifications(CRuleSetRef &ref)
{
    // The list's "Main" collects in its place, with the page's choices.
    CopyChecksToList();
    // The page's choices come from m_menu as last read, not from the controls at this moment.
    return CollectMigMods(m_menu, m_list, ref);
}
