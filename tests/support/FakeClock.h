// A millisecond clock that moves only when the test says so: the system-call
// table's GetTickCount, which progress and time-outs read, for the life of
// the object. Header-only.
#pragma once

#include "tests/support/SystemCallOverride.h"

namespace tov {

class FakeClock {
public:
    explicit FakeClock(DWORD start = 1000) : m_override(&CSystemCalls::GetTickCount, &FakeClock::Tick)
    {
        Now() = start;
    }
    FakeClock(const FakeClock &) = delete;
    FakeClock &operator=(const FakeClock &) = delete;

    void Advance(DWORD ms) { Now() += ms; }
    void Set(DWORD t) { Now() = t; }
    static DWORD &Now()
    {
        static DWORD s_now;
        return s_now;
    }

private:
    static DWORD WINAPI Tick() { return Now(); }
    SystemCallOverride<DWORD(WINAPI *)()> m_override;
};

} // namespace tov
