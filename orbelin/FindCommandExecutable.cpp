#include "orbelin/FindCommandExecutable.h"

#include <mbstring.h>
#include <string.h>

#include <vector>

#include "orbelin/StartupPaths.h"

namespace {

BOOL IsFile(LPCSTR path)
{
    DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Every attempt leaves its candidate in the caller's path.
class CExecutableFinder {
public:
    CExecutableFinder(const ExecutableSearchList &list, CString *path) : m_list(list), m_path(path) {}

    // A text with a folder stands for itself; a bare name is looked for in
    // each folder of the list.
    BOOL Try(const CString &text)
    {
        if (_mbschr(reinterpret_cast<const unsigned char *>(static_cast<LPCSTR>(text)), '\\')) {
            *m_path = text;
            return IsFile(text);
        }
        for (size_t i = 0; i < m_list.GetCount(); ++i) {
            *m_path = m_list.GetFolder(i) + text;
            if (IsFile(*m_path))
                return TRUE;
        }
        return FALSE;
    }
    BOOL TryWith(const CString &text, LPCSTR extension) { return Try(text) || Try(text + extension); }

private:
    const ExecutableSearchList &m_list;
    CString *m_path;
};

// "rundll32.exe shell32.dll,Control_RunDLL": the DLL between the blank after
// "RUNDLL" and the comma. Without all three the RUNDLL program counts.
BOOL FindRunDllLibrary(const CString &commandLine, CExecutableFinder &finder)
{
    CString upper = commandLine;
    upper.MakeUpper();
    int at = upper.Find("RUNDLL");
    int blank = at < 0 ? -1 : upper.Find(' ', at);
    int comma = blank < 0 ? -1 : upper.Find(',', blank);
    if (comma < 0)
        return TRUE;
    return finder.TryWith(commandLine.Mid(blank + 1, comma - blank - 1), ".dll");
}

} // namespace

BOOL FindCommandExecutable(LPCSTR commandLine, CString *path, const ExecutableSearchList &list)
{
    CExecutableFinder finder(list, path);
    CString unquoted(commandLine ? commandLine : "");
    BOOL found = finder.TryWith(unquoted, ".exe");
    if (!found && unquoted.Remove('"') > 0)
        found = finder.TryWith(unquoted, ".exe");
    for (int blank = unquoted.Find(' '); !found && blank >= 0; blank = unquoted.Find(' ', blank + 1))
        found = finder.TryWith(unquoted.Left(blank), ".exe");
    if (!found)
        return FALSE;
    if (EndsWithNoCase(*path, "RUNDLL.EXE") || EndsWithNoCase(*path, "RUNDLL32.EXE"))
        return FindRunDllLibrary(unquoted, finder);
    return TRUE;
}

BOOL GetFileDescription(LPCSTR path, CString *description)
{
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeA(path, &handle);
    if (size == 0)
        return FALSE;
    std::vector<BYTE> block(size);
    if (!GetFileVersionInfoA(path, 0, size, block.data()))
        return FALSE;
    void *translation = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &translation, &length) || !translation ||
        length < 4)
        return FALSE;
    WORD language[2];
    memcpy(language, translation, sizeof language);
    CString query;
    query.Format("\\StringFileInfo\\%04x%04x\\FileDescription", language[0], language[1]);
    void *text = nullptr;
    if (!VerQueryValueA(block.data(), query, &text, &length) || !text || length == 0)
        return FALSE;
    int n = static_cast<int>(strnlen(static_cast<const char *>(text), length));
    if (n == 0)
        return FALSE;
    *description = CString(static_cast<const char *>(text), n);
    return TRUE;
}
