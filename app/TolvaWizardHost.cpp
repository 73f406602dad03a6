/*
 * Answers the wizard's questions by forwarding them to the application object, whose project,
 * machine and templates are looked up afresh on each call, so no pointer kept here can go stale.
 * Where the project, machine or template needed is still null, the answer is FALSE or an empty
 * name.
 */
#include "app/TolvaWizardHost.h"
#include "app/TolvaApp.h"
#include "app/controlcenter/BxDocTemplate.h"
#include "app/controlcenter/TransferPrompts.h"

#include "app/controlcenter/Project.h"
#include "engine/journal/JournalTotals.h"
#include "engine/snapshot/Machine.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskItemRoot.h"

namespace {

CTolvaApp::DocKind KindOf(WizDocKind kind)
{
    // Anything but a van counts as a snapshot, so a further WizDocKind value would need its own
    // case here.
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
    return m_app.m_pProject && m_app.m_pProject->CanUndo();
}

CString CTolvaWizardHost::GetThisComputerName()
{
    return m_app.m_pThisMachine ? m_app.m_pThisMachine->GetName() : CString();
}

BOOL CTolvaWizardHost::AddFillTotals(UINT nTreeType, ULONGLONG &bytes, ULONGLONG &leaves, ULONGLONG &trees)
{
    CTask *pFill = m_app.m_pProject ? m_app.m_pProject->GetFillTask() : nullptr;
    CTaskItemRoot *pRoot = pFill ? pFill->FindItemRoot(nTreeType) : nullptr;
    // Without a project, a fill task or a root for this tree type, the caller's three sums stay
    // untouched.
    if (!pRoot)
        return FALSE;
    // Seeded with the caller's values, so that AddJournalTotals works on the running sums instead
    // of starting from zero.
    JournalTotals totals;
    totals.bytes = bytes;
    totals.leaves = leaves;
    totals.trees = trees;
    pRoot->AddJournalTotals(totals);
    bytes = totals.bytes;
    leaves = totals.leaves;
    trees = totals.trees;
    return TRUE;
}

BOOL CTolvaWizardHost::BrowseNetwork(CWnd *pParent, CString &name, CString &address)
{
    return BrowseNetworkList(pParent, name, address);
}
