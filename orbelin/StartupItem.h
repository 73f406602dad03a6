// CStartupItem: one start-up entry of a source (a Run value or a shortcut of
// a Startup folder) with what its record keeps: name, description, command
// line and the Flags word. The name identifies the item within its source
// and is always compared without regard to case.
#pragma once

#include "platform/framework/Framework.h"

// Why the last apply left an item other than the user asked; kept for the
// window to show.
enum StartupFailure {
    kStartupNoFailure,
    kStartupRecordNotWritten, // the record could not be written
    kStartupNotDisabled,      // the entry could not be taken out (it stays enabled)
    kStartupNotEnabled,       // the entry could not be put back (it stays disabled)
    kStartupNotRemoved,       // the entry could not be removed (it stays listed)
};

class CStartupItem {
public:
    CStartupItem();
    virtual ~CStartupItem();

    // Sets the name; a given description or command line (null: none) is
    // stored and counts as known. Flags and every status flag become 0.
    void Init(LPCSTR name, LPCSTR description, LPCSTR commandLine);

    // Same wish, names and command lines equal (ignoring case), and, when
    // both descriptions are known, equal descriptions (ignoring case).
    BOOL IsEqual(const CStartupItem &other) const;
    // Takes over name, command line, path, the whole Flags word and every
    // status flag; the description only when the other's is known (else the
    // item's own stays, and stays known).
    void CopyFrom(const CStartupItem &other);
    // The entry's presence differs from the wish, or the description from
    // the one last saved (case counts).
    BOOL NeedsApply() const;
    void SaveDescription() { m_strSavedDescription = m_strDescription; }

    const CString &GetName() const { return m_strName; }
    const CString &GetDescription() const { return m_strDescription; }
    void SetDescription(LPCSTR description);
    BOOL IsDescriptionKnown() const { return (m_status & kDescriptionKnown) != 0; }
    const CString &GetCommandLine() const { return m_strCommandLine; }
    void SetCommandLine(LPCSTR commandLine);
    BOOL IsCommandLineKnown() const { return (m_status & kCommandLineKnown) != 0; }
    const CString &GetPath() const { return m_strPath; }
    void SetPath(LPCSTR path) { m_strPath = path; }

    DWORD GetFlags() const { return m_dwFlags; }
    void SetFlags(DWORD flags) { m_dwFlags = flags; }
    // Flags bit 0; the other bits are kept.
    void SetWantEnabled(BOOL enabled);
    BOOL IsWantEnabled() const;

    void SetActive(BOOL active) { SetStatus(kActive, active); }
    BOOL IsActive() const { return (m_status & kActive) != 0; }
    // The user's mark cannot be undone; only a removal that failed clears it.
    void MarkForRemoval() { SetStatus(kMarkedForRemoval, TRUE); }
    BOOL IsMarkedForRemoval() const { return (m_status & kMarkedForRemoval) != 0; }
    void SetDirty(BOOL dirty) { SetStatus(kDirty, dirty); }
    BOOL IsDirty() const { return (m_status & kDirty) != 0; }
    void SetLocked(BOOL locked) { SetStatus(kLocked, locked); }
    BOOL IsLocked() const { return (m_status & kLocked) != 0; }

    StartupFailure GetFailure() const { return m_failure; }

private:
    friend class CStartupSource;

    enum Status : DWORD {
        kActive = 0x01,
        kMarkedForRemoval = 0x02,
        kDescriptionKnown = 0x04,
        kCommandLineKnown = 0x08,
        kDirty = 0x10,
        kLocked = 0x20,
    };
    void SetStatus(DWORD bit, BOOL on) { m_status = on ? (m_status | bit) : (m_status & ~bit); }

    CString m_strName;
    CString m_strDescription;
    CString m_strCommandLine;
    CString m_strPath;
    DWORD m_dwFlags;
    DWORD m_status;
    CString m_strSavedDescription;
    StartupFailure m_failure;
};
