// A migration between two test computers over the network: each computer
// in a network namespace and with a host name of its own (tools/netpair
// runs the target on side b and the initiator on side a). The new computer
// waits in the Control Center; the old computer adds it with Add Computer
// over the network (its snapshot comes back over a data connection),
// prepares the fill and fills the van over the network with Fill Van; the
// new computer unloads it as it arrives, is checked item by item, and is
// undone. The sides meet through files in a folder of the build tree
// (TOV_NET_DIR).
#include "tests/system/channels/ChannelMigration.h"

#include "channels/network/BrowseNetworkDialog.h"
#include "channels/network/Network.h"
#include "channels/network/NetworkRes.h"
#include "engine/snapshot/Machine.h"
#include "engine/tasks/Task.h"
#include "platform/framework/window/FrameworkWnd.h"
#include "tests/support/GuiDriver.h"
#include "tests/support/NetworkFixture.h"

#include <gtest/gtest.h>

#include <stdlib.h>


namespace {

std::string Env(const char *name)
{
    const char *v = getenv(name);
    return v ? v : "";
}

std::string Shared(const std::string &name)
{
    return systest::MigrationSide::Shared(Env("TOV_NET_DIR"), name);
}

// Written whole or not at all: the other side polls for the file.
bool Publish(const std::string &name, const std::string &text)
{
    const std::string path = Shared(name);
    return tov::WriteFileBytes(path + ".tmp", text) && MoveFileA((path + ".tmp").c_str(), path.c_str());
}

bool WaitFor(const std::string &name, std::string *text, DWORD ms)
{
    return tov::PumpUntil([&] { return tov::FileExists(Shared(name)); }, ms) && tov::ReadFileBytes(Shared(name), text);
}

// The user of the old computer, while it lives: presses Stop when the
// connection dialog says the target refused ("Target is busy."). It looks
// at every tick of a timer of its own and never waits inside one, so the
// dialogs before it end as they would.
class StopWhenRefused {
public:
    StopWhenRefused()
    {
        s_pressed = 0;
        m_timer = SetTimer(nullptr, 0, 100, &StopWhenRefused::Tick);
    }
    ~StopWhenRefused() { KillTimer(nullptr, m_timer); }
    static int Pressed() { return s_pressed; }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        HWND dialog = tov::FindThreadWindow("Establishing Connection", false);
        if (dialog && tov::WindowText(GetDlgItem(dialog, IDC_NET_STATUS)) == "Target is busy. Press Stop.") {
            ++s_pressed;
            tov::ClickButton(dialog, IDCANCEL);
        }
    }
    static int s_pressed;
    UINT_PTR m_timer;
};

int StopWhenRefused::s_pressed = 0;

class NetMigration : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (Env("TOV_NET_DIR").empty())
            GTEST_SKIP() << "runs on a pair of computers (tools/netpair test)";
        // The program's main window, shown: the Control Center serves only then.
        m_main.CreateEx(0, "STATIC", "Tovanel", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr);
        AfxGetApp()->m_pMainWnd = &m_main;
        ASSERT_TRUE(network.Initialize());
        network.SetHost(&side.project);
    }
    void TearDown() override
    {
        if (AfxGetApp())
            AfxGetApp()->m_pMainWnd = nullptr;
        m_main.DestroyWindow();
    }

    systest::MigrationSide side{"Side"};
    CNetwork network; // the settings' broadcast port: each computer has its own network
    CWnd m_main;
};

TEST_F(NetMigration, TargetIsTheNewComputer)
{
    ASSERT_EQ("", side.Seed(systest::ProfileOptions::newComputer));
    const systest::StateCapture before = systest::StateCapture::Take(side.Scope());
    ASSERT_TRUE(Publish("ready", std::string(side.project.GetThisComputerName())));

    // Served in the Control Center: the old computer's connections, each
    // confirmed by the user: the snapshot, the van, the van again.
    std::string filled;
    ASSERT_TRUE(WaitFor("filled", &filled, 280000)) << "the old computer did not fill the van";
    ASSERT_NE(nullptr, side.project.GetUnloadTask()) << side.boxes.LastText();
    EXPECT_EQ(3u, side.boxes.Count("asks to connect")) << side.boxes.LastText();
    // The second van came while the unload task exists: refused before its
    // data connection, with the reason.
    EXPECT_EQ(1u, side.boxes.Count("There is already an unload task")) << side.boxes.LastText();
    EXPECT_EQ(0u, side.prompts.Count("FailureList"));
    EXPECT_EQ(1u, side.prompts.Count("UnloadNotice")) << "the unload was reported";
    EXPECT_EQ(std::vector<std::string>{}, systest::MigrationSide::CheckArrived(Shared("selection.txt"), before));
    ASSERT_EQ(1u, side.logs.UndoVans().size());

    // Undo: the new computer as it was before.
    ASSERT_TRUE(side.project.UndoMigration()) << side.boxes.LastText();
    EXPECT_EQ(std::vector<std::string>{},
              systest::StateCapture::Compare(before, systest::StateCapture::Take(side.Scope())));
    EXPECT_TRUE(side.logs.UndoVans().empty());
    EXPECT_EQ(5u, side.boxes.Count()) << "three connections, the refusal and the undo's question; "
                                      << side.boxes.LastText();
}

TEST_F(NetMigration, InitiatorIsTheOldComputer)
{
    ASSERT_EQ("", side.Seed(systest::ProfileOptions::oldComputer));
    std::string target;
    ASSERT_TRUE(WaitFor("ready", &target, 120000));
    ASSERT_NE(target, std::string(side.project.GetThisComputerName())) << "two computers of one name";

    // The network list finds the new computer by broadcast: it alone.
    CBrowseNetworkDialog list;
    std::vector<std::string> names;
    ASSERT_EQ(IDOK, tov::ChooseFirstInNetworkList(list, &names));
    EXPECT_EQ(std::vector<std::string>{target}, names);
    EXPECT_EQ(Env("TOV_NET_PEER"), std::string(list.m_strAddress));

    // Add Computer over the network, by the address the list gave.
    side.transfers.transfer.nMethod = CTransferChoice::methodNetwork;
    side.transfers.transfer.strNetworkName = list.m_strName;
    side.transfers.transfer.strTargetName = list.m_strAddress;
    side.project.OnFileAddComputer();
    ASSERT_EQ(2u, side.project.GetMachineCount()) << side.boxes.LastText();
    CMachine *newPc = side.project.GetMachine(1);
    EXPECT_EQ(target, std::string(newPc->m_strComputerName));

    // Prepare for Move, then Fill Van over the network to the new computer's
    // network name.
    ASSERT_TRUE(side.CreateFillTask()) << side.boxes.LastText();
    ASSERT_TRUE(side.SaveSelection(Shared("selection.txt")));
    side.project.OnTasksFillVan();
    EXPECT_EQ(0u, side.prompts.Count("FailureList"));
    EXPECT_EQ(1u, side.boxes.Count("Before filling the moving van")) << side.boxes.LastText();
    EXPECT_EQ(1u, side.boxes.Count("Fill Moving Van succeeded")) << side.boxes.LastText();
    EXPECT_EQ(2u, side.boxes.Count()) << side.boxes.LastText();

    // The van again: the new computer has an unload task now and refuses it.
    {
        StopWhenRefused user;
        side.project.OnTasksFillVan();
        EXPECT_EQ(1, StopWhenRefused::Pressed());
    }
    EXPECT_EQ(1u, side.boxes.Count("Cannot open data connection")) << side.boxes.LastText();
    EXPECT_EQ(1u, side.boxes.Count("Fill Moving Van succeeded")) << "no second success";
    ASSERT_TRUE(Publish("filled", "yes"));
}

} // namespace
