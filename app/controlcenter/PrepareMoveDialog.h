// CPrepareMoveDialog (dialog 250, "Prepare for Move"): the old and the new
// computer, among those that have a snapshot, and whether the move runs
// under the current rule set or under migration modifications, which the
// Modifications button lets the user choose. The project's Prepare for
// Move command runs it with its computers and reads the choices after OK.
#pragma once

#include "platform/framework/window/WindowHalf.h"

#include "engine/rules/MigModMenuList.h"
#include "platform/framework/window/FrameworkWnd.h"

#include <vector>

class CMachine;

class CPrepareMoveDialog : public CDialog {
public:
    enum { choiceCurrentRuleSet = 0, choiceModifications = 1 };

    // The project's computers, in its order (borrowed); the migration
    // modifications are read from "MigMod.ini" now.
    explicit CPrepareMoveDialog(const std::vector<CMachine *> &machines, CWnd *pParentWnd = nullptr);

    CButton m_modifications;
    CComboBox m_oldMachines;
    CComboBox m_newMachines;
    int m_nChoice;
    CMachine *m_pOldMachine;
    CMachine *m_pNewMachine;
    // The lines keep the user's choices.
    MigModMenuList m_migMods;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange *pDX) override;
    void OnOK() override;
    afx_msg void OnUseCurrentRuleSet();
    afx_msg void OnApplyModifications();
    afx_msg void OnModifications();
    DECLARE_MESSAGE_MAP()

private:
    static CMachine *SelectedMachine(CComboBox &combo);

    std::vector<CMachine *> m_machines;
};
