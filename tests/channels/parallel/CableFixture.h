// Two ports joined by an in-memory cable: the near end runs on the test's
// thread, the far end on a thread of its own, each with its own progress
// sink. A wait that times out asks the prompt hook, which answers "Close
// Connection" unless the test says otherwise, so a test that goes wrong
// fails after the ports' short time-out instead of hanging.
#pragma once

#include "channels/parallel/ParallelPort.h"
#include "channels/parallel/PortCall.h"
#include "channels/parallel/ParallelTimeoutPrompt.h"
#include "engine/archive/ArcHelper.h"
#include "engine/tasks/services/ProgressBase.h"
#include "platform/portio/MemoryCable.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace cabletest {

// Answers the time-out question for both threads and counts it.
class TimeoutAnswers {
public:
    TimeoutAnswers();
    ~TimeoutAnswers();
    TimeoutAnswers(const TimeoutAnswers &) = delete;
    TimeoutAnswers &operator=(const TimeoutAnswers &) = delete;

    std::atomic<int> asked{0};
    // TRUE waits again; the default closes.
    std::function<BOOL()> answer;

private:
    static BOOL Hook(void *context);
    PARALLEL_TIMEOUT_HOOK m_prev;
    void *m_prevContext;
};

// A test archive: a signature of its own, a payload of bytes.
class BlobArcHelper : public CArcHelper {
public:
    BlobArcHelper();
    explicit BlobArcHelper(const std::string &payload);
    BOOL Body(CArcArchive &ar) override;
    std::string payload;
};

// The calling end's transfers of a test: loading or storing a test archive.
class LoadTransfer : public CPortTransfer {
public:
    BOOL TransferOverPort(CParallelPort *pPort) override { return helper.LoadFromPort(pPort); }
    BlobArcHelper helper;
};

class StoreTransfer : public CPortTransfer {
public:
    explicit StoreTransfer(const std::string &payload) : helper(payload) {}
    BOOL TransferOverPort(CParallelPort *pPort) override { return helper.StoreToPort(pPort); }
    BlobArcHelper helper;
};

// Mixed data: runs of text-like bytes and runs of random bytes.
std::string MixedData(size_t size, unsigned seed);

// The two ends; a test uses it through CableLink, or as a member of its
// own fixture.
class CablePair {
public:
    enum : DWORD { TestTimeout = 10000 };

    CablePair();
    ~CablePair();

    // Runs f on the far end's thread (one at a time). GoogleTest's checks
    // are not safe on a second thread here: the far end reports through
    // Check, and JoinFar turns what it reported into failures.
    void RunFar(std::function<void(CParallelPort &)> f);
    void JoinFar();
    void Check(bool bOk, const std::string &what);
    // Both ends synchronised: the near end receives, the far end sends.
    void Connect();

    CMemoryCable cable;
    CProgressBase nearSink;
    CProgressBase farSink;
    CParallelPort nearPort;
    CParallelPort farPort;
    TimeoutAnswers timeouts;

private:
    std::thread m_farThread;
    std::mutex m_lock;
    std::vector<std::string> m_farFailures;
};

class CableLink : public ::testing::Test, public CablePair {};

} // namespace cabletest
