// CMigModDlgBase: one menu of migration modifications shown as a check list
// (one check box per line) with the selected line's help text below it. It
// is the second base of the windows that show it (the sheet's pages and the
// wizard's own page), which bind its two controls in their data exchange.
#pragma once

#include "engine/rules/MigModMenu.h"
#include "platform/framework/window/AfxCheckListBox.h"
#include "platform/framework/window/FrameworkWnd.h"

class CMigModDlgBase {
public:
    // The menu is borrowed.
    explicit CMigModDlgBase(MigModMenu *pMenu);
    virtual ~CMigModDlgBase();

    // Empties the check list and adds every line with its checked state.
    void FillList();
    // Sets the items' check boxes from their lines.
    void SetChecks();
    // Stores the items' check boxes into their lines.
    void ReadChecks();
    // The selected line's help text, or none.
    void ShowLineHelp();

    MigModMenu *GetMenu() const { return m_pMenu; }

protected:
    // From the window's DoDataExchange: binds the check list and the help text.
    void ExchangeMigModControls(CDataExchange *pDX);
    // The lines that have an item.
    int ItemCount() const;

    CCheckListBox m_checkList;
    CEdit m_help;
    MigModMenu *m_pMenu;
};
