/*
 * Looks up a path in the map, then each parent folder in turn, so the deepest mapped folder wins.
 * The result counts only the characters of that folder, and the caller copies the rest. With
 * C:\Old mapped to D:\New, C:\Old\a.txt misses at 12 characters and matches at 6, and \a.txt
 * follows unchanged.
 */
#include "engine/tasks/services/ConvertMismatchedNames.h"

#include <string.h>

CConvertMismatchedNames::CConvertMismatchedNames(const CPathMap &map) : m_map(map) {}

int CConvertMismatchedNames::ConvertPath(LPCSTR pszPath, int nLength, LPSTR pszOut, int nOutSize)
{
    if (m_map.IsEmpty())
        return 0;
    int len = nLength < kPathBuffer - 1 ? nLength : kPathBuffer - 1;
    CString text(pszPath, len);
    BOOL question = len > 2 && text[1] == '?';
    if (question)
        text.SetAt(1, ':');
    for (;;) {
        int n = text.GetLength();
        if (n < m_map.GetShortestKey())
            return 0;
        if (n <= m_map.GetLongestKey()) {
            const CString *found = m_map.Lookup(text);
            if (found && found->GetLength() < nOutSize) {
                memcpy(pszOut, static_cast<LPCSTR>(*found), static_cast<size_t>(found->GetLength()) + 1);
                if (question && found->GetLength() > 1 && pszOut[1] == ':')
                    pszOut[1] = '?';
                // A new location that is a drive root brings its own
                // backslash: take the one that follows the old folder too.
                if (found->GetLength() == 3 && n < nLength && pszPath[n] == '\\')
                    ++n;
                return n;
            }
        }
        int cut = text.ReverseFind('\\');
        if (cut < 0)
            return 0;
        if (cut == 2) {
            if (n == 3)
                return 0; // the root alone was not found
            cut = 3;
        }
        text = text.Left(cut);
    }
}
