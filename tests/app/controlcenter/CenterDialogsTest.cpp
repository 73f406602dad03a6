/*
 * Turns what a dialog shows into plain strings that tests can compare, and builds the surroundings
 * those dialogs need. The look functions read a live window through its handle, so they have to
 * run inside a modal run, before the dialog closes. One fixture puts up a main window and swaps
 * the factory for progress waits; its records are static and start empty with each object. The
 * other builds a live disk tree over the fake server, with the drives added in a separate step.
 */
#include "tests/app/controlcenter/CenterDialogsTest.h"

#include "app/controlcenter/progress/WaitDialog.h"
#include "app/controlcenter/CenterDialogsRes.h"
#include "app/controlcenter/JournalDialogsRes.h"
#include "engine/snapshot/TreeTypesRes.h"
#include "engine/tasks/services/LocaleNumberFormat.h"

#include <gtest/gtest.h>

#include <stdio.h>

namespace tov {

SizePageView LookAtSizePage(HWND h)
{
    SizePageView v;
    v.caption = WindowText(h);
    v.trees = ControlText(h, IDC_SIZE_TREES);
    v.leaves = ControlText(h, IDC_SIZE_LEAVES);
    v.size = ControlText(h, IDC_SIZE_BYTES);
    v.state = ControlText(h, IDC_SIZE_STATE);
    v.treesLabel = ControlText(h, IDC_SIZE_TREES_LABEL);
    v.leavesLabel = ControlText(h, IDC_SIZE_LEAVES_LABEL);
    v.sizeLabel = ControlText(h, IDC_SIZE_BYTES_LABEL);
    v.location = ControlText(h, IDC_SIZE_LOCATION);
    v.newLocation = ControlText(h, IDC_JOURNAL_NEW_LOCATION);
    v.complete = ControlShown(h, IDC_SIZE_COMPLETE);
    return v;
}

std::string LocaleNumber(ULONGLONG n)
{
    // The largest 64-bit value has 20 digits, so 32 bytes hold it with its terminator; the larger
    // buffer leaves room for separators.
    char digits[32], text[64];
    snprintf(digits, sizeof digits, "%llu", n);
    CLocaleNumberFormat().Format(digits, text, sizeof text);
    return text;
}

namespace {

// The number of columns comes from the list's header control, since a list view has no message
// that returns it.
std::vector<std::string> ListColumns(HWND hList)
{
    std::vector<std::string> columns;
    HWND header = reinterpret_cast<HWND>(SendMessageA(hList, LVM_GETHEADER, 0, 0));
    int n = static_cast<int>(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0));
    for (int c = 0; c < n; ++c) {
        char text[64] = "";
        LVCOLUMNA col = {};
        // Only the members named in the mask are filled in, so the width flag is what makes cx
        // valid below.
        col.mask = LVCF_TEXT | LVCF_WIDTH;
        col.pszText = text;
        col.cchTextMax = sizeof text;
        SendMessageA(hList, LVM_GETCOLUMNA, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&col));
        columns.push_back(std::string(text) + "/" + std::to_string(col.cx));
    }
    return columns;
}

// The row goes in wParam, so iItem can stay zero; subitem 0 is the item's own text. Cells "a" and
// "b" give "a | b".
std::vector<std::string> ListRows(HWND hList)
{
    std::vector<std::string> rows;
    HWND header = reinterpret_cast<HWND>(SendMessageA(hList, LVM_GETHEADER, 0, 0));
    int columns = static_cast<int>(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0));
    int n = static_cast<int>(SendMessageA(hList, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        std::string row;
        for (int c = 0; c < columns; ++c) {
            char text[256] = "";
            LVITEMA item = {};
            item.iSubItem = c;
            item.pszText = text;
            item.cchTextMax = sizeof text;
            SendMessageA(hList, LVM_GETITEMTEXTA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
            row += std::string(c ? " | " : "") + text;
        }
        rows.push_back(row);
    }
    return rows;
}

} // namespace

CategoryView LookAtCategories(HWND h)
{
    CategoryView view;
    view.caption = WindowText(h);
    view.count = ControlText(h, IDC_CATEGORY_COUNT);
    view.columns = ListColumns(GetDlgItem(h, IDC_CATEGORY_LIST));
    view.rows = ListRows(GetDlgItem(h, IDC_CATEGORY_LIST));
    return view;
}

// The static records outlive each object, so they are cleared here before the new factory can add
// to them.
MainWindowWithWaits::MainWindowWithWaits()
{
    EXPECT_TRUE(m_main.CreateEx(0, "STATIC", "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                                nullptr));
    m_app.m_pMainWnd = &m_main;
    Titles().clear();
    MainEnabled().clear();
    m_previous = SetProgressWaitFactory(&MainWindowWithWaits::OpenWait);
}

// The previous factory goes back first, so no wait opened later looks for a main window that is
// gone.
MainWindowWithWaits::~MainWindowWithWaits()
{
    SetProgressWaitFactory(m_previous);
    m_app.m_pMainWnd = nullptr;
    m_main.DestroyWindow();
}

std::vector<std::string> &MainWindowWithWaits::Titles()
{
    static std::vector<std::string> titles;
    return titles;
}

std::vector<bool> &MainWindowWithWaits::MainEnabled()
{
    static std::vector<bool> enabled;
    return enabled;
}

// The state is read after the wait is constructed, so it tells whether the main window was enabled
// under it.
CProgressBase *MainWindowWithWaits::OpenWait(LPCSTR lpszTitle)
{
    CProgressBase *wait = new CWaitDialog(lpszTitle, nullptr, nullptr);
    Titles().push_back(lpszTitle);
    MainEnabled().push_back(::IsWindowEnabled(AfxGetMainWnd()->m_hWnd) != FALSE);
    return wait;
}

LiveDiskSnapshot::LiveDiskSnapshot()
{
    type.m_strTreesTitle.LoadString(IDS_DISK_TREES);
    type.m_strLeavesTitle.LoadString(IDS_DISK_LEAVES);
    EXPECT_TRUE(server.Register(snaptest::CLSID_FakeDisk));
    root.reset(CTreeRoot::Create(nullptr));
    EXPECT_TRUE(root->Init(&type, "Disk", 3, CTreeRoot::stateLive));
}

// The root goes first, while the type it was initialised with, the fake server and the COM scope
// still exist.
LiveDiskSnapshot::~LiveDiskSnapshot()
{
    root.reset();
}

void LiveDiskSnapshot::AddDrives()
{
    root->ReserveTopBranches(2);
    driveC = type.NewBranch(root.get(), 1, "C:\\", FALSE, "Drive C Root Directory");
    driveD = type.NewBranch(root.get(), 2, "D:\\", FALSE, "Drive D Root Directory");
    EXPECT_TRUE(root->AddTopBranch(driveC));
    EXPECT_TRUE(root->AddTopBranch(driveD));
}

} // namespace tov
