// The progress windows under Xvfb, driven with messages: texts given before
// the window exists, the "Processed:" line, the times, Stop with its
// question, and the main window's state once a window goes.
#include <gtest/gtest.h>

#include "app/controlcenter/progress/ActionDialog.h"
#include "app/controlcenter/progress/BxStaticDib.h"
#include "app/controlcenter/progress/ProgressRes.h"
#include "app/controlcenter/progress/WaitDialog.h"
#include "engine/archive/ArcArchive.h"
#include "engine/tasks/services/ProgressScope.h"
#include "tests/support/FakeClock.h"
#include "tests/support/MessageBoxCapture.h"
#include "tests/support/TestSupport.h"

#include <string>

namespace {

// The buffer starts with junk, so an empty result must come from the control and not from a zeroed
// buffer. Text beyond 255 characters is cut.
std::string ItemText(HWND dlg, int id)
{
    char buf[256] = "garbage";
    GetDlgItemTextA(dlg, id, buf, sizeof buf);
    return buf;
}

// IsWindowVisible also looks at the parents, so this is true only while the dialog itself is
// visible.
bool ItemVisible(HWND dlg, int id)
{
    return IsWindowVisible(GetDlgItem(dlg, id)) != FALSE;
}

// An application with a visible main window.
class WindowFixture : public ::testing::Test {
protected:
    // The progress windows disable and enable the application's main window, so each test needs a
    // real one, registered in the application object. A failed assertion here skips the test body.
    void SetUp() override
    {
        AfxWinInit(GetModuleHandleA(nullptr), nullptr, const_cast<LPSTR>(""), SW_SHOW);
        ASSERT_TRUE(main.CreateEx(0, "STATIC", "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                                  nullptr));
        app.m_pMainWnd = &main;
        ASSERT_EQ(nullptr, GetCurrentProgress());
    }
    void TearDown() override
    {
        // Detached first, because MFC posts WM_QUIT when the thread's main window is destroyed,
        // and that message could end a later test's message loop.
        app.m_pMainWnd = nullptr;
        main.DestroyWindow();
        EXPECT_EQ(nullptr, GetCurrentProgress()) << "a window left itself current";
    }

    // The application object is declared before the window, so it is built first and destroyed
    // last.
    CWinApp app{"ProgressWindowsTest"};
    CWnd main;
};

TEST_F(WindowFixture, TextsGivenBeforeTheWindowAppearWhenItOpens)
{
    {
        CWaitDialog wait("Copying files", "C:\\data\\a.txt", nullptr);
        ASSERT_TRUE(IsWindow(wait.m_hWnd));
        EXPECT_TRUE(IsWindowVisible(wait.m_hWnd));
        EXPECT_EQ(&wait, GetCurrentProgress());
        // The caption is fixed; the first constructor argument goes to the action line instead.
        EXPECT_EQ("In Progress", [&] { char b[64]; GetWindowTextA(wait.m_hWnd, b, 64); return std::string(b); }());
        EXPECT_EQ("Copying files", ItemText(wait.m_hWnd, IDC_PROGRESS_ACTION));
        EXPECT_EQ("C:\\data\\a.txt", ItemText(wait.m_hWnd, IDC_PROGRESS_ITEM));
        EXPECT_FALSE(IsWindowEnabled(main.m_hWnd));

        // Texts set while it is open go straight into the window.
        wait.SetTitle("Reading");
        wait.SetText("b.txt");
        EXPECT_EQ("Reading", ItemText(wait.m_hWnd, IDC_PROGRESS_ACTION));
        EXPECT_EQ("b.txt", ItemText(wait.m_hWnd, IDC_PROGRESS_ITEM));
        wait.SetPercent(40);
        EXPECT_EQ(40, static_cast<int>(SendDlgItemMessageA(wait.m_hWnd, IDC_PROGRESS_BAR, PBM_GETPOS, 0, 0)));
    }
    // The window has gone out of scope by now, and its destructor must have enabled the main
    // window again.
    EXPECT_TRUE(IsWindowEnabled(main.m_hWnd));

    // A window made later picks up what was kept for it.
    CProgressDialogBase later(IDD_WAIT, nullptr, nullptr, nullptr);
    // This constructor makes no window. The setters keep their values, and Create must put them
    // into the new controls.
    later.SetTitle("Later action");
    later.SetText("later item");
    later.SetPercent(7);
    ASSERT_TRUE(later.Create(IDD_WAIT));
    EXPECT_EQ("Later action", ItemText(later.m_hWnd, IDC_PROGRESS_ACTION));
    EXPECT_EQ("later item", ItemText(later.m_hWnd, IDC_PROGRESS_ITEM));
    EXPECT_EQ(7, static_cast<int>(SendDlgItemMessageA(later.m_hWnd, IDC_PROGRESS_BAR, PBM_GETPOS, 0, 0)));
    later.DestroyWindow();
}

TEST_F(WindowFixture, ProcessedLineOnlyWithAnArchive)
{
    CWaitDialog wait("Filling", nullptr, nullptr);
    EXPECT_FALSE(ItemVisible(wait.m_hWnd, IDC_PROGRESS_PROCESSED_LABEL));
    EXPECT_FALSE(ItemVisible(wait.m_hWnd, IDC_PROGRESS_PROCESSED));
    EXPECT_TRUE(ItemVisible(wait.m_hWnd, IDC_PROGRESS_ELAPSED));

    CMemFile file;
    {
        CArcArchive ar(&file, CArchive::store);
        // Attaching the archive shows the line at once, and detaching it below hides it again,
        // with no pumping in between.
        wait.SetArchive(&ar);
        EXPECT_TRUE(ItemVisible(wait.m_hWnd, IDC_PROGRESS_PROCESSED_LABEL));
        EXPECT_TRUE(ItemVisible(wait.m_hWnd, IDC_PROGRESS_PROCESSED));
        std::string block(20000, 'x');
        ar.Write(block.data(), static_cast<UINT>(block.size()));
        // Flush hands the buffered bytes to the file, so the count is complete before PumpMessages
        // refreshes the text.
        ar.Flush();
        wait.PumpMessages();
        EXPECT_EQ("20 kilobytes", ItemText(wait.m_hWnd, IDC_PROGRESS_PROCESSED));
        // Detached before the archive is closed and destroyed, because the window lives longer and
        // must not keep a pointer to it.
        wait.SetArchive(nullptr);
        EXPECT_FALSE(ItemVisible(wait.m_hWnd, IDC_PROGRESS_PROCESSED));
        ar.Close();
    }
}

TEST_F(WindowFixture, RemainingTimeStaysEmptyUntilTwoPercent)
{
    tov::FakeClock clock;
    CWaitDialog wait("Timing", nullptr, nullptr);
    wait.StartClock();
    // The fake clock moves 10000 milliseconds without waiting, which shows as "10 sec" elapsed.
    clock.Advance(10000);
    wait.SetPercent(1);
    wait.PumpMessages();
    EXPECT_EQ("10 sec", ItemText(wait.m_hWnd, IDC_PROGRESS_ELAPSED));
    EXPECT_EQ("", ItemText(wait.m_hWnd, IDC_PROGRESS_REMAINING));
    wait.SetPercent(2);
    wait.PumpMessages();
    // Two percent took 10 seconds, so the other 98 percent need 10 * 98 / 2 = 490 seconds, which
    // is 8 min 10 sec. At one percent the line was still empty.
    EXPECT_EQ("8 min  10 sec", ItemText(wait.m_hWnd, IDC_PROGRESS_REMAINING));
}

// Stop only asks and records the answer. The operation learns of it from the return value of Step:
// 1 means go on, 0 means stop.
TEST_F(WindowFixture, StopAnsweredNoGoesOnYesStopsAtTheNextCheck)
{
    tov::MessageBoxCapture boxes;
    CWaitDialog wait("Working", nullptr, nullptr);
    CProgressScope scope("Working", nullptr, CProgressScope::modeSteps);
    // The scope takes the window that is already current as its sink, so the answer given there
    // reaches this scope.
    ASSERT_EQ(&wait, scope.GetSink());
    scope.SetStepCount(10);

    boxes.Answer(IDNO);
    // Posted and not sent, so the question comes up from the message loop, as it does with a real
    // click.
    PostMessageA(wait.m_hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    ASSERT_TRUE(tov::PumpUntil([&] { return boxes.Count() == 1; }, 10000));
    EXPECT_EQ("Are you sure you want to stop this process?", boxes.LastText());
    EXPECT_EQ(1, scope.Step());
    EXPECT_TRUE(IsWindow(wait.m_hWnd)) << "Stop never closes the window itself";

    // The Esc key, as it arrives while the operation pumps its messages,
    // asks the same; Yes ends the operation at its next step.
    boxes.Answer(IDYES);
    PostMessageA(GetDlgItem(wait.m_hWnd, IDCANCEL), WM_KEYDOWN, VK_ESCAPE, 0x00010001);
    PostMessageA(GetDlgItem(wait.m_hWnd, IDCANCEL), WM_KEYUP, VK_ESCAPE, 0xC0010001);
    // Pumps with the window's own PumpMessages, because that is the path under test for the key.
    // Each turn sleeps up to 20 ms, and the loop gives up after 10 seconds.
    for (DWORD start = GetTickCount(); boxes.Count() < 2 && GetTickCount() - start < 10000;) {
        wait.PumpMessages();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    ASSERT_EQ(2u, boxes.Count());
    EXPECT_EQ("Are you sure you want to stop this process?", boxes.LastText());
    EXPECT_EQ(0, wait.IsContinuing());
    EXPECT_EQ(0, scope.Step());
    EXPECT_TRUE(IsWindow(wait.m_hWnd));
}

TEST_F(WindowFixture, ScopeOpensAndClosesItsOwnWaitWindowEvenOnFailure)
{
    // With no current window, the scope asks this factory for one; the cast below relies on it
    // making a CWaitDialog.
    CWaitDialog::InstallAsWaitFactory();
    HWND seen = nullptr;
    try {
        CProgressScope scope("Snapshot", nullptr, CProgressScope::modeSteps);
        ASSERT_NE(nullptr, scope.GetSink());
        seen = static_cast<CWaitDialog *>(scope.GetSink())->m_hWnd;
        EXPECT_TRUE(IsWindowVisible(seen));
        EXPECT_EQ("Snapshot", ItemText(seen, IDC_PROGRESS_ACTION));
        // Leaves the block by an exception, so the scope's destructor runs during unwinding,
        // before the handler.
        AfxThrowUserException();
    } catch (CException *e) {
        // MFC throws its exceptions as pointers, and the handler that ends one must delete it.
        e->Delete();
    }
    // The factory is global, so it is removed to keep later tests from opening windows through it.
    SetProgressWaitFactory(nullptr);
    // The handle was copied out because the scope and its window object are gone by now.
    EXPECT_FALSE(IsWindow(seen));
    EXPECT_TRUE(IsWindowEnabled(main.m_hWnd));
}

// A modal dialog over the main window that, once it runs, opens and closes
// a progress window and records the main window's state.
class ModalHost : public CDialog {
public:
    explicit ModalHost(int kind) : CDialog(400), m_kind(kind) {}
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        ::PostMessageA(m_hWnd, WM_APP, 0, 0);
        // The message posted above is handled once the modal loop runs, when the main window is
        // already disabled.
        return TRUE;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_APP) {
            m_mainDisabledUnderModal = !::IsWindowEnabled(AfxGetMainWnd()->m_hWnd);
            // Opened and deleted at once: all that matters is what the constructor and destructor
            // do to the main window.
            if (m_kind == 0)
                delete new CWaitDialog("Inner", nullptr, nullptr);
            else
                delete new CActionDialog("Cable", "Waiting", nullptr);
            m_mainDisabledAfter = !::IsWindowEnabled(AfxGetMainWnd()->m_hWnd);
            EndDialog(IDOK);
            return 0;
        }
        return CDialog::WindowProc(message, wParam, lParam);
    }
    int m_kind;
    bool m_mainDisabledUnderModal = false;
    bool m_mainDisabledAfter = false;
};

// Closing a progress window must restore the state it found, not simply enable the main window.
// Otherwise the user could reach the main window behind a modal dialog that is still open.
TEST_F(WindowFixture, MainWindowKeepsItsStateAfterTheWindowCloses)
{
    for (int kind : {0, 1}) {
        // Without a modal dialog: enabled again.
        {
            // The cast gives both branches of the conditional a common pointer type; the delete
            // below then goes through that base class.
            CProgressBase *w = kind == 0 ? static_cast<CProgressBase *>(new CWaitDialog("A", nullptr, nullptr))
                                         : new CActionDialog("A", "B", nullptr);
            EXPECT_FALSE(IsWindowEnabled(main.m_hWnd)) << kind;
            delete w;
            EXPECT_TRUE(IsWindowEnabled(main.m_hWnd)) << kind;
        }
        // Under a modal dialog: still disabled.
        ModalHost host(kind);
        EXPECT_EQ(IDOK, host.DoModal());
        EXPECT_TRUE(host.m_mainDisabledUnderModal) << kind;
        EXPECT_TRUE(host.m_mainDisabledAfter) << "kind " << kind << ": the window enabled the main window under a modal dialog";
        EXPECT_TRUE(IsWindowEnabled(main.m_hWnd)) << "the modal dialog gives it back";
    }
}

TEST_F(WindowFixture, ActionWindowShowsCaptionAndTextAndAsksOnStop)
{
    tov::MessageBoxCapture boxes(IDYES);
    int keepGoing = 1;
    // The window gets the address of the caller's flag, so keepGoing must outlive it. Answering
    // Yes to Stop sets it to 0 and leaves the window open.
    CActionDialog action("Parallel Port", "Waiting for the other computer...", &keepGoing);
    ASSERT_TRUE(IsWindowVisible(action.m_hWnd));
    char caption[64] = "";
    GetWindowTextA(action.m_hWnd, caption, sizeof caption);
    EXPECT_STREQ("Parallel Port", caption);
    EXPECT_EQ("Waiting for the other computer...", ItemText(action.m_hWnd, IDC_PROGRESS_ITEM));
    EXPECT_NE(&action, GetCurrentProgress()) << "the action window is handed to its user, not made current";
    action.SetText("Connecting");
    EXPECT_EQ("Connecting", ItemText(action.m_hWnd, IDC_PROGRESS_ITEM));
    PostMessageA(action.m_hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    ASSERT_TRUE(tov::PumpUntil([&] { return boxes.Count() == 1; }, 10000));
    EXPECT_EQ(0, keepGoing);
    EXPECT_TRUE(IsWindow(action.m_hWnd));
}

TEST_F(WindowFixture, StaticDibPaintsItsBitmapAndFreesItWithTheWindow)
{
    CBxStaticDib dib;
    RECT rc = {10, 10, 42, 42};
    ASSERT_TRUE(dib.Create(WS_VISIBLE | SS_NOTIFY, rc, &main, 1200));
    // A load that fails must return false and must not prevent a later load from succeeding.
    EXPECT_FALSE(dib.LoadBitmap(301));
    ASSERT_TRUE(dib.LoadBitmap(300));
    dib.Invalidate();
    // UpdateWindow paints at once, so the pixel can be read without running a message loop.
    dib.UpdateWindow();
    HDC dc = GetDC(dib.m_hWnd);
    // The point is in the control's own coordinates: 10 to 42 makes it 32 pixels wide, so 16, 16
    // is its middle.
    COLORREF c = GetPixel(dc, 16, 16);
    ReleaseDC(dib.m_hWnd, dc);
    EXPECT_EQ(RGB(255, 0, 0), c);
    EXPECT_STREQ("CBxStaticDib", dib.GetRuntimeClass()->m_lpszClassName);
    // 65535 is the schema number MFC gives to classes that have run-time information but are not
    // declared serializable.
    EXPECT_EQ(65535u, dib.GetRuntimeClass()->m_wSchema);
    dib.DestroyWindow();
    // The C++ object still exists here, so the bitmap must have been freed when the window was
    // destroyed and not by the destructor.
    EXPECT_FALSE(dib.HasBitmap());
}

} // namespace
