/*
 * Lets the user pick two different computers and the rules for a move. The combo boxes carry the
 * computer pointers as item data, OnOK turns the selections back into pointers, and the caller
 * reads them from the members afterwards. The radio buttons only switch the Modifications button
 * on or off; the choice itself travels through DoDataExchange.
 */
#include "app/controlcenter/PrepareMoveDialog.h"

#include "app/controlcenter/JournalDialogsRes.h"
#include "app/controlcenter/MigModSheet.h"
#include "engine/snapshot/Machine.h"
#include "engine/snapshot/TreeRoot.h"

BEGIN_MESSAGE_MAP(CPrepareMoveDialog, CDialog)
    ON_BN_CLICKED(IDC_PREPARE_CURRENT, OnUseCurrentRuleSet)
    ON_BN_CLICKED(IDC_PREPARE_APPLY, OnApplyModifications)
    ON_BN_CLICKED(IDC_PREPARE_MODIFICATIONS, OnModifications)
END_MESSAGE_MAP()

CPrepareMoveDialog::CPrepareMoveDialog(const std::vector<CMachine *> &machines, CWnd *pParentWnd)
    : CDialog(IDD_PREPARE_MOVE, pParentWnd), m_nChoice(choiceCurrentRuleSet), m_pOldMachine(nullptr),
      m_pNewMachine(nullptr), m_machines(machines)
{
    m_migMods.Load();
}

void CPrepareMoveDialog::DoDataExchange(CDataExchange *pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PREPARE_MODIFICATIONS, m_modifications);
    DDX_Control(pDX, IDC_PREPARE_OLD, m_oldMachines);
    DDX_Control(pDX, IDC_PREPARE_NEW, m_newMachines);
    DDX_Radio(pDX, IDC_PREPARE_CURRENT, m_nChoice);
}

BOOL CPrepareMoveDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (CMachine *pMachine : m_machines) {
        // Skipped computers make a combo index differ from the index in m_machines, so the pointer
        // is stored with the entry, at the index AddString returns.
        if (pMachine->GetSnapshotState() == CTreeRoot::stateNoSnapshot)
            continue;
        for (CComboBox *pCombo : {&m_oldMachines, &m_newMachines})
            pCombo->SetItemData(pCombo->AddString(pMachine->GetName()), reinterpret_cast<DWORD_PTR>(pMachine));
    }
    m_modifications.EnableWindow(FALSE);
    m_oldMachines.SetCurSel(0);
    // Two or more entries preselect 0 and 1, a pair OnOK accepts; a single entry leaves both boxes
    // on 0.
    m_newMachines.SetCurSel(m_newMachines.GetCount() > 1 ? 1 : 0);
    return TRUE;
}

void CPrepareMoveDialog::OnUseCurrentRuleSet()
{
    m_modifications.EnableWindow(FALSE);
}

void CPrepareMoveDialog::OnApplyModifications()
{
    m_modifications.EnableWindow(TRUE);
}

void CPrepareMoveDialog::OnModifications()
{
    CMigModSheet sheet(m_migMods);
    sheet.DoModal();
}

CMachine *CPrepareMoveDialog::SelectedMachine(CComboBox &combo)
{
    int sel = combo.GetCurSel();
    return sel >= 0 ? reinterpret_cast<CMachine *>(combo.GetItemData(sel)) : nullptr;
}

void CPrepareMoveDialog::OnOK()
{
    m_pOldMachine = SelectedMachine(m_oldMachines);
    m_pNewMachine = SelectedMachine(m_newMachines);
    // Two empty boxes both give null, which compares equal and is refused here as well.
    if (m_pOldMachine == m_pNewMachine) {
        AfxMessageBox(IDS_SAME_COMPUTERS);
        return;
    }
    CDialog::OnOK();
}
