/*
 * Joins a property page to the shared check-list base: opening fills the list, selecting a line
 * shows its help, and OK stores the checks.
 */
#include "app/controlcenter/MigModPage.h"

#include "app/controlcenter/MigModRes.h"

IMPLEMENT_DYNAMIC(CMigModPage, CPropertyPage)

BEGIN_MESSAGE_MAP(CMigModPage, CPropertyPage)
    ON_LBN_SELCHANGE(IDC_MIGMOD_LIST, OnSelchangeList)
    ON_CONTROL(CLBN_CHKCHANGE, IDC_MIGMOD_LIST, OnCheckChange)
END_MESSAGE_MAP()

CMigModPage::CMigModPage(MigModMenu *pMenu) : CPropertyPage(IDD_MIGMOD_PAGE), CMigModDlgBase(pMenu)
{
    // The tab shows the menu's own title.
    m_psp.dwFlags |= PSP_USETITLE;
    // The structure keeps only the pointer, so the text must last until the tab is made.
    m_psp.pszTitle = pMenu->GetText();
}

void CMigModPage::DoDataExchange(CDataExchange *pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    ExchangeMigModControls(pDX);
}

BOOL CMigModPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // The base call has bound the controls by now; before it, FillList would find no window and
    // return.
    FillList();
    return TRUE;
}

void CMigModPage::OnOK()
{
    ReadChecks();
    CPropertyPage::OnOK();
}

void CMigModPage::OnSelchangeList()
{
    ShowLineHelp();
}

void CMigModPage::OnCheckChange()
{
    SetModified(TRUE);
}
