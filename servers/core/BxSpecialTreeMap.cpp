/*
 * Keeps name and path pairs in a vector sorted by name without regard to case, so that Add and
 * Find share one binary search. Looking up a path has no such order to use and scans the entries.
 */
#include "servers/core/BxSpecialTreeMap.h"

size_t CBxSpecialTreeMap::LowerBound(const CDualString &name) const
{
    size_t lo = 0, hi = m_entries.size();
    while (lo < hi) {
        // Finds the first entry not less than name: among A, C, E the name d moves lo to 2, then
        // hi to 2, and 2 is where it would be inserted.
        size_t mid = (lo + hi) / 2;
        if (m_entries[mid].first.CompareNoCase(name) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

BOOL CBxSpecialTreeMap::Add(const CDualString &name, const CDualString &path)
{
    size_t at = LowerBound(name);
    if (at < m_entries.size() && m_entries[at].first.CompareNoCase(name) == 0)
        return FALSE;
    m_entries.insert(m_entries.begin() + at, std::make_pair(name, path));
    return TRUE;
}

const CDualString *CBxSpecialTreeMap::Find(const CDualString &name) const
{
    size_t at = LowerBound(name);
    if (at < m_entries.size() && m_entries[at].first.CompareNoCase(name) == 0)
        return &m_entries[at].second;
    return nullptr;
}

BOOL CBxSpecialTreeMap::HasName(const CDualString &name) const { return Find(name) != nullptr; }

BOOL CBxSpecialTreeMap::HasPath(const CDualString &path) const
{
    for (const auto &entry : m_entries)
        if (entry.second.CompareNoCase(path) == 0)
            return TRUE;
    return FALSE;
}
