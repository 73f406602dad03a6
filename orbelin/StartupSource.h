// CStartupSource: one place Windows starts programs from (a Run-type key or a
// Startup folder), the items found there and the record it keeps of every
// item below Software\Bexolt\Orbelin\<key name> of its root key. Disabling
// takes an entry out of its live location and enabling puts it back from
// the record. The concrete sources supply the live side.
//
// Nothing here is reported to the user; an apply that could not do what the
// user asked leaves the item as it is and keeps the reason on the item.
#pragma once

#include <set>

#include "common/OwningPtrVector.h"
#include "common/RegKeyPath.h"
#include "orbelin/StartupItem.h"

class CStartupSource {
public:
    // Loads the display name and opens, or creates, the source key.
    CStartupSource(UINT displayNameId, HKEY root, LPCSTR keyName);
    virtual ~CStartupSource();
    CStartupSource(const CStartupSource &) = delete;
    CStartupSource &operator=(const CStartupSource &) = delete;

    // The live side.
    virtual BOOL RunItem(CStartupItem *item) = 0;
    // Hands every live entry to MergeLiveItem.
    virtual void EnumerateLive() = 0;
    // Takes the entry out of its live location.
    virtual BOOL RemoveFromLive(CStartupItem *item) = 0;
    // Puts the entry back from the item.
    virtual BOOL RestoreToLive(CStartupItem *item) = 0;
    // Finds the item's path and, when unknown, its description.
    virtual void Resolve(CStartupItem *item) = 0;
    // The record; TRUE only when all of it was written.
    virtual BOOL SaveRecord(CStartupItem *item);
    virtual BOOL DeleteRecord(CStartupItem *item);

    // Reads the records, merges the live entries, drops records whose wanted
    // entry has gone and records what is new or changed.
    BOOL Load();
    // Carries out the user's changes: removals, wishes, descriptions.
    BOOL Apply();
    CStartupItem *FindItem(LPCSTR name) const;

    const OwningPtrVector<CStartupItem> &GetItems() const { return m_items; }
    const CString &GetDisplayName() const { return m_strDisplayName; }
    const CString &GetKeyName() const { return m_strKeyName; }
    HKEY GetRootKey() const { return m_hRootKey; }
    BOOL IsRecordKeyOpen() const { return m_recordKey.IsOpen(); }

    // A new item for a live entry: active and wanting to be enabled.
    CStartupItem *NewLiveItem(LPCSTR name, LPCSTR description, LPCSTR commandLine);
    // Takes ownership of the item (null is ignored).
    void MergeLiveItem(CStartupItem *item);

    // The names a record can be kept under: not empty, no "\".
    static BOOL IsRecordableName(LPCSTR name);
    // The program's folder, with its trailing backslash: the lock list
    // "Orbelin.dat" lies there. The folder of the executable until set.
    static void SetProgramFolder(LPCSTR folder);
    static CString GetProgramFolder();
    static CString GetLockListPath();

protected:
    CRegKeyPath m_recordKey;

private:
    void ReadRecords();
    CStartupItem *ReadRecord(DWORD index);
    void ReadLockList();
    // One item's part of Apply; FALSE when the item is to be deleted.
    BOOL ApplyRemoval(CStartupItem *item);
    void ApplyChange(CStartupItem *item);

    OwningPtrVector<CStartupItem> m_items;
    CString m_strKeyName;
    HKEY m_hRootKey;
    CString m_strDisplayName;
    struct NoCaseLess {
        bool operator()(const CString &a, const CString &b) const { return a.CompareNoCase(b) < 0; }
    };
    // The lock list's lines; a repeated line counts once.
    std::set<CString, NoCaseLess> m_locked;
};

// A text value: REG_SZ with a non-zero size, up to its first zero. Anything
// else counts as absent.
BOOL StartupTextOf(CRegKeyValue *value, CString *text);
BOOL ReadStartupText(CRegKeyPath &key, LPCSTR name, CString *text);
