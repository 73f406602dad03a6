/*
 * Supports tests that run two parallel ports against each other over a simulated cable. The near
 * port works on the test's thread and the far one on a second thread, whose failures are queued
 * under a lock and reported when it is joined. Helpers answer timeouts, archive a block of bytes
 * and generate repeatable test data.
 */
#include "tests/channels/parallel/CableFixture.h"

#include "engine/archive/ArcArchive.h"

#include <string.h>

namespace cabletest {

TimeoutAnswers::TimeoutAnswers()
{
    m_prev = SetParallelTimeoutHook(&TimeoutAnswers::Hook, this, &m_prevContext);
}

// Puts back the earlier hook and context, so nested objects must end in reverse order.
TimeoutAnswers::~TimeoutAnswers()
{
    SetParallelTimeoutHook(m_prev, m_prevContext);
}

BOOL TimeoutAnswers::Hook(void *context)
{
    auto *self = static_cast<TimeoutAnswers *>(context);
    ++self->asked;
    // With no answer function set, each timeout gets FALSE.
    return self->answer ? self->answer() : FALSE;
}

namespace {
const CArcFileType g_blobType(0x426C6F62 /* 'Blob' */, 1);
}

BlobArcHelper::BlobArcHelper() : CArcHelper(g_blobType) {}

BlobArcHelper::BlobArcHelper(const std::string &bytes) : CArcHelper(g_blobType), payload(bytes) {}

BOOL BlobArcHelper::Body(CArcArchive &ar)
{
    if (ar.IsStoring()) {
        WriteVarCount(ar, static_cast<DWORD>(payload.size()));
        ar.Write(payload.data(), static_cast<UINT>(payload.size()));
        return TRUE;
    }
    DWORD n = ReadVarCount(ar);
    payload.assign(n, '\0');
    // An empty payload has no first byte to read into.
    if (n)
        ReadExact(ar, &payload[0], n);
    return TRUE;
}

std::string MixedData(size_t size, unsigned seed)
{
    std::string out;
    out.reserve(size);
    // Seed 0 starts at 1; the shifts below could never leave a state of zero.
    unsigned x = seed * 2654435761u + 1;
    auto next = [&x]() {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        return x;
    };
    static const char words[] = "the moving van carries programs settings and files ";
    while (out.size() < size) {
        // Runs last 64 to 575 bytes, cut off at the requested size.
        size_t run = 64 + next() % 512;
        bool text = next() % 3 != 0;
        for (size_t i = 0; i < run && out.size() < size; ++i)
            out += text ? words[(i + x) % (sizeof words - 1)] : static_cast<char>(next());
    }
    return out;
}

CablePair::CablePair()
    : cable(0x378, 0x278), nearPort("LPT1", 0x378, nullptr), farPort("LPT2", 0x278, nullptr)
{
    nearPort.SetProgress(&nearSink);
    farPort.SetProgress(&farSink);
    nearPort.SetTimeout(TestTimeout);
    farPort.SetTimeout(TestTimeout);
}

CablePair::~CablePair()
{
    JoinFar();
}

void CablePair::RunFar(std::function<void(CParallelPort &)> f)
{
    // Assigning to a thread that is still joinable would end the program.
    JoinFar();
    m_farThread = std::thread([this, f]() { f(farPort); });
}

void CablePair::JoinFar()
{
    if (m_farThread.joinable())
        m_farThread.join();
    std::vector<std::string> failures;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        // Swapped out under the lock, so each failure is reported once.
        failures.swap(m_farFailures);
    }
    for (const std::string &f : failures)
        ADD_FAILURE() << "far end: " << f;
}

void CablePair::Check(bool bOk, const std::string &what)
{
    if (bOk)
        return;
    std::lock_guard<std::mutex> hold(m_lock);
    m_farFailures.push_back(what);
}

void CablePair::Connect()
{
    std::atomic<bool> waited{false};
    RunFar([&waited](CParallelPort &p) { waited = p.WaitForCaller() != FALSE; });
    ASSERT_TRUE(nearPort.SyncAsCaller());
    JoinFar();
    ASSERT_TRUE(waited);
    ASSERT_EQ(CParallelPort::stateReceiving, nearPort.GetLineState());
    ASSERT_EQ(CParallelPort::stateSending, farPort.GetLineState());
}

} // namespace cabletest
