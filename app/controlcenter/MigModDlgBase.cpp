/*
 * Moves check states between a MigModMenu's lines and a check list, pairing item i with line i.
 * The window must bind the controls through ExchangeMigModControls first; until then filling,
 * reading and showing help do nothing.
 */
#include "app/controlcenter/MigModDlgBase.h"

#include "app/controlcenter/MigModRes.h"

CMigModDlgBase::CMigModDlgBase(MigModMenu *pMenu) : m_pMenu(pMenu) {}

CMigModDlgBase::~CMigModDlgBase() = default;

void CMigModDlgBase::ExchangeMigModControls(CDataExchange *pDX)
{
    DDX_Control(pDX, IDC_MIGMOD_LIST, m_checkList);
    DDX_Control(pDX, IDC_MIGMOD_HELP, m_help);
}

int CMigModDlgBase::ItemCount() const
{
    if (!m_checkList.IsWindow() || !m_pMenu)
        return 0;
    // The smaller count wins: 3 items and 5 lines give 3, so an index below it is valid on both
    // sides.
    int n = m_checkList.GetCount();
    return n < m_pMenu->GetCount() ? n : m_pMenu->GetCount();
}

void CMigModDlgBase::FillList()
{
    if (!m_checkList.IsWindow())
        return;
    m_checkList.ResetContent();
    if (!m_pMenu)
        return;
    for (int i = 0; i < m_pMenu->GetCount(); ++i) {
        const MigModLine &line = m_pMenu->GetLine(i);
        int index = m_checkList.AddString(line.m_strText);
        // The check goes to the index AddString returned, but ReadChecks takes item i for line i,
        // so the list must keep insertion order.
        m_checkList.SetCheck(index, line.m_checked);
    }
}

void CMigModDlgBase::SetChecks()
{
    for (int i = 0; i < ItemCount(); ++i)
        m_checkList.SetCheck(i, m_pMenu->GetLine(i).m_checked);
}

void CMigModDlgBase::ReadChecks()
{
    for (int i = 0; i < ItemCount(); ++i)
        m_pMenu->GetLine(i).m_checked = m_checkList.GetCheck(i);
}

void CMigModDlgBase::ShowLineHelp()
{
    if (!m_help.IsWindow())
        return;
    int sel = m_checkList.IsWindow() ? m_checkList.GetCurSel() : -1;
    if (sel >= 0 && sel < ItemCount())
        m_help.SetWindowText(m_pMenu->GetLine(sel).m_strHelp);
    else
        m_help.SetWindowText("");
}
