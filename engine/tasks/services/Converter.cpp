/*
 * Walks a text from one drive path to the next and hands literal text and converted paths to
 * separate virtual writers. In the loop, p marks the first character not yet written and q the
 * place to search from. A path that ConvertPath refuses moves only q, so its characters go out
 * later with the text around it.
 */
#include "engine/tasks/services/Converter.h"

#include <string.h>

const char CConverter::kBaseDelimiters[] = ";\"\r\n=";

CConverter::CConverter(LPCSTR lpszDelimiters) : m_strDelimiters(lpszDelimiters) {}

CConverter::~CConverter() = default;

LPCSTR CConverter::FindPath(LPCSTR pszText, LPCSTR pszFrom)
{
    if (!pszFrom[0])
        return nullptr;
    // Starting one character on leaves room for the drive letter; the test above keeps that start
    // inside the string.
    if (LPCSTR hit = strstr(pszFrom + 1, ":\\"))
        return hit - 1;
    if (pszFrom == pszText) {
        if (LPCSTR hit = strstr(pszFrom + 1, "?\\"))
            return hit - 1;
    }
    return nullptr;
}

int CConverter::GetPathLength(LPCSTR pszPath)
{
    return static_cast<int>(strcspn(pszPath, m_strDelimiters));
}

LPCSTR CConverter::SkipPath(LPCSTR pszPath)
{
    return pszPath[1] ? pszPath + 2 : pszPath + 1;
}

int CConverter::ConvertPath(LPCSTR, int, LPSTR, int)
{
    return 0;
}

void CConverter::WriteText(LPCSTR pszText, int nLength, BOOL bLast, CStlOutBufA &os)
{
    os.Put(pszText, static_cast<size_t>(nLength));
    if (bLast)
        os.PutNul();
}

void CConverter::WritePath(LPCSTR pszPath, BOOL bLast, CStlOutBufA &os)
{
    WriteText(pszPath, static_cast<int>(strlen(pszPath)), bLast, os);
}

BOOL CConverter::Convert(LPCSTR pszText, CStlOutBufA &os)
{
    LPCSTR p = pszText;
    LPCSTR q = pszText;
    while (os.good()) {
        LPCSTR r = FindPath(pszText, q);
        if (!r) {
            WriteText(p, static_cast<int>(strlen(p)), TRUE, os);
            break;
        }
        char converted[kPathBuffer] = {};
        int n = ConvertPath(r, GetPathLength(r), converted, kPathBuffer);
        if (n == 0) {
            q = SkipPath(r);
            continue;
        }
        if (p < r)
            WriteText(p, static_cast<int>(r - p), FALSE, os);
        p = r + n;
        // A path that ends the text carries the last flag itself, so no empty text piece follows
        // it.
        BOOL last = *p == 0;
        WritePath(converted, last, os);
        if (last)
            break;
        q = p;
    }
    return !os.fail();
}
