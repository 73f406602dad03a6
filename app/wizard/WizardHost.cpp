/*
 * Keeps the one set of parts that the wizard works with and sees to it that none of the four
 * pointers is null. Gaps are filled with an object that refuses or returns empty results, or, for
 * the transfers, with those of the program's project. SetWizardHost returns the former set, so a
 * caller can put it back.
 */
#include "app/wizard/WizardHost.h"

#include "app/wizard/WizProjectTransfers.h"

namespace {

// What the wizard finds where the program installed nothing.
class CAbsentParts : public IWizProject, public IWizNetworkList, public IWizApp {
public:
    BOOL CanUndo() override { return FALSE; }
    CString GetThisComputerName() override { return CString(); }
    // The totals are left untouched, so a caller must test the result before it uses them.
    BOOL AddFillTotals(UINT, ULONGLONG &, ULONGLONG &, ULONGLONG &) override { return FALSE; }
    BOOL BrowseNetwork(CWnd *, CString &, CString &) override { return FALSE; }
    BOOL IsWizardMode() override { return FALSE; }
    CString GetDocExtension(WizDocKind) override { return CString(); }
    BOOL PromptFileName(WizDocKind, BOOL, CString &) override { return FALSE; }
    BOOL ExitWindowsWithPrivilege(UINT) override { return FALSE; }
};

CAbsentParts g_absent;
CWizProjectTransfers g_projectTransfers;

CWizardHost Complete(const CWizardHost &host)
{
    CWizardHost full = host;
    if (!full.pProject)
        full.pProject = &g_absent;
    if (!full.pNetworkList)
        full.pNetworkList = &g_absent;
    if (!full.pApp)
        full.pApp = &g_absent;
    if (!full.pTransfers)
        full.pTransfers = &g_projectTransfers;
    return full;
}

CWizardHost &Installed()
{
    // Built on first use, so a wizard made before SetWizardHost was called gets the default parts.
    static CWizardHost host = Complete(CWizardHost());
    return host;
}

} // namespace

CWizardHost SetWizardHost(const CWizardHost &host)
{
    // A copy, because the next line overwrites the installed set.
    CWizardHost prev = Installed();
    Installed() = Complete(host);
    return prev;
}

const CWizardHost &GetWizardHost()
{
    return Installed();
}
