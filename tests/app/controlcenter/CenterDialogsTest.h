// Shared pieces of the tests of the Control Center's dialogs: a modal run
// with the test's steps inside it, and a live disk snapshot over the fake
// tree server.
#pragma once

#include "app/controlcenter/CenterDialogsRes.h"
#include "app/controlcenter/SizePagesRes.h"
#include "tests/engine/snapshot/SnapshotFixtures.h"
#include "tests/support/AboutTestApp.h"
#include "tests/support/GuiDriver.h"
#include "tests/support/TestSupport.h"

#include "engine/tasks/services/ProgressScope.h"
#include "platform/framework/window/FrameworkWnd.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tov {

// What RunDialog gives when the steps left the dialog open.
const INT_PTR kLeftOpen = -2;

// The modal loop shows its dialog when it first idles, which it cannot do
// while a test's steps run inside it: the steps show it themselves.
inline void ShowAsTheLoopWould(HWND hDlg)
{
    if (!IsWindowVisible(hDlg)) {
        ShowWindow(hDlg, SW_SHOWNORMAL);
        UpdateWindow(hDlg);
    }
}

// Runs the dialog modally; the steps run once it is up, and a dialog still
// running afterwards is ended with kLeftOpen.
template <class D>
INT_PTR RunDialog(D &dialog, const std::function<void()> &steps)
{
    PostAction([&] {
        if (PumpUntil([&] { return dialog.m_hWnd != nullptr; }, 5000)) {
            ShowAsTheLoopWould(dialog.m_hWnd);
            steps();
        }
        if (dialog.m_hWnd && dialog.ContinueModal())
            dialog.EndDialog(static_cast<int>(kLeftOpen));
    });
    return dialog.DoModal();
}

// Steps for the dialog of that caption that a function under test runs
// modally, once it is up.
inline void WhenDialogUp(const std::string &caption, const std::function<void(HWND)> &steps)
{
    PostAction([caption, steps] {
        HWND h = nullptr;
        if (!PumpUntil([&] { return (h = FindThreadWindow(caption, false)) != nullptr; }, 5000))
            return;
        ShowAsTheLoopWould(h);
        steps(h);
    });
}

// What a size page shows.
struct SizePageView {
    std::string caption, trees, leaves, size, state;
    std::string treesLabel, leavesLabel, sizeLabel, location, newLocation;
    bool complete = false;
};
SizePageView LookAtSizePage(HWND hDlg);

// The page as it opens, and after Complete when asked.
template <class D>
std::vector<SizePageView> RunSizePage(D &dialog, bool pressComplete)
{
    std::vector<SizePageView> views;
    RunDialog(dialog, [&] {
        views.push_back(LookAtSizePage(dialog.m_hWnd));
        if (pressComplete) {
            ClickControl(dialog.m_hWnd, IDC_SIZE_COMPLETE);
            views.push_back(LookAtSizePage(dialog.m_hWnd));
        }
        ClickButton(dialog.m_hWnd, IDOK);
    });
    return views;
}

// What a category list shows: its caption, count text, columns as
// "title/width" and rows with their cells joined by " | ".
struct CategoryView {
    std::string caption, count;
    std::vector<std::string> columns, rows;
};
CategoryView LookAtCategories(HWND hDlg);

template <class D>
CategoryView RunCategoryList(D &dialog)
{
    CategoryView view;
    RunDialog(dialog, [&] {
        view = LookAtCategories(dialog.m_hWnd);
        ClickButton(dialog.m_hWnd, IDOK);
    });
    return view;
}

// A number in the user's format.
std::string LocaleNumber(ULONGLONG n);

// An application with a visible main window for the life of the object,
// and progress scopes that open the real wait window; each wait window
// records its title and whether the main window was enabled under it.
class MainWindowWithWaits {
public:
    MainWindowWithWaits();
    ~MainWindowWithWaits();
    HWND Main() const { return m_main.m_hWnd; }

    static std::vector<std::string> &Titles();
    static std::vector<bool> &MainEnabled();

private:
    static CProgressBase *OpenWait(LPCSTR lpszTitle);

    CAboutTestApp m_app{"CenterDialogsTest"};
    CWnd m_main;
    PROGRESS_WAIT_FACTORY m_previous;
};

// A computer's live disk snapshot over the fake tree server, with the
// disk's titles ("Directories", "Files"): drives C: (branch 1) and D:
// (branch 2), and whatever files a test adds before it reads them.
struct LiveDiskSnapshot {
    snaptest::ComScope com;
    FakeTreeServer server;
    snaptest::DiskType type;
    std::unique_ptr<CTreeRoot> root;
    CTreeBranch *driveC = nullptr;
    CTreeBranch *driveD = nullptr;

    LiveDiskSnapshot();
    ~LiveDiskSnapshot();
    // The two drives, once the test's items are in the server.
    void AddDrives();
};

} // namespace tov
