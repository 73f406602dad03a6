#include "orbelin/RunKeySource.h"

#include "orbelin/FindCommandExecutable.h"
#include "orbelin/OrbelinRecords.h"

CRunKeySource::CRunKeySource(UINT displayNameId, HKEY root, LPCSTR keyName)
    : CStartupSource(displayNameId, root, keyName)
{
    CString path;
    path.Format("%s\\%s", ORBELIN_WINDOWS_RUN_KEYS, keyName);
    m_liveKey.OpenUnder(root, path, kOrbelinRecordAccess);
}

CRunKeySource::~CRunKeySource() { m_liveKey.Close(); }

BOOL CRunKeySource::RunItem(CStartupItem *item)
{
    return WinExec(item->GetCommandLine(), SW_SHOW) > 31;
}

// Only REG_SZ values are start-up entries (not even REG_EXPAND_SZ).
void CRunKeySource::EnumerateLive()
{
    if (!m_liveKey.IsOpen())
        return;
    DWORD count = m_liveKey.GetListedValueCount();
    for (DWORD i = 0; i < count; ++i) {
        CRegKeyValue *value = m_liveKey.GetValue(i);
        CString commandLine;
        if (!StartupTextOf(value, &commandLine))
            continue;
        MergeLiveItem(NewLiveItem(value->GetName(), nullptr, commandLine));
    }
}

BOOL CRunKeySource::RemoveFromLive(CStartupItem *item)
{
    return m_liveKey.IsOpen() && m_liveKey.DeleteValue(item->GetName());
}

// A command line that no record holds is never written as an empty entry.
BOOL CRunKeySource::RestoreToLive(CStartupItem *item)
{
    if (!m_liveKey.IsOpen() || !item->IsCommandLineKnown())
        return FALSE;
    const CString &commandLine = item->GetCommandLine();
    return m_liveKey.SetValue(item->GetName(), REG_SZ, static_cast<DWORD>(commandLine.GetLength() + 1),
                              static_cast<LPCSTR>(commandLine));
}

void CRunKeySource::Resolve(CStartupItem *item)
{
    CString path;
    BOOL found = FindCommandExecutable(item->GetCommandLine(), &path);
    item->SetPath(path);
    if (item->IsDescriptionKnown())
        return;
    CString description = item->GetName();
    CString fileDescription;
    if (found && GetFileDescription(path, &fileDescription))
        description = fileDescription;
    item->SetDescription(description);
    item->SetDirty(TRUE);
}
