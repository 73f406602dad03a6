// CPathMap: old locations to new ones, keys compared ignoring case; the
// longest known prefix of a path decides where it goes.
#pragma once

#include "platform/framework/Framework.h"

#include <map>

class CPathMap {
public:
    CPathMap();

    // TRUE when a mapping was added.
    BOOL Add(LPCSTR lpszOld, LPCSTR lpszNew);
    // The new path of an old one, or null.
    const CString *Lookup(LPCSTR lpszOld) const;

    int GetShortestKey() const { return m_nShortest; }
    int GetLongestKey() const { return m_nLongest; }
    BOOL IsEmpty() const { return m_map.empty(); }
    size_t GetCount() const { return m_map.size(); }

    // "X:\" (a letter, a colon and a backslash).
    static BOOL IsDriveRoot(const CString &path);

private:
    struct NoCaseLess {
        bool operator()(const CString &a, const CString &b) const { return a.CompareNoCase(b) < 0; }
    };
    std::map<CString, CString, NoCaseLess> m_map;
    int m_nShortest;
    int m_nLongest;
};
