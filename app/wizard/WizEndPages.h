// The pages that end a run: done (with an optional restart on the new
// computer) and canceled. Their one button is Finish.
#pragma once

#include "app/wizard/TolvaWizPage.h"

class CWizONDone : public CTolvaWizPage {
    DECLARE_DYNAMIC(CWizONDone)
public:
    CWizONDone();
};

class CWizOFDone : public CTolvaWizPage {
    DECLARE_DYNAMIC(CWizOFDone)
public:
    CWizOFDone();
};

class CWizONFailed : public CTolvaWizPage {
    DECLARE_DYNAMIC(CWizONFailed)
public:
    CWizONFailed();
};

class CWizNFailed : public CTolvaWizPage {
    DECLARE_DYNAMIC(CWizNFailed)
public:
    CWizNFailed();
};

// "Reboot Automatically", checked at first: Finish restarts Windows.
class CWizRestartPage : public CTolvaWizPage {
    DECLARE_DYNAMIC(CWizRestartPage)
public:
    CWizRestartPage(UINT nIDTemplate, UINT nIDHeaderBitmap);

    BOOL OnWizardFinish() override;

    int m_bRestart;

protected:
    void DoDataExchange(CDataExchange *pDX) override;
};

class CWizNDone : public CWizRestartPage {
    DECLARE_DYNAMIC(CWizNDone)
public:
    CWizNDone();
};

class CWizUndoDone : public CWizRestartPage {
    DECLARE_DYNAMIC(CWizUndoDone)
public:
    CWizUndoDone();
};
