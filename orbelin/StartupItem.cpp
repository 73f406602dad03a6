/*
 * Keeps the state of one start-up entry and answers what the sources ask of it: whether a live
 * entry matches its record, and whether an apply has work to do. The wish to be enabled is a bit
 * of the Flags word, while presence and the other marks sit in a separate status word, so wish and
 * presence can differ until an apply brings them together.
 */
#include "orbelin/StartupItem.h"

#include "orbelin/OrbelinRecords.h"

CStartupItem::CStartupItem() : m_dwFlags(0), m_status(0), m_failure(kStartupNoFailure) {}

CStartupItem::~CStartupItem() = default;

void CStartupItem::Init(LPCSTR name, LPCSTR description, LPCSTR commandLine)
{
    m_strName = name;
    m_dwFlags = 0;
    m_status = 0;
    m_failure = kStartupNoFailure;
    m_strDescription.Empty();
    m_strCommandLine.Empty();
    if (description)
        SetDescription(description);
    if (commandLine)
        SetCommandLine(commandLine);
}

void CStartupItem::SetDescription(LPCSTR description)
{
    m_strDescription = description;
    SetStatus(kDescriptionKnown, TRUE);
}

void CStartupItem::SetCommandLine(LPCSTR commandLine)
{
    m_strCommandLine = commandLine;
    SetStatus(kCommandLineKnown, TRUE);
}

BOOL CStartupItem::IsEqual(const CStartupItem &other) const
{
    if (IsWantEnabled() != other.IsWantEnabled() || m_strName.CompareNoCase(other.m_strName) != 0 ||
        m_strCommandLine.CompareNoCase(other.m_strCommandLine) != 0)
        return FALSE;
    if (IsDescriptionKnown() && other.IsDescriptionKnown())
        return m_strDescription.CompareNoCase(other.m_strDescription) == 0;
    return TRUE;
}

void CStartupItem::CopyFrom(const CStartupItem &other)
{
    m_strName = other.m_strName;
    m_strCommandLine = other.m_strCommandLine;
    m_strPath = other.m_strPath;
    m_dwFlags = other.m_dwFlags;
    // A live entry that brings no description leaves the recorded one, and
    // that it is known, as they were.
    DWORD described = other.IsDescriptionKnown() ? 0 : (m_status & kDescriptionKnown);
    // The whole status word is replaced, so a caller that wants the item active or dirty must set
    // that after the copy.
    m_status = other.m_status | described;
    if (other.IsDescriptionKnown())
        m_strDescription = other.m_strDescription;
}

BOOL CStartupItem::NeedsApply() const
{
    // Both flag tests give 0 or 1 and can be compared directly. Unlike in IsEqual, changing
    // "editor" to "Editor" counts as a change.
    return IsActive() != IsWantEnabled() || m_strDescription.Compare(m_strSavedDescription) != 0;
}

void CStartupItem::SetWantEnabled(BOOL enabled)
{
    m_dwFlags = enabled ? (m_dwFlags | kOrbelinFlagWantEnabled) : (m_dwFlags & ~kOrbelinFlagWantEnabled);
}

BOOL CStartupItem::IsWantEnabled() const { return (m_dwFlags & kOrbelinFlagWantEnabled) != 0; }
