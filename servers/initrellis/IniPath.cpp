#include "servers/initrellis/IniPath.h"

#include <string>

namespace {

const size_t kMaxPath = 520;

enum PartKind { kMissing, kFolder, kFile };

PartKind KindOf(const std::string &part)
{
    if (CIniPath::IsFolder(part.c_str()))
        return kFolder;
    return GetFileAttributesA(part.c_str()) == INVALID_FILE_ATTRIBUTES ? kMissing : kFile;
}

} // namespace

BOOL CIniPath::IsFolder(const char *path)
{
    if (IsCharAlphaA(path[0]) && path[1] == ':' && path[2] == 0)
        return TRUE;
    DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

CIniPath::CIniPath(const CDualString &fullPath)
{
    if (fullPath.GetLength() >= kMaxPath)
        return;
    const std::string path = fullPath.GetAnsi();
    size_t cut1 = path.rfind('\\');
    if (cut1 == std::string::npos) {
        m_file = fullPath;
        return;
    }
    const std::string part1 = path.substr(0, cut1), rest1 = path.substr(cut1 + 1);
    PartKind kind1 = KindOf(part1);
    if (kind1 == kFolder) {
        m_file = fullPath;
        return;
    }
    if (kind1 == kFile) {
        m_file = part1.c_str();
        m_section = rest1.c_str();
        m_hasSection = TRUE;
        return;
    }
    size_t cut2 = part1.rfind('\\');
    if (cut2 == std::string::npos)
        return;
    const std::string part2 = part1.substr(0, cut2), rest2 = part1.substr(cut2 + 1);
    PartKind kind2 = KindOf(part2);
    if (kind2 == kFolder) {
        // A file that may not exist yet, and a section in it.
        m_file = part1.c_str();
        m_section = rest1.c_str();
        m_hasSection = TRUE;
        return;
    }
    if (kind2 == kMissing) {
        size_t cut3 = part2.rfind('\\');
        if (cut3 == std::string::npos || KindOf(part2.substr(0, cut3)) != kFolder)
            return;
    }
    m_file = part2.c_str();
    m_section = rest2.c_str();
    m_key = rest1.c_str();
    m_hasSection = m_hasKey = TRUE;
}
