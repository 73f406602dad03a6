#include "servers/initrellis/IniSectionBuffer.h"

#include <vector>

namespace {

const DWORD kStep = 4096;

} // namespace

CIniSectionBuffer::CIniSectionBuffer(const CDualString &file, const CDualString &section)
    : m_file(file), m_section(section), m_cursor(0)
{
}

void CIniSectionBuffer::Load()
{
    std::vector<char> buffer(kStep);
    DWORD got;
    for (;;) {
        got = GetPrivateProfileSectionA(m_section.GetAnsi(), buffer.data(), static_cast<DWORD>(buffer.size()),
                                        m_file.GetAnsi());
        if (got != buffer.size() - 2)
            break;
        buffer.resize(buffer.size() + kStep);
    }
    m_lines.assign(buffer.data(), got);
    // Every line, the last one included, ends with its zero.
    if (!m_lines.empty() && m_lines.back() != '\0')
        m_lines.push_back('\0');
    m_cursor = 0;
}

BOOL CIniSectionBuffer::Write()
{
    std::string whole = m_lines;
    whole.push_back('\0');
    if (m_lines.empty())
        whole.push_back('\0');
    return WritePrivateProfileSectionA(m_section.GetAnsi(), whole.data(), m_file.GetAnsi());
}

std::string CIniSectionBuffer::CurrentLine() const
{
    return AtLine() ? std::string(m_lines.c_str() + m_cursor) : std::string();
}

BOOL CIniSectionBuffer::First()
{
    m_cursor = 0;
    return AtLine();
}

BOOL CIniSectionBuffer::Next()
{
    if (AtLine())
        m_cursor += CurrentLine().size() + 1;
    return AtLine();
}

std::string CIniSectionBuffer::GetKey() const
{
    std::string line = CurrentLine();
    return line.substr(0, line.find('='));
}

BOOL CIniSectionBuffer::HasValue() const { return CurrentLine().find('=') != std::string::npos; }

std::string CIniSectionBuffer::GetValue() const
{
    std::string line = CurrentLine();
    size_t eq = line.find('=');
    return eq == std::string::npos ? std::string() : line.substr(eq + 1);
}

// From the cursor on, the first line with the key (and the value, when given).
BOOL CIniSectionBuffer::Seek(const char *key, const char *value)
{
    for (; AtLine(); Next())
        if (lstrcmpiA(GetKey().c_str(), key) == 0 && (!value || lstrcmpiA(GetValue().c_str(), value) == 0))
            return TRUE;
    return FALSE;
}

BOOL CIniSectionBuffer::FindKey(const char *key)
{
    m_cursor = 0;
    return Seek(key, nullptr);
}

BOOL CIniSectionBuffer::FindNextKey(const char *key) { return Next() && Seek(key, nullptr); }

BOOL CIniSectionBuffer::FindKeyValue(const char *key, const char *value)
{
    m_cursor = 0;
    return Seek(key, value);
}

void CIniSectionBuffer::AppendLine(const char *key, const char *value)
{
    m_lines.append(key).append("=").append(value);
    m_lines.push_back('\0');
}

void CIniSectionBuffer::RemoveLine()
{
    if (AtLine())
        m_lines.erase(m_cursor, CurrentLine().size() + 1);
}
