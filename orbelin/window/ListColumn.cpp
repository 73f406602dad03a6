/*
 * Supplies the behaviour list columns share: filling cells, comparing rows, answering the list's
 * requests, and a width that can be kept as a setting. InsertItem and SetItem both go through
 * PutCell, which asks the virtual FillItem for the cell's content, so a derived column changes its
 * cells by overriding GetText or FillItem. Column 0 has to be placed before the others, because
 * they can only set cells in a row that already exists.
 */
#include "orbelin/window/ListColumn.h"

CListColumn::CListColumn(LPCSTR title, int width)
    : m_nIndex(0), m_nWidth(width), m_nFormat(LVCFMT_LEFT), m_strTitle(title), m_bWidthSaved(FALSE)
{
}

CListColumn::~CListColumn() = default;

BOOL CListColumn::ParseValue(LPCSTR text)
{
    if (!text || !*text)
        return FALSE;
    m_nWidth = StateNumber(text);
    return TRUE;
}

BOOL CListColumn::FormatValue(CString &text)
{
    text.Format("%d", m_nWidth);
    return TRUE;
}

int CListColumn::Compare(void *object1, void *object2)
{
    return GetText(object1).CompareNoCase(GetText(object2));
}

void CListColumn::InsertColumn(CListCtrl &list)
{
    // The list takes m_nWidth as it stands at the insertion, so a stored width must be loaded
    // first.
    if (m_bWidthSaved)
        Load();
    list.InsertColumn(m_nIndex, m_strTitle, m_nFormat, m_nWidth);
}

void CListColumn::FillItem(LVITEMA &item, void *object)
{
    // The item only points at the text, so it is held in a member that outlives this call.
    m_strItemText = GetText(object);
    item.mask |= LVIF_TEXT;
    item.pszText = const_cast<LPSTR>(static_cast<LPCSTR>(m_strItemText));
}

int CListColumn::InsertItem(CListCtrl &list, int row, void *object)
{
    return PutCell(list, row, object, TRUE);
}

int CListColumn::SetItem(CListCtrl &list, int row, void *object)
{
    return PutCell(list, row, object, FALSE);
}

// Column 0 carries the row's data word, and inserts the row when asked.
int CListColumn::PutCell(CListCtrl &list, int row, void *object, BOOL bInsertRow)
{
    LVITEMA item;
    memset(&item, 0, sizeof item);
    item.iItem = row;
    item.iSubItem = m_nIndex;
    if (m_nIndex == 0) {
        item.mask = LVIF_PARAM;
        item.lParam = reinterpret_cast<LPARAM>(object);
    }
    FillItem(item, object);
    if (m_nIndex == 0 && bInsertRow)
        return list.InsertItem(&item);
    return list.SetItem(&item) ? row : -1;
}

void CListColumn::GetTextColour(NMLVCUSTOMDRAW *pDraw, void *)
{
    pDraw->clrText = CLR_DEFAULT;
}

void CListColumn::OnImageRequest(LVITEMA &item, void *object)
{
    item.iImage = GetImage(object);
    item.mask |= LVIF_DI_SETITEM;
}

void CListColumn::OnTextRequest(LVITEMA &item, void *object)
{
    // The terminator counts: a buffer of 20 takes at most 19 characters.
    if (item.pszText && item.cchTextMax > 0)
        lstrcpynA(item.pszText, GetText(object), item.cchTextMax);
    item.mask |= LVIF_DI_SETITEM;
}

int CListColumn::GetImage(void *)
{
    return I_IMAGENONE;
}

void CListColumn::SetWidth(int width)
{
    if (width == m_nWidth)
        return;
    m_nWidth = width;
    if (m_bWidthSaved)
        Save();
}
