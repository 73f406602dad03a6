/*
 * Copies the base paths into strings at construction, so showing them does not go back to the
 * branches. A missing branch leaves its text empty.
 */
#include "app/controlcenter/ChangeListPropDialog.h"

#include "app/controlcenter/JournalDialogsRes.h"
#include "engine/snapshot/TreeBranch.h"
#include "engine/tasks/ChangeList.h"

CChangeListPropDialog::CChangeListPropDialog(CChangeList *pJournal, CWnd *pParentWnd)
    : CJournalSizeBase(IDD_CHANGE_LIST_PROPERTIES, pJournal, pParentWnd)
{
    if (CTreeBranch *pSource = pJournal->GetSourceBranch())
        m_strOldLocation = pSource->GetBasePath();
    if (CTreeBranch *pTarget = pJournal->GetTargetBranch())
        m_strNewLocation = pTarget->GetBasePath();
}

void CChangeListPropDialog::DoDataExchange(CDataExchange *pDX)
{
    CJournalSizeBase::DoDataExchange(pDX);
    // The exchange works on the copies, so saving does not change the branches.
    DDX_Text(pDX, IDC_JOURNAL_OLD_LOCATION, m_strOldLocation);
    DDX_Text(pDX, IDC_JOURNAL_NEW_LOCATION, m_strNewLocation);
}
