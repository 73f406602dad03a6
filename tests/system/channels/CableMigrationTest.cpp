// A migration between two test computers over the parallel cable: two Wine
// prefixes whose stand-in port libraries share one cable file on the build
// tree. The new computer (a second process, in computer "cable-new") waits
// with the Control Center's Wait for Parallel Port; the old computer (this
// process) adds it with Add Computer over the cable, prepares the fill and
// fills the van with Fill Van over the cable; the new computer unloads it
// as it arrives, is checked item by item and is undone, and reports.
#include "tests/system/channels/ChannelMigration.h"

#include "channels/parallel/ParallelPortList.h"
#include "engine/snapshot/Machine.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/services/ProgressBase.h"
#include "tests/channels/parallel/PortTestSupport.h"
#include "tests/support/GuiDriver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <sstream>
#include <thread>

namespace {

std::string Env(const char *name)
{
    char buf[MAX_PATH * 2] = "";
    DWORD n = GetEnvironmentVariableA(name, buf, sizeof buf);
    return n && n < sizeof buf ? buf : "";
}

bool Publish(const std::string &path, const std::string &text)
{
    return tov::WriteFileBytes(path + ".tmp", text) && MoveFileA((path + ".tmp").c_str(), path.c_str());
}

// One end of the cable file in this process: the stand-in's settings (the
// file, the end), a spooler of its own and the application's port list.
struct CableEnd {
    CableEnd(const std::string &cable, DWORD end)
    {
        settings.SetText("Cable", cable);
        settings.SetDword("End", end);
        ports = list.EnumeratePorts();
        CParallelPortList::SetApplicationList(&list);
    }
    ~CableEnd() { CParallelPortList::SetApplicationList(nullptr); }
    tov::PortStandIn settings;
    cabletest::FakeSpooler spooler;
    CParallelPortList list;
    int ports = 0;
};

// The new computer: serves the cable until the old computer has filled the
// van and the unload is over, then checks, undoes and reports.
TEST(CableMigration, DISABLED_NewComputerServesTheCable)
{
    const std::string folder = Env("TOV_CABLE_DIR");
    ASSERT_FALSE(folder.empty()) << "runs as the second process of CableMigration.*";
    systest::MigrationSide side("New");
    ASSERT_EQ("", side.Seed(systest::ProfileOptions::newComputer));
    const systest::StateCapture before = systest::StateCapture::Take(side.Scope());
    CableEnd end(folder + "\\migration.cable", 1);
    ASSERT_EQ(1, end.ports);

    // The user stops waiting once the unload is over and the old computer
    // is done: the serving loop ends at its next wait.
    std::atomic<bool> finished{false};
    std::thread stopper([&] {
        const DWORD start = GetTickCount();
        while (!finished && GetTickCount() - start < 280000) {
            Sleep(200);
            if (side.project.GetUnloadTask() && tov::FileExists(folder + "\\filled"))
                break;
        }
        if (CProgressBase *sink = GetCurrentProgress())
            sink->Stop();
    });
    ASSERT_TRUE(Publish(folder + "\\ready", std::string(side.project.GetThisComputerName())));
    side.project.OnTasksWaitForParallelPort();
    finished = true;
    stopper.join();

    std::ostringstream out;
    out << "unload " << (side.project.GetUnloadTask() ? "kept" : "none") << "\n";
    for (const std::string &line : systest::MigrationSide::CheckArrived(folder + "\\selection.txt", before))
        out << "not arrived: " << line << "\n";
    out << "failure lists " << side.prompts.Count("FailureList") << "\n";
    out << "undo vans " << side.logs.UndoVans().size() << "\n";
    out << "undo " << (side.project.UndoMigration() ? "ok" : "failed") << "\n";
    for (const std::string &line : systest::StateCapture::Compare(before, systest::StateCapture::Take(side.Scope())))
        out << "not undone: " << line << "\n";
    for (const auto &box : side.boxes.Boxes())
        out << "box " << box.text << "\n";
    ASSERT_TRUE(Publish(folder + "\\served.txt", out.str()));
}

TEST(CableMigration, OldComputerToNewComputer)
{
    // The cable file lies on the build tree, which both computers see as T:.
    tov::TempDir folder("T:\\wine");
    SetEnvironmentVariableA("TOV_CABLE_DIR", folder.Path().c_str());
    const std::string report = Env("GTEST_OUTPUT");
    SetEnvironmentVariableA("GTEST_OUTPUT", nullptr);
    ASSERT_TRUE(tov::StartOnComputer("cable-new",
                                     {tov::TestBinPath("system_cable_test.exe"), "--gtest_also_run_disabled_tests",
                                      "--gtest_filter=CableMigration.DISABLED_NewComputerServesTheCable"},
                                     folder / "served.log"));
    SetEnvironmentVariableA("GTEST_OUTPUT", report.empty() ? nullptr : report.c_str());
    SetEnvironmentVariableA("TOV_CABLE_DIR", nullptr);

    systest::MigrationSide side("Old");
    ASSERT_EQ("", side.Seed(systest::ProfileOptions::oldComputer));
    CableEnd end(folder / "migration.cable", 0);
    ASSERT_EQ(1, end.ports);
    CProgressBase sink;
    CProgressBase *previous = SetCurrentProgress(&sink);

    // The other computer is made on first use: that takes a while.
    std::string target;
    ASSERT_TRUE(tov::PumpUntil([&] { return tov::FileExists(folder / "ready"); }, 200000))
        << "the new computer did not start";
    ASSERT_TRUE(tov::ReadFileBytes(folder / "ready", &target));

    side.transfers.transfer.nMethod = CTransferChoice::methodParallelPort;
    side.transfers.transfer.nPortIndex = 0;
    side.project.OnFileAddComputer();
    ASSERT_EQ(2u, side.project.GetMachineCount()) << side.boxes.LastText();
    EXPECT_EQ(target, std::string(side.project.GetMachine(1)->m_strComputerName));

    ASSERT_TRUE(side.CreateFillTask()) << side.boxes.LastText();
    ASSERT_TRUE(side.SaveSelection(folder / "selection.txt"));
    side.project.OnTasksFillVan();
    EXPECT_EQ(0u, side.prompts.Count("FailureList"));
    EXPECT_EQ(1u, side.boxes.Count("Fill Moving Van succeeded")) << side.boxes.LastText();
    EXPECT_EQ(2u, side.boxes.Count()) << side.boxes.LastText();

    // The van again: the new computer has an unload task now and refuses it.
    side.project.OnTasksFillVan();
    EXPECT_EQ(1u, side.boxes.Count("Cannot connect to remote computer")) << side.boxes.LastText();
    EXPECT_EQ(1u, side.boxes.Count("Fill Moving Van succeeded")) << "no second success";
    ASSERT_TRUE(Publish(folder / "filled", "yes"));
    SetCurrentProgress(previous);

    std::string served;
    ASSERT_TRUE(tov::PumpUntil([&] { return tov::FileExists(folder / "served.txt"); }, 120000))
        << "the new computer reported nothing";
    ASSERT_TRUE(tov::ReadFileBytes(folder / "served.txt", &served));
    EXPECT_EQ("unload kept\nfailure lists 0\nundo vans 1\nundo ok\n"
              "box You cannot unload a moving van now. There is already an unload task in the project. Delete that "
              "task first, then unload the van again.\n"
              "box Are you sure you want to undo the most recent migration?\n",
              served);
}

} // namespace
