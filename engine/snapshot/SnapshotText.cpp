/*
 * Loads string-table texts and holds the single window host that the snapshot items share; its
 * setter returns the previous host, so a caller can restore it.
 */
#include "engine/snapshot/SnapshotRes.h"
#include "engine/snapshot/UIRoot.h"
#include "engine/snapshot/UIWindowHost.h"

namespace {

CUIWindowHost *g_pHost = nullptr;

} // namespace

CString SnapshotText(UINT nID)
{
    CString text;
    text.LoadString(nID);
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
