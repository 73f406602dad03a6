// One folder or file as the disk server describes it: attributes, size, the
// three times, long and short name. Made from find data, or from a property
// block received from another computer (then its times are to be set).
#pragma once

#include "servers/core/BxChildItem.h"

class CDiskChildItem : public CBxChildItem {
public:
    // The property block's field and the find data's alternate name alike.
    static const size_t kShortNameSize = 14;

    BOOL IsTree() const override { return (m_attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
    DWORD GetPropSize() const override { return BXDISK_PROP_SIZE; }
    void GetProps(BYTE *block) const override;
    void GetTimes(STATSTG *stat) const override;

    void FromFindData(const WIN32_FIND_DATAA &data);
    void FromProps(const BYTE *block);
    // The attributes that may be given to a file or folder. A received
    // block's word can hold anything, and bits beyond these are the
    // FILE_FLAG_* bits of CreateFileA (delete on close, overlapped, no
    // buffering): never taken from another computer.
    DWORD GetSettableAttributes() const
    {
        return m_attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                               FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NORMAL | FILE_ATTRIBUTE_TEMPORARY |
                               FILE_ATTRIBUTE_OFFLINE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
    }

    DWORD m_attributes = 0;
    FILETIME m_lastWrite = {};
    FILETIME m_lastAccess = {};
    FILETIME m_creation = {};
    // The 8.3 name as the property block holds it (at most 14 bytes), kept
    // in the record itself: nearly every child of a walk has one.
    char m_shortName[kShortNameSize + 1] = {};
    BOOL m_timesGiven = FALSE;
};
