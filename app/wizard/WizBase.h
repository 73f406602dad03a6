// CWizBase: the migration wizard's sheet: a property sheet in wizard mode on
// the programs' sheet base. While a page runs a step it turns the sheet's
// navigation off, and then nothing leaves the page: not the buttons, not
// the close box, Alt+F4 or Esc, and not the system menu's About box, whose
// modal loop would run inside the step. The wizard's title is its own:
// the caption it was made with, or the one its pages set.
#pragma once

#include "applib/dialogs/PropSheetBase.h"

class CWizBase : public CPropSheetBase {
    DECLARE_DYNAMIC(CWizBase)
public:
    CWizBase(LPCSTR pszCaption, CWnd *pParentWnd = nullptr, UINT iSelectPage = 0);

    // Cancel disabled, Back, Next and Finish disabled, the focus on the Help
    // button when the sheet shows one that works (TRUE then).
    BOOL DisableNavigation();
    // Cancel enabled and the wizard buttons of nMask (1 Back, 2 Next, 4 Finish).
    void EnableNavigation(UINT nMask);
    BOOL IsNavigationDisabled() const { return m_bNavigationDisabled; }
    // Removes every page after the active one, the last first.
    void RemovePagesAfterActive();
    // Posts the set-wizard-buttons request.
    void PostWizardButtons(UINT nMask);

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    afx_msg void OnClose();
    afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    BOOL m_bNavigationDisabled;
};
