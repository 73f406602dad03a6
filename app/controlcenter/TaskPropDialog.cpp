/*
 * Fills a properties dialog from one task. The constructor copies the kind, the machine names and
 * the base rule set into strings, which data exchange puts into the controls. The add-on list and
 * the rule viewer go back to the task while the dialog is open, so the task must outlive it.
 */
#include "app/controlcenter/TaskPropDialog.h"

#include "app/controlcenter/JournalDialogsRes.h"
#include "app/controlcenter/RuleSetDialog.h"
#include "engine/snapshot/Machine.h"
#include "engine/tasks/Task.h"

BEGIN_MESSAGE_MAP(CTaskPropDialog, CDialog)
    ON_BN_CLICKED(IDC_TASK_VIEW_RULES, OnViewRules)
END_MESSAGE_MAP()

CTaskPropDialog::CTaskPropDialog(CTask *pTask, CWnd *pParentWnd)
    : CDialog(IDD_TASK_PROPERTIES, pParentWnd), m_strTaskKind(TaskKindText(pTask->GetTag())), m_pTask(pTask)
{
    // Either machine may be null; its string then stays empty.
    if (CMachine *pOld = pTask->GetOldMachine())
        m_strOldMachine = pOld->GetName();
    if (CMachine *pNew = pTask->GetNewMachine())
        m_strNewMachine = pNew->GetName();
    m_strBaseRuleSet = FormatRuleSetPath(pTask->GetRuleSetRef().GetBase());
}

CString CTaskPropDialog::FormatRuleSetPath(LPCSTR lpszPath)
{
    CString path(lpszPath);
    int slash = path.ReverseFind('\\');
    // For "C:\Sets\a.rul" the last backslash is at 7, so Mid(8) gives "a.rul" and the result is
    // "a.rul (C:\Sets\a.rul)". Without a backslash the name would only be repeated.
    if (slash < 0)
        return path;
    CString text;
    text.FormatMessage("%1 (%2)", static_cast<LPCSTR>(path.Mid(slash + 1)), static_cast<LPCSTR>(path));
    return text;
}

CString CTaskPropDialog::TaskKindText(DWORD dwTag)
{
    UINT nID = dwTag == TASK_TAG_FILL ? IDS_TASK_KIND_FILL
             : dwTag == TASK_TAG_UNLOAD ? IDS_TASK_KIND_UNLOAD
             : dwTag == TASK_TAG_UNDO ? IDS_TASK_KIND_UNDO
             : 0;
    CString text;
    if (nID)
        text.LoadString(nID);
    return text;
}

void CTaskPropDialog::DoDataExchange(CDataExchange *pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TASK_ADDONS, m_addOns);
    DDX_Text(pDX, IDC_TASK_NEW, m_strNewMachine);
    DDX_Text(pDX, IDC_TASK_OLD, m_strOldMachine);
    DDX_Text(pDX, IDC_TASK_KIND, m_strTaskKind);
    DDX_Text(pDX, IDC_TASK_BASE, m_strBaseRuleSet);
}

BOOL CTaskPropDialog::OnInitDialog()
{
    // The base call runs the data exchange that attaches m_addOns to its control, so rows can be
    // added only after it.
    CDialog::OnInitDialog();
    m_addOns.ResetExtent();
    for (const CString &addOn : m_pTask->GetRuleSetRef().GetAddOns())
        m_addOns.AddString(FormatRuleSetPath(addOn));
    m_addOns.UpdateExtent();
    return TRUE;
}

void CTaskPropDialog::OnViewRules()
{
    CRuleSetDialog::Edit(m_pTask->GetRuleSetRef(), FALSE, this);
}
