// Shows the Control Center's dialogs one after the other and writes each as
// a bitmap into the folder named on the command line (NN-name.bmp): the
// rule-set editor over a rule set like the program's, editable and
// read-only, its load dialog, the rule dialog adding, editing and viewing,
// the name list (also while an entry is edited in place), the special-copy
// dialog; Prepare for Move, a task's properties and a moving journal's
// properties before and after it is counted, over two computers' loaded
// snapshots; then the transfer methods, the failure lists, the size pages
// and category lists, the drive confirmation, the computer properties,
// the wrong-computer warnings and the unload's notice, each over data as a
// user would meet it.
// tools/screenshots turns them into pictures for people to look at. The
// exit code is the number of pictures that failed.
#include "app/controlcenter/AddComputerDialog.h"
#include "app/controlcenter/CategoryPropDialog.h"
#include "app/controlcenter/CenterDialogsRes.h"
#include "app/controlcenter/ChangeListPropDialog.h"
#include "app/controlcenter/ConfirmBranchNameDialog.h"
#include "app/controlcenter/FailureLogDialog.h"
#include "app/controlcenter/FillVanDialog.h"
#include "app/controlcenter/JournalSizeBase.h"
#include "app/controlcenter/LoadRuleSetDialog.h"
#include "app/controlcenter/MachinePropDialog.h"
#include "app/controlcenter/NameListDialog.h"
#include "app/controlcenter/PrepareMoveDialog.h"
#include "app/controlcenter/RuleDialog.h"
#include "app/controlcenter/RuleEditorRes.h"
#include "app/controlcenter/RuleSetDialog.h"
#include "app/controlcenter/SizePagesRes.h"
#include "app/controlcenter/SpecialCopyDialog.h"
#include "app/controlcenter/TaskPropDialog.h"
#include "app/controlcenter/TreeSizeBase.h"
#include "app/controlcenter/UnloadNoticeDialog.h"
#include "app/controlcenter/WrongMachineDialog.h"
#include "channels/parallel/ParallelPortList.h"
#include "engine/rules/RuleFiles.h"
#include "engine/snapshot/IniTreeType.h"
#include "tests/app/controlcenter/CenterDialogsTest.h"
#include "tests/engine/tasks/TaskFixtures.h"
#include "tests/support/PortStandIn.h"
#include "tests/support/WindowShot.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

using namespace tasktest;

namespace {

// Made in WinMain before the first dialog and shared by every Shoot call. Its failure count
// becomes the exit code.
std::unique_ptr<tov::ShotSeries> g_shots;

// Runs the dialog, brings it to the state of the setup at the top left,
// photographs it and ends it.
void Shoot(CDialog &dlg, const char *name, const std::function<void(HWND)> &setup = nullptr)
{
    // The lambda runs while the dialog is up: it is moved to a fixed place, set up, and only then
    // photographed. A result of -1 means the dialog never opened, so Take wasn't reached and the
    // failure has to be counted here.
    if (tov::RunDialog(dlg, [&] {
            ::SetWindowPos(dlg.m_hWnd, nullptr, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            // Without a setup the function object is empty and tests false, and the dialog is
            // shown as it opens.
            if (setup)
                setup(dlg.m_hWnd);
            g_shots->Take(dlg.m_hWnd, name);
        }) == -1)
        g_shots->Fail();
}

// Selecting in a list or combo box by message doesn't make the control notify its parent. This
// sends the notification the user's action would have caused, so that the dialog reacts to the new
// selection.
void Notify(HWND h, int id, int code)
{
    ::SendMessageA(h, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(::GetDlgItem(h, id)));
}

// A rule set like the program's default one, in part.
void FillRuleSet(CGlobalRuleSet &set)
{
    CTypeRuleSet *disk = set.GetTypeRuleSet(RULE_TYPE_DISK);
    CRuleList &all = disk->GetBranchRuleSet("<All>")->GetRules();
    all.AddIgnoreLeafRule("*.tmp", "Ignore Temporary Files");
    CRuleAction location;
    // The same special-copy number is used again for the edited rule in WinMain and for the
    // special-copy dialog, so the pictures agree with one another.
    location.SetCopySpecial(6);
    all.AddCustomRule("*.ini", 5, location, "Resolve Location for INI Files");
    all.AddCopyLeafRule("Normal.dot", "Copy MS Word Standard Template");
    all.AddIgnoreTreeRule("\\RECYCLED", "Ignore the Recycle Bin");
    all.Add(new CDefaultRule);
    disk->GetBranchRuleSet("Windows")->GetRules().AddIgnoreLeafRule("\\win386.swp", "Ignore Swap File");
    // The category switched off here is the one the "ruleset-ignored" picture selects.
    disk->GetBranchRuleSet("<Temp>")->SetInclude(0);
    disk->GetBranchRuleSet("<Shortcuts>");
    CTypeRuleSet *reg = set.GetTypeRuleSet(RULE_TYPE_REGISTRY);
    // WinMain takes rule 0 of User Settings and casts it to CCustomRule for the "rule-view"
    // picture, so this rule has to stay first in its list.
    CCustomRule *mru = reg->GetBranchRuleSet("User Settings")->GetRules().AddIgnoreRule("*\\*MRU", 10, "Ignore Existing MRU");
    mru->NamePatterns().Add("~OpenSaveMRU");
    reg->GetBranchRuleSet("<All>")->GetRules().AddIgnoreTreeRule("Enum\\*", "Ignore Hardware Keys");
}

// Two computers' loaded snapshots, a fill task between them and its journal.
void ShootJournalDialogs()
{
    ComputerBuilder oldPc("Study", "alice", 1);
    oldPc.Root(Disk(), "Disk")
        .Top(1, "C:\\", "Drive C Root Directory", "<Root Directory>")
        .Items({"C:\\My Documents\\Letters\\june.doc=24576", "C:\\My Documents\\budget.xls=81920",
                "C:\\Program Files\\Paint\\paint.exe=1048576", "C:\\Program Files\\Paint\\paint.ini=512"});
    ComputerBuilder newPc("Lounge", "alice", 2);
    // An entry ending in a backslash is a folder and carries no number, so the new computer has an
    // empty My Documents and no files.
    newPc.Root(Disk(), "Disk").Top(1, "C:\\", "Drive C Root Directory", "<Root Directory>").Items({"C:\\My Documents\\"});
    Migration m(oldPc.Build(), newPc.Build());
    // A computer with just a name, no snapshots. It stands between the two real ones and gives the
    // dialog a third to offer.
    CMachine attic;
    attic.SetName("Attic");
    {
        CPrepareMoveDialog dlg(std::vector<CMachine *>{m.Old(), &attic, m.New()});
        Shoot(dlg, "prepare-for-move");
    }

    CRuleSetRef &ref = m.Task().GetRuleSetRef();
    // Only file names are set here; no rule set is loaded for this task.
    ref.SetBase("C:\\Program Files\\Tovanel\\Rules\\Base.qdr");
    ref.GetAddOns() = {"C:\\Program Files\\Tovanel\\Rules\\Desktop-AddOn.qdr",
                       "C:\\Program Files\\Tovanel\\Rules\\Pst-AddOn.qdr",
                       "C:\\Program Files\\Tovanel\\Rules\\Orbelin-AddOn.qdr"};
    // The name goes in with its %1 and %2 marks still in place.
    m.Task().SetName("Move from %1 to %2");
    {
        CTaskPropDialog dlg(&m.Task());
        Shoot(dlg, "task-properties");
    }
    // Both pictures below use this one journal. The plain one is taken first, since the second
    // presses the button that counts it.
    CChangeList *journal = m.Journal(TREETYPE_DISK, 1, 1);
    {
        CChangeListPropDialog dlg(journal);
        Shoot(dlg, "journal-properties");
    }
    {
        CChangeListPropDialog dlg(journal);
        Shoot(dlg, "journal-properties-counted", [](HWND h) { Notify(h, IDC_SIZE_COMPLETE, BN_CLICKED); });
    }
}

struct Ports {
    explicit Ports(const char *lptDigits) { standIn.SetText("Ports", lptDigits); }
    tov::PortStandIn standIn;
    CParallelPortList list;
};

// An old computer with a user's documents and settings, and a new one with
// only Windows: a fill's journals between them.
struct Moves : Migration {
    // Asks for three journals: drive C to C, the old drive E to the new computer's only drive, and
    // the user's registry settings. The two builders are static functions because they run before
    // the base exists.
    Moves() : Migration(OldPc().Build(), NewPc().Build())
    {
        Journal(TREETYPE_DISK, 1, 1);
        Journal(TREETYPE_DISK, 2, 1);
        Journal(TREETYPE_REGISTRY, 1, 1);
    }
    static ComputerBuilder OldPc()
    {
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
        // The text after the bar is the value's name. The first entry has none, so it is the key's
        // default value, the one an empty name in Fail picks out.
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
        // The journals must exist before the loops below, which go through every root, every
        // journal in it and every top item, and leave the levels beneath to Mark.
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
        // Names must match exactly, including case. An empty name in the list matches an unnamed
        // leaf but not an unnamed subtree, so "" fails a default value and leaves an unnamed
        // anchor succeeded.
        for (const char *name : names)
            failed = failed || (lstrcmpA(item.GetName(), name) == 0 && (*name || !item.IsSubtree()));
        // The old status bits are cleared first so that exactly one status remains; the other
        // flags are kept.
        item.SetFlags((item.GetFlags() & ~NODE_STATUS_MASK) | (failed ? NODE_STATUS_FAILED : NODE_STATUS_SUCCEEDED));
        // AsTree is null for a leaf, which ends the recursion. A folder is judged by its own name
        // only: with "Thank you.doc" in the list the file fails, while Letters around it is marked
        // as succeeded.
        if (CNVTree *tree = item.AsTree())
            for (size_t i = 0; i < tree->GetChildCount(); ++i)
                Mark(*tree->GetChild(i), names);
    }
};

void TransferDialogs()
{
    Ports two("12");
    CAddComputerDialog add(nullptr, &two.list);
    Shoot(add, "add-computer", [](HWND h) { tov::TypeInto(h, IDC_TRANSFER_NETWORK_NAME, "STUDY-PC"); });
    CAddComputerDialog addFile(nullptr, &two.list);
    // The file method is chosen before the name is typed, in the order a user would go.
    Shoot(addFile, "add-computer-file", [](HWND h) {
        tov::ClickControl(h, IDC_TRANSFER_FILE);
        tov::TypeInto(h, IDC_TRANSFER_FILE_NAME, "A:\\STUDY-PC Snapshot.qds");
    });
    Ports one("1");
    CFillVanDialog fill("OFFICE-PC", nullptr, &one.list);
    Shoot(fill, "fill-van");
    CFillVanDialog fillCable("OFFICE-PC", nullptr, &one.list);
    Shoot(fillCable, "fill-van-cable", [](HWND h) { tov::ClickControl(h, IDC_TRANSFER_PARALLEL); });
}

void FailureLists()
{
    Moves m;
    // The four names give the lists some variety: a large mail file, a plain document, a name long
    // enough to strain the column, and an unnamed registry value.
    m.Fail({"outlook.pst", "Thank you.doc", "Beach at sunset, the whole family on the last evening.jpg", ""});
    const struct {
        UINT id;
        const char *name;
    } lists[] = {{IDD_FILL_DONE, "fill-done"}, {IDD_UNLOAD_DONE, "unload-done"}, {IDD_UNDO_DONE, "undo-done"}};
    // One dialog class serves all three lists and the resource id decides which. The task isn't a
    // constructor argument, so it has to be set before the dialog runs.
    for (const auto &list : lists) {
        CFailureLogDialog dlg(list.id);
        dlg.m_pTask = &m.Task();
        Shoot(dlg, list.name);
    }
}

void SizePages()
{
    tov::LiveDiskSnapshot disk;
    disk.server.AddFile("C:\\boot.ini", 211);
    disk.server.AddFile("C:\\WINDOWS\\system32\\kernel32.dll", 983552);
    disk.server.AddFile("C:\\Documents and Settings\\Ann\\My Documents\\Removal quote.doc", 48128);
    disk.server.AddFile("C:\\Documents and Settings\\Ann\\Recent\\Removal quote.lnk", 612);
    // 734003200 bytes are exactly 700 MB, which puts a large total beside the small files on drive
    // C.
    disk.server.AddFile("D:\\Backup\\Photos.zip", 734003200);
    // The files go in first and the drives are added afterwards; Confirmations keeps the same
    // order.
    disk.AddDrives();
    CTreeBranch *documents =
        disk.type.NewBranch(disk.root.get(), 3, "C:\\Documents and Settings\\Ann\\My Documents", FALSE, "My Documents");
    // My Documents lies inside drive C, so it is added as a nested branch. The plain drive in
    // Confirmations goes straight into the root's branches instead.
    disk.root->AddNestedBranch(documents);
    disk.root->SetName("Disk");

    CTreeBranchPropDialog branch(documents);
    Shoot(branch, "tree-branch-properties");
    CTreeRootPropDialog root(disk.root.get());
    // The button is pressed before the picture is taken, while the branch page above is shown as
    // it opens.
    Shoot(root, "tree-root-properties", [](HWND h) { tov::ClickControl(h, IDC_SIZE_COMPLETE); });
    CTreeRootCatPropDialog categories(disk.root.get());
    Shoot(categories, "tree-root-categories");

    Moves m;
    CTaskItemRootPropDialog journals(m.Root(TREETYPE_DISK));
    Shoot(journals, "task-item-root-properties");
    CTaskItemRootCatPropDialog journalCategories(m.Root(TREETYPE_DISK));
    Shoot(journalCategories, "task-item-root-categories");
}

void Confirmations()
{
    tov::LiveDiskSnapshot newDisk;
    newDisk.server.AddTree("D:\\Games");
    newDisk.AddDrives();
    // Declared before the root that points to it, so it is also destroyed after it.
    snaptest::DiskType oldType;
    CTreeRoot oldRoot;
    // The root is given the loaded state directly, since there is no snapshot file behind it.
    oldRoot.Init(&oldType, "Disk", 3, CTreeRoot::stateLoaded);
    CTreeBranch *drive = oldType.NewBranch(&oldRoot, 3, "E:\\", FALSE, "Drive E Root Directory");
    oldRoot.GetBranches().Add(drive);
    CConfirmBranchNameDialog confirm(drive, newDisk.root.get(), "D:\\Drive E", "");
    Shoot(confirm, "confirm-directory");

    CMachine machine;
    machine.SetName("Study");
    machine.m_strComputerName = "STUDY-PC";
    machine.m_strUserName = "ann";
    // A fixed identity instead of a generated one keeps the picture the same from run to run.
    machine.m_identity = {0x3f2504e0, 0x4f89, 0x11d3, {0x9a, 0x0c, 0x03, 0x05, 0xe8, 0x2c, 0x33, 0x01}};
    CMachinePropDialog properties(&machine);
    Shoot(properties, "computer-properties");
    CWrongMachineDialog unload(IDD_UNLOAD_WRONG_MACHINE, &machine);
    Shoot(unload, "unload-wrong-computer");
    CWrongMachineDialog undo(IDD_UNDO_WRONG_MACHINE, &machine);
    Shoot(undo, "undo-wrong-computer");
    CUnloadNoticeDialog notice;
    Shoot(notice, "unload-notice");
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    // MFC needs an application object before the first dialog, so this comes ahead of everything
    // else.
    CAboutTestApp app("DialogShots");
    // Without an argument the pictures go into the current folder. The runtime fills __argc and
    // __argv in a WinMain program too.
    g_shots = std::make_unique<tov::ShotSeries>(__argc > 1 ? __argv[1] : ".");
    // Prepare for Move reads the migration modifications from the program's rules.
    SetRulesFolder((tov::ProgramFolder() + "\\Rules").c_str());

    // The tree types of the fixtures that make the computers below.
    CIniTreeType ini;
    // The list type is spelled out because the three pointers have different types and the
    // compiler couldn't deduce a common one.
    for (CTreeType *type : std::initializer_list<CTreeType *>{&Disk(), &Reg(), &ini})
        type->LoadTitles();

    CRuleSetRef ref;
    // The path only gives the rule set a name. Its contents are made in memory by FillRuleSet
    // below, so the file needn't exist.
    ref.SetBase("C:\\Program Files\\Tovanel\\Rules\\Default.qdr");
    ref.SetRuleSet(new CGlobalRuleSet);
    FillRuleSet(*ref.GetRuleSet());

    {
        CRuleSetDialog dlg(ref, TRUE);
        // Index 1 is the second rule. The selection is followed by its notification, as
        // LB_SETCURSEL alone would leave the dialog unaware of it.
        Shoot(dlg, "ruleset", [](HWND h) {
            ::SendDlgItemMessageA(h, IDC_RULESET_RULES, LB_SETCURSEL, 1, 0);
            Notify(h, IDC_RULESET_RULES, LBN_SELCHANGE);
        });
    }
    {
        CRuleSetDialog dlg(ref, FALSE);
        // The data type has to change first, with its notification, because the rule list is
        // filled for the chosen type. Only then does index 0 mean a rule of that type.
        Shoot(dlg, "ruleset-readonly", [](HWND h) {
            ::SendDlgItemMessageA(h, IDC_RULESET_DATA_TYPE, CB_SETCURSEL, 1, 0);
            Notify(h, IDC_RULESET_DATA_TYPE, CBN_SELCHANGE);
            ::SendDlgItemMessageA(h, IDC_RULESET_RULES, LB_SETCURSEL, 0, 0);
            Notify(h, IDC_RULESET_RULES, LBN_SELCHANGE);
        });
    }
    {
        CRuleSetDialog dlg(ref, TRUE);
        // Searching for the text with a start of -1 covers the whole combo box, so the picture
        // doesn't depend on where <Temp> stands in it.
        Shoot(dlg, "ruleset-ignored", [](HWND h) {
            ::SendDlgItemMessageA(h, IDC_RULESET_CATEGORY_EDIT, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                                  reinterpret_cast<LPARAM>("<Temp>"));
            Notify(h, IDC_RULESET_CATEGORY_EDIT, CBN_SELCHANGE);
        });
    }
    {
        CLoadRuleSetDialog dlg("C:\\Program Files\\Tovanel\\Rules\\Desktop-AddOn.qdr", nullptr);
        Shoot(dlg, "load");
    }

    // A rule as it looks before the user has filled it in: no name pattern yet, and a path pattern
    // that takes every path.
    CCustomRule fresh;
    fresh.SetName("New Rule");
    fresh.SetFlags(RULE_FLAGS_LEAVES);
    fresh.SetAction(CRuleAction(CRuleAction::actionIgnore));
    fresh.NamePatterns().Set("");
    fresh.PathPatterns().Set("*");
    {
        CRuleDialog dlg(&fresh, RULE_TYPE_DISK, "Disk / <All>", IDS_ADD_RULE);
        Shoot(dlg, "rule-add");
    }

    CCustomRule special;
    special.SetName("Resolve Location for Uninstall Logs");
    special.SetFlags(RULE_LEAF | RULE_PRESENT | RULE_ABSENT);
    CRuleAction location;
    location.SetCopySpecial(6);
    special.SetAction(location);
    special.NamePatterns().Set("install.log");
    special.PathPatterns().Add("Program Files\\*");
    special.PathPatterns().Add("Windows");
    {
        CRuleDialog dlg(&special, RULE_TYPE_DISK, "Disk / <All>", IDS_EDIT_RULE);
        Shoot(dlg, "rule-edit");
    }
    {
        // This is the "Ignore Existing MRU" rule from FillRuleSet. The cast relies on it being a
        // custom rule and the first one there.
        CRuleList &rules = ref.GetRuleSet()->FindTypeRuleSet(RULE_TYPE_REGISTRY)->FindBranchRuleSet("User Settings")->GetRules();
        CRuleDialog dlg(static_cast<CCustomRule *>(rules.GetAt(0)), RULE_TYPE_REGISTRY, "Registry / User Settings",
                        IDS_VIEW_RULE);
        Shoot(dlg, "rule-view");
    }

    // A copy, so the entry added next doesn't change the rule's own paths. The spaces at both ends
    // of that entry are intended and show how the list presents them.
    CPatternList paths = special.PathPatterns();
    paths.Add(" Documents and Settings ");
    {
        CNameListDialog dlg(paths, "List of Paths", "&Paths", TRUE);
        Shoot(dlg, "namelist", [&](HWND) { dlg.m_editor.SetCurSel(0); });
    }
    {
        CNameListDialog dlg(paths, "List of Paths", "&Paths", TRUE);
        Shoot(dlg, "namelist-editing", [&](HWND) {
            // An index equal to the item count is one past the last entry, where a new one is
            // typed: with the three paths above, index 3. The text is set but not confirmed, so
            // the picture catches the edit field while it is open.
            dlg.m_editor.EditItem(dlg.m_editor.GetItemCount());
            dlg.m_editor.GetEditControl().SetWindowText("Temp\\*");
        });
    }
    {
        CNameListDialog dlg(paths, "List of Paths", "&Paths", FALSE);
        Shoot(dlg, "namelist-readonly");
    }
    {
        CSpecialCopyDialog dlg(6, TRUE);
        Shoot(dlg, "specialcopy");
    }

    ShootJournalDialogs();
    TransferDialogs();
    FailureLists();
    SizePages();
    Confirmations();
    // 0 means every picture was taken.
    return g_shots->Failures();
}
