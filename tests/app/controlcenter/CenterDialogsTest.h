// Shared pieces of the tests of the Control Center's dialogs: a modal run
// with the test's steps inside it, and a live disk snapshot over the fake
// tree server.
#pragma once

#include "tests/engine/snapshot/SnapshotFixtures.h"
#include "tests/support/GuiDriver.h"
#include "tests/support/TestSupport.h"

#include "platform/framework/window/FrameworkWnd.h"

#include <functional>
#include <memory>
#include <string>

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
