// One section of one INI file as its lines ("key=value"), read and written
// whole through the profile functions, with a cursor on the current line.
#pragma once

#include <string>

#include "common/DualString.h"

class CIniSectionBuffer {
public:
    CIniSectionBuffer(const CDualString &file, const CDualString &section);

    void Load();
    BOOL Write();

    // The cursor: FALSE when there is no (further) line.
    BOOL First();
    BOOL Next();
    std::string GetKey() const;
    std::string GetValue() const;
    BOOL HasValue() const;

    BOOL FindKey(const char *key);
    BOOL FindNextKey(const char *key);
    BOOL FindKeyValue(const char *key, const char *value);
    void AppendLine(const char *key, const char *value);
    // Removes the current line; the cursor stays on the line that follows.
    void RemoveLine();

private:
    BOOL AtLine() const { return m_cursor < m_lines.size(); }
    std::string CurrentLine() const;
    BOOL Seek(const char *key, const char *value);

    CDualString m_file;
    CDualString m_section;
    // The lines, each ending with a zero byte; the buffer's final zero is
    // added when the section is written.
    std::string m_lines;
    size_t m_cursor;
};
