// Shows the Control Center's dialogs of transfers, failure lists, sizes,
// confirmations and computers one after the other, each over data as a
// user would meet it, and writes each as a bitmap into the folder named on
// the command line: NN-name.bmp. tools/screenshots turns them into
// pictures for people to look at.
#include "app/controlcenter/AddComputerDialog.h"
#include "app/controlcenter/CategoryPropDialog.h"
#include "app/controlcenter/CenterDialogsRes.h"
#include "app/controlcenter/ConfirmBranchNameDialog.h"
#include "app/controlcenter/FailureLogDialog.h"
#include "app/controlcenter/FillVanDialog.h"
#include "app/controlcenter/JournalSizeBase.h"
#include "app/controlcenter/MachinePropDialog.h"
#include "app/controlcenter/TreeSizeBase.h"
#include "app/controlcenter/WrongMachineDialog.h"
#include "channels/parallel/ParallelPortList.h"
#include "tests/app/controlcenter/CenterDialogsTest.h"
#include "tests/engine/tasks/TaskFixtures.h"
#include "tests/support/PortStandIn.h"
#include "tests/support/WindowShot.h"

#include <functional>
#include <memory>
#include <string>

using namespace tasktest;

namespace {

std::unique_ptr<tov::ShotSeries> g_shots;

// The dialog at the top left, the steps, then its picture; it is ended.
template <class D>
void Shoot(const std::string &name, D &dialog, const std::function<void(HWND)> &steps = nullptr)
{
    tov::RunDialog(dialog, [&] {
        ::SetWindowPos(dialog.m_hWnd, nullptr, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        if (steps)
            steps(dialog.m_hWnd);
        g_shots->Take(dialog.m_hWnd, name);
    });
}

struct Ports {
    explicit Ports(const char *lptDigits) { standIn.SetText("Ports", lptDigits); }
    tov::PortStandIn standIn;
    CParallelPortList list;
};

// An old computer with a user's documents and settings, and a new one with
// only Windows: a fill's journals between them.
struct Moves : Migration {
    Moves() : Migration(OldPc().Build(), NewPc().Build())
    {
        Journal(TREETYPE_DISK, 1, 1);
        Journal(TREETYPE_DISK, 2, 1);
        Journal(TREETYPE_REGISTRY, 1, 1);
    }
    static ComputerBuilder OldPc()
    {
        Disk().LoadTitles();
        Reg().LoadTitles();
        ComputerBuilder b("Study", "ann", 1);
        b.Root(Disk(), "Disk")
            .Top(1, "C:\\", "Drive C Root Directory", "<Root Directory>")
            .Top(2, "E:\\", "Drive E Root Directory", "<Root Directory>")
            .Items({"C:\\Documents and Settings\\Ann\\My Documents\\Letters\\Removal quote.doc=48128",
                    "C:\\Documents and Settings\\Ann\\My Documents\\Letters\\Thank you.doc=19456",
                    "C:\\Documents and Settings\\Ann\\My Documents\\Photos\\Summer 2003\\Beach at sunset, the "
                    "whole family on the last evening.jpg=1843200",
                    "C:\\Documents and Settings\\Ann\\Local Settings\\Application Data\\Microsoft\\Outlook\\"
                    "outlook.pst=26214400",
                    "C:\\Program Files\\Quicken\\Q2003.qdf=2621440",
                    "E:\\Music\\Favourites.m3u=912"});
        b.Root(Reg(), "Registry")
            .Top(1, "HKEY_CURRENT_USER", "User Settings")
            .Items({"HKEY_CURRENT_USER\\Software\\Intuit\\Quicken|=16",
                    "HKEY_CURRENT_USER\\Software\\Intuit\\Quicken|Data Folder=44"});
        return b;
    }
    static ComputerBuilder NewPc()
    {
        ComputerBuilder b("Office", "ann", 2);
        b.Root(Disk(), "Disk").Top(1, "C:\\", "Drive C Root Directory", "<Root Directory>").Items({"C:\\WINDOWS\\"});
        b.Root(Reg(), "Registry").Top(1, "HKEY_CURRENT_USER", "User Settings");
        return b;
    }
    // After a run in which the named items failed.
    void Fail(std::initializer_list<const char *> names)
    {
        Task().CreateJournals();
        for (size_t r = 0; r < Task().GetItemRootCount(); ++r)
            for (size_t j = 0; j < Task().GetItemRoot(r)->GetJournalCount(); ++j)
                for (CNNode *item : Task().GetItemRoot(r)->GetJournal(j)->GetChanges())
                    Mark(*item, names);
    }
    static void Mark(CNNode &item, std::initializer_list<const char *> names)
    {
        // An empty name fails only default values, not the drive's anchor.
        bool failed = false;
        for (const char *name : names)
            failed = failed || (lstrcmpA(item.GetName(), name) == 0 && (*name || !item.IsSubtree()));
        item.SetFlags((item.GetFlags() & ~NODE_STATUS_MASK) | (failed ? NODE_STATUS_FAILED : NODE_STATUS_SUCCEEDED));
        if (CNVTree *tree = item.AsTree())
            for (size_t i = 0; i < tree->GetChildCount(); ++i)
                Mark(*tree->GetChild(i), names);
    }
};

void TransferDialogs()
{
    Ports two("12");
    CAddComputerDialog add(nullptr, &two.list);
    Shoot("add-computer", add, [](HWND h) { tov::TypeInto(h, IDC_TRANSFER_NETWORK_NAME, "STUDY-PC"); });
    CAddComputerDialog addFile(nullptr, &two.list);
    Shoot("add-computer-file", addFile, [](HWND h) {
        tov::ClickControl(h, IDC_TRANSFER_FILE);
        tov::TypeInto(h, IDC_TRANSFER_FILE_NAME, "A:\\STUDY-PC Snapshot.qds");
    });
    Ports one("1");
    CFillVanDialog fill("OFFICE-PC", nullptr, &one.list);
    Shoot("fill-van", fill);
    CFillVanDialog fillCable("OFFICE-PC", nullptr, &one.list);
    Shoot("fill-van-cable", fillCable, [](HWND h) { tov::ClickControl(h, IDC_TRANSFER_PARALLEL); });
}

void FailureLists()
{
    Moves m;
    m.Fail({"outlook.pst", "Thank you.doc", "Beach at sunset, the whole family on the last evening.jpg", ""});
    const struct {
        UINT id;
        const char *name;
    } lists[] = {{IDD_FILL_DONE, "fill-done"}, {IDD_UNLOAD_DONE, "unload-done"}, {IDD_UNDO_DONE, "undo-done"}};
    for (const auto &list : lists) {
        CFailureLogDialog dlg(list.id);
        dlg.m_pTask = &m.Task();
        Shoot(list.name, dlg);
    }
}

void SizePages()
{
    tov::LiveDiskSnapshot disk;
    disk.server.AddFile("C:\\boot.ini", 211);
    disk.server.AddFile("C:\\WINDOWS\\system32\\kernel32.dll", 983552);
    disk.server.AddFile("C:\\Documents and Settings\\Ann\\My Documents\\Removal quote.doc", 48128);
    disk.server.AddFile("C:\\Documents and Settings\\Ann\\Recent\\Removal quote.lnk", 612);
    disk.server.AddFile("D:\\Backup\\Photos.zip", 734003200);
    disk.AddDrives();
    CTreeBranch *documents =
        disk.type.NewBranch(disk.root.get(), 3, "C:\\Documents and Settings\\Ann\\My Documents", FALSE, "My Documents");
    disk.root->AddNestedBranch(documents);
    disk.root->SetName("Disk");

    CTreeBranchPropDialog branch(documents);
    Shoot("tree-branch-properties", branch);
    CTreeRootPropDialog root(disk.root.get());
    Shoot("tree-root-properties", root, [](HWND h) { tov::ClickControl(h, IDC_SIZE_COMPLETE); });
    CTreeRootCatPropDialog categories(disk.root.get());
    Shoot("tree-root-categories", categories);

    Moves m;
    CTaskItemRootPropDialog journals(m.Root(TREETYPE_DISK));
    Shoot("task-item-root-properties", journals);
    CChangeListPropDialog journal(m.Root(TREETYPE_DISK)->GetJournal(0));
    Shoot("change-list-properties", journal, [](HWND h) { tov::ClickControl(h, IDC_SIZE_COMPLETE); });
    CTaskItemRootCatPropDialog journalCategories(m.Root(TREETYPE_DISK));
    Shoot("task-item-root-categories", journalCategories);
}

void Confirmations()
{
    tov::LiveDiskSnapshot newDisk;
    newDisk.server.AddTree("D:\\Games");
    newDisk.AddDrives();
    snaptest::DiskType oldType;
    CTreeRoot oldRoot;
    oldRoot.Init(&oldType, "Disk", 3, CTreeRoot::stateLoaded);
    CTreeBranch *drive = oldType.NewBranch(&oldRoot, 3, "E:\\", FALSE, "Drive E Root Directory");
    oldRoot.GetBranches().Add(drive);
    CConfirmBranchNameDialog confirm(drive, newDisk.root.get(), "D:\\Drive E", "");
    Shoot("confirm-directory", confirm);

    CMachine machine;
    machine.SetName("Study");
    machine.m_strComputerName = "STUDY-PC";
    machine.m_strUserName = "ann";
    machine.m_identity = {0x3f2504e0, 0x4f89, 0x11d3, {0x9a, 0x0c, 0x03, 0x05, 0xe8, 0x2c, 0x33, 0x01}};
    CMachinePropDialog properties(&machine);
    Shoot("computer-properties", properties);
    CWrongMachineDialog unload(IDD_UNLOAD_WRONG_MACHINE, &machine);
    Shoot("unload-wrong-computer", unload);
    CWrongMachineDialog undo(IDD_UNDO_WRONG_MACHINE, &machine);
    Shoot("undo-wrong-computer", undo);
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    CAboutTestApp app("DialogShots");
    if (__argc < 2)
        return 2;
    g_shots = std::make_unique<tov::ShotSeries>(__argv[1]);
    TransferDialogs();
    FailureLists();
    SizePages();
    Confirmations();
    return g_shots->Failures() ? 1 : 0;
}
