// The corruption test's harness, shared by its programs: mutants of a good
// input (every cut, changed bytes, inflated counts, seeded random changes;
// for short frames every cut and two changes of every byte), and the run of
// a load over each with its checks: it ends within a time limit and bounded
// memory, with success and no message or failure and exactly one message
// (at most one "next disk" prompt before it).
#pragma once

#include "tests/support/MessageBoxCapture.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace robustness {

// Committed bytes of the whole address space (the process counters of
// Wine count only pages touched, which misses a block reserved from a
// damaged count).
inline SIZE_T CommittedBytes()
{
    SIZE_T total = 0;
    MEMORY_BASIC_INFORMATION info;
    for (const BYTE *p = nullptr; VirtualQuery(p, &info, sizeof info) == sizeof info;) {
        if (info.State == MEM_COMMIT)
            total += info.RegionSize;
        const BYTE *next = static_cast<const BYTE *>(info.BaseAddress) + info.RegionSize;
        if (next <= p)
            break;
        p = next;
    }
    return total;
}

inline SIZE_T g_maxCommitted = 0;

inline SIZE_T Committed()
{
    const SIZE_T now = CommittedBytes();
    g_maxCommitted = std::max(g_maxCommitted, now);
    return now;
}

// ---- mutations

struct Mutant {
    std::string what;
    std::string bytes;
};

// Small deterministic generator (same sequence everywhere).
class Random {
public:
    explicit Random(uint32_t seed) : m_state(seed * 2654435761u + 1) {}
    uint32_t Next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state;
    }
    uint32_t Below(uint32_t n) { return n ? Next() % n : 0; }

private:
    uint32_t m_state;
};

// Every cut, changed bytes and inflated counts at every offset (at most
// maxOffsets of them, evenly spread, for larger inputs), and seeded random
// changes.
inline std::vector<Mutant> Mutants(const std::string &good, uint32_t seed, size_t randomCount = 300,
                                   size_t maxOffsets = 1200)
{
    std::vector<Mutant> out;
    const size_t n = good.size();
    const size_t stride = n <= maxOffsets ? 1 : (n + maxOffsets - 1) / maxOffsets;
    for (size_t len = 0; len < n; len += (len < 16 ? 1 : stride))
        out.push_back({"cut to " + std::to_string(len), good.substr(0, len)});
    static const int values[] = {0x00, 0xFF, 0xFD, 0xFE, -1};
    for (size_t i = 0; i < n; i += stride) {
        for (int v : values) {
            std::string b = good;
            b[i] = static_cast<char>(v < 0 ? static_cast<unsigned char>(b[i]) + 1 : v);
            if (b != good)
                out.push_back({"byte " + std::to_string(i) + " = " + std::to_string(static_cast<unsigned char>(b[i])), b});
        }
        // A count inflated in place: the largest child count a folder may
        // have, and the largest a 32-bit count can say.
        for (const char *count : {"\xFF\x00\x00\x40\x00", "\xFF\xFF\xFF\xFF\xFF", "\xFE\xFF\xFF"}) {
            std::string b = good;
            const size_t len = count[0] == '\xFE' ? 3 : 5;
            b.replace(i, len, count, len);
            b.resize(std::max(b.size(), n));
            out.push_back({"count at " + std::to_string(i), b});
        }
    }
    Random rnd(seed);
    for (size_t k = 0; k < randomCount; ++k) {
        std::string b = good;
        const uint32_t changes = 1 + rnd.Below(8);
        for (uint32_t c = 0; c < changes && !b.empty(); ++c)
            b[rnd.Below(static_cast<uint32_t>(b.size()))] = static_cast<char>(rnd.Next());
        if (rnd.Below(4) == 0)
            b.resize(rnd.Below(static_cast<uint32_t>(b.size() + 1)));
        out.push_back({"random " + std::to_string(k), b});
    }
    return out;
}

// ---- running loads

// What a load may show: one message exactly when it fails (the archive
// layer's), none, or at most one whatever the outcome (a reader below the
// archive layer, which shows only the end of its input).
enum class Boxes { OneOnFailure, None, AtMostOne };

struct Totals {
    size_t cases = 0, failures = 0;
};
inline Totals g_totals;

constexpr DWORD kMaxMillisPerLoad = 5000;
constexpr SIZE_T kMaxGrowth = 400u << 20; // generous: one full-sized folder block is ~180 MB

// Loads the good input, then every mutant; the loader returns the load's result.
inline void RunAll(const char *kind, const std::string &good, const std::vector<Mutant> &mutants,
            const std::function<bool(const std::string &)> &load, Boxes boxes = Boxes::OneOnFailure,
            const std::function<size_t()> &dialogs = nullptr)
{
    const SIZE_T before = Committed();
    size_t failed = 0;
    {
        tov::MessageBoxCapture capture(IDCANCEL);
        EXPECT_TRUE(load(good)) << kind << ": " << capture.LastText();
        EXPECT_EQ(0u, capture.Count()) << kind;
    }
    for (const Mutant &m : mutants) {
        tov::MessageBoxCapture capture(IDCANCEL);
        const DWORD start = GetTickCount();
        const bool ok = load(m.bytes);
        const DWORD took = GetTickCount() - start;
        size_t prompts = 0, messages = 0;
        for (const auto &box : capture.Boxes())
            ++((box.type & MB_TYPEMASK) == MB_OKCANCEL ? prompts : messages);
        messages += dialogs ? dialogs() : 0; // the engine's own dialogs in the place of a message
        std::string texts;
        for (const auto &box : capture.Boxes())
            texts += (texts.empty() ? "" : " | ") + box.text;
        const std::string where = std::string(kind) + ", " + m.what + ": " + texts;
        EXPECT_LE(prompts, 1u) << where;
        if (boxes == Boxes::AtMostOne) {
            EXPECT_LE(messages, 1u) << where;
        } else {
            const size_t expected = boxes == Boxes::OneOnFailure && !ok ? 1 : 0;
            EXPECT_EQ(expected, messages) << where;
        }
        EXPECT_TRUE(!ok || prompts == 0) << where;
        EXPECT_LT(took, kMaxMillisPerLoad) << where;
        const SIZE_T now = Committed();
        EXPECT_LT(now, before + kMaxGrowth) << where;
        failed += ok ? 0 : 1;
        if (::testing::Test::HasFailure())
            break; // the first fault is enough to see; thousands would drown it
    }
    g_totals.cases += mutants.size();
    g_totals.failures += failed;
    printf("%s: %u cases, %u refused\n", kind, static_cast<unsigned>(mutants.size()), static_cast<unsigned>(failed));
}

// Short frames of a protocol: every cut and two changes of every byte.
inline std::vector<Mutant> FrameMutants(const std::string &good)
{
    std::vector<Mutant> out;
    for (size_t cut = 0; cut < good.size(); ++cut)
        out.push_back({"cut at " + std::to_string(cut), good.substr(0, cut)});
    for (size_t i = 0; i < good.size(); ++i) {
        for (unsigned char v : {0xFFu, static_cast<unsigned>(good[i] ^ 0x01)}) {
            std::string m = good;
            m[i] = static_cast<char>(v);
            if (m != good)
                out.push_back({"byte " + std::to_string(i) + " = " + std::to_string(v), m});
        }
    }
    return out;
}

} // namespace robustness
