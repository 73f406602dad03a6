// The wizard's host for tests: a project, a network list and an
// application that answer from fields and record what the wizard asked.
// Installed for the life of the object. Header-only: only tests that link
// the wizard include it.
#pragma once

#include "app/wizard/WizardHost.h"

#include <string>
#include <vector>

namespace tov {

class FakeWizardHost : public IWizProject, public IWizNetworkList, public IWizApp {
public:
    FakeWizardHost()
    {
        CWizardHost host;
        host.pProject = this;
        host.pNetworkList = this;
        host.pApp = this;
        m_prev = SetWizardHost(host);
    }
    ~FakeWizardHost() override { SetWizardHost(m_prev); }
    FakeWizardHost(const FakeWizardHost &) = delete;
    FakeWizardHost &operator=(const FakeWizardHost &) = delete;

    // The project.
    struct Totals {
        bool present = false;
        ULONGLONG bytes = 0, leaves = 0, trees = 0;
    };
    bool canUndo = false;
    std::string computerName = "NEWBOX";
    Totals disk, registry;
    BOOL CanUndo() override { return canUndo; }
    CString GetThisComputerName() override { return computerName.c_str(); }
    BOOL AddFillTotals(UINT nTreeType, ULONGLONG &bytes, ULONGLONG &leaves, ULONGLONG &trees) override
    {
        const Totals &t = nTreeType == 100 ? disk : registry;
        if (!t.present || (nTreeType != 100 && nTreeType != 114))
            return FALSE;
        bytes += t.bytes;
        leaves += t.leaves;
        trees += t.trees;
        return TRUE;
    }

    // The network list: answers OK with the fields when browseName is set.
    std::string browseName, browseAddress;
    int browses = 0;
    BOOL BrowseNetwork(CWnd *, CString &name, CString &address) override
    {
        ++browses;
        if (browseName.empty())
            return FALSE;
        name = browseName.c_str();
        address = browseAddress.c_str();
        return TRUE;
    }

    // The application: the prompt answers with promptAnswer (empty: Cancel)
    // and records what it was asked.
    struct Prompt {
        WizDocKind kind;
        BOOL open;
        std::string start;
    };
    bool wizardMode = false;
    std::string promptAnswer;
    std::vector<Prompt> prompts;
    std::vector<UINT> exits;
    BOOL IsWizardMode() override { return wizardMode; }
    CString GetDocExtension(WizDocKind kind) override { return kind == wizDocSnapshot ? ".qds" : ".qdv"; }
    BOOL PromptFileName(WizDocKind kind, BOOL bOpen, CString &path) override
    {
        prompts.push_back({kind, bOpen, static_cast<LPCSTR>(path)});
        if (promptAnswer.empty())
            return FALSE;
        path = promptAnswer.c_str();
        return TRUE;
    }
    BOOL ExitWindowsWithPrivilege(UINT uFlags) override
    {
        exits.push_back(uFlags);
        return TRUE;
    }

private:
    CWizardHost m_prev;
};

} // namespace tov
