/*
 * Rebuilds a drive path by asking the disk for the name of one component after another.
 * ConvertPath checks the form, then passes LookUp a growing prefix of the given path and writes
 * each name found to the output buffer. GetPathName runs it and copies the result out if it fits.
 */
#include "engine/tasks/services/PathName.h"

#include <string.h>

CPathName::~CPathName() = default;

BOOL CPathName::LookUp(LPCSTR pszPrefix, BOOL bLong, CString &rName)
{
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA(pszPrefix, &fd);
    if (h == INVALID_HANDLE_VALUE)
        return FALSE;
    FindClose(h);
    // The alternate name is empty when the item has no separate short name, so the main name then
    // serves for both forms.
    rName = (bLong || !fd.cAlternateFileName[0]) ? fd.cFileName : fd.cAlternateFileName;
    return TRUE;
}

BOOL CPathName::ConvertPath(LPCSTR pszPath, CStlOutBufA &os, int nFlags)
{
    size_t len = strlen(pszPath);
    if (len >= 260) {
        SetLastError(ERROR_INVALID_DATA);
        return FALSE;
    }
    // Relative and network paths fail here; testing the length first keeps the two reads inside
    // the string.
    if (len < 3 || pszPath[1] != ':' || pszPath[2] != '\\') {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    // Only the drive and colon go out now, because each component writes the backslash before it.
    os.Put(pszPath, 2);
    LPCSTR comp = pszPath + 3;
    while (*comp) {
        LPCSTR end = strchr(comp, '\\');
        size_t n = end ? static_cast<size_t>(end - comp) : strlen(comp);
        CString given(comp, static_cast<int>(n));
        CString name;
        // A wildcard would find some other file: such a component (and an
        // empty one) is not looked up and counts as missing.
        BOOL lookable = n > 0 && given.FindOneOf("*?") < 0;
        // The prefix comes from the path as given: for "Cd" in "C:\Ab\Cd" it is 6 + 2 = 8
        // characters.
        if (!lookable || !LookUp(CString(pszPath, static_cast<int>(comp - pszPath + n)), nFlags & longNames, name)) {
            if (!(nFlags & keepMissingTail)) {
                SetLastError(ERROR_FILE_NOT_FOUND);
                return FALSE;
            }
            os.Put('\\').Put(comp);
            os.PutNul();
            return !os.fail();
        }
        os.Put('\\');
        if ((nFlags & keepSpelling) && given.CompareNoCase(name) == 0)
            os.Put(given);
        else
            os.Put(name);
        if (!end)
            break;
        // After a trailing backslash comp is at the end and the loop stops, so that backslash is
        // written here.
        comp = end + 1;
        if (!*comp)
            os.Put('\\');
    }
    if (!pszPath[3])
        os.Put('\\');
    os.PutNul();
    return !os.fail();
}

int CPathName::GetPathName(LPCSTR pszPath, LPSTR pszOut, int nSize, int nFlags)
{
    CStlOutBufA os;
    if (!ConvertPath(pszPath, os, nFlags))
        return 0;
    CString result = os.GetString();
    int len = result.GetLength();
    // The zero needs room too: 8 characters do not fit in nSize 8 and return 9, so a result of
    // nSize or more means nothing was copied.
    if (nSize - 1 < len)
        return len + 1;
    memcpy(pszOut, static_cast<LPCSTR>(result), static_cast<size_t>(len) + 1);
    return len;
}
