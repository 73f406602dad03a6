// The special trees of one manager: title to full path, ordered by the
// titles compared without regard to case. The first entry of a title stays.
#pragma once

#include <utility>
#include <vector>

#include "common/DualString.h"

class CBxSpecialTreeMap {
public:
    // FALSE (and nothing added) when the name is there already.
    BOOL Add(const CDualString &name, const CDualString &path);
    BOOL HasName(const CDualString &name) const;
    BOOL HasPath(const CDualString &path) const;
    // The path of a name, or null.
    const CDualString *Find(const CDualString &name) const;

    size_t GetCount() const { return m_entries.size(); }
    const CDualString &GetName(size_t i) const { return m_entries[i].first; }
    const CDualString &GetPath(size_t i) const { return m_entries[i].second; }

    BOOL IsBuilt() const { return m_built; }
    void SetBuilt() { m_built = TRUE; }

private:
    size_t LowerBound(const CDualString &name) const;

    std::vector<std::pair<CDualString, CDualString>> m_entries;
    BOOL m_built = FALSE;
};
