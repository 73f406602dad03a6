#include "engine/rules/PatternList.h"

#include "engine/archive/ArcArchive.h"

#include <mbstring.h>
#include <string.h>

// Greedy, with one backtrack point: the last "*" seen. A mismatch after it
// lets that "*" swallow one more character of the text and tries again.
bool WildcardMatch(LPCSTR pattern, LPCSTR text)
{
    const char *p = pattern;
    const char *t = text;
    while (*t && *p != '*') {
        if (*p != *t && *p != '?')
            return false;
        ++p;
        ++t;
    }

    const char *backP = nullptr;
    const char *backT = nullptr;
    while (*t) {
        char c = *p;
        if (c)
            ++p;
        if (c == '*') {
            if (!*p)
                return true;
            backP = p;
            backT = t + 1;
            continue;
        }
        if (c && (c == *t || c == '?')) {
            ++t;
            continue;
        }
        // The first loop stopped at a "*" whenever text was left, so a
        // backtrack point exists here; keep the check for safety.
        if (!backP)
            return false;
        p = backP;
        t = backT++;
    }
    while (*p == '*')
        ++p;
    return *p == '\0';
}

bool MatchPattern(LPCSTR pattern, LPCSTR text)
{
    CString p(pattern);
    CString t(text);
    if (!p.IsEmpty())
        _mbsupr(reinterpret_cast<unsigned char *>(p.LockBuffer()));
    if (!t.IsEmpty())
        _mbsupr(reinterpret_cast<unsigned char *>(t.LockBuffer()));
    return WildcardMatch(p, t);
}

void CPatternList::Set(LPCSTR pattern)
{
    Clear();
    Add(pattern);
}

void CPatternList::FreeAll()
{
    std::vector<CString>().swap(m_patterns);
}

bool CPatternList::Match(LPCSTR text) const
{
    if (m_patterns.empty())
        return true;
    bool anyPositive = false;
    bool matched = false;
    for (const CString &pattern : m_patterns) {
        if (!pattern.IsEmpty() && pattern[0] == '~') {
            if (MatchPattern(static_cast<LPCSTR>(pattern) + 1, text))
                return false;
            continue;
        }
        anyPositive = true;
        if (!matched && MatchPattern(pattern, text))
            matched = true;
    }
    return matched || !anyPositive;
}

void CPatternList::Serialize(CArcArchive &ar)
{
    if (ar.IsStoring()) {
        WriteVarCount(ar, static_cast<DWORD>(m_patterns.size()));
        for (const CString &pattern : m_patterns)
            WriteArcString(ar, pattern);
        return;
    }
    // The count comes from a file: read one pattern at a time, never
    // reserving room for what the count claims.
    DWORD n = ReadVarCount(ar);
    for (DWORD i = 0; i < n; ++i) {
        CString pattern;
        ReadArcString(ar, pattern);
        m_patterns.push_back(pattern);
    }
}
