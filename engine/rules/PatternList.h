// CPatternList: the path or name patterns of a rule. A pattern that begins
// with "~" excludes what its wildcard text matches; every other pattern
// admits what it matches. Wildcards: "*" any run of characters, backslashes
// included; "?" exactly one character; everything else stands for itself.
#pragma once

#include "platform/framework/Framework.h"

#include <vector>

class CArcArchive;

// The wildcard comparison itself, case-sensitive: callers upper-case both.
bool WildcardMatch(LPCSTR pattern, LPCSTR text);
// One pattern against one text, ignoring letter case (the code page's
// multibyte upper-casing).
bool MatchPattern(LPCSTR pattern, LPCSTR text);

class CPatternList {
public:
    CPatternList() = default;

    void Add(LPCSTR pattern) { m_patterns.push_back(pattern); }
    // The list becomes the single pattern.
    void Set(LPCSTR pattern);
    // Drops every pattern; keeps the storage.
    void Clear() { m_patterns.clear(); }
    // Drops every pattern and frees the storage.
    void FreeAll();

    int GetCount() const { return static_cast<int>(m_patterns.size()); }
    const CString &GetAt(int i) const { return m_patterns[static_cast<size_t>(i)]; }
    bool IsEmpty() const { return m_patterns.empty(); }

    // An empty list matches everything. Otherwise no exclusion may match,
    // and some positive pattern must match unless there is none.
    bool Match(LPCSTR text) const;

    // Count and patterns; loaded patterns are appended.
    void Serialize(CArcArchive &ar);

    bool operator==(const CPatternList &other) const { return m_patterns == other.m_patterns; }

private:
    std::vector<CString> m_patterns;
};
