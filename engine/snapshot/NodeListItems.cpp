// The "Size" column of the snapshot list windows.
#include "engine/snapshot/DiskTreeType.h"
#include "engine/snapshot/RegTreeType.h"
#include "engine/snapshot/SnapshotNodes.h"
#include "engine/snapshot/TreeTypesRes.h"

#include "engine/tasks/services/LocaleNumberFormat.h"

#include <commctrl.h>

namespace {

BOOL SetSizeColumn(HWND hList, int nItem, LPCSTR text)
{
    LVITEMA item = {};
    item.iSubItem = 1;
    item.pszText = const_cast<LPSTR>(text);
    return SendMessageA(hList, LVM_SETITEMTEXTA, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item)) != 0;
}

BOOL SetSizeNumber(HWND hList, int nItem, ULONGLONG size)
{
    // Sizes are unsigned: a file of 3 GB is never shown negative.
    char text[64];
    CLocaleNumberFormat format;
    if (!format.FormatUInt64(size, text, sizeof text))
        wsprintfA(text, "%I64u", size);
    return SetSizeColumn(hList, nItem, text);
}

} // namespace

BOOL CTreeType::AddSizeColumn(HWND hList)
{
    CString title;
    title.LoadString(IDS_COLUMN_SIZE);
    LVCOLUMNA column = {};
    column.mask = LVCF_FMT | LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    column.fmt = LVCFMT_RIGHT;
    column.cx = 96;
    column.pszText = const_cast<LPSTR>(static_cast<LPCSTR>(title));
    column.iSubItem = 1;
    return SendMessageA(hList, LVM_INSERTCOLUMNA, 1, reinterpret_cast<LPARAM>(&column)) == 1;
}

void CTreeType::AddListColumns(HWND) {}

void CDiskTreeType::AddListColumns(HWND hList)
{
    AddSizeColumn(hList);
}

void CRegTreeType::AddListColumns(HWND hList)
{
    AddSizeColumn(hList);
}

BOOL CDiskTree::SetListItem(HWND hList, int nItem)
{
    return SetSizeColumn(hList, nItem, "");
}

BOOL CDiskLeaf::SetListItem(HWND hList, int nItem)
{
    return SetSizeNumber(hList, nItem, m_size);
}

BOOL CRegTree::SetListItem(HWND hList, int nItem)
{
    return SetSizeColumn(hList, nItem, "");
}

BOOL CRegLeaf::SetListItem(HWND hList, int nItem)
{
    return SetSizeNumber(hList, nItem, m_size);
}
