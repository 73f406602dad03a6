// The cable's readers against damaged input from the other end: noise on
// the wires at set rates during a transfer (resends, and past the limit
// one message on each side, never wrong data), and damaged command frames
// and identify records sent whole by the other end (every cut, changed
// bytes, inflated lengths: each ends within its time-outs with at most one
// message, and nothing is allocated for a frame that does not fit its code).
#include "tests/channels/parallel/CableFixture.h"
#include "tests/robustness/RobustnessHarness.h"
#include "tests/support/MessageBoxCapture.h"

#include "channels/parallel/PortCommand.h"
#include "channels/parallel/PortIdentity.h"
#include "channels/parallel/PortServer.h"

#include <gtest/gtest.h>

#include <vector>

using cabletest::BlobArcHelper;
using cabletest::CableLink;

namespace {

using robustness::FrameMutants;
using robustness::Mutant;

// Short time-outs: every damaged frame ends in one. The noise runs wait
// longer, so that a busy machine does not pass for a broken cable.
const DWORD kFrameTimeout = 60;
const DWORD kNoiseTimeout = 1000;

class CableNoise : public CableLink {};

TEST_F(CableNoise, ResendsAndPastTheLimitOneMessageEach)
{
    const std::string payload = cabletest::MixedData(12000, 31);
    struct Outcome {
        int runs = 0, transferred = 0, resent = 0;
    };
    // Per million status reads. Most reads are polls of a wait, and how many
    // there are depends on the machine's timing, so a seed does not fix which
    // reads go wrong: only the rate fixes how many of the ~16000 nibble
    // samples of a run do. At 400 that is several in every run; at 50 it was
    // one run in two, and on a loaded machine four runs without one came up.
    static const DWORD rates[] = {0, 5, 400, 2000};
    std::vector<Outcome> outcomes;
    for (DWORD rate : rates) {
        Outcome o;
        for (DWORD seed = 1; seed <= 4; ++seed) {
            Connect();
            nearPort.SetTimeout(kNoiseTimeout);
            farPort.SetTimeout(kNoiseTimeout);
            nearPort.ResetStatistics();
            farPort.ResetStatistics();
            CableFaults noise = {};
            noise.dwNoisePerMillion = rate;
            noise.dwNoiseSeed = seed;
            cable.End(0).SetFaults(noise);
            noise.dwNoiseSeed = seed + 100;
            cable.End(1).SetFaults(noise);
            // "Too many errors writing block ... try one more time?": No.
            tov::MessageBoxCapture boxes(IDNO);
            std::atomic<bool> stored{false};
            RunFar([&](CParallelPort &p) {
                BlobArcHelper out(payload);
                stored = out.StoreToPort(&p) != FALSE;
            });
            const DWORD start = GetTickCount();
            BlobArcHelper in;
            const bool loaded = in.LoadFromPort(&nearPort) != FALSE;
            JoinFar();
            const DWORD took = GetTickCount() - start;
            const std::string where = "rate " + std::to_string(rate) + " seed " + std::to_string(seed);
            // Never wrong data; a message only for a failure, one a side.
            if (loaded) {
                EXPECT_TRUE(in.payload == payload) << where;
            }
            size_t messages = 0;
            for (const auto &box : boxes.Boxes())
                messages += box.text.find("Do you want to try one more time?") == std::string::npos;
            EXPECT_LE(messages, size_t(!loaded) + size_t(!stored)) << where;
            EXPECT_GE(messages, loaded && stored ? 0u : 1u) << where;
            EXPECT_LT(took, 30000u) << where;
            ++o.runs;
            o.transferred += loaded && stored;
            o.resent += nearPort.GetStatistics().dwRepeats + farPort.GetStatistics().dwRepeats > 0;
            cable.End(0).SetFaults(CableFaults());
            cable.End(1).SetFaults(CableFaults());
        }
        printf("cable noise %lu per million reads: %d of %d transferred, %d with repeated nibbles\n",
               static_cast<unsigned long>(rate), o.transferred, o.runs, o.resent);
        outcomes.push_back(o);
    }
    EXPECT_EQ(outcomes[0].runs, outcomes[0].transferred) << "a quiet cable";
    EXPECT_GE(outcomes[1].transferred, outcomes[1].runs - 1) << "light noise is repaired";
    EXPECT_GT(outcomes[2].resent, 0) << "noise makes the receiver ask for nibbles again";
    EXPECT_LT(outcomes[3].transferred, outcomes[3].runs) << "heavy noise ends the transfer";
}

// ---- whole frames from the other end

class NoProject : public CPortServerHost {
public:
    BOOL StoreThisComputer(CParallelPort *) override { return FALSE; }
    BOOL CanUnloadVan() override { return TRUE; }
    BOOL UnloadVanFromPort(CParallelPort *) override { return FALSE; }
    void ReportUnloadResult() override {}
};

class CableFrames : public CableLink {
protected:
    void StartCase()
    {
        Connect();
        nearPort.SetTimeout(kFrameTimeout);
        farPort.SetTimeout(kFrameTimeout);
    }
    // The near end is done: the far end stops listening.
    void EndCase()
    {
        farSink.Stop();
        JoinFar();
        farSink.ResetStop();
    }
    // The far end sends the bytes as they are, then takes whatever comes
    // back until the line goes quiet.
    void SendRaw(const std::string &bytes)
    {
        RunFar([bytes](CParallelPort &p) {
            if (!p.SendBytes(bytes.data(), static_cast<UINT>(bytes.size())))
                return;
            BYTE b;
            while (p.ReceiveByte(b)) {
            }
        });
    }
};

TEST_F(CableFrames, CommandFramesAsTheServerReadsThem)
{
    BYTE record[CPortIdentity::RecordSize];
    CPortIdentity().Store(record);
    const std::string frames[] = {std::string("I\x0C", 2) + std::string(reinterpret_cast<char *>(record), 12),
                                  std::string("T\x00", 2), std::string("U\xFE\x00\x00", 4)};
    size_t cases = 0;
    for (const std::string &good : frames) {
        std::vector<Mutant> mutants = FrameMutants(good);
        mutants.push_back({"length 2^31", good.substr(0, 1) + std::string("\xFF\x00\x00\x00\x80", 5)});
        mutants.push_back({"length 65535", good.substr(0, 1) + std::string("\xFE\xFF\xFF", 3)});
        for (const Mutant &m : mutants) {
            StartCase();
            tov::MessageBoxCapture boxes;
            SendRaw(m.bytes);
            const DWORD start = GetTickCount();
            CPortCommand command;
            NoProject project;
            if (nearPort.ReceiveCommand(command)) {
                if (!command.IsWellFormed()) {
                    EXPECT_EQ(nullptr, command.m_pData) << m.what;
                }
                CPortServer(&nearPort, project).ServeCommand(command);
            }
            EndCase();
            EXPECT_LE(boxes.Count(), 1u) << m.what;
            EXPECT_LT(GetTickCount() - start, 10000u) << m.what;
            ++cases;
        }
    }
    printf("cable command frames: %u cases\n", static_cast<unsigned>(cases));
}

TEST_F(CableFrames, IdentifyRecordsAsTheCallerReadsThem)
{
    BYTE record[CPortIdentity::RecordSize];
    CPortIdentity().Store(record);
    const std::string good(reinterpret_cast<char *>(record), sizeof record);
    for (const Mutant &m : FrameMutants(good)) {
        StartCase();
        std::atomic<BYTE> answer{0};
        RunFar([&](CParallelPort &p) {
            CPortCommand command;
            BYTE a = 0;
            if (p.ReceiveCommand(command) && p.SendReply(TRUE) &&
                p.SendBytes(m.bytes.data(), static_cast<UINT>(m.bytes.size())) && p.ReceiveByte(a))
                answer = a;
        });
        BOOL match = -1;
        const BOOL exchanged = nearPort.ExchangeIdentity(match);
        EndCase();
        const bool whole = m.bytes.size() == good.size();
        // Only the tag and the protocol version decide; a record cut short
        // never connects.
        const bool same = whole && m.bytes.compare(0, 4, good, 0, 4) == 0 && m.bytes.compare(8, 4, good, 8, 4) == 0;
        if (!whole) {
            EXPECT_FALSE(exchanged) << m.what;
        }
        if (exchanged) {
            EXPECT_EQ(same, match == TRUE) << m.what;
            EXPECT_EQ(same ? 'y' : 'n', answer) << m.what;
        } else {
            EXPECT_NE(TRUE, match) << m.what;
        }
    }
}

} // namespace
