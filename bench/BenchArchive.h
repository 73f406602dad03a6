// For the benchmarks of transfers: a clock in seconds, and a van whose body
// is the given bytes, written in the chunks of a fill's transfer buffer.
// Header-only: benchmarks that include it link the archive layer.
#pragma once

#include "engine/archive/ArcHelper.h"

#include <windows.h>

#include <string>

inline double BenchSeconds()
{
    LARGE_INTEGER f, c;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&c);
    return static_cast<double>(c.QuadPart) / static_cast<double>(f.QuadPart);
}

class CBenchVan : public CArcHelper {
public:
    static constexpr size_t Chunk = 61440; // the transfer buffer of a fill

    explicit CBenchVan(const std::string &data) : CArcHelper(g_arcTypeVan), m_data(data) {}
    BOOL Body(CArcArchive &ar) override
    {
        for (size_t pos = 0; pos < m_data.size(); pos += Chunk) {
            size_t n = m_data.size() - pos < Chunk ? m_data.size() - pos : Chunk;
            ar.Write(m_data.data() + pos, static_cast<UINT>(n));
        }
        return TRUE;
    }

private:
    const std::string &m_data;
};
