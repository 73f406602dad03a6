// Splits a full INI path into a file, a section and a key list, each
// possibly absent, by asking the file system which part is the file:
// "C:\WINDOWS\SYSTEM.INI\386Enh\device". A file need not exist yet when the
// folder that would hold it does.
#pragma once

#include "common/DualString.h"

class CIniPath {
public:
    explicit CIniPath(const CDualString &fullPath);

    BOOL HasFile() const { return !m_file.IsEmpty(); }
    BOOL HasSection() const { return m_hasSection; }
    BOOL HasKey() const { return m_hasKey; }
    const CDualString &GetFile() const { return m_file; }
    const CDualString &GetSection() const { return m_section; }
    const CDualString &GetKey() const { return m_key; }

    // A drive ("C:") or an existing folder.
    static BOOL IsFolder(const char *path);

private:
    CDualString m_file;
    CDualString m_section;
    CDualString m_key;
    BOOL m_hasSection = FALSE;
    BOOL m_hasKey = FALSE;
};
