// The data of the benchmarks: runs of text-like bytes (registry and file
// paths) mixed with runs of random bytes, as a computer's files are; the
// same seed gives the same bytes. Header-only.
#pragma once

#include <stddef.h>

#include <string>

inline std::string BenchMixedData(size_t size, unsigned seed = 12345)
{
    std::string s;
    s.reserve(size);
    unsigned x = seed;
    auto next = [&x]() {
        x = x * 1103515245u + 12345u;
        return x >> 16;
    };
    static const char words[] = "HKEY_LOCAL_MACHINE\\Software\\Bexolt\\Tovanel C:\\Program Files\\ ";
    while (s.size() < size) {
        size_t run = 1000 + next() % 30000;
        bool random = next() % 3 == 0;
        for (size_t i = 0; i < run && s.size() < size; ++i)
            s += random ? static_cast<char>(next()) : words[(i + next() % 4) % (sizeof words - 1)];
    }
    return s;
}
