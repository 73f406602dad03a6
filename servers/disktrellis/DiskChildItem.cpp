/*
 * Moves one record between the forms a file or folder takes: search results, the property block
 * and the times of a STATSTG. FromFindData and FromProps overwrite the fields they know, and
 * GetProps and GetTimes copy them out again. FromProps leaves m_name alone, so its caller sets the
 * name, and it raises m_timesGiven, which CFileLockBytes reads at its last release.
 */
#include "servers/disktrellis/DiskChildItem.h"

#include <string.h>

static_assert(sizeof(BXDISKPROPS::szShortName) == CDiskChildItem::kShortNameSize, "the block's 8.3 field");
static_assert(sizeof(WIN32_FIND_DATAA::cAlternateFileName) == CDiskChildItem::kShortNameSize, "the find data's");

void CDiskChildItem::GetProps(BYTE *block) const
{
    BXDISKPROPS props = {};
    props.ftLastWrite = m_lastWrite;
    props.ftLastAccess = m_lastAccess;
    props.ftCreation = m_creation;
    props.dwAttributes = m_attributes;
    // At most 14 bytes of the short name; the rest of the field stays zero.
    memcpy(props.szShortName, m_shortName, strnlen(m_shortName, sizeof props.szShortName));
    memcpy(block, &props, sizeof props);
}

void CDiskChildItem::GetTimes(STATSTG *stat) const
{
    stat->mtime = m_lastWrite;
    stat->atime = m_lastAccess;
    stat->ctime = m_creation;
}

void CDiskChildItem::FromFindData(const WIN32_FIND_DATAA &data)
{
    m_attributes = data.dwFileAttributes;
    // The cast must come before the shift, as shifting a 32-bit DWORD by 32 is undefined. High 1
    // and low 5 give 4294967301.
    m_size = (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    m_lastWrite = data.ftLastWriteTime;
    m_lastAccess = data.ftLastAccessTime;
    m_creation = data.ftCreationTime;
    m_name.SetAnsi(data.cFileName);
    memcpy(m_shortName, data.cAlternateFileName, sizeof data.cAlternateFileName);
    // The array has 15 bytes, so index 14 is a spare place for the terminator.
    m_shortName[kShortNameSize] = '\0';
}

void CDiskChildItem::FromProps(const BYTE *block)
{
    BXDISKPROPS props;
    memcpy(&props, block, sizeof props);
    m_attributes = props.dwAttributes;
    // No size is taken from the block; WriteAt and SetSize of CFileLockBytes raise it later.
    m_size = 0;
    m_lastWrite = props.ftLastWrite;
    m_lastAccess = props.ftLastAccess;
    m_creation = props.ftCreation;
    // The received name need not be terminated within its 14 bytes.
    memcpy(m_shortName, props.szShortName, sizeof props.szShortName);
    m_shortName[kShortNameSize] = '\0';
    m_timesGiven = TRUE;
}
