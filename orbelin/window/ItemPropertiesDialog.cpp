/*
 * Lets the user edit copies of a start-up item's fields, so the item stays as it was until
 * ApplyChanges is called. That call writes back the description and the wish, but not the name or
 * command line, and tells whether anything changed. The dialog keeps a plain pointer, so the item
 * must outlive it.
 */
#include "orbelin/window/ItemPropertiesDialog.h"

#include "orbelin/OrbelinRes.h"

IMPLEMENT_DYNAMIC(CItemPropertiesDialog, CDialog)

CItemPropertiesDialog::CItemPropertiesDialog(CStartupItem *pItem, CWnd *pParentWnd)
    : CDialog(IDD_ITEM_PROPERTIES, pParentWnd), m_strName(pItem->GetName()), m_strCommandLine(pItem->GetCommandLine()),
      m_strDescription(pItem->GetDescription()), m_bEnabled(pItem->IsWantEnabled() ? TRUE : FALSE), m_pItem(pItem)
{
}

void CItemPropertiesDialog::DoDataExchange(CDataExchange *pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_ITEM_NAME, m_strName);
    DDX_Text(pDX, IDC_ITEM_COMMAND_LINE, m_strCommandLine);
    DDX_Text(pDX, IDC_ITEM_DESCRIPTION, m_strDescription);
    DDX_Check(pDX, IDC_ITEM_ENABLED, m_bEnabled);
}

BOOL CItemPropertiesDialog::OnInitDialog()
{
    BOOL result = CDialog::OnInitDialog();
    if (m_pItem->IsLocked())
        ::EnableWindow(::GetDlgItem(m_hWnd, IDC_ITEM_ENABLED), FALSE);
    return result;
}

BOOL CItemPropertiesDialog::ApplyChanges()
{
    BOOL changed = FALSE;
    if (m_strDescription.Compare(m_pItem->GetDescription()) != 0) {
        m_pItem->SetDescription(m_strDescription);
        changed = TRUE;
    }
    // Negating both sides reduces them to 0 or 1 before the comparison. A locked item keeps its
    // wish whatever m_bEnabled holds.
    if (!m_pItem->IsLocked() && !m_bEnabled != !m_pItem->IsWantEnabled()) {
        m_pItem->SetWantEnabled(m_bEnabled);
        changed = TRUE;
    }
    return changed;
}
