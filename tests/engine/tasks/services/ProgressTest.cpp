// The progress sink, scopes and steps, time-outs and the texts they show,
// with a clock the tests move by hand and a sink that records what it gets.
#include <gtest/gtest.h>

#include "engine/tasks/services/KernelDLL.h"
#include "engine/tasks/services/LocaleNumberFormat.h"
#include "engine/tasks/services/ProgressScope.h"
#include "engine/tasks/services/ServicesRes.h"
#include "engine/tasks/services/StlOutBufA.h"
#include "engine/tasks/services/Timeout.h"
#include "tests/support/FakeClock.h"
#include "tests/support/MessageBoxCapture.h"
#include "tests/support/SystemCallOverride.h"

#include <string>
#include <vector>

namespace {

// Records what an operation tells its sink and counts the pumps.
class RecordingSink : public CProgressBase {
public:
    // The base clears the int behind the pointer once the user confirms a stop and sets it again
    // on ResetStop, as AskStopAndOutsideFlag checks. Tests that don't watch the flag leave it
    // null.
    explicit RecordingSink(int *pContinue = nullptr) : CProgressBase(pContinue) {}
    void SetTitle(LPCSTR t) override
    {
        // The base call stays so that a title has its usual effect on the sink; the recording is
        // only added to it.
        CProgressBase::SetTitle(t);
        titles.push_back(t);
    }
    // Unlike SetTitle this replaces the base's handling, so a text is only recorded.
    void SetText(LPCSTR t) override { texts.push_back(t); }
    // CheckContinue gets here once for each pump it makes, so the number of calls serves as the
    // pump count.
    void RefreshTimes() override { ++pumps; }
    // Reads the value back from the base, so the list holds the percent after clamping, not the
    // one the caller passed.
    void OnPercentChanged() override { percents.push_back(GetPercent()); }

    // Strings rather than LPCSTR, because a caller's buffer may be gone by the time a test
    // compares.
    std::vector<std::string> titles;
    std::vector<std::string> texts;
    std::vector<int> percents;
    int pumps = 0;
};

// Makes a sink current for the life of the object.
struct CurrentSink {
    // SetCurrentProgress hands back the sink it replaces. Declare this object after the sink:
    // locals die in reverse order, so the old sink is current again before the new one is
    // destroyed.
    explicit CurrentSink(CProgressBase *p) { m_prev = SetCurrentProgress(p); }
    ~CurrentSink() { SetCurrentProgress(m_prev); }
    CProgressBase *m_prev;
};

// The estimate is elapsed * 100 / percent - elapsed. At 2 percent after 10000 ms that is 500000 -
// 10000 = 490000 ms. At 0 it would divide by zero and at 1 it is held to be too rough, so both
// give no estimate.
TEST(ProgressBase, NoEstimateBelowTwoPercent)
{
    tov::FakeClock clock;
    RecordingSink sink;
    sink.StartClock();
    clock.Advance(10000);
    for (int pct : {0, 1}) {
        sink.SetPercent(pct);
        // The markers tell a written value from an untouched one: elapsed is filled in even when
        // the call returns FALSE, remaining is not.
        DWORD elapsed = 0xdeadbeef;
        ULONGLONG remaining = 0xdeadbeef;
        EXPECT_FALSE(sink.GetTimesMs(&elapsed, &remaining)) << pct;
        EXPECT_EQ(10000u, elapsed);
        EXPECT_EQ(0xdeadbeefULL, remaining) << "remaining must stay untouched without an estimate";
    }
    sink.SetPercent(2);
    ULONGLONG remaining = 0;
    // Either output may be null when the caller wants only the other.
    ASSERT_TRUE(sink.GetTimesMs(nullptr, &remaining));
    EXPECT_EQ(490000u, remaining); // 500 s in total, 10 s of it gone

    // 99 in each field shows that zeros are really written. The 490 s left split into 8 min 10 s.
    CProgressBase::Duration el = {99, 99, 99}, rem = {99, 99, 99};
    ASSERT_TRUE(sink.GetTimes(&el, &rem));
    EXPECT_EQ(0u, el.hours);
    EXPECT_EQ(0u, el.minutes);
    EXPECT_EQ(10u, el.seconds);
    EXPECT_EQ(8u, rem.minutes);
    EXPECT_EQ(10u, rem.seconds);
}

TEST(ProgressBase, EstimateOfLongOperationDoesNotWrap)
{
    tov::FakeClock clock;
    RecordingSink sink;
    sink.StartClock();
    // 13 h are 46,800,000 ms, and times 100 that is 4,680,000,000, above the 32-bit limit of
    // 4,294,967,295. The product must therefore be formed in 64 bits.
    const DWORD thirteenHours = 13u * 3600000u;
    clock.Advance(thirteenHours); // 13 h x 100 overflows 32 bits
    sink.SetPercent(50);
    DWORD elapsed = 0;
    ULONGLONG remaining = 0;
    ASSERT_TRUE(sink.GetTimesMs(&elapsed, &remaining));
    EXPECT_EQ(thirteenHours, elapsed);
    // Half done, so as much time is left as has gone by.
    EXPECT_EQ(static_cast<ULONGLONG>(thirteenHours), remaining);

    sink.SetPercent(2); // 650 hours in total
    ASSERT_TRUE(sink.GetTimesMs(nullptr, &remaining));
    // 2 percent makes the total 50 times the elapsed time, and one of the 50 parts is gone. The
    // 2,293,200,000 ms left would already be negative in a signed 32-bit value.
    EXPECT_EQ(49ULL * thirteenHours, remaining);
}

TEST(ProgressBase, PausedClockFreezesElapsed)
{
    tov::FakeClock clock;
    RecordingSink sink;
    // Starts at 1 so that the expected 0 must have been written by the call.
    DWORD elapsed = 1;
    sink.GetTimesMs(&elapsed, nullptr);
    EXPECT_EQ(0u, elapsed) << "the clock is stopped until started";
    sink.StartClock();
    clock.Advance(3000);
    sink.PauseClock();
    // This minute falls into the pause and must not count: 3000 ms before it and 500 ms after it
    // give 3500.
    clock.Advance(60000);
    sink.GetTimesMs(&elapsed, nullptr);
    EXPECT_EQ(3000u, elapsed);
    sink.ResumeClock();
    clock.Advance(500);
    sink.GetTimesMs(&elapsed, nullptr);
    EXPECT_EQ(3500u, elapsed);
    sink.ResetClock();
    sink.GetTimesMs(&elapsed, nullptr);
    EXPECT_EQ(0u, elapsed);
}

// A pump is due 1000 ms after the sink was made or last pumped, or at once after RequestPump.
TEST(ProgressBase, PumpsOnlyWhenDueOrRequested)
{
    tov::FakeClock clock;
    RecordingSink sink;
    EXPECT_EQ(1, sink.CheckContinue());
    EXPECT_EQ(0, sink.pumps);
    clock.Advance(999);
    sink.CheckContinue();
    EXPECT_EQ(0, sink.pumps);
    // 999 + 1 reaches the full 1000 ms, the first moment a pump is due.
    clock.Advance(1);
    sink.CheckContinue();
    EXPECT_EQ(1, sink.pumps);
    // The request needs no time to pass and is used up by one pump, so the check after it adds
    // none.
    sink.RequestPump();
    sink.CheckContinue();
    EXPECT_EQ(2, sink.pumps);
    sink.CheckContinue();
    EXPECT_EQ(2, sink.pumps);
    sink.Stop();
    // Long past due, so only the stop can keep the count at 2.
    clock.Advance(5000);
    EXPECT_EQ(0, sink.CheckContinue());
    EXPECT_EQ(2, sink.pumps) << "a stopped sink does not pump";
}

// A pump that swallowed WM_QUIT would leave the program's outer message loop running for good.
// PumpMessages therefore reports a stop and posts the message again with its exit code.
TEST(ProgressBase, PumpSeesQuitAndPostsItAgain)
{
    RecordingSink sink;
    PostQuitMessage(7);
    EXPECT_EQ(0, sink.PumpMessages());
    MSG msg;
    // PM_REMOVE also takes the quit message off the thread's queue, where it would otherwise stop
    // the pumps of later tests.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(7u, msg.wParam);
}

TEST(ProgressBase, AskStopAndOutsideFlag)
{
    int keepGoing = 1;
    RecordingSink sink(&keepGoing);
    tov::MessageBoxCapture boxes;
    // Answers are used in the order given: the first box gets No, which changes nothing, the
    // second gets Yes.
    boxes.Answer(IDNO);
    boxes.Answer(IDYES);
    sink.AskStop();
    EXPECT_EQ(1, keepGoing);
    sink.AskStop();
    EXPECT_EQ(0, keepGoing);
    ASSERT_EQ(2u, boxes.Count());
    EXPECT_EQ("Are you sure you want to stop this process?", boxes.Boxes()[0].text);
    // The mask leaves only the button set, so icon and default-button bits don't matter here.
    EXPECT_EQ(static_cast<UINT>(MB_YESNO), boxes.Boxes()[0].type & MB_TYPEMASK);
    sink.ResetStop();
    EXPECT_EQ(1, keepGoing);
}

TEST(ProgressBase, SetPercentClampsAndReportsChangesOnly)
{
    RecordingSink sink;
    // Six calls give four reports: 5, the repeated 5 is dropped, -3 becomes 0, 250 becomes 100,
    // the real 100 is then no change, and 40 shows that the percent may go down again.
    for (int p : {5, 5, -3, 250, 100, 40})
        sink.SetPercent(p);
    EXPECT_EQ((std::vector<int>{5, 0, 100, 40}), sink.percents);
}

// A unit is used up to 9999 and the next one takes over at 10000. The number isn't cut down to a
// whole one: 10000 bytes are 9.77 kilobytes and show as 10.
TEST(ProgressText, SizeTable)
{
    struct {
        ULONGLONG bytes;
        const char *text;
    } cases[] = {
        {0, "0 bytes"},
        {9999, "9999 bytes"},
        {10000, "10 kilobytes"},
        {9999ULL * 1024, "9999 kilobytes"},
        {10000ULL * 1024, "10 megabytes"},
        {9999ULL * 1048576, "9999 megabytes"},
        {10000ULL * 1048576, "10 gigabytes"},
        {5000ULL * 1073741824, "5000 gigabytes"},
    };
    for (const auto &c : cases) {
        // The old content shows that the text is replaced, not appended to; for a duration of 0 it
        // must end up empty.
        CString text("garbage");
        FormatSize(text, c.bytes);
        EXPECT_STREQ(c.text, text) << c.bytes;
    }
}

// A started second counts as a whole one, so 1001 ms show as 2 sec. Leading units that are zero
// are left out, those after the first shown one stay, and hours run past 24 without turning into
// days.
TEST(ProgressText, DurationTable)
{
    struct {
        ULONGLONG ms;
        const char *text;
    } cases[] = {
        {0, ""},
        {1, "1 sec"},
        {1000, "1 sec"},
        {1001, "2 sec"},
        {59000, "59 sec"},
        {60000, "1 min  0 sec"},
        {3599000, "59 min  59 sec"},
        {3600000, "1 hr  0 min  0 sec"},
        {3600000ULL * 30 + 61000, "30 hr  1 min  1 sec"},
    };
    for (const auto &c : cases) {
        CProgressBase::Duration d;
        CProgressBase::SplitDuration(c.ms, &d);
        CString text("garbage");
        FormatDuration(text, d);
        EXPECT_STREQ(c.text, text) << c.ms;
    }
}

// Each level maps its steps into the one step its parent is on. Four outer steps are 25 percent
// wide, five inner ones 5 percent each, so two inner steps after the first outer one give 25 + 2 *
// 5 = 35.
TEST(ProgressScope, NestedStepsMapIntoTheParentsStep)
{
    tov::FakeClock clock;
    RecordingSink sink;
    CurrentSink current(&sink);
    CProgressScope scope("Outer", nullptr, CProgressScope::modeSteps);
    EXPECT_EQ((std::vector<std::string>{"Outer"}), sink.titles);
    // A null text reaches the sink as an empty string.
    EXPECT_EQ((std::vector<std::string>{""}), sink.texts);
    EXPECT_TRUE(sink.IsClockRunning());
    scope.SetStepCount(4);
    EXPECT_EQ(1, scope.Step());
    EXPECT_EQ(25, sink.GetPercent());
    {
        CProgressStep inner(scope, 5); // covers 25..50
        inner.Step(2);
        EXPECT_EQ(35, sink.GetPercent());
        {
            // A count of 0 is taken as 1, so there is no division by zero and the single step
            // fills the parent's whole step.
            CProgressStep innermost(inner, 0); // one step: 35..40
            EXPECT_EQ(1, innermost.GetStepCount());
            innermost.Step();
            EXPECT_EQ(40, sink.GetPercent());
        }
        // Far more than the five steps there are: the surplus is dropped, so the inner range can't
        // run past 50 into the parent's next step.
        inner.Step(100);
        EXPECT_EQ(5, inner.GetCurrent()) << "steps stop at the last one";
        EXPECT_EQ(50, sink.GetPercent());
    }
    scope.Step(10);
    EXPECT_EQ(4, scope.GetCurrent());
    EXPECT_EQ(100, sink.GetPercent());

    // The scope holds no stop state that outlives this: Step and IsContinuing both report the
    // sink's stop.
    sink.Stop();
    EXPECT_EQ(0, scope.Step());
    EXPECT_EQ(0, scope.IsContinuing());
}

TEST(ProgressScope, BytesModeAndNestedScopesReuseTheSink)
{
    RecordingSink sink;
    CurrentSink current(&sink);
    CProgressScope outer("Copy", nullptr, CProgressScope::modeBytes);
    // Both numbers are beyond 32 bits; 2^38 of 2^40 bytes is a quarter, hence 25.
    outer.SetTotalBytes(1ULL << 40);
    outer.AddBytes(1ULL << 38);
    EXPECT_EQ(25, sink.GetPercent());
    {
        CProgressScope inner(3u, nullptr, CProgressScope::modeSteps); // an id without a text
        EXPECT_EQ(&sink, inner.GetSink());
        EXPECT_EQ(0, sink.GetPercent()) << "a new title resets the percent";
    }
    // The inner scope set a title although its id has no text, so two are recorded.
    EXPECT_EQ(2u, sink.titles.size());
    CProgressScope zero("Zero", nullptr, CProgressScope::modeBytes);
    zero.SetTotalBytes(0);
    // 5 bytes of a total taken as 1 would be 500 percent, which the clamp brings down to 100.
    zero.AddBytes(5);
    EXPECT_EQ(100, sink.GetPercent()) << "a total of 0 counts as 1 byte";
}

TEST(ProgressScope, ModeNoneHasNoSink)
{
    RecordingSink sink;
    CurrentSink current(&sink);
    // Stopped first, so that the 1s below show that a quiet scope doesn't ask the current sink at
    // all.
    sink.Stop();
    CProgressScope scope("Quiet", nullptr, CProgressScope::modeNone);
    EXPECT_EQ(nullptr, scope.GetSink());
    EXPECT_EQ(1, scope.Step());
    EXPECT_EQ(1, scope.AddBytes(10));
    EXPECT_EQ(1, scope.CheckContinue());
    EXPECT_TRUE(sink.titles.empty());
}

TEST(ProgressScope, WaitWindowMadeWhenNoSinkIsCurrent)
{
    // Static because only a lambda without captures converts to the plain function pointer the
    // factory setter takes.
    static RecordingSink *made;
    // Cleared by hand, since a static keeps its value when the test is repeated in one process.
    made = nullptr;
    PROGRESS_WAIT_FACTORY prev = SetProgressWaitFactory([](LPCSTR title) -> CProgressBase * {
        made = new RecordingSink;
        SetCurrentProgress(made);
        return made;
    });
    // With a sink already current the scope would reuse that one and never call the factory.
    ASSERT_EQ(nullptr, GetCurrentProgress());
    {
        CProgressScope scope("Working", nullptr, CProgressScope::modeSteps);
        ASSERT_NE(nullptr, made);
        EXPECT_EQ(made, scope.GetSink());
        EXPECT_EQ((std::vector<std::string>{"Working"}), made->titles);
    }
    // Leaves later tests without a current sink and with the factory they started with.
    SetCurrentProgress(nullptr);
    SetProgressWaitFactory(prev);
}

std::vector<EXECUTION_STATE> g_executionStates;
// Has the signature of the system call it replaces. The real one returns the previous state, and 0
// on failure, so a nonzero value stands for success.
EXECUTION_STATE WINAPI RecordExecutionState(EXECUTION_STATE es)
{
    g_executionStates.push_back(es);
    return ES_CONTINUOUS;
}

TEST(ProgressScope, KeepAwakeIsBalancedAcrossNestedScopes)
{
    g_executionStates.clear();
    {
        // Declared before the scopes and so destroyed after them: the outer scope's destructor
        // still runs against the recorder.
        tov::SystemCallOverride keepAwake(&CSystemCalls::SetThreadExecutionState, &RecordExecutionState);
        CProgressScope outer("Outer", nullptr, CProgressScope::modeSteps);
        {
            CProgressScope inner("Inner", nullptr, CProgressScope::modeBytes);
            CProgressScope quiet("Quiet", nullptr, CProgressScope::modeNone);
            // Outer and Inner count, the scope with modeNone doesn't.
            EXPECT_EQ(2, GetKeepAwakeCount());
        }
        EXPECT_EQ(1, GetKeepAwakeCount());
        // The system is called only when the count leaves 0 or returns to it, not for each scope.
        ASSERT_EQ(1u, g_executionStates.size()) << "the inner scope's end must not let the computer sleep";
        EXPECT_EQ(static_cast<EXECUTION_STATE>(ES_CONTINUOUS | ES_SYSTEM_REQUIRED), g_executionStates[0]);
        // The destructor follows as a third end. If each one counted, the balance would drop below
        // zero.
        outer.End();
        outer.End(); // ending twice counts once
    }
    EXPECT_EQ(0, GetKeepAwakeCount());
    ASSERT_EQ(2u, g_executionStates.size());
    EXPECT_EQ(static_cast<EXECUTION_STATE>(ES_CONTINUOUS), g_executionStates[1]);

    // The real call exists here and answers.
    CKernelDLL::Instance().Reset();
    // ES_CONTINUOUS alone asks for nothing, so no wake request is left behind; 0 would mean the
    // call failed.
    EXPECT_NE(0u, CKernelDLL::Instance().SetThreadExecutionState(ES_CONTINUOUS));
}

// A time-out has run out only when more than its time has passed, so even one of 0 ms survives
// checks within the same millisecond. It also ends when its sink is stopped, and works without a
// sink.
TEST(Timeout, ExpiresAndStopsWithTheSink)
{
    tov::FakeClock clock;
    CTimeout zero(nullptr, 0);
    EXPECT_EQ(1, zero.Check()) << "within the same millisecond";
    clock.Advance(1);
    EXPECT_EQ(0, zero.Check());

    RecordingSink sink;
    CTimeout t(&sink, 5000);
    clock.Advance(2000);
    EXPECT_EQ(1, t.Check());
    EXPECT_EQ(0, sink.pumps) << "the first check never pumps";
    EXPECT_EQ(1, t.Check());
    EXPECT_EQ(1, sink.pumps);
    // 2000 + 3000 is exactly the 5000 allowed; the next millisecond makes it 5001.
    clock.Advance(3000);
    EXPECT_EQ(1, t.Check()) << "exactly the time-out is not past it";
    clock.Advance(1);
    EXPECT_EQ(0, t.Check());

    // Start counts from now, so the 0 below comes from the stopped sink and not from the time used
    // up before.
    t.Start(&sink, 5000);
    sink.Stop();
    EXPECT_EQ(0, t.Check());
}

TEST(LocaleNumberFormat, GroupingTextTable)
{
    struct {
        const char *text;
        UINT grouping;
    } cases[] = {{"3;0", 3}, {"3;2;0", 32}, {"3", 3}, {"0", 0}, {"4;0", 4}, {"3;", 3}, {"", 0}};
    for (const auto &c : cases)
        EXPECT_EQ(c.grouping, CLocaleNumberFormat::ParseGrouping(c.text)) << c.text;
}

TEST(LocaleNumberFormat, FormatsInTheUsersLocale)
{
    CLocaleNumberFormat fmt;
    char expected[64], got[64] = "garbage";
    // Windows formats the expected text with the same shared format, so no separator is written
    // into the test.
    ASSERT_GT(GetNumberFormatA(LOCALE_USER_DEFAULT, 0, "1234567", &CLocaleNumberFormat::SharedFormat(), expected,
                               sizeof expected), 0);
    // The result is the length without the terminator, unlike that of GetNumberFormatA, which
    // counts it.
    EXPECT_EQ(static_cast<int>(strlen(expected)), fmt.FormatInt(1234567, got, sizeof got));
    EXPECT_STREQ(expected, got);
    EXPECT_EQ(0u, CLocaleNumberFormat::SharedFormat().NumDigits);
    // Above the 32-bit range. The number has ten digits, so a longer text must contain separators.
    fmt.FormatInt64(5000000000LL, got, sizeof got);
    EXPECT_EQ(std::string::npos, std::string(got).find('.')) << got;
    EXPECT_GT(strlen(got), 10u) << "grouped: " << got;
}

TEST(StlOutBufA, GrowingAndFixedBuffers)
{
    CStlOutBufA grow;
    // Put returns the stream for chaining, and a count takes just that many characters, here "ef".
    grow.Put("abc").Put('d').Put("efgh", 2).Put(CString("X"));
    EXPECT_STREQ("abcdefX", grow.GetString());
    EXPECT_STREQ("abcdefX", grow.GetString()) << "taking the text leaves the stream usable";
    grow.PutNul();
    // Seven characters and the NUL put in by hand, which counts towards the length.
    EXPECT_EQ(8u, grow.Length());
    grow.Reset();
    grow.Put("z");
    EXPECT_STREQ("z", grow.GetString());

    char buf[6];
    // The filler makes stray writes visible.
    memset(buf, '#', sizeof buf);
    CStlOutBufA fixed(buf, sizeof buf);
    fixed.Put("1234");
    EXPECT_FALSE(fixed.Failed());
    // 4 + 3 characters exceed the 6 bytes. The write is refused as a whole, not cut to what would
    // fit.
    fixed.Put("567");
    EXPECT_TRUE(fixed.Failed());
    EXPECT_STREQ("1234", fixed.GetString()) << "a write that does not fit writes nothing";
    // Still the filler although GetString gave a terminated text, so the terminator isn't written
    // into the caller's buffer.
    EXPECT_EQ('#', buf[4]);
    fixed.Reset();
    EXPECT_FALSE(fixed.Failed());
    // Reset went back to the start of the buffer. Since buf is read directly here, the NUL has to
    // be put in explicitly.
    fixed.Put("ab").PutNul();
    EXPECT_STREQ("ab", buf);
}

} // namespace
