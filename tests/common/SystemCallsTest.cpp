// The table of system calls that tests replace: it starts with the system's
// own calls, and a scoped override puts back what it replaced, nested too.
#include "common/SystemCalls.h"
#include "tests/support/SystemCallOverride.h"

#include <gtest/gtest.h>

namespace {

DWORD WINAPI Tick42()
{
    return 42;
}

DWORD WINAPI Tick7()
{
    return 7;
}

TEST(SystemCalls, StartWithTheSystemsOwn)
{
    CSystemCalls &calls = SystemCalls();
    // The same calls answer the same (the table may hold the import thunks).
    DWORD before = ::GetTickCount();
    DWORD tick = calls.GetTickCount();
    EXPECT_LE(tick - before, 1000u);
    BOOL direct = 2, through = 3;
    ASSERT_TRUE(::SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &direct, 0));
    ASSERT_TRUE(calls.SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &through, 0));
    EXPECT_EQ(direct, through);
    // Never called here: one would end the session, the other start a program.
    EXPECT_NE(nullptr, calls.ExitWindowsEx);
    EXPECT_NE(nullptr, calls.ShellExecuteA);
    // Looked up in the system library by its user, as older systems lack it.
    EXPECT_EQ(nullptr, calls.SetThreadExecutionState);
    // The service manager's calls and the port instructions: their users'
    // libraries give them (AdvApi32.dll, the port-I/O library).
    EXPECT_EQ(nullptr, calls.OpenSCManagerA);
    EXPECT_EQ(nullptr, calls.StartServiceA);
    EXPECT_EQ(nullptr, calls.PortIn);
    EXPECT_EQ(nullptr, calls.PortOut);
}

TEST(SystemCalls, ScopedOverridesNestAndRestore)
{
    auto system = SystemCalls().GetTickCount;
    {
        tov::SystemCallOverride outer(&CSystemCalls::GetTickCount, &Tick42);
        EXPECT_EQ(42u, SystemCalls().GetTickCount());
        {
            tov::SystemCallOverride inner(&CSystemCalls::GetTickCount, &Tick7);
            EXPECT_EQ(7u, SystemCalls().GetTickCount());
        }
        EXPECT_EQ(42u, SystemCalls().GetTickCount());
    }
    EXPECT_EQ(system, SystemCalls().GetTickCount);
}

} // namespace
