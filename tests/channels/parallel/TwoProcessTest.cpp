// Both ends of the cable in two processes that share the cable file
// through the stand-in library: on one computer, and on two computers
// (two Wine prefixes, the file on the build tree that both see). The
// second process runs the disabled case below and serves the cable; this
// one calls it: a snapshot, a van, and an unknown command that ends the
// serving loop.
#include "tests/channels/parallel/CableFixture.h"
#include "tests/channels/parallel/PortTestSupport.h"

#include "channels/parallel/ParallelPortList.h"
#include "channels/parallel/PortCall.h"
#include "channels/parallel/PortCommand.h"
#include "channels/parallel/PortServer.h"
#include "engine/archive/ValidateFile.h"
#include "tests/support/MessageBoxCapture.h"

#include <condition_variable>
#include <sstream>

using cabletest::BlobArcHelper;
using cabletest::LoadTransfer;
using cabletest::StoreTransfer;
using cabletest::MixedData;

namespace {

const size_t kSnapshotSize = 200000;
const size_t kVanSize = 300000;

std::string Env(const char *name)
{
    char buf[MAX_PATH * 2] = "";
    DWORD n = GetEnvironmentVariableA(name, buf, sizeof buf);
    return n && n < sizeof buf ? buf : "";
}

std::string Crc(const std::string &bytes)
{
    char text[16];
    snprintf(text, sizeof text, "%08lx",
             static_cast<unsigned long>(CValidateFile::CheckValue(bytes.data(), static_cast<UINT>(bytes.size()))));
    return text;
}

// Stops the sink after a while: the synchronisations have no time-out, and
// a missing other end must not keep a test (or a second process) forever.
class Watchdog {
public:
    Watchdog(CProgressBase &sink, DWORD ms) : m_thread([this, &sink, ms]() {
        std::unique_lock<std::mutex> hold(m_lock);
        if (!m_done.wait_for(hold, std::chrono::milliseconds(ms), [this] { return m_finished; }))
            sink.Stop();
    })
    {
    }
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_finished = true;
        }
        m_done.notify_all();
        m_thread.join();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_done;
    bool m_finished = false;
    std::thread m_thread;
};

// The serving end's project.
class ServingHost : public CPortServerHost {
public:
    BOOL StoreThisComputer(CParallelPort *pPort) override
    {
        return BlobArcHelper(MixedData(kSnapshotSize, 21)).StoreToPort(pPort);
    }
    BOOL CanUnloadVan() override { return TRUE; }
    BOOL UnloadVanFromPort(CParallelPort *pPort) override
    {
        BlobArcHelper in;
        BOOL ok = in.LoadFromPort(pPort);
        if (ok)
            van = in.payload;
        ++unloads;
        return ok;
    }
    void ReportUnloadResult() override {}
    std::string van;
    int unloads = 0;
};

// One end of the cable file in this process: the application, the
// stand-in's settings (the file, the end), a spooler of its own, the boxes,
// the port list and the current progress sink.
struct ProcessEnd {
    ProcessEnd(const std::string &cable, DWORD end)
    {
        settings.SetText("Cable", cable);
        settings.SetDword("End", end);
        ports = list.EnumeratePorts();
        previous = SetCurrentProgress(&sink);
    }
    ~ProcessEnd() { SetCurrentProgress(previous); }
    cabletest::AppScope app;
    cabletest::StandInSettings settings;
    cabletest::FakeSpooler spooler;
    tov::MessageBoxCapture boxes;
    CParallelPortList list;
    CProgressBase sink;
    int ports = 0;
    CProgressBase *previous = nullptr;
};

// The far process: the cable's end 1.
TEST(TwoProcesses, DISABLED_ServeTheCable)
{
    const std::string cable = Env("TOV_CABLE_FILE"), result = Env("TOV_CABLE_RESULT");
    ASSERT_FALSE(cable.empty()) << "runs as the second process of TwoProcesses.*";
    ProcessEnd here(cable, 1);
    ASSERT_EQ(1, here.ports);
    CParallelPort *port = here.list.OpenPort(0);
    ASSERT_TRUE(port) << "the library's status " << here.list.GetPortLibrary().LastStatus(0);
    ServingHost host;
    int end;
    {
        Watchdog watchdog(here.sink, 240000);
        end = CPortServer(port, host).Serve(&here.sink);
    }
    std::ostringstream out;
    out << "end " << end << "\nunloads " << host.unloads << "\nvan " << host.van.size() << " " << Crc(host.van) << "\n";
    for (const auto &box : here.boxes.Boxes())
        out << "box " << box.text << "\n";
    ASSERT_TRUE(tov::WriteFileBytes(result + ".tmp", out.str()));
    ASSERT_TRUE(MoveFileA((result + ".tmp").c_str(), result.c_str()));
}


void CallTheOtherEnd(const std::string &folder, bool otherComputer)
{
    const std::string cable = folder + "\\parallel.cable", result = folder + "\\served.txt";
    SetEnvironmentVariableA("TOV_CABLE_FILE", cable.c_str());
    SetEnvironmentVariableA("TOV_CABLE_RESULT", result.c_str());
    // The second process writes no test report of its own.
    const std::string report = Env("GTEST_OUTPUT");
    SetEnvironmentVariableA("GTEST_OUTPUT", nullptr);
    const std::string exe = tov::TestBinPath("parallel_test.exe");
    HANDLE process = nullptr;
    if (otherComputer) {
        ASSERT_TRUE(tov::StartOnComputer("new",
                                         {exe, "--gtest_also_run_disabled_tests",
                                          "--gtest_filter=TwoProcesses.DISABLED_ServeTheCable"},
                                         folder + "\\served.log"));
    } else {
        process = tov::StartProgram("\"" + exe +
                                    "\" --gtest_also_run_disabled_tests --gtest_filter=TwoProcesses.DISABLED_ServeTheCable");
        ASSERT_TRUE(process);
    }
    SetEnvironmentVariableA("GTEST_OUTPUT", report.empty() ? nullptr : report.c_str());

    const std::string van = MixedData(kVanSize, 22);
    LoadTransfer snapshot;
    StoreTransfer fill(van);
    {
        ProcessEnd here(cable, 0);
        ASSERT_EQ(1, here.ports);
        // Making the second computer the first time takes a while.
        Watchdog watchdog(here.sink, 200000);
        EXPECT_TRUE(CPortCall(here.list, 0).Run(CPortCommand::SendSnapshot, snapshot));
        EXPECT_TRUE(CPortCall(here.list, 0).Run(CPortCommand::UnloadVan, fill));
        EXPECT_FALSE(CPortCall(here.list, 0).Run('Q', fill));
        ASSERT_EQ(1u, here.boxes.Count());
        EXPECT_EQ("Cannot connect to remote computer", here.boxes.LastText());
    }
    EXPECT_EQ(kSnapshotSize, snapshot.helper.payload.size());
    EXPECT_TRUE(snapshot.helper.payload == MixedData(kSnapshotSize, 21));

    ASSERT_TRUE(tov::PumpUntil([&] { return tov::FileExists(result); }, 60000)) << "the other end reported nothing";
    std::string served;
    ASSERT_TRUE(tov::ReadFileBytes(result, &served));
    std::ostringstream expected;
    expected << "end " << CPortServer::endInvalidCommand << "\nunloads 1\nvan " << kVanSize << " " << Crc(van)
             << "\nbox Invalid command: 51\n";
    EXPECT_EQ(expected.str(), served);
    if (process) {
        EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(process, 60000));
        DWORD code = 1;
        GetExitCodeProcess(process, &code);
        EXPECT_EQ(0u, code);
        CloseHandle(process);
    }
    SetEnvironmentVariableA("TOV_CABLE_FILE", nullptr);
    SetEnvironmentVariableA("TOV_CABLE_RESULT", nullptr);
}

TEST(TwoProcesses, OneComputer)
{
    tov::TempDir folder;
    CallTheOtherEnd(folder.Path(), false);
}

TEST(TwoProcesses, TwoComputers)
{
    // The cable file lies on the build tree, which both computers see as T:.
    tov::TempDir folder("T:\\wine");
    CallTheOtherEnd(folder.Path(), true);
}

} // namespace
