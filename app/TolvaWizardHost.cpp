#include "app/TolvaWizardHost.h"
#include "app/TolvaApp.h"
#include "app/controlcenter/BxDocTemplate.h"
#include "app/controlcenter/TransferPrompts.h"

#include "engine/snapshot/Machine.h"

namespace {

CTolvaApp::DocKind KindOf(WizDocKind kind)
{
    return kind == wizDocVan ? CTolvaApp::docVan : CTolvaApp::docSnapshot;
}

} // namespace

BOOL CTolvaWizardHost::IsWizardMode()
{
    return m_app.IsWizardMode();
}

CString CTolvaWizardHost::GetDocExtension(WizDocKind kind)
{
    return m_app.GetDocExtension(KindOf(kind));
}

BOOL CTolvaWizardHost::PromptFileName(WizDocKind kind, BOOL bOpen, CString &path)
{
    CBxDocTemplate *pTemplate = m_app.GetTemplate(KindOf(kind));
    if (!pTemplate)
        return FALSE;
    return pTemplate->PromptFileName(bOpen, path);
}

BOOL CTolvaWizardHost::ExitWindowsWithPrivilege(UINT uFlags)
{
    return m_app.ExitWindowsWithPrivilege(uFlags);
}

BOOL CTolvaWizardHost::CanUndo()
{
    return FALSE;
}

CString CTolvaWizardHost::GetThisComputerName()
{
    return m_app.m_pThisMachine ? m_app.m_pThisMachine->GetName() : CString();
}

BOOL CTolvaWizardHost::AddFillTotals(UINT, ULONGLONG &, ULONGLONG &, ULONGLONG &)
{
    return FALSE;
}

BOOL CTolvaWizardHost::BrowseNetwork(CWnd *pParent, CString &name, CString &address)
{
    return BrowseNetworkList(pParent, name, address);
}
