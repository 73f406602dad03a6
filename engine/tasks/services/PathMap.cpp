#include "engine/tasks/services/PathMap.h"

namespace {

BOOL EndsWithBackslash(const CString &s)
{
    return !s.IsEmpty() && s[s.GetLength() - 1] == '\\';
}

void DropBackslash(CString &s)
{
    if (EndsWithBackslash(s))
        s = s.Left(s.GetLength() - 1);
}

void AddBackslash(CString &s)
{
    if (!EndsWithBackslash(s))
        s += '\\';
}

} // namespace

CPathMap::CPathMap() : m_nShortest(0), m_nLongest(0) {}

BOOL CPathMap::IsDriveRoot(const CString &path)
{
    return path.GetLength() == 3 && IsCharAlphaA(path[0]) && path[1] == ':' && path[2] == '\\';
}

BOOL CPathMap::Add(LPCSTR lpszOld, LPCSTR lpszNew)
{
    CString oldPath(lpszOld);
    CString newPath(lpszNew);
    if (oldPath.CompareNoCase(newPath) == 0)
        return FALSE;
    if (EndsWithBackslash(oldPath) || EndsWithBackslash(newPath)) {
        if (IsDriveRoot(oldPath)) {
            AddBackslash(newPath);
        } else if (IsDriveRoot(newPath)) {
            // A folder moving to a drive root: the lookups cut paths at a
            // backslash, so the folder's key must not end with one (the new
            // side keeps the root's).
            DropBackslash(oldPath);
        } else {
            DropBackslash(oldPath);
            DropBackslash(newPath);
        }
        if (oldPath.CompareNoCase(newPath) == 0)
            return FALSE;
    }
    int len = oldPath.GetLength();
    if (m_map.empty() || len < m_nShortest)
        m_nShortest = len;
    if (m_map.empty() || len > m_nLongest)
        m_nLongest = len;
    // An old path that is a key already keeps its first mapping.
    return m_map.emplace(oldPath, newPath).second;
}

const CString *CPathMap::Lookup(LPCSTR lpszOld) const
{
    auto it = m_map.find(CString(lpszOld));
    return it == m_map.end() ? nullptr : &it->second;
}
