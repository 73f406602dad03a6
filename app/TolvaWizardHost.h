// CTolvaWizardHost: what the wizard reaches of the program: the
// application (its mode, the snapshot and van templates' extensions and
// prompts, the restart of Windows) and this computer.
#pragma once

#include "app/wizard/WizardHost.h"

class CTolvaApp;

class CTolvaWizardHost : public IWizApp, public IWizProject {
public:
    explicit CTolvaWizardHost(CTolvaApp &app) : m_app(app) {}

    // The host the wizard finds (its network list is left to the network).
    CWizardHost Host() { return {this, nullptr, this}; }

    BOOL IsWizardMode() override;
    CString GetDocExtension(WizDocKind kind) override;
    BOOL PromptFileName(WizDocKind kind, BOOL bOpen, CString &path) override;
    BOOL ExitWindowsWithPrivilege(UINT uFlags) override;

    BOOL CanUndo() override;
    CString GetThisComputerName() override;
    BOOL AddFillTotals(UINT nTreeType, ULONGLONG &bytes, ULONGLONG &leaves, ULONGLONG &trees) override;

private:
    CTolvaApp &m_app;
};
