/*
 * Encoding turns short paths into long ones and writes them as path segments; everything else,
 * long paths included, stays in text segments. Decoding maps each segment to the new locations
 * first and only then asks this disk for the short form, since that form belongs to the mapped
 * folder. If C:\PROGRA~1 is C:\Program Files, the text "/f C:\PROGRA~1" becomes 0x80 with "/f "
 * and 0x01 with the long path, each closed by a zero.
 */
#include "engine/tasks/services/EncodeShortNames.h"

#include "engine/tasks/services/ConvertMismatchedNames.h"

#include <string.h>

namespace {

// A "?" in place of the drive's colon is the writer's own mark: the
// look-up sees a colon, the result gets the mark back.
struct DriveMark {
    explicit DriveMark(CString &path) : m_question(path.GetLength() > 1 && path[1] == '?')
    {
        if (m_question)
            path.SetAt(1, ':');
    }
    void Restore(LPSTR psz) const
    {
        if (m_question && psz[0] && psz[1] == ':')
            psz[1] = '?';
    }
    BOOL m_question;
};

} // namespace

// Space and comma end a path here as well, since 8.3 names contain neither.
CEncodeShortNames::CEncodeShortNames() : CConverter(";\"\r\n= ,") {}

int CEncodeShortNames::ConvertPath(LPCSTR pszPath, int nLength, LPSTR pszOut, int nOutSize)
{
    if (nLength == 0 || nLength >= 259)
        return 0;
    CString path(pszPath, nLength);
    DriveMark mark(path);
    int n = GetLongName(path, pszOut, nOutSize, keepMissingTail | keepSpelling);
    if (n == 0 || n >= nOutSize)
        return 0;
    mark.Restore(pszOut);
    // A path whose long form differs at most in case was not short, so 0 leaves it in the literal
    // text. The mark is restored first, or a ? alone would count as a difference.
    if (CString(pszPath, nLength).CompareNoCase(pszOut) == 0)
        return 0;
    return nLength;
}

void CEncodeShortNames::WriteSegment(BYTE kind, LPCSTR pszText, int nLength, BOOL bLast, CStlOutBufA &os)
{
    os.Put(static_cast<char>(bLast ? kind : kind | segMore));
    os.Put(pszText, static_cast<size_t>(nLength));
    os.PutNul();
}

void CEncodeShortNames::WriteText(LPCSTR pszText, int nLength, BOOL bLast, CStlOutBufA &os)
{
    WriteSegment(segText, pszText, nLength, bLast, os);
}

void CEncodeShortNames::WritePath(LPCSTR pszPath, BOOL bLast, CStlOutBufA &os)
{
    WriteSegment(segPath, pszPath, static_cast<int>(strlen(pszPath)), bLast, os);
}

BOOL CEncodeShortNames::Decode(const BYTE *&rpCursor, const BYTE *pEnd, CStlOutBufA &os, const CPathMap *pMap)
{
    const BYTE *p = rpCursor;
    for (;;) {
        if (p >= pEnd)
            return FALSE;
        BYTE kind = *p++;
        // The closing zero must be found before pEnd, because the CString below reads up to it
        // without a limit.
        const void *nul = memchr(p, 0, static_cast<size_t>(pEnd - p));
        if (!nul)
            return FALSE; // the segment runs past the value
        const BYTE kindOnly = kind & static_cast<BYTE>(~segMore);
        if (kindOnly != segText && kindOnly != segPath)
            return FALSE;
        CString text(reinterpret_cast<LPCSTR>(p));
        p = static_cast<const BYTE *>(nul) + 1;

        // Text segments are mapped too, since they hold the paths that were already long when
        // encoded.
        if (pMap && !pMap->IsEmpty()) {
            CConvertMismatchedNames mapper(*pMap);
            CStlOutBufA mapped;
            if (mapper.Convert(text, mapped))
                text = mapped.GetString();
        }
        if (kindOnly == segPath) {
            CString lookup(text);
            DriveMark mark(lookup);
            char shortName[kPathBuffer];
            int n = GetShortName(lookup, shortName, sizeof shortName, keepMissingTail | keepSpelling);
            if (n > 0 && n <= 259) {
                mark.Restore(shortName);
                if (text.CompareNoCase(shortName) != 0)
                    text = shortName;
            }
        }
        os.Put(text);
        if (!(kind & segMore))
            break;
    }
    os.PutNul();
    if (os.fail())
        return FALSE;
    // The caller's cursor moves only on success; after a failure it still stands at the first
    // segment, though some text may already be in the stream.
    rpCursor = p;
    return TRUE;
}
