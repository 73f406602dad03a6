// The "Size" column of the snapshot list windows.
#include "engine/snapshot/SnapshotNodes.h"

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
    char text[64];
    CLocaleNumberFormat format;
    if (!format.FormatInt64(static_cast<LONGLONG>(size), text, sizeof text))
        wsprintfA(text, "%I64u", size);
    return SetSizeColumn(hList, nItem, text);
}

} // namespace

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
