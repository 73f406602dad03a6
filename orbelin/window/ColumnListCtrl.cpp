/*
 * Passes a list's drawing, text and icon requests to the column objects, and passes header width
 * changes back to them. A request's sub-item number picks the column, and that column turns the
 * row's item data into the object to show. Setup has to come before AddColumn, which reads the
 * list name to decide whether widths are saved, and the columns must be added before CreateColumns
 * inserts them. The divider flag links the three header handlers.
 */
#include "orbelin/window/ColumnListCtrl.h"

#include <vector>

IMPLEMENT_DYNAMIC(CColumnListCtrl, CListCtrl)

BEGIN_MESSAGE_MAP(CColumnListCtrl, CListCtrl)
    ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, OnCustomDraw)
    ON_NOTIFY_REFLECT(LVN_GETDISPINFOA, OnGetDispInfoA)
    ON_NOTIFY_REFLECT(LVN_GETDISPINFOW, OnGetDispInfoW)
    // The header's notifications come to the list itself (its parent).
    ON_NOTIFY(HDN_BEGINTRACKA, 0, OnBeginTrack)
    ON_NOTIFY(HDN_BEGINTRACKW, 0, OnBeginTrack)
    ON_NOTIFY(HDN_ENDTRACKA, 0, OnEndTrack)
    ON_NOTIFY(HDN_ENDTRACKW, 0, OnEndTrack)
    ON_NOTIFY(HDN_ITEMCHANGEDA, 0, OnHeaderItemChanged)
    ON_NOTIFY(HDN_ITEMCHANGEDW, 0, OnHeaderItemChanged)
END_MESSAGE_MAP()

CColumnListCtrl::CColumnListCtrl() : m_bColours(FALSE), m_bDividerDrag(FALSE) {}

CColumnListCtrl::~CColumnListCtrl() = default;

void CColumnListCtrl::Setup(DWORD dwExStyles, LPCSTR section, LPCSTR name)
{
    SetExtendedStyle(GetExtendedStyle() | dwExStyles);
    if (section && name) {
        m_strSection = section;
        m_strName = name;
    } else {
        m_strSection.Empty();
        m_strName.Empty();
    }
}

int CColumnListCtrl::AddColumn(CListColumn *pColumn)
{
    // Read before the column is added, so the first gets 0 and the index matches the position
    // GetColumn looks up.
    pColumn->m_nIndex = GetColumnCount();
    if (!m_strName.IsEmpty()) {
        pColumn->m_strSection = m_strSection;
        // List "Main" with title "Name" gives the key "Main Name width". Columns of one list with
        // equal titles would share a setting, and a changed title starts a new one.
        pColumn->m_strKey.Format("%s %s width", static_cast<LPCSTR>(m_strName),
                                 static_cast<LPCSTR>(pColumn->m_strTitle));
        pColumn->m_bWidthSaved = TRUE;
    }
    m_columns.Add(pColumn);
    return pColumn->m_nIndex;
}

CListColumn *CColumnListCtrl::GetColumn(int index) const
{
    return index >= 0 && index < GetColumnCount() ? m_columns[static_cast<size_t>(index)] : nullptr;
}

void CColumnListCtrl::CreateColumns()
{
    for (CListColumn *pColumn : m_columns)
        pColumn->InsertColumn(*this);
}

int CColumnListCtrl::InsertRow(int row, void *object)
{
    return PutRow(row, object, &CListColumn::InsertItem);
}

int CColumnListCtrl::UpdateRow(int row, void *object)
{
    return PutRow(row, object, &CListColumn::SetItem);
}

// Each column gets the row the one before it gave; the first -1 ends it.
int CColumnListCtrl::PutRow(int row, void *object, int (CListColumn::*put)(CListCtrl &, int, void *))
{
    for (CListColumn *pColumn : m_columns) {
        // The returned row is carried on because the list may place a new row elsewhere than
        // asked, and the remaining cells must follow it there.
        row = (pColumn->*put)(*this, row, object);
        if (row == -1)
            break;
    }
    return row;
}

void CColumnListCtrl::OnCustomDraw(NMHDR *pNMHDR, LRESULT *pResult)
{
    auto *pDraw = reinterpret_cast<NMLVCUSTOMDRAW *>(pNMHDR);
    // Windows reports a finer stage only when the coarser one asks for it: list, then row, then
    // cell. With colours off, the first answer ends the exchange and no cell is reported.
    switch (pDraw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        *pResult = m_bColours ? CDRF_NOTIFYITEMDRAW : CDRF_DODEFAULT;
        break;
    case CDDS_ITEMPREPAINT:
        *pResult = CDRF_NOTIFYSUBITEMDRAW;
        break;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM:
        if (CListColumn *pColumn = GetColumn(pDraw->iSubItem))
            pColumn->GetTextColour(pDraw, pColumn->GetRowObject(pDraw->nmcd.lItemlParam));
        *pResult = CDRF_DODEFAULT;
        break;
    default:
        *pResult = CDRF_DODEFAULT;
        break;
    }
}

// The request goes to the cell's column: the icon, the text, or both.
void CColumnListCtrl::AnswerRequest(LVITEMA &item)
{
    CListColumn *pColumn = GetColumn(item.iSubItem);
    if (!pColumn)
        return;
    void *object = pColumn->GetRowObject(static_cast<DWORD_PTR>(item.lParam));
    if (item.mask & LVIF_IMAGE)
        pColumn->OnImageRequest(item, object);
    if (item.mask & LVIF_TEXT)
        pColumn->OnTextRequest(item, object);
}

void CColumnListCtrl::OnGetDispInfoA(NMHDR *pNMHDR, LRESULT *pResult)
{
    AnswerRequest(reinterpret_cast<NMLVDISPINFOA *>(pNMHDR)->item);
    *pResult = 0;
}

// The same requests from a list that speaks UTF-16 to its parent.
void CColumnListCtrl::OnGetDispInfoW(NMHDR *pNMHDR, LRESULT *pResult)
{
    LVITEMW &wide = reinterpret_cast<NMLVDISPINFOW *>(pNMHDR)->item;
    *pResult = 0;
    BOOL wantsText = (wide.mask & LVIF_TEXT) && wide.pszText && wide.cchTextMax > 0;
    // Room for a double-byte character per UTF-16 one.
    std::vector<char> text(wantsText ? static_cast<size_t>(wide.cchTextMax) * 2 : 1, '\0');
    LVITEMA item;
    memset(&item, 0, sizeof item);
    // Without a usable text buffer the text bit is dropped, so no column is asked to write into
    // the one-byte stand-by buffer.
    item.mask = wantsText ? wide.mask : wide.mask & ~LVIF_TEXT;
    item.iItem = wide.iItem;
    item.iSubItem = wide.iSubItem;
    item.lParam = wide.lParam;
    item.iImage = wide.iImage;
    item.pszText = text.data();
    item.cchTextMax = static_cast<int>(text.size());
    AnswerRequest(item);
    if (wide.mask & LVIF_IMAGE)
        wide.iImage = item.iImage;
    // The conversion returns 0 when the text does not fit, and may then leave no closing zero.
    // With room for 10, place 9 gets one.
    if (wantsText && !::MultiByteToWideChar(CP_ACP, 0, text.data(), -1, wide.pszText, wide.cchTextMax))
        wide.pszText[wide.cchTextMax - 1] = L'\0';
    // A column can set this bit to have the list store the answer and not ask again, so it must
    // reach the caller's structure.
    wide.mask |= item.mask & LVIF_DI_SETITEM;
}

void CColumnListCtrl::OnBeginTrack(NMHDR *, LRESULT *pResult)
{
    m_bDividerDrag = TRUE;
    *pResult = Default();
}

void CColumnListCtrl::OnEndTrack(NMHDR *, LRESULT *pResult)
{
    // Cleared before Default runs, so a width change reported from here on gets past the test in
    // OnHeaderItemChanged.
    m_bDividerDrag = FALSE;
    *pResult = Default();
}

void CColumnListCtrl::OnHeaderItemChanged(NMHDR *pNMHDR, LRESULT *pResult)
{
    // The list brings its own columns up to date first.
    *pResult = Default();
    if (m_bDividerDrag)
        return;
    // HDITEMA and HDITEMW begin alike up to the width.
    auto *pHeader = reinterpret_cast<NMHEADERA *>(pNMHDR);
    CListColumn *pColumn = GetColumn(pHeader->iItem);
    // The width field is valid only with HDI_WIDTH set; other header changes, such as a new title,
    // must not alter the column's width.
    if (pColumn && pHeader->pitem && (pHeader->pitem->mask & HDI_WIDTH))
        pColumn->SetWidth(pHeader->pitem->cxy);
}
