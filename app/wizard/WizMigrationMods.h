// CWizMigrationMods: the wizard's page of the migration modifications: the
// lines of the menu "Main" as a check list, and "Advanced..." for the
// sheet of every menu. The menus are read from MigMod.ini once, when the
// wizard is built; the chosen lines give the prepare step its add-on rule
// sets.
#pragma once

#include "app/controlcenter/MigModDlgBase.h"
#include "app/wizard/TolvaWizPage.h"
#include "engine/rules/MigModMenuList.h"

class CRuleSetRef;

class CWizMigrationMods : public CTolvaWizPage, public CMigModDlgBase {
    DECLARE_DYNAMIC(CWizMigrationMods)
public:
    CWizMigrationMods();

    BOOL OnInitDialog() override;
    // The rule sets of the chosen modifications into the reference (whose
    // base is set); nonzero on success.
    BOOL ApplyModifications(CRuleSetRef &ref);

    MigModMenuList m_list;
    MigModMenu m_menu;
    // The list's own "Main", or null.
    MigModMenu *m_pListMain;

protected:
    void DoDataExchange(CDataExchange *pDX) override;
    // The own menu's checked states onto the list's "Main", line by line, or back.
    void CopyChecksToList();
    void CopyChecksFromList();
    afx_msg void OnSelchangeList();
    afx_msg void OnAdvanced();
    DECLARE_MESSAGE_MAP()
};
