// The execution context: reporting, the stop code, and reading flags words
// and counts from the input.
#include "tests/engine/journal/JournalFixtures.h"

#include "tests/support/MessageBoxCapture.h"

#include <gtest/gtest.h>

using namespace jtest;

TEST(ExecContextTest, ReportsOnceAndCounts)
{
    CChangeExecContext ctx;
    CChangeLeaf a(nullptr), b(nullptr), c(nullptr);
    ctx.Report(a, TRUE);
    ctx.Report(a, FALSE); // a status stays once set
    ctx.Report(b, FALSE);
    EXPECT_EQ(NODE_STATUS_SUCCEEDED, a.GetFlags() & NODE_STATUS_MASK);
    EXPECT_EQ(NODE_STATUS_FAILED, b.GetFlags() & NODE_STATUS_MASK);
    EXPECT_EQ(1u, ctx.GetSucceeded());
    EXPECT_EQ(1u, ctx.GetFailed());
    // Once stopped, nothing more succeeds.
    ctx.SetStop(CChangeExecContext::stopUser);
    ctx.Report(c, TRUE);
    EXPECT_EQ(NODE_STATUS_FAILED, c.GetFlags() & NODE_STATUS_MASK);
    ctx.Reset();
    EXPECT_TRUE(ctx.IsRunning());
    EXPECT_EQ(0u, ctx.GetSucceeded() + ctx.GetFailed());
}

TEST(ExecContextTest, TheFirstStopCodeStays)
{
    CChangeExecContext ctx;
    ctx.SetContinue(1);
    EXPECT_TRUE(ctx.IsRunning());
    ctx.SetFailed();
    ctx.SetStop(CChangeExecContext::stopEndOfInput);
    ctx.SetContinue(0);
    EXPECT_EQ(CChangeExecContext::stopTransfer, ctx.GetStopCode());
    EXPECT_TRUE(ctx.IsStopped());
    ctx.SetStop(0);
    ctx.SetContinue(0);
    EXPECT_EQ(CChangeExecContext::stopUser, ctx.GetStopCode());
}

TEST(ExecContextTest, BufferIsOwnedOrShared)
{
    CChangeExecContext ctx, nested;
    EXPECT_EQ(nullptr, ctx.GetBuffer());
    ASSERT_TRUE(ctx.AllocateBuffer());
    EXPECT_EQ(61440u, ctx.GetBufferSize());
    nested.ShareBuffer(ctx);
    EXPECT_EQ(ctx.GetBuffer(), nested.GetBuffer());
    nested.FreeBuffer(); // not the owner's to free
    EXPECT_NE(nullptr, ctx.GetBuffer());
    ctx.FreeBuffer();
    EXPECT_EQ(nullptr, ctx.GetBuffer());
}

TEST(ExecContextTest, ReadsFlagsAndCounts)
{
    VanFixture f(false);
    tov::MessageBoxCapture boxes;
    DWORD flags = 0xDEAD;
    EXPECT_FALSE(f.ctx.ReadFlags(flags)); // no input
    EXPECT_EQ(CChangeExecContext::stopInput, f.ctx.GetStopCode());
    EXPECT_EQ(0u, boxes.Count());

    // A count read is repeated into the undo van.
    CArcArchive &undo = f.Van();
    f.ctx.SetVanOutput(nullptr);
    f.ctx.SetUndoOutput(&undo);
    f.ctx.Reset();
    f.Read(std::string("\x05\xFE\x10\x27", 4));
    ASSERT_TRUE(f.ctx.ReadFlags(flags));
    EXPECT_EQ(5u, flags);
    EXPECT_EQ(10000u, f.ctx.ReadCount());
    EXPECT_EQ(std::string("\xFE\x10\x27", 3), f.Bytes());

    // The end of the input is shown once and stops the run with code 3.
    EXPECT_FALSE(f.ctx.ReadFlags(flags));
    EXPECT_EQ(CChangeExecContext::stopEndOfInput, f.ctx.GetStopCode());
    ASSERT_EQ(1u, boxes.Count());
    EXPECT_EQ("End of file encountered!!!", boxes.Text(0));
}

TEST(ExecContextTest, LevelsAreBounded)
{
    CChangeExecContext ctx;
    for (int i = 0; i < CChangeExecContext::kMaxDepth; ++i)
        ASSERT_TRUE(ctx.EnterLevel()) << i;
    EXPECT_FALSE(ctx.EnterLevel());
    EXPECT_EQ(CChangeExecContext::stopInput, ctx.GetStopCode());
}
