// CTolvaWizPage: the base of every plain page of Tovanel's wizard (the pages
// that run no step of work). Pages reach the choices of the other pages
// through the wizard.
#pragma once

#include "app/wizard/WizPageBase.h"

class CWizard;

class CTolvaWizPage : public CWizPageBase {
    DECLARE_DYNAMIC(CTolvaWizPage)
public:
    CTolvaWizPage(UINT nIDTemplate, UINT nIDHeaderBitmap, UINT nButtonMask);

    // The radio buttons of the choice pages: a choice enables Next.
    afx_msg void OnChoiceMade();
    // The picture of the transfer method chosen: network, cable, files.
    void SetMethodHeaderBitmap();

    CWizard *GetWizard();
    // The application's parallel ports (none without a port list).
    static int CountParallelPorts();
    static CString GetParallelPortName(int nIndex);
};

// The header picture of a transfer method (0 network, 1 cable, other files).
UINT WizMethodHeaderBitmap(int nMethod);
