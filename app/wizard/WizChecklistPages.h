// The checklists before the transfer: Next is enabled only when every box
// of the page is checked.
#pragma once

#include "app/wizard/TolvaWizPage.h"

class CWizChecklistPage : public CTolvaWizPage {
    DECLARE_DYNAMIC(CWizChecklistPage)
public:
    CWizChecklistPage(UINT nIDTemplate, UINT nIDHeaderBitmap, int nBoxes);

    int m_checks[3];
    int m_nBoxes;

protected:
    void DoDataExchange(CDataExchange *pDX) override;
    afx_msg void OnBoxClicked();
    DECLARE_MESSAGE_MAP()
};

class CWizOldBeforeTransfer : public CWizChecklistPage {
    DECLARE_DYNAMIC(CWizOldBeforeTransfer)
public:
    CWizOldBeforeTransfer();
};

class CWizNewBeforeTransfer : public CWizChecklistPage {
    DECLARE_DYNAMIC(CWizNewBeforeTransfer)
public:
    CWizNewBeforeTransfer();
};
