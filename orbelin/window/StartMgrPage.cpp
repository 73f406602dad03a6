/*
 * Shows one source's items and turns button clicks into changes of those items, which the source
 * carries out in OnApply. The list rows hold the item pointers themselves, so each command walks
 * the selected rows and gets its items through ItemAt. Selection changes and edits only set
 * m_bButtonsDue; OnKickIdle later recounts the selection and updates the buttons. The buttons can
 * therefore lag behind the selection, which is why the commands check for locked items themselves.
 */
#include "orbelin/window/StartMgrPage.h"

#include "orbelin/OrbelinRes.h"
#include "orbelin/window/ItemPropertiesDialog.h"
#include "orbelin/window/StartupColumns.h"

IMPLEMENT_DYNAMIC(CStartMgrPage, CResizablePage)

BEGIN_MESSAGE_MAP(CStartMgrPage, CResizablePage)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_ITEM_LIST, OnItemChanged)
    ON_BN_CLICKED(IDC_ENABLE, OnEnable)
    ON_BN_CLICKED(IDC_DISABLE, OnDisable)
    ON_BN_CLICKED(IDC_REMOVE, OnRemove)
    ON_BN_CLICKED(IDC_PROPERTIES, OnProperties)
    ON_BN_CLICKED(IDC_RUN_NOW, OnRunNow)
    ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

const UINT CStartMgrPage::s_buttonIds[kButtonCount] = {IDC_ENABLE, IDC_DISABLE, IDC_REMOVE, IDC_PROPERTIES,
                                                       IDC_RUN_NOW};

CStartMgrPage::CStartMgrPage(UINT nIDCaption, CStartupSource *pSource)
    : CResizablePage(IDD_STARTMGR_PAGE, nIDCaption), m_pSource(pSource), m_bButtonsDue(TRUE), m_nSelected(0),
      m_nWantEnabled(0), m_nLocked(0)
{
    // As in the dialog template.
    for (BOOL &state : m_lastStates)
        state = TRUE;
    // The source is loaded here and not in OnInitDialog, because the application looks at its
    // items to decide whether the page is added to the sheet at all.
    m_pSource->Load();
}

void CStartMgrPage::DoDataExchange(CDataExchange *pDX)
{
    CResizablePage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ITEM_LIST, m_list);
    for (int i = 0; i < kButtonCount; ++i)
        DDX_Control(pDX, static_cast<int>(s_buttonIds[i]), m_buttons[i]);
}

BOOL CStartMgrPage::OnInitDialog()
{
    // The base call runs the data exchange that attaches m_list and the buttons, so it must
    // precede any use of them.
    CResizablePage::OnInitDialog();
    // The list grows with the page in both directions, while the buttons keep their size and
    // follow the top right corner.
    AddAnchor(IDC_ITEM_LIST, TOP_LEFT, BOTTOM_RIGHT);
    for (UINT id : s_buttonIds)
        AddAnchor(id, TOP_RIGHT, TOP_RIGHT);

    m_list.Setup(LVS_EX_FULLROWSELECT, kStateSection, m_strCaption);
    m_list.EnableColours(TRUE);
    m_list.AddColumn(new CStartupNameColumn);
    m_list.AddColumn(new CStartupDescriptionColumn);
    m_list.AddColumn(new CStartupStatusColumn);
    m_list.CreateColumns();

    int row = 0;
    // The row number advances only for items that are listed, so the rows have no gaps.
    for (CStartupItem *pItem : m_pSource->GetItems())
        if (!pItem->IsMarkedForRemoval())
            m_list.InsertRow(row++, pItem);
    return TRUE;
}

CStartupItem *CStartMgrPage::ItemAt(int row) const
{
    return reinterpret_cast<CStartupItem *>(m_list.GetItemData(row));
}

int CStartMgrPage::RowOf(const CStartupItem *pItem) const
{
    for (int row = 0; row < m_list.GetItemCount(); ++row)
        if (ItemAt(row) == pItem)
            return row;
    return -1;
}

// With 3 rows selected, 2 wanting to be enabled and none locked, Enable (2 < 3) and Disable (2 >=
// 1) are both available, and Properties is not. A single locked item among the 3 leaves only Run
// Now.
void CStartMgrPage::ButtonStates(int nSelected, int nWantEnabled, int nLocked, BOOL states[kButtonCount])
{
    BOOL any = nSelected >= 1;
    BOOL changeable = any && nLocked == 0;
    states[kRunNow] = any;
    states[kProperties] = nSelected == 1;
    states[kRemove] = changeable;
    states[kDisable] = changeable && nWantEnabled >= 1;
    states[kEnable] = changeable && nWantEnabled < nSelected;
}

void CStartMgrPage::CountSelection()
{
    m_nSelected = m_nWantEnabled = m_nLocked = 0;
    for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); row != -1; row = m_list.GetNextItem(row, LVNI_SELECTED)) {
        CStartupItem *pItem = ItemAt(row);
        ++m_nSelected;
        if (pItem->IsWantEnabled())
            ++m_nWantEnabled;
        if (pItem->IsLocked())
            ++m_nLocked;
    }
}

void CStartMgrPage::UpdateButtons()
{
    BOOL states[kButtonCount];
    ButtonStates(m_nSelected, m_nWantEnabled, m_nLocked, states);
    for (int i = 0; i < kButtonCount; ++i) {
        // The negations compare truth, not value, since a BOOL may be any nonzero number. Only a
        // button whose state differs is touched.
        if (!states[i] != !m_lastStates[i]) {
            m_buttons[i].EnableWindow(states[i]);
            m_lastStates[i] = states[i];
        }
    }
}

void CStartMgrPage::Changed()
{
    SetModified(TRUE);
    m_bButtonsDue = TRUE;
}

void CStartMgrPage::OnItemChanged(NMHDR *pNMHDR, LRESULT *pResult)
{
    auto *pChange = reinterpret_cast<NMLISTVIEW *>(pNMHDR);
    // A row selected neither before nor after the change, such as one that merely gains the focus,
    // does not matter. Selecting many rows sends many of these messages, but the count is made
    // once.
    if ((pChange->uChanged & LVIF_STATE) && ((pChange->uOldState | pChange->uNewState) & LVIS_SELECTED))
        m_bButtonsDue = TRUE;
    *pResult = 0;
}

LRESULT CStartMgrPage::OnKickIdle(WPARAM, LPARAM)
{
    if (!m_bButtonsDue)
        return FALSE;
    CountSelection();
    UpdateButtons();
    m_bButtonsDue = FALSE;
    // TRUE asks the loop for another idle call; that one finds nothing due and answers FALSE,
    // which lets the loop rest.
    return TRUE;
}

void CStartMgrPage::SetSelectedWish(BOOL bEnable)
{
    BOOL changed = FALSE;
    for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); row != -1; row = m_list.GetNextItem(row, LVNI_SELECTED)) {
        CStartupItem *pItem = ItemAt(row);
        // Items that already have the wish are passed over too, so disabling what is disabled does
        // not make Apply available.
        if (pItem->IsLocked() || !pItem->IsWantEnabled() == !bEnable)
            continue;
        pItem->SetWantEnabled(bEnable);
        m_list.UpdateRow(row, pItem);
        changed = TRUE;
    }
    if (changed)
        Changed();
}

void CStartMgrPage::OnEnable()
{
    SetSelectedWish(TRUE);
}

void CStartMgrPage::OnDisable()
{
    SetSelectedWish(FALSE);
}

// Locked items stay whatever state the buttons are in: a command can come
// before the buttons caught up with the selection.
void CStartMgrPage::OnRemove()
{
    BOOL removed = FALSE;
    int row = -1;
    // With rows 2 and 3 selected, deleting row 2 moves the other to row 2; stepping back to 1
    // makes the search find it. After deleting row 0 the search starts again from -1, the top.
    while ((row = m_list.GetNextItem(row, LVNI_SELECTED)) != -1) {
        CStartupItem *pItem = ItemAt(row);
        if (pItem->IsLocked())
            continue;
        // The item stays with the source, so OnApply can list it again if the removal fails.
        pItem->MarkForRemoval();
        m_list.DeleteItem(row);
        removed = TRUE;
        --row; // the next row took its place
    }
    if (removed)
        Changed();
}

void CStartMgrPage::OnProperties()
{
    int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (row == -1)
        return;
    CStartupItem *pItem = ItemAt(row);
    CItemPropertiesDialog dialog(pItem, this);
    // ApplyChanges runs only after OK, and when it reports no change the page is not marked as
    // modified.
    if (dialog.DoModal() != IDOK || !dialog.ApplyChanges())
        return;
    // The dialog's loop may have changed the rows' order.
    int now = RowOf(pItem);
    // An item no longer listed has no row to redraw, but its change still counts.
    if (now != -1)
        m_list.UpdateRow(now, pItem);
    Changed();
}

void CStartMgrPage::OnRunNow()
{
    // Locked items are run as well, and the page is not marked as modified.
    for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); row != -1; row = m_list.GetNextItem(row, LVNI_SELECTED))
        m_pSource->RunItem(ItemAt(row));
}

// An apply that could not do what the user asked leaves the item as it was
// (its wish back, or its removal undone): the rows show that, and an item
// whose removal failed is listed again.
BOOL CStartMgrPage::OnApply()
{
    m_pSource->Apply();
    for (int row = 0; row < m_list.GetItemCount(); ++row)
        m_list.UpdateRow(row, ItemAt(row));
    // An item without a row that is no longer marked is one whose removal was undone; it goes to
    // the end of the list.
    for (CStartupItem *pItem : m_pSource->GetItems())
        if (!pItem->IsMarkedForRemoval() && RowOf(pItem) == -1)
            m_list.InsertRow(m_list.GetItemCount(), pItem);
    // Wishes may have gone back without any change of selection, so the buttons need a fresh
    // count.
    m_bButtonsDue = TRUE;
    return TRUE;
}
