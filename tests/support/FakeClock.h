// A progress clock that moves only when the test says so. Header-only:
// only tests that link the engine's services library include it.
#pragma once

#include "engine/tasks/services/ProgressBase.h"

namespace tov {

class FakeClock {
public:
    explicit FakeClock(DWORD start = 1000) { Now() = start; m_prev = SetProgressClock(&FakeClock::Tick); }
    ~FakeClock() { SetProgressClock(m_prev); }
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
    static DWORD Tick() { return Now(); }
    PROGRESS_CLOCK m_prev;
};

} // namespace tov
