// The list of ports over the stand-in library: which ports exist, claiming
// them, the print spooler around their use, the 9x family's driver that
// cannot be opened here, and the dialog that picks a port.
#include "tests/channels/parallel/PortTestSupport.h"

#include "channels/parallel/ParallelPortList.h"
#include "channels/parallel/SelectPortDialog.h"
#include "tests/support/GuiDriver.h"
#include "tests/support/MessageBoxCapture.h"

#include <gtest/gtest.h>

using cabletest::AppScope;
using cabletest::FakeSpooler;
using cabletest::StandInSettings;

namespace {

// The tests keep their lists in local variables, so a list is destroyed before these members. A
// spooler start from its destructor therefore still reaches the fake service.
class PortList : public ::testing::Test {
protected:
    AppScope app;
    StandInSettings settings;
    FakeSpooler spooler;
};

// The setting names the ports as "3,1", yet LPT1 comes first. An index counts the ports found, not
// their numbers: index 1 is LPT3 and index 2 is past the end.
TEST_F(PortList, FindsThePortsOnceInTheirOrder)
{
    settings.SetText("Ports", "3,1");
    CParallelPortList list;
    ASSERT_EQ(2, list.EnumeratePorts());
    EXPECT_EQ("LPT1", std::string(list.GetPort(0)->GetName()));
    EXPECT_EQ(0x378, list.GetPort(0)->GetBase());
    EXPECT_EQ("LPT3", std::string(list.GetPort(1)->GetName()));
    EXPECT_EQ(0x3BC, list.GetPort(1)->GetBase());
    EXPECT_EQ(nullptr, list.GetPort(2));
    EXPECT_EQ(CParallelPort::DefaultTimeout, list.GetPort(0)->GetTimeout());
    EXPECT_EQ(CParallelPort::stateClosed, list.GetPort(0)->GetLineState());
    // The search runs once.
    settings.SetText("Ports", "123");
    EXPECT_EQ(2, list.EnumeratePorts());

    // A new list is needed, because the first one keeps its result whatever the setting says now.
    CParallelPortList none;
    settings.SetText("Ports", "");
    EXPECT_EQ(0, none.EnumeratePorts());
    EXPECT_EQ(nullptr, none.OpenPort(0));
    EXPECT_TRUE(spooler.calls.empty());
}

TEST_F(PortList, TheStandInsShortTimeoutReachesThePorts)
{
    settings.SetDword("Timeout", 1234);
    CParallelPortList list;
    ASSERT_EQ(1, list.EnumeratePorts());
    EXPECT_EQ(1234u, list.GetPort(0)->GetTimeout());
}

// The spooler follows the number of open ports: the step from 0 to 1 stops it and the step from 1
// to 0 starts it. Opening two and closing them gives 1, 2, 1, 0, hence one stop and one start.
TEST_F(PortList, TheSpoolerIsStoppedWhilePortsAreOpen)
{
    settings.SetText("Ports", "12");
    CParallelPortList list;
    ASSERT_EQ(2, list.EnumeratePorts());
    EXPECT_TRUE(list.GetStopSpooler());
    CParallelPort *one = list.OpenPort(0);
    ASSERT_TRUE(one);
    EXPECT_TRUE(one->IsOpen());
    EXPECT_EQ(CParallelPort::stateIdle, one->GetLineState());
    EXPECT_EQ((std::vector<std::string>{"open manager", "open Spooler", "query", "stop", "close service",
                                        "close manager"}),
              spooler.calls);
    EXPECT_TRUE(list.IsSpoolerStopped());
    // The second port stops nothing; closing the first leaves it stopped.
    ASSERT_TRUE(list.OpenPort(1));
    EXPECT_EQ(1, spooler.Count("stop"));
    EXPECT_EQ(2, list.GetUserCount());
    one->Close();
    EXPECT_EQ(0, spooler.Count("start"));
    EXPECT_EQ(SERVICE_STOPPED, spooler.state);
    list.GetPort(1)->Close();
    EXPECT_EQ(1, spooler.Count("start"));
    EXPECT_EQ(SERVICE_RUNNING, spooler.state);
    EXPECT_FALSE(list.IsSpoolerStopped());
    EXPECT_EQ(0, list.GetUserCount());
    // Each manager or service handle the list opened, for the stop and for the start, has been
    // closed again.
    EXPECT_EQ(0, spooler.openHandles);
    // Closing a closed port releases no user.
    one->Close();
    EXPECT_EQ(0, list.GetUserCount());
}

// The list stops a spooler that is running or about to run, and starts only one that it stopped
// itself. One that was already stopped must stay so after the port is closed.
TEST_F(PortList, SpoolerCases)
{
    static const struct {
        const char *name;
        DWORD setting; // 2: not set
        DWORD state;
        int stops, starts;
    } cases[] = {
        {"running, setting absent", 2, SERVICE_RUNNING, 1, 1},
        {"start pending", 1, SERVICE_START_PENDING, 1, 1},
        {"\"Stop Spooler\" 0", 0, SERVICE_RUNNING, 0, 0},
        {"stopped before the program ran", 1, SERVICE_STOPPED, 0, 0},
    };
    for (const auto &c : cases) {
        // Each case gets an application with a registry key of its own, so a "Stop Spooler" value
        // cannot carry over into the next case.
        AppScope scope;
        if (c.setting != 2)
            scope.SetStopSpooler(c.setting);
        spooler.calls.clear();
        spooler.state = c.state;
        {
            // The list ends with this block, so a start made by its destructor is included in the
            // counts below.
            CParallelPortList list;
            ASSERT_EQ(1, list.EnumeratePorts());
            ASSERT_TRUE(list.OpenPort(0)) << c.name;
            list.GetPort(0)->Close();
        }
        EXPECT_EQ(c.stops, spooler.Count("stop")) << c.name;
        EXPECT_EQ(c.starts, spooler.Count("start")) << c.name;
        if (c.setting == 0) {
            // With the setting at 0 not even the service manager may be opened; comparing only
            // stops and starts would miss that.
            EXPECT_TRUE(spooler.calls.empty()) << c.name;
        }
    }
}

TEST_F(PortList, AStopIsRememberedUntilTheManagerCanBeOpened)
{
    {
        CParallelPortList list;
        ASSERT_EQ(1, list.EnumeratePorts());
        ASSERT_TRUE(list.OpenPort(0));
        // Close can no longer reach the service, so the list must keep its note that it owes a
        // start. The manager is made available again before the block ends, in time for the
        // destructor.
        spooler.managerOpens = false;
        list.GetPort(0)->Close();
        EXPECT_TRUE(list.IsSpoolerStopped());
        EXPECT_EQ(0, spooler.Count("start"));
        spooler.managerOpens = true;
    }
    // The list's end tries again.
    EXPECT_EQ(1, spooler.Count("start"));
    EXPECT_EQ(SERVICE_RUNNING, spooler.state);
}

// If the failed attempt counted as a user, the count would be 2, the port's single Close would
// bring it to 1, and the spooler would stay stopped.
TEST_F(PortList, OpeningAnOpenPortFailsWithoutAUser)
{
    CParallelPortList list;
    ASSERT_EQ(1, list.EnumeratePorts());
    ASSERT_TRUE(list.OpenPort(0));
    EXPECT_EQ(nullptr, list.OpenPort(0));
    EXPECT_FALSE(list.GetPort(0)->Open());
    EXPECT_EQ(1, list.GetUserCount());
    EXPECT_EQ(1, spooler.Count("stop"));
}

TEST_F(PortList, AccessRefusedFailsTheOpenCleanly)
{
    // Without access every port instruction would fault: the open must
    // see the library's refusal and leave the port closed.
    settings.SetDword("Deny", 1);
    CParallelPortList list;
    ASSERT_EQ(1, list.EnumeratePorts());
    EXPECT_EQ(nullptr, list.OpenPort(0));
    EXPECT_FALSE(list.GetPort(0)->IsOpen());
    EXPECT_EQ(CParallelPort::stateClosed, list.GetPort(0)->GetLineState());
    // The spooler is stopped before access is refused, so a failed open has to undo both the stop
    // and the user.
    EXPECT_EQ(0, list.GetUserCount());
    // The spooler the attempt stopped runs again.
    EXPECT_EQ(1, spooler.Count("stop"));
    EXPECT_EQ(1, spooler.Count("start"));
    settings.SetDword("Deny", 0);
    // The same list opens the port once access is granted: a refusal leaves nothing behind that
    // blocks a later attempt.
    EXPECT_TRUE(list.OpenPort(0));
}

TEST_F(PortList, The9xDriverCannotBeOpenedHere)
{
    // Only the platform number read by the list is changed; the test still runs on the real
    // system, where this driver cannot be opened.
    app.app.m_osVersion.dwPlatformId = VER_PLATFORM_WIN32_WINDOWS;
    app.SetStopSpooler(1);
    tov::MessageBoxCapture boxes;
    CParallelPortList list;
    EXPECT_EQ(0, list.EnumeratePorts());
    char shortFolder[MAX_PATH] = "";
    GetShortPathNameA(app.app.GetModuleFolder(), shortFolder, sizeof shortFolder);
    ASSERT_EQ(1u, boxes.Count());
    const std::string expected = std::string("Cannot access VXD named \\\\.\\") + shortFolder + "PortAcc.vxd. Error code ";
    EXPECT_EQ(expected, boxes.LastText().substr(0, expected.size()));
    // The error number depends on the system, so the text is compared up to it and the rest only
    // has to be a positive number.
    EXPECT_GT(atoi(boxes.LastText().c_str() + expected.size()), 0) << boxes.LastText();
    EXPECT_FALSE(list.GetStopSpooler()) << "the 9x family never touches the spooler";
    // No second attempt, no second message.
    EXPECT_EQ(0, list.EnumeratePorts());
    EXPECT_EQ(1u, boxes.Count());
    EXPECT_TRUE(spooler.calls.empty());
}

TEST_F(PortList, SelectPortDialog)
{
    settings.SetText("Ports", "123");
    CParallelPortList list;
    for (int pick : {2, -1}) {
        std::string names;
        // Both start at the value that fails the checks, so an action that never ran cannot pass
        // for a good result.
        BOOL okBefore = TRUE, okAfter = FALSE;
        // DoModal does not return until the dialog closes, so the action that works the dialog has
        // to be posted before it.
        tov::PostAction([&]() {
            HWND dlg = tov::FindThreadWindow("Select Parallel Port", false);
            ASSERT_TRUE(dlg);
            HWND box = GetDlgItem(dlg, 1090);
            for (int i = 0; i < static_cast<int>(SendMessageA(box, LB_GETCOUNT, 0, 0)); ++i) {
                char text[32] = "";
                SendMessageA(box, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
                names += std::string(text) + " ";
            }
            okBefore = IsWindowEnabled(GetDlgItem(dlg, IDOK));
            if (pick < 0) {
                tov::ClickButton(dlg, IDCANCEL);
                return;
            }
            SendMessageA(box, LB_SETCURSEL, pick, 0);
            // LB_SETCURSEL sends no LBN_SELCHANGE, so the dialog would not learn of the choice and
            // OK would stay disabled without this message.
            SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(1090, LBN_SELCHANGE), reinterpret_cast<LPARAM>(box));
            okAfter = IsWindowEnabled(GetDlgItem(dlg, IDOK));
            tov::ClickButton(dlg, IDOK);
        });
        CSelectPortDialog dialog(nullptr, &list);
        INT_PTR rc = dialog.DoModal();
        EXPECT_EQ("LPT1 LPT2 LPT3 ", names);
        EXPECT_FALSE(okBefore) << "OK waits for a choice";
        if (pick < 0) {
            EXPECT_EQ(IDCANCEL, rc);
            EXPECT_EQ(-1, dialog.GetSelectedPort());
        } else {
            EXPECT_EQ(IDOK, rc);
            EXPECT_TRUE(okAfter);
            EXPECT_EQ(pick, dialog.GetSelectedPort());
        }
    }
    // Without a list of its own the dialog shows the application's.
    CParallelPortList::SetApplicationList(&list);
    tov::PostAction([&]() {
        HWND dlg = tov::FindThreadWindow("Select Parallel Port", false);
        ASSERT_TRUE(dlg);
        EXPECT_EQ(3, SendMessageA(GetDlgItem(dlg, 1090), LB_GETCOUNT, 0, 0));
        tov::ClickButton(dlg, IDCANCEL);
    });
    CSelectPortDialog dialog;
    dialog.DoModal();
    // The list is local to this test, so the application must not keep a pointer to it.
    CParallelPortList::SetApplicationList(nullptr);
}

} // namespace
