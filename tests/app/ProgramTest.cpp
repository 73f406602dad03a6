// Tovanel.exe as the user starts it: the wizard by default and the end of
// the program with it, the Control Center with /menu, one instance only,
// the splash screen unless /nosplash, a start with a hidden window, and
// files named on the command line, which go to the project and open no
// window.
#include "engine/snapshot/Machine.h"
#include "tests/engine/tasks/TaskFixtures.h"
#include "tests/support/GuiDriver.h"
#include "tests/support/MessageBoxCapture.h"
#include "tests/support/RemoteGui.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char kControlCenter[] = "Tovanel Control Center";

std::string ClassOf(HWND h)
{
    char name[64] = "";
    GetClassNameA(h, name, sizeof name);
    return name;
}

// The program's visible window of the class, or null.
HWND VisibleOfClass(const tov::RemoteProgram &program, const std::string &cls)
{
    for (HWND h : program.VisibleWindows()) {
        if (ClassOf(h) == cls)
            return h;
    }
    return nullptr;
}

HWND WaitForClass(const tov::RemoteProgram &program, const std::string &cls, DWORD timeoutMs = 30000)
{
    HWND found = nullptr;
    tov::PumpUntil([&] {
        found = VisibleOfClass(program, cls);
        return found != nullptr || WaitForSingleObject(program.Process(), 0) == WAIT_OBJECT_0;
    }, timeoutMs);
    return found;
}

// A window of the class that belongs to the process, shown or not.
HWND AnyOfClass(const tov::RemoteProgram &program, const char *cls)
{
    for (HWND h = FindWindowExA(nullptr, nullptr, cls, nullptr); h; h = FindWindowExA(nullptr, h, cls, nullptr)) {
        DWORD pid = 0;
        GetWindowThreadProcessId(h, &pid);
        if (pid == program.Id())
            return h;
    }
    return nullptr;
}

std::string Exe()
{
    return "\"" + tov::ProgramFolder() + "\\Tovanel.exe\"";
}

} // namespace

TEST(TovanelProgram, TheWizardIsTheDefaultAndTheProgramEndsWithIt)
{
    tov::RemoteProgram program;
    ASSERT_TRUE(program.Start(Exe() + " /nosplash"));
    HWND hSheet = WaitForClass(program, "#32770");
    ASSERT_NE(nullptr, hSheet) << "the wizard";
    EXPECT_EQ(0u, tov::WindowText(hSheet).find("Tovanel")) << tov::WindowText(hSheet);
    // The main frame exists, hidden, behind it.
    HWND hFrame = AnyOfClass(program, "TovanelApp");
    ASSERT_NE(nullptr, hFrame);
    EXPECT_FALSE(IsWindowVisible(hFrame));
    EXPECT_EQ(nullptr, VisibleOfClass(program, "TovSplash"));

    tov::ClickRemote(hSheet, IDCANCEL);
    EXPECT_EQ(0, program.WaitForExit());
}

TEST(TovanelProgram, MenuShowsTheControlCenterWithItsPane)
{
    for (const char *sw : {" /menu", " -MENU /nosplash"}) {
        tov::RemoteProgram program;
        ASSERT_TRUE(program.Start(Exe() + sw));
        HWND hFrame = program.WaitForWindow(kControlCenter);
        ASSERT_NE(nullptr, hFrame) << sw;
        EXPECT_EQ("TovanelApp", ClassOf(hFrame));
        HWND hPane = GetDlgItem(hFrame, 100);
        ASSERT_NE(nullptr, hPane);
        EXPECT_EQ("Tovanel Project", tov::WindowText(hPane));
        EXPECT_NE(nullptr, GetDlgItem(hPane, 200)) << "the project tree";
        EXPECT_EQ(nullptr, VisibleOfClass(program, "#32770")) << "no wizard, no message";
        PostMessageA(hFrame, WM_CLOSE, 0, 0);
        EXPECT_EQ(0, program.WaitForExit()) << sw;
    }
}

// Tasks/Run Tovanel Wizard runs the wizard over the Control Center, which
// stays when it closes; any number of times.
TEST(TovanelProgram, TheControlCenterRunsTheWizardFromItsMenu)
{
    tov::RemoteProgram program;
    ASSERT_TRUE(program.Start(Exe() + " /menu /nosplash"));
    HWND hFrame = program.WaitForWindow(kControlCenter);
    ASSERT_NE(nullptr, hFrame);
    for (int run = 0; run < 2; ++run) {
        PostMessageA(hFrame, WM_COMMAND, 32800, 0);
        HWND hSheet = WaitForClass(program, "#32770");
        ASSERT_NE(nullptr, hSheet) << run;
        EXPECT_FALSE(IsWindowEnabled(hFrame)) << "the wizard is modal";
        tov::ClickRemote(hSheet, IDCANCEL);
        EXPECT_TRUE(tov::PumpUntil([&] { return VisibleOfClass(program, "#32770") == nullptr; }, 10000));
        EXPECT_TRUE(IsWindowVisible(hFrame));
        EXPECT_TRUE(tov::PumpUntil([&] { return IsWindowEnabled(hFrame) != FALSE; }, 5000));
    }
    PostMessageA(hFrame, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, program.WaitForExit());
}

TEST(TovanelProgram, ASecondStartRaisesTheFirstAndEnds)
{
    tov::RemoteProgram first;
    ASSERT_TRUE(first.Start(Exe() + " /menu /nosplash"));
    HWND hFrame = first.WaitForWindow(kControlCenter);
    ASSERT_NE(nullptr, hFrame);
    tov::SendTo(hFrame, WM_SYSCOMMAND, SC_MINIMIZE);
    ASSERT_TRUE(tov::PumpUntil([&] { return IsIconic(hFrame) != FALSE; }, 5000));

    tov::RemoteProgram second;
    ASSERT_TRUE(second.Start(Exe() + " /menu /nosplash"));
    int seen = -1;
    EXPECT_EQ(0, second.WaitForExit(30000, &seen));
    EXPECT_EQ(0, seen) << "the second start shows nothing";
    EXPECT_TRUE(tov::PumpUntil([&] { return !IsIconic(hFrame); }, 5000)) << "the first is restored";
    EXPECT_EQ(1u, first.VisibleWindows().size());
    PostMessageA(hFrame, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, first.WaitForExit());
}

TEST(TovanelProgram, TheSplashShowsUnlessNoSplashIsGiven)
{
    tov::RemoteProgram program;
    ASSERT_TRUE(program.Start(Exe() + " /menu"));
    EXPECT_NE(nullptr, WaitForClass(program, "TovSplash")) << "the splash screen";
    HWND hFrame = program.WaitForWindow(kControlCenter);
    ASSERT_NE(nullptr, hFrame);
    PostMessageA(hFrame, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, program.WaitForExit());
    // /nosplash: MenuShowsTheControlCenterWithItsPane and the wizard's test
    // see no splash.
}

// The wizard's mode started with a hidden window would leave an invisible
// program answering the network: it ends instead.
TEST(TovanelProgram, StartedHiddenTheWizardModeEnds)
{
    tov::RemoteProgram program;
    ASSERT_TRUE(program.Start(Exe() + " /nosplash", SW_HIDE));
    int seen = -1;
    EXPECT_EQ(0, program.WaitForExit(30000, &seen));
    EXPECT_EQ(0, seen);
}

namespace {

HWND ProjectTree(HWND hFrame)
{
    HWND hPane = GetDlgItem(hFrame, 100);
    return hPane ? GetDlgItem(hPane, 200) : nullptr;
}

// The document windows inside the frame's MDI client.
int DocumentWindows(HWND hFrame)
{
    HWND hClient = FindWindowExA(hFrame, nullptr, "MDIClient", nullptr);
    int n = 0;
    for (HWND h = hClient ? GetWindow(hClient, GW_CHILD) : nullptr; h; h = GetWindow(h, GW_HWNDNEXT))
        ++n;
    return n;
}

} // namespace

TEST(TovanelProgram, ASnapshotOnTheCommandLineAddsItsComputerAndOpensNoWindow)
{
    tov::TempDir dir("C:\\");
    const std::string qds = dir / "Old PC.qds";
    {
        tov::MessageBoxCapture boxes;
        tasktest::ComputerBuilder b("OLD-PC", "ann", 7);
        b.Root(tasktest::Disk(), "Disk").Top(1, "C:\\", "Drive C Root Directory").Items({"C:\\Docs\\a.txt=5"});
        ASSERT_TRUE(b.Build()->StoreToFile(qds.c_str())) << boxes.LastText();
    }
    tov::RemoteProgram program;
    // The document switches the wizard off, even after /wizard.
    ASSERT_TRUE(program.Start(Exe() + " /wizard /nosplash \"" + qds + "\""));
    HWND hFrame = program.WaitForWindow(kControlCenter);
    ASSERT_NE(nullptr, hFrame);
    std::vector<std::string> rows;
    ASSERT_TRUE(tov::PumpUntil([&] {
        rows = tov::RemoteTreeTexts(program.Process(), ProjectTree(hFrame));
        return rows.size() == 2;
    }, 20000)) << rows.size();
    EXPECT_EQ("OLD-PC", rows[1]) << "after this computer";
    EXPECT_EQ(0, DocumentWindows(hFrame));
    EXPECT_EQ(nullptr, VisibleOfClass(program, "#32770"));
    PostMessageA(hFrame, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, program.WaitForExit());
}

TEST(TovanelProgram, AVanOnTheCommandLineAsksBeforeItIsUnloaded)
{
    tov::TempDir dir("C:\\");
    const std::string qdv = dir / "to new.qdv";
    ASSERT_TRUE(tov::WriteFileBytes(qdv, "not a van"));
    tov::RemoteProgram program;
    ASSERT_TRUE(program.Start(Exe() + " /nosplash \"" + qdv + "\""));
    HWND hBox = WaitForClass(program, "#32770");
    ASSERT_NE(nullptr, hBox);
    EXPECT_TRUE(tov::HasChildText(hBox, "Are you sure you want to unload the moving van, " + qdv + "?"));
    tov::ClickRemote(hBox, IDNO);
    HWND hFrame = program.WaitForWindow(kControlCenter);
    ASSERT_NE(nullptr, hFrame);
    // No means nothing: no unload task in the pane, no message, no window.
    std::vector<std::string> rows = tov::RemoteTreeTexts(program.Process(), ProjectTree(hFrame));
    EXPECT_EQ(1u, rows.size());
    EXPECT_EQ(nullptr, VisibleOfClass(program, "#32770"));
    EXPECT_EQ(0, DocumentWindows(hFrame));
    PostMessageA(hFrame, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, program.WaitForExit());
}
