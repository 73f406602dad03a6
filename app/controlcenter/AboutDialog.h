// Tovanel's About box and the credits behind it. In wizard mode the About
// box shows the wizard's icon; a double-click on its notice line opens the
// credits.
#pragma once

#include "applib/dialogs/BxAboutDialog.h"

class CAboutDialog : public CBxAboutDialog {
    DECLARE_DYNAMIC(CAboutDialog)
public:
    explicit CAboutDialog(CWnd *pParentWnd = nullptr);
    BOOL OnInitDialog() override;

    // Whether the program runs as the wizard; the application sets it at start-up.
    static BOOL s_bWizardMode;

protected:
    afx_msg void OnNoticeDblClk();
    DECLARE_MESSAGE_MAP()
};

class CBexoltDialog : public CDialog {
    DECLARE_DYNAMIC(CBexoltDialog)
public:
    explicit CBexoltDialog(CWnd *pParentWnd = nullptr);
    void DoDataExchange(CDataExchange *pDX) override;

    // The credit lines, each ending in CR LF.
    CString m_strCredits;
    // The lines the dialog starts with.
    static const char *const s_credits[];
};
