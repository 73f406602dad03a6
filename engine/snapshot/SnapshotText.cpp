#include "SnapshotRes.h"
#include "UIRoot.h"
#include "UIWindowHost.h"

namespace {

struct TextEntry {
    UINT id;
    LPCSTR text;
};

const TextEntry kTexts[] = {
    {IDS_SNAP_OPEN, "&Open"},
    {IDS_SNAP_CATEGORIES, "Categories"},
    {IDS_SNAP_NO_SNAPSHOT, "No snapshot is available"},
    {IDS_SNAP_BRANCH_TITLE, "%1: %2"},
    {IDS_SNAP_FULL, "Full Snapshot"},
    {IDS_SNAP_FULL_TITLE, "%1: %2 %3"},
    {IDS_SNAP_PROPERTIES, "&Properties"},
    {IDS_SNAP_NO_PROPERTIES, "No properties to display"},
};

CUIWindowHost *g_pHost = nullptr;

} // namespace

CString SnapshotText(UINT nID)
{
    CString text;
    if (text.LoadString(nID) && !text.IsEmpty())
        return text;
    for (const TextEntry &e : kTexts)
        if (e.id == nID)
            return CString(e.text);
    return text;
}

CUIWindowHost *GetUIWindowHost()
{
    return g_pHost;
}

CUIWindowHost *SetUIWindowHost(CUIWindowHost *pHost)
{
    CUIWindowHost *prev = g_pHost;
    g_pHost = pHost;
    return prev;
}
