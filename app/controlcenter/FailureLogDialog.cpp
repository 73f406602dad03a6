/*
 * Walks the journals of a task and lists the location of what failed. RunFailureLogDialog sets the
 * task before DoModal, because OnInitDialog already reads it. CollectFailedItems gathers the lines
 * of one journal item recursively, and ResetExtent and UpdateExtent enclose all the additions so
 * that the widest line sets the scroll range.
 */
#include "app/controlcenter/FailureLogDialog.h"

#include "app/controlcenter/CenterDialogsRes.h"
#include "app/controlcenter/JournalWindowRes.h"
#include "engine/journal/ChangeNodes.h"
#include "engine/tasks/ChangeList.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskItemRoot.h"

void CollectFailedItems(CNNode &item, std::vector<CString> &lines)
{
    // The status shares the flags word with other bits, so it is masked out and compared as a
    // whole value.
    const DWORD status = item.GetFlags() & NODE_STATUS_MASK;
    if (status == NODE_STATUS_FAILED) {
        // A nameless leaf needs one separator before the default text: "Run" becomes
        // "Run\(default)", while a location that already ends in a backslash gets no second one.
        CString line = ChangeLocation(item);
        if (!item.IsSubtree() && !*item.GetName()) {
            if (line.IsEmpty() || line[line.GetLength() - 1] != '\\')
                line += '\\';
            CString name;
            name.LoadString(IDS_DEFAULT_VALUE);
            line += name;
        }
        lines.push_back(line);
    } else if (status == NODE_STATUS_SUCCEEDED) {
        if (CNVTree *tree = item.AsTree())
            for (size_t i = 0; i < tree->GetChildCount(); ++i)
                CollectFailedItems(*tree->GetChild(i), lines);
    }
}

CFailureLogDialog::CFailureLogDialog(UINT nIDTemplate, CWnd *pParentWnd)
    : CDialog(nIDTemplate, pParentWnd), m_pTask(nullptr)
{
}

void CFailureLogDialog::DoDataExchange(CDataExchange *pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FAILURE_LIST, m_list);
}

BOOL CFailureLogDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // OK, not the list, has the focus: Enter closes the dialog.
    GotoDlgCtrl(GetDlgItem(IDOK));
    if (!m_pTask)
        return FALSE;
    m_list.ResetExtent();
    for (size_t r = 0; r < m_pTask->GetItemRootCount(); ++r) {
        CTaskItemRoot *root = m_pTask->GetItemRoot(r);
        for (size_t j = 0; j < root->GetJournalCount(); ++j) {
            // A journal that yields no items is skipped, and the remaining journals are still
            // listed.
            OwningPtrVector<CNNode> *items = root->GetJournal(j)->EnsureBuilt();
            if (!items)
                continue;
            for (CNNode *item : *items)
                AddFailedItems(item);
        }
    }
    m_list.UpdateExtent();
    return FALSE;
}

void CFailureLogDialog::AddFailedItems(CNNode *pItem)
{
    std::vector<CString> lines;
    CollectFailedItems(*pItem, lines);
    for (const CString &line : lines)
        m_list.AddString(line);
}

void RunFailureLogDialog(UINT nIDTemplate, CTask *pTask)
{
    CFailureLogDialog dialog(nIDTemplate);
    dialog.m_pTask = pTask;
    dialog.DoModal();
}
