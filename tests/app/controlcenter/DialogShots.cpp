// Shows the Control Center's dialogs one after the other and writes each as
// a bitmap into the folder named on the command line (NN-name.bmp): the
// rule-set editor over a rule set like the program's, editable and
// read-only, its load dialog, the rule dialog adding, editing and viewing,
// the name list (also while an entry is edited in place), the special-copy
// dialog; then Prepare for Move, a task's properties and a moving journal's
// properties before and after it is counted, over two computers' loaded
// snapshots. tools/screenshots turns them into pictures for people to look
// at. The exit code is the number of pictures that failed.
#include "app/controlcenter/ChangeListPropDialog.h"
#include "app/controlcenter/LoadRuleSetDialog.h"
#include "app/controlcenter/NameListDialog.h"
#include "app/controlcenter/PrepareMoveDialog.h"
#include "app/controlcenter/RuleDialog.h"
#include "app/controlcenter/RuleEditorRes.h"
#include "app/controlcenter/RuleSetDialog.h"
#include "app/controlcenter/SizePagesRes.h"
#include "app/controlcenter/SpecialCopyDialog.h"
#include "app/controlcenter/TaskPropDialog.h"
#include "engine/rules/RuleFiles.h"
#include "engine/snapshot/IniTreeType.h"
#include "tests/engine/tasks/TaskFixtures.h"
#include "tests/support/GuiDriver.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowShot.h"

#include <stdio.h>

#include <functional>
#include <initializer_list>
#include <string>

namespace {

std::string g_folder;
int g_count = 0;
int g_failures = 0;

// Runs the dialog, brings it to the state of the setup, photographs it, closes it.
void Shoot(CDialog &dlg, const char *name, const std::function<void(HWND)> &setup = nullptr)
{
    tov::PostAction([&] {
        HWND h = dlg.m_hWnd;
        dlg.SetWindowPos(nullptr, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
        if (setup)
            setup(h);
        tov::PumpPending();
        char file[300];
        snprintf(file, sizeof file, "%s\\%02d-%s.bmp", g_folder.c_str(), ++g_count, name);
        if (!tov::WriteWindowBitmap(h, file))
            ++g_failures;
        ::PostMessageA(h, WM_COMMAND, IDCANCEL, 0);
    });
    if (dlg.DoModal() == -1)
        ++g_failures;
}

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
    location.SetCopySpecial(6);
    all.AddCustomRule("*.ini", 5, location, "Resolve Location for INI Files");
    all.AddCopyLeafRule("Normal.dot", "Copy MS Word Standard Template");
    all.AddIgnoreTreeRule("\\RECYCLED", "Ignore the Recycle Bin");
    all.Add(new CDefaultRule);
    disk->GetBranchRuleSet("Windows")->GetRules().AddIgnoreLeafRule("\\win386.swp", "Ignore Swap File");
    disk->GetBranchRuleSet("<Temp>")->SetInclude(0);
    disk->GetBranchRuleSet("<Shortcuts>");
    CTypeRuleSet *reg = set.GetTypeRuleSet(RULE_TYPE_REGISTRY);
    CCustomRule *mru = reg->GetBranchRuleSet("User Settings")->GetRules().AddIgnoreRule("*\\*MRU", 10, "Ignore Existing MRU");
    mru->NamePatterns().Add("~OpenSaveMRU");
    reg->GetBranchRuleSet("<All>")->GetRules().AddIgnoreTreeRule("Enum\\*", "Ignore Hardware Keys");
}

// Two computers' loaded snapshots, a fill task between them and its journal.
void ShootJournalDialogs()
{
    using namespace tasktest;
    ComputerBuilder oldPc("Study", "alice", 1);
    oldPc.Root(Disk(), "Disk")
        .Top(1, "C:\\", "Drive C Root Directory", "<Root Directory>")
        .Items({"C:\\My Documents\\Letters\\june.doc=24576", "C:\\My Documents\\budget.xls=81920",
                "C:\\Program Files\\Paint\\paint.exe=1048576", "C:\\Program Files\\Paint\\paint.ini=512"});
    ComputerBuilder newPc("Lounge", "alice", 2);
    newPc.Root(Disk(), "Disk").Top(1, "C:\\", "Drive C Root Directory", "<Root Directory>").Items({"C:\\My Documents\\"});
    Migration m(oldPc.Build(), newPc.Build());
    CMachine attic;
    attic.SetName("Attic");
    {
        CPrepareMoveDialog dlg(std::vector<CMachine *>{m.Old(), &attic, m.New()});
        Shoot(dlg, "prepare-for-move");
    }

    CRuleSetRef &ref = m.Task().GetRuleSetRef();
    ref.SetBase("C:\\Program Files\\Tovanel\\Rules\\Base.qdr");
    ref.GetAddOns() = {"C:\\Program Files\\Tovanel\\Rules\\Desktop-AddOn.qdr",
                       "C:\\Program Files\\Tovanel\\Rules\\Pst-AddOn.qdr",
                       "C:\\Program Files\\Tovanel\\Rules\\Orbelin-AddOn.qdr"};
    m.Task().SetName("Move from %1 to %2");
    {
        CTaskPropDialog dlg(&m.Task());
        Shoot(dlg, "task-properties");
    }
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

} // namespace

int WINAPI WinMain(HINSTANCE hInst, HINSTANCE, LPSTR lpCmdLine, int)
{
    AfxWinInit(hInst, nullptr, lpCmdLine, SW_SHOW);
    g_folder = __argc > 1 ? __argv[1] : ".";
    // Prepare for Move reads the migration modifications from the program's rules.
    SetRulesFolder((tov::ProgramFolder() + "\\Rules").c_str());

    // The tree types of the fixtures that make the computers below.
    CIniTreeType ini;
    for (CTreeType *type : std::initializer_list<CTreeType *>{&tasktest::Disk(), &tasktest::Reg(), &ini})
        type->LoadTitles();

    CRuleSetRef ref;
    ref.SetBase("C:\\Program Files\\Tovanel\\Rules\\Default.qdr");
    ref.SetRuleSet(new CGlobalRuleSet);
    FillRuleSet(*ref.GetRuleSet());

    {
        CRuleSetDialog dlg(ref, TRUE);
        Shoot(dlg, "ruleset", [](HWND h) {
            ::SendDlgItemMessageA(h, IDC_RULESET_RULES, LB_SETCURSEL, 1, 0);
            Notify(h, IDC_RULESET_RULES, LBN_SELCHANGE);
        });
    }
    {
        CRuleSetDialog dlg(ref, FALSE);
        Shoot(dlg, "ruleset-readonly", [](HWND h) {
            ::SendDlgItemMessageA(h, IDC_RULESET_DATA_TYPE, CB_SETCURSEL, 1, 0);
            Notify(h, IDC_RULESET_DATA_TYPE, CBN_SELCHANGE);
            ::SendDlgItemMessageA(h, IDC_RULESET_RULES, LB_SETCURSEL, 0, 0);
            Notify(h, IDC_RULESET_RULES, LBN_SELCHANGE);
        });
    }
    {
        CRuleSetDialog dlg(ref, TRUE);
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
        CRuleList &rules = ref.GetRuleSet()->FindTypeRuleSet(RULE_TYPE_REGISTRY)->FindBranchRuleSet("User Settings")->GetRules();
        CRuleDialog dlg(static_cast<CCustomRule *>(rules.GetAt(0)), RULE_TYPE_REGISTRY, "Registry / User Settings",
                        IDS_VIEW_RULE);
        Shoot(dlg, "rule-view");
    }

    CPatternList paths = special.PathPatterns();
    paths.Add(" Documents and Settings ");
    {
        CNameListDialog dlg(paths, "List of Paths", "&Paths", TRUE);
        Shoot(dlg, "namelist", [&](HWND) { dlg.m_editor.SetCurSel(0); });
    }
    {
        CNameListDialog dlg(paths, "List of Paths", "&Paths", TRUE);
        Shoot(dlg, "namelist-editing", [&](HWND) {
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
    return g_failures;
}
