// CWizOldReady: the moving plan before the transfer: the files and the
// settings the prepared journals copy, and their size.
#pragma once

#include "app/wizard/TolvaWizPage.h"

class CWizOldReady : public CTolvaWizPage {
    DECLARE_DYNAMIC(CWizOldReady)
public:
    CWizOldReady();

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;

protected:
    // From the fill task's disk and registry journals.
    void FillSummary();
};
