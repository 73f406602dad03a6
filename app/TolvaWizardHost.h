// CTolvaWizardHost: what the wizard reaches of the program: the
// application (its mode, the snapshot and van templates' extensions and
// prompts, the restart of Windows), this computer and the network list.
#pragma once

#include "app/wizard/WizardHost.h"

class CTolvaApp;

class CTolvaWizardHost : public IWizApp, public IWizProject, public IWizNetworkList {
public:
    explicit CTolvaWizardHost(CTolvaApp &app) : m_app(app) {}

    // The host the wizard finds.
    CWizardHost Host() { return {this, this, this}; }

    BOOL IsWizardMode() override;
    CString GetDocExtension(WizDocKind kind) override;
    BOOL PromptFileName(WizDocKind kind, BOOL bOpen, CString &path) override;
    BOOL ExitWindowsWithPrivilege(UINT uFlags) override;

    BOOL CanUndo() override;
    CString GetThisComputerName() override;
    BOOL AddFillTotals(UINT nTreeType, ULONGLONG &bytes, ULONGLONG &leaves, ULONGLONG &trees) override;

    // The network's list of computers ready to serve, as Add Computer's Browse shows it.
    BOOL BrowseNetwork(CWnd *pParent, CString &name, CString &address) override;

private:
    CTolvaApp &m_app;
};
