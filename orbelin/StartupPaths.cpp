/*
 * Tests and completes paths by their characters alone, without asking the file system whether
 * anything exists there.
 */
#include "orbelin/StartupPaths.h"

#include <ctype.h>
#include <mbstring.h>
#include <string.h>

CString WithTrailingBackslash(CString folder)
{
    if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != '\\')
        folder += '\\';
    return folder;
}

BOOL IsPlainFileName(LPCSTR name)
{
    if (!name || !*name || strcmp(name, ".") == 0 || strcmp(name, "..") == 0)
        return FALSE;
    // The multibyte search goes by whole characters, so a second byte equal to a backslash is not
    // taken for a separator.
    const unsigned char *text = reinterpret_cast<const unsigned char *>(name);
    return !_mbspbrk(text, reinterpret_cast<const unsigned char *>("\\/:"));
}

BOOL IsFullPath(LPCSTR path)
{
    if (!path)
        return FALSE;
    if (path[0] == '\\' && path[1] == '\\')
        return path[2] != '\0';
    // The tests stop at the first mismatch, so "C" is not read beyond its closing zero.
    return isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' && path[2] == '\\';
}

BOOL EndsWithNoCase(LPCSTR text, LPCSTR tail)
{
    size_t length = strlen(text), n = strlen(tail);
    return length >= n && _stricmp(text + length - n, tail) == 0;
}
