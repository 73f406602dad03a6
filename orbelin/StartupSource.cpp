/*
 * Matches what a source finds live with the records it keeps, and carries the user's changes to
 * both. Load reads the records first, because EnumerateLive then hands its entries to
 * MergeLiveItem, which pairs them with records by name; after that the items are settled one by
 * one. Apply works on the same list and acts on items that are marked for removal or whose
 * NeedsApply is true. The items belong to m_items, while the program folder is shared by all
 * sources.
 */
#include "orbelin/StartupSource.h"

#include <mbstring.h>
#include <string.h>

#include <vector>

#include "orbelin/OrbelinRecords.h"

namespace {

const DWORD kLockListBuffer = 32764;

CString g_programFolder;

BOOL WriteText(CRegKeyPath &key, LPCSTR name, const CString &text)
{
    // The size counts the closing zero, so an empty text is written as one byte and StartupTextOf
    // later reads it as present, not absent.
    return key.SetValue(name, REG_SZ, static_cast<DWORD>(text.GetLength() + 1), static_cast<LPCSTR>(text));
}

} // namespace

BOOL ReadStartupText(CRegKeyPath &key, LPCSTR name, CString *text) { return StartupTextOf(key.FindValue(name), text); }

BOOL StartupTextOf(CRegKeyValue *value, CString *text)
{
    if (!value || value->GetType() != REG_SZ || value->GetSize() == 0)
        return FALSE;
    const BYTE *data = value->GetData();
    if (!data)
        return FALSE;
    // The data need not end with a zero.
    const char *chars = reinterpret_cast<const char *>(data);
    *text = CString(chars, static_cast<int>(strnlen(chars, value->GetSize())));
    return TRUE;
}

CStartupSource::CStartupSource(UINT displayNameId, HKEY root, LPCSTR keyName)
    : m_strKeyName(keyName), m_hRootKey(root)
{
    m_strDisplayName.LoadString(displayNameId);
    CString path;
    path.Format(ORBELIN_RECORD_KEY_FORMAT, ORBELIN_RECORDS_KEY, keyName);
    // While this key is not open, Load still lists live entries, but SaveRecord returns FALSE and
    // ApplyChange therefore takes nothing out of the live location.
    m_recordKey.OpenOrCreateUnder(root, path, kOrbelinRecordAccess);
}

CStartupSource::~CStartupSource()
{
    m_items.Clear();
    m_recordKey.Close();
}

BOOL CStartupSource::IsRecordableName(LPCSTR name)
{
    // A backslash separates key levels in the registry, so a name containing one would not stand
    // for a single record key.
    return name && *name && !_mbschr(reinterpret_cast<const unsigned char *>(name), '\\');
}

void CStartupSource::SetProgramFolder(LPCSTR folder) { g_programFolder = folder; }

CString CStartupSource::GetProgramFolder()
{
    if (g_programFolder.IsEmpty()) {
        std::vector<char> path(MAX_PATH);
        for (;;) {
            DWORD n = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
            if (n == 0)
                return CString();
            // A result equal to the buffer size means the path was cut off; the buffer then
            // doubles, from 260 to 520 and so on, until the path and its zero fit.
            if (n < path.size())
                break;
            path.resize(path.size() * 2);
        }
        CString file(path.data());
        // For C:\Apps\x.exe the last backslash is at 7, so the first 8 characters, C:\Apps\, are
        // kept.
        g_programFolder = file.Left(file.ReverseFind('\\') + 1);
    }
    return g_programFolder;
}

CString CStartupSource::GetLockListPath() { return GetProgramFolder() + "Orbelin.dat"; }

BOOL CStartupSource::Load()
{
    m_items.Clear();
    ReadRecords();
    EnumerateLive();
    ReadLockList();
    for (size_t i = 0; i < m_items.size();) {
        CStartupItem *item = m_items[i];
        // Wanted enabled but gone from its live location (uninstalled, say).
        if (item->IsWantEnabled() && !item->IsActive()) {
            // The record goes before the item because DeleteRecord needs its name; i stays put
            // since the next item moves into this place.
            DeleteRecord(item);
            m_items.Delete(i);
            continue;
        }
        Resolve(item);
        item->SetLocked(m_locked.count(item->GetName()) != 0);
        if (item->IsDirty())
            SaveRecord(item);
        // Taken after Resolve, which may fill in a description; otherwise NeedsApply would see
        // that text as an edit still to be saved.
        item->SaveDescription();
        ++i;
    }
    return TRUE;
}

void CStartupSource::ReadRecords()
{
    if (!m_recordKey.IsOpen())
        return;
    DWORD count = m_recordKey.GetSubkeyCount();
    for (DWORD i = 0; i < count; ++i)
        if (CStartupItem *item = ReadRecord(i))
            m_items.Add(item);
}

CStartupItem *CStartupSource::ReadRecord(DWORD index)
{
    char name[260];
    if (!m_recordKey.EnumSubkey(index, name))
        return nullptr;
    CRegKeyPath record;
    if (!record.OpenRelative(m_recordKey, name, kOrbelinRecordAccess))
        return nullptr;
    CString description, commandLine;
    BOOL hasDescription = ReadStartupText(record, ORBELIN_VALUE_DESCRIPTION, &description);
    BOOL hasCommandLine = ReadStartupText(record, ORBELIN_VALUE_COMMAND_LINE, &commandLine);
    CStartupItem *item = new CStartupItem;
    item->Init(name, hasDescription ? static_cast<LPCSTR>(description) : nullptr,
               hasCommandLine ? static_cast<LPCSTR>(commandLine) : nullptr);
    CRegKeyValue *flags = record.FindValue(ORBELIN_VALUE_FLAGS);
    // Without a well-formed Flags value the item keeps the 0 set by Init and counts as disabled,
    // until a live entry of its name turns it enabled in MergeLiveItem.
    if (flags && flags->GetType() == REG_DWORD && flags->GetSize() == sizeof(DWORD) && flags->GetData()) {
        DWORD value;
        memcpy(&value, flags->GetData(), sizeof value);
        item->SetFlags(value);
    }
    return item;
}

void CStartupSource::ReadLockList()
{
    m_locked.clear();
    CString section;
    section.Format("%s - Locked", static_cast<LPCSTR>(m_strDisplayName));
    std::vector<char> buffer(kLockListBuffer);
    DWORD n = GetPrivateProfileSectionA(section, buffer.data(), kLockListBuffer, GetLockListPath());
    // The section arrives as zero-terminated lines, one after the other: for lines of 3 and 5
    // characters, at goes 0, 4, 10 and the loop stops.
    for (DWORD at = 0; at < n && buffer[at];) {
        CString line(&buffer[at]);
        m_locked.insert(line);
        at += static_cast<DWORD>(line.GetLength()) + 1;
    }
}

CStartupItem *CStartupSource::FindItem(LPCSTR name) const
{
    for (CStartupItem *item : m_items)
        if (item->GetName().CompareNoCase(name) == 0)
            return item;
    return nullptr;
}

CStartupItem *CStartupSource::NewLiveItem(LPCSTR name, LPCSTR description, LPCSTR commandLine)
{
    CStartupItem *item = new CStartupItem;
    item->Init(name, description, commandLine);
    item->SetActive(TRUE);
    item->SetFlags(kOrbelinFlagWantEnabled);
    return item;
}

void CStartupSource::MergeLiveItem(CStartupItem *live)
{
    if (!live)
        return;
    CStartupItem *recorded = FindItem(live->GetName());
    if (!recorded) {
        live->SetDirty(TRUE);
        m_items.Add(live);
        return;
    }
    // An entry made by NewLiveItem wants to be enabled, so a record that says disabled is unequal
    // to it and the live state wins. Equal items still need the live path, which ReadRecord does
    // not supply.
    if (recorded->IsEqual(*live)) {
        recorded->SetPath(live->GetPath());
    } else {
        recorded->CopyFrom(*live);
        recorded->SetDirty(TRUE);
    }
    recorded->SetActive(TRUE);
    delete live;
}

BOOL CStartupSource::Apply()
{
    for (size_t i = 0; i < m_items.size();) {
        CStartupItem *item = m_items[i];
        if (item->IsMarkedForRemoval()) {
            if (ApplyRemoval(item)) {
                m_items.Delete(i);
                continue;
            }
        } else if (item->NeedsApply()) {
            ApplyChange(item);
        }
        ++i;
    }
    return TRUE;
}

// Only a live entry that this item was listed from is removed: a live entry
// of the same name that was never listed (another type of value, or one that
// came after the load) is not the item's.
BOOL CStartupSource::ApplyRemoval(CStartupItem *item)
{
    if (item->IsActive() && !RemoveFromLive(item)) {
        item->SetStatus(CStartupItem::kMarkedForRemoval, FALSE);
        item->m_failure = kStartupNotRemoved;
        return FALSE;
    }
    DeleteRecord(item);
    return TRUE;
}

// The record is the only copy of a disabled entry, so an entry leaves its
// live location only after its record was written, and a record says
// "enabled" only of an entry that is live again: an item whose live step
// fails stays as it was, with its record saying so.
void CStartupSource::ApplyChange(CStartupItem *item)
{
    StartupFailure failure = kStartupNoFailure;
    if (!item->IsWantEnabled() && item->IsActive()) {
        if (SaveRecord(item) && RemoveFromLive(item)) {
            item->SetActive(FALSE);
            item->SaveDescription();
            item->m_failure = kStartupNoFailure;
            return;
        }
        // SaveRecord may already have stored the entry as disabled. Setting the wish back lets the
        // save further down write "enabled" over that, and makes wish and presence agree again.
        item->SetWantEnabled(TRUE);
        failure = kStartupNotDisabled;
    } else if (item->IsWantEnabled() && !item->IsActive()) {
        if (RestoreToLive(item)) {
            item->SetActive(TRUE);
        } else {
            item->SetWantEnabled(FALSE);
            failure = kStartupNotEnabled;
        }
    }
    // A failed live step outranks a failed write as the reason kept. When the write fails,
    // SaveDescription is skipped, so an edited description still differs and the next Apply tries
    // again.
    if (SaveRecord(item))
        item->SaveDescription();
    else if (failure == kStartupNoFailure)
        failure = kStartupRecordNotWritten;
    item->m_failure = failure;
}

BOOL CStartupSource::SaveRecord(CStartupItem *item)
{
    item->SetDirty(FALSE);
    if (!m_recordKey.IsOpen() || !IsRecordableName(item->GetName()))
        return FALSE;
    CRegKeyPath record;
    if (!record.CreateRelative(m_recordKey, item->GetName(), kOrbelinRecordAccess))
        return FALSE;
    DWORD flags = item->GetFlags();
    // The chain stops at the first failure and Flags come last, so the wish in an existing record
    // changes only after both texts were written.
    return WriteText(record, ORBELIN_VALUE_COMMAND_LINE, item->GetCommandLine()) &&
           WriteText(record, ORBELIN_VALUE_DESCRIPTION, item->GetDescription()) &&
           record.SetValue(ORBELIN_VALUE_FLAGS, REG_DWORD, sizeof flags, &flags);
}

BOOL CStartupSource::DeleteRecord(CStartupItem *item)
{
    if (!m_recordKey.IsOpen() || !IsRecordableName(item->GetName()))
        return TRUE;
    CRegKeyPath record;
    if (record.OpenRelative(m_recordKey, item->GetName(), kOrbelinRecordAccess)) {
        record.DeleteValue(ORBELIN_VALUE_COMMAND_LINE);
        record.DeleteValue(ORBELIN_VALUE_DESCRIPTION);
        record.DeleteValue(ORBELIN_VALUE_FLAGS);
        record.Close();
        m_recordKey.DeleteSubkey(item->GetName());
    }
    return TRUE;
}
