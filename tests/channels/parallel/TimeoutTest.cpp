// Waits that time out: the question (dialog 225 through the prompt hook),
// "&Wait" restarting the whole time-out, "&Close Connection" failing the
// operation, a Stop ending every wait without a question, and what the
// cable file and the archive layer make of each.
#include "tests/channels/parallel/CableFixture.h"

#include "channels/parallel/ParallelPortFile.h"
#include "channels/parallel/ParallelRes.h"
#include "channels/parallel/ParallelTimeoutPrompt.h"
#include "engine/archive/BxException.h"
#include "tests/support/GuiDriver.h"
#include "tests/support/MessageBoxCapture.h"
#include "tests/support/SystemCallOverride.h"
#include "tests/support/TestSupport.h"

#include <vector>

namespace {

// A clock that moves 100 ms each time it is read: a wait of 30 s takes a
// few hundred reads.
DWORD g_now;
DWORD WINAPI MovingClock()
{
    return g_now += 100;
}

class Timeouts : public ::testing::Test {
protected:
    Timeouts() : port("LPT1", 0x378, nullptr)
    {
        g_now = 1000;
        port.SetProgress(&sink);
    }

    tov::SystemCallOverride<DWORD(WINAPI *)()> clock{&CSystemCalls::GetTickCount, MovingClock};

    // The far end never moves: every wait of the near end times out.
    CMemoryCable cable;
    CProgressBase sink;
    CParallelPort port;
    cabletest::TimeoutAnswers answers;
};

TEST_F(Timeouts, WaitRestartsTheWholeTimeoutAndCloseFails)
{
    std::vector<DWORD> askedAt;
    answers.answer = [&]() {
        askedAt.push_back(g_now);
        return askedAt.size() < 3;
    };
    const DWORD start = g_now;
    EXPECT_FALSE(port.SendByte(0x5A));
    EXPECT_FALSE(port.WasStopped());
    ASSERT_EQ(3u, askedAt.size());
    // Each question comes a full 30000 ms after the start or the last "Wait".
    EXPECT_NEAR(30000.0, double(askedAt[0] - start), 1000.0);
    EXPECT_NEAR(30000.0, double(askedAt[1] - askedAt[0]), 1000.0);
    EXPECT_NEAR(30000.0, double(askedAt[2] - askedAt[1]), 1000.0);
}

TEST_F(Timeouts, AStopEndsTheWaitWithoutAQuestion)
{
    answers.answer = [&]() {
        ADD_FAILURE() << "no question after a Stop";
        return FALSE;
    };
    sink.Stop();
    EXPECT_FALSE(port.SendByte(0x5A));
    EXPECT_TRUE(port.WasStopped());
    BYTE b = 0;
    EXPECT_FALSE(port.ReceiveByte(b));
    EXPECT_TRUE(port.WasStopped());
    // The synchronisations have no time-out; only the Stop ends them.
    EXPECT_FALSE(port.SyncAsCaller());
    EXPECT_FALSE(port.WaitForCaller());
    EXPECT_EQ(0, answers.asked);
}

// What the cable file raises: the time-out text, or the user exception
// after a Stop (the user knows why; nothing more may be shown).
std::string Raised(CParallelPortFile &file, bool reading)
{
    try {
        char buf[8] = {};
        if (reading)
            file.Read(buf, sizeof buf);
        else
            file.Write("x", 1);
    } catch (CUserException *e) {
        e->Delete();
        return "user exception";
    } catch (CException *e) {
        char text[256] = "";
        e->GetErrorMessage(text, sizeof text);
        e->Delete();
        return text;
    }
    return "nothing raised";
}

TEST_F(Timeouts, CableFileRaisesTheTimeoutOrTheUserException)
{
    CParallelPortFile file(&port);
    EXPECT_EQ("Parallel port connection timed out", Raised(file, true));
    EXPECT_EQ("Parallel port connection timed out", Raised(file, false));
    sink.Stop();
    EXPECT_EQ("user exception", Raised(file, true));
    EXPECT_EQ("user exception", Raised(file, false));
}

TEST_F(Timeouts, ArchiveOverTheCableShowsOneTimeoutOrNothingAfterAStop)
{
    for (bool stopped : {false, true}) {
        if (stopped)
            sink.Stop();
        tov::MessageBoxCapture boxes;
        cabletest::BlobArcHelper loader;
        EXPECT_FALSE(loader.LoadFromPort(&port));
        cabletest::BlobArcHelper storer("payload");
        EXPECT_FALSE(storer.StoreToPort(&port));
        if (stopped) {
            EXPECT_EQ(0u, boxes.Count()) << boxes.LastText();
        } else {
            // A time-out in the header is reported as a bad header (as on
            // the network), one in the transfer by its own text.
            ASSERT_EQ(2u, boxes.Count());
            EXPECT_EQ("Invalid Tovanel file header", boxes.Boxes()[0].text);
            EXPECT_EQ("Parallel port connection timed out", boxes.Boxes()[1].text);
        }
    }
}

// The dialog itself, answered by its buttons.
TEST(ParallelTimeoutDialog, WaitAndCloseConnection)
{
    for (int button : {IDOK, IDCANCEL}) {
        std::string texts;
        tov::PostAction([&]() {
            ASSERT_TRUE(tov::PumpUntil([] { return tov::FindThreadWindow("Parallel Port Timeout", false) != nullptr; }));
            HWND dlg = tov::FindThreadWindow("Parallel Port Timeout", false);
            for (HWND h = GetWindow(dlg, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
                texts += tov::WindowText(h) + "|";
            tov::ClickButton(dlg, button);
        });
        BOOL wait = AskParallelTimeout();
        EXPECT_EQ(button == IDOK, wait != FALSE);
        EXPECT_EQ("Timeout accessing the parallel port.|"
                  "Usually this is occurs because another program on one of the computers is accessing the parallel "
                  "port. Make sure you are not running DCC. You might also try temporarily reconfiguring your printer "
                  "not to use this port.|"
                  "Do you want to continue waiting (unlikely to work) or close the connection now and try again later "
                  "after correcting the problem?|&Wait|&Close Connection|",
                  texts);
    }
}

} // namespace
