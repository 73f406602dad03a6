/*
 * Fills the built-in rule sets from one constant table, kRows, in which each row names the rule
 * set, tree type and branch set it belongs to. A tree type enters through
 * CTreeType::AddDefaultRules, and AddBuiltinRules then scans the whole table and acts on the rows
 * whose set and type both match. Such a row either switches branch sets off through
 * AddExcludedBranch or becomes one custom rule through AddRule, which splits the row's lists with
 * Pieces. The table is constant and no state is kept here between calls.
 */
#include "engine/rules/DefaultRules.h"

#include "engine/rules/GlobalRuleSet.h"

#include "engine/snapshot/TreeType.h"
#include "orbelin/OrbelinRecords.h"

#include <string.h>

#include <vector>

namespace {

// Markers that share the flags column with real rule bits. This works because each rule row in
// kRows has flags of 5 or more; a rule whose bits came to 0 or 1 would be taken for an exclusion.
enum : DWORD {
    kExclude = 0,           // the branch set gets Include 0, no rule
    kExcludeDrivesDtoZ = 1, // "Drive D Root Directory" ... "Drive Z Root Directory", Include 0
};

// The values are CRuleAction's own, so AddRule can pass the action column straight to its
// constructor. Only ACT_SPECIAL also needs the kind column.
enum { ACT_IGNORE = CRuleAction::actionIgnore, ACT_COPY = CRuleAction::actionCopy, ACT_SPECIAL = CRuleAction::actionCopySpecial };

// One rule, or one excluded branch set. Paths and names are lists
// separated by "|"; the rule is made from the first path and the first
// name joined by "\", the others are appended.
struct Row {
    // Rows of one set need not stand together, since each call scans the table to its end.
    UINT set;
    DWORD type;
    // The key given to GetBranchRuleSet. It is null only in the drive row, whose branch names are
    // built in a loop.
    LPCSTR branch;
    // Takes precedence over name: AddRule looks at the text only when this is 0.
    UINT nameId; // the name's string id, or 0 for the text
    LPCSTR name;
    DWORD flags; // kind-and-existence bits, or kExclude / kExcludeDrivesDtoZ
    int action;
    int kind; // special-copy kind of a ACT_SPECIAL rule
    // Null only in exclusion rows, which never reach AddRule. An empty string is a valid list and
    // stands for one empty path.
    LPCSTR paths;
    LPCSTR names;
};

const DWORD D = TREETYPE_DISK, R = TREETYPE_REGISTRY, I = TREETYPE_INI;

// The initializers are positional, so the columns must keep the order of Row's fields. Adjacent
// literals join into one string before the lists are split, so a path list spread over two source
// lines needs its "|" inside the quotes; without it two paths would fuse into one. The same branch
// and name may appear in several rows, and each row still becomes a rule of its own. A new row is
// picked up through its set and type alone, with no other registration in this table.
const Row kRows[] = {
    // Base, disk.
    {IDS_RULESET_BASE, D, "<All>", IDS_RULE_RESOLVE_INI, nullptr, 5, ACT_SPECIAL, 6, "*", "*.ini"},
    {IDS_RULESET_BASE, D, "<All>", 0, "Resolve Location for Uninstall Logs", 5, ACT_SPECIAL, 6, "*",
     "install.log|uninstal.log|uninstall.log"},
    {IDS_RULESET_BASE, D, "<All>", IDS_RULE_IGNORE_DOS, nullptr, 13, ACT_IGNORE, 0, "*", "MS-Dos Prompt.pif|COMMAND.COM"},
    {IDS_RULESET_BASE, D, "<All>", IDS_RULE_RESOLVE_SHORTCUTS, nullptr, 5, ACT_SPECIAL, 7, "*", "*.lnk|*.pif"},
    {IDS_RULESET_BASE, D, "<All>", IDS_RULE_IGNORE_PAGEFILE, nullptr, 13, ACT_IGNORE, 0, "*", "Pagefile.sys"},
    {IDS_RULESET_BASE, D, "<All>", IDS_RULE_IGNORE_VAN, nullptr, 13, ACT_IGNORE, 0, "*", "*.qdv"},
    {IDS_RULESET_BASE, D, "<All>", 0, "Ignore NAV System Data", 13, ACT_IGNORE, 0, "*", "navsysr.dat"},
    {IDS_RULESET_BASE, D, "<Temp>", 0, nullptr, kExclude, 0, 0, nullptr, nullptr},
    {IDS_RULESET_BASE, D, "Profiles", 0, nullptr, kExclude, 0, 0, nullptr, nullptr},
    {IDS_RULESET_BASE, D, "System Drivers", 0, nullptr, kExclude, 0, 0, nullptr, nullptr},
    {IDS_RULESET_BASE, D, "<Root Directory>", IDS_RULE_IGNORE_SWAP, nullptr, 13, ACT_IGNORE, 0, "",
     "win386.swp|386spart.par"},
    {IDS_RULESET_BASE, D, "<Root Directory>", IDS_RULE_IGNORE_SYSTEM_DIRS, nullptr, 14, ACT_IGNORE, 0, "",
     "_restore|Undo|System Volume Information|Recycler|Recycled|Windows Update Setup Files"},
    {IDS_RULESET_BASE, D, "<Root Directory>", IDS_RULE_IGNORE_SYSTEM_FILES, nullptr, 13, ACT_IGNORE, 0, "",
     "*.sys|*.bin|*.dos|Autoexec.bat|System.1st|Boot.ini|suhdlog.dat|W9xUndo.*"},
    {IDS_RULESET_BASE, D, "<Root Directory>", IDS_RULE_IGNORE_VCOM, nullptr, 13, ACT_IGNORE, 0, "",
     "mbr_lilo.dat|vdata.sav|scosw.log"},
    {IDS_RULESET_BASE, D, "<Root Directory>", IDS_RULE_IGNORE_SYMANTEC_INDEX, nullptr, 13, ACT_IGNORE, 0, "", "Image.idx"},
    {IDS_RULESET_BASE, D, "<System>", IDS_RULE_IGNORE_SYSTEM_FILES, nullptr, 13, ACT_IGNORE, 0, "*",
     "*log|OemBios.bin|MsConfig.*"},
    {IDS_RULESET_BASE, D, "Windows", IDS_RULE_IGNORE_CABS, nullptr, 13, ACT_IGNORE, 0, "OPTIONS\\CABS", "*.cab"},
    {IDS_RULESET_BASE, D, "Windows", IDS_RULE_IGNORE_EBD, nullptr, 14, ACT_IGNORE, 0, "COMMAND", "EBD"},
    {IDS_RULESET_BASE, D, "Windows", IDS_RULE_IGNORE_SERVICE_PACKS, nullptr, 14, ACT_IGNORE, 0, "", "*ServicePack*"},
    {IDS_RULESET_BASE, D, "Windows", IDS_RULE_IGNORE_SYSTEM_FILES, nullptr, 13, ACT_IGNORE, 0, "",
     "system.dat|user.dat|setuplog.txt|win386.swp|netlogon.chg|win.com"},
    {IDS_RULESET_BASE, D, "Windows", IDS_RULE_IGNORE_SYSTEM_DIRS, nullptr, 14, ACT_IGNORE, 0, "",
     "Driver Cache|repair|Temp|$*$|*ServicePack*|csc"},
    {IDS_RULESET_BASE, D, "User Profile", 0, "Ignore UserData", 14, ACT_IGNORE, 0, "", "UserData"},
    {IDS_RULESET_BASE, D, "User Profile", 0, "Ignore User Hive", 13, ACT_IGNORE, 0, "", "NtUser.*"},
    {IDS_RULESET_BASE, D, "System", IDS_RULE_IGNORE_SYSTEM_DIRS, nullptr, 14, ACT_IGNORE, 0, "",
     "VMM32|IOSUBSYS|Config|CatRoot*|Ntmsdata"},
    {IDS_RULESET_BASE, D, "System", 0, "Ignore DXAPI.SYS", 13, ACT_IGNORE, 0, "", "DXAPI.SYS"},

    // Base, registry.
    {IDS_RULESET_BASE, R, "<Classes>", IDS_RULE_WORDPAD, nullptr, 9, ACT_SPECIAL, 2, ".doc", ""},
    {IDS_RULESET_BASE, R, "<MSI Features>", 0, "Create Feature Specially", 6, ACT_SPECIAL, 8, "", ""},
    {IDS_RULESET_BASE, R, "Computer Settings", IDS_RULE_IGNORE_HARDWARE, nullptr, 14, ACT_IGNORE, 0, "",
     "~System|~Software|?*"},
    {IDS_RULESET_BASE, R, "Computer Settings", IDS_RULE_IGNORE_UPDATE_UNINSTALL, nullptr, 13, ACT_IGNORE, 0,
     "Software\\Microsoft\\Updates\\*", "UninstallCommand"},
    {IDS_RULESET_BASE, R, "Computer Settings", 0, "Ignore Current Version Values", 13, ACT_IGNORE, 0,
     "Software\\Microsoft\\Windows\\CurrentVersion", "*"},
    {IDS_RULESET_BASE, R, "Computer Settings", IDS_RULE_IGNORE_TRAY, nullptr, 13, ACT_IGNORE, 0,
     "Software\\Microsoft\\Windows\\CurrentVersion\\Run", "SystemTray"},
    {IDS_RULESET_BASE, R, "Computer Settings", IDS_RULE_IGNORE_COUNTRY, nullptr, 14, ACT_IGNORE, 0,
     "Software\\Microsoft\\Windows\\CurrentVersion\\Telephony", "Country List"},
    {IDS_RULESET_BASE, R, "Computer Settings", IDS_RULE_IGNORE_SERVICE_PACKS, nullptr, 14, ACT_IGNORE, 0,
     "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall", "*Service Pack*"},
    {IDS_RULESET_BASE, R, "Computer Settings", 0, "Ignore other user MSI settings", 14, ACT_IGNORE, 0,
     "Software\\Microsoft\\Windows\\CurrentVersion\\Installer\\UserData", "S-1-5-21-*"},
    {IDS_RULESET_BASE, R, "Computer Settings", IDS_RULE_IGNORE_SID, nullptr, 14, ACT_IGNORE, 0,
     "Software\\Microsoft\\Windows NT\\CurrentVersion", "ProfileList"},
    {IDS_RULESET_BASE, R, "Computer Settings", IDS_RULE_CHECK_INSTALLED, nullptr, 5, ACT_SPECIAL, 3,
     "Software\\Microsoft\\Active Setup\\Installed Components\\*", "IsInstalled"},
    {IDS_RULESET_BASE, R, "User Settings", IDS_RULE_IGNORE_METRICS, nullptr, 14, ACT_IGNORE, 0, "Control Panel\\desktop",
     "WindowMetrics"},
    {IDS_RULESET_BASE, R, "User Settings", IDS_RULE_IGNORE_SID, nullptr, 14, ACT_IGNORE, 0, "Software\\Microsoft",
     "Protected Storage System Provider"},
    {IDS_RULESET_BASE, R, "User Settings", 0, "Ignore UserAssist", 14, ACT_IGNORE, 0,
     "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer", "UserAssist"},
    {IDS_RULESET_BASE, R, "User Settings", 0, "Ignore Existing MRU", 10, ACT_IGNORE, 0, "*", "*MRU|~OpenSaveMRU"},
    {IDS_RULESET_BASE, R, "User Settings", 0, "Ignore Existing Extension MRUs", 10, ACT_IGNORE, 0,
     "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\ComDlg32\\OpenSaveMRU|"
     "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\RecentDocs",
     "*"},

    // CompNoSys-AddOn.
    {IDS_RULESET_COMPNOSYS, R, "Computer Settings", IDS_RULE_IGNORE_SYSTEM_KEY, nullptr, 14, ACT_IGNORE, 0, "", "System"},

    // CompSys-AddOn.
    {IDS_RULESET_COMPSYS, R, "Computer Settings", IDS_RULE_IGNORE_SYSTEM_KEYS, nullptr, 14, ACT_IGNORE, 0, "System",
     "~CurrentControlSet"},
    {IDS_RULESET_COMPSYS, R, "Computer Settings", IDS_RULE_IGNORE_SYSTEM_KEYS, nullptr, 14, ACT_IGNORE, 0,
     "System\\CurrentControlSet", "~Control|~Services"},
    {IDS_RULESET_COMPSYS, R, "Computer Settings", IDS_RULE_IGNORE_CONTROL, nullptr, 14, ACT_IGNORE, 0,
     "System\\CurrentControlSet\\Control", "keyboard layouts|VMM32Files|hivelist"},
    {IDS_RULESET_COMPSYS, R, "Computer Settings", IDS_RULE_IGNORE_DLL_WARNINGS, nullptr, 14, ACT_IGNORE, 0,
     "System\\CurrentControlSet\\Control\\SessionManager", "WarnVerDLLs"},
    {IDS_RULESET_COMPSYS, R, "Computer Settings", IDS_RULE_IGNORE_SERVICES, nullptr, 14, ACT_IGNORE, 0,
     "System\\CurrentControlSet\\Services", "Class|rt|UPDATE"},
    {IDS_RULESET_COMPSYS, R, "Computer Settings", IDS_RULE_IGNORE_VXD, nullptr, 6, ACT_IGNORE, 0,
     "System\\CurrentControlSet\\Services", "VxD"},
    {IDS_RULESET_COMPSYS, R, "Computer Settings", IDS_RULE_IGNORE_BIOS_VXD, nullptr, 14, ACT_IGNORE, 0,
     "System\\CurrentControlSet\\Services\\VxD", "BIOS"},

    // Desktop-AddOn.
    {IDS_RULESET_DESKTOP, R, "User Settings", IDS_RULE_SCREEN_SAVER, nullptr, 13, ACT_SPECIAL, 4, "Control Panel\\Desktop",
     "scrnsave.exe"},
    {IDS_RULESET_DESKTOP, R, "User Settings", IDS_RULE_COPY_DESKTOP, nullptr, 13, ACT_COPY, 0, "Control Panel\\Desktop", "*"},
    {IDS_RULESET_DESKTOP, I, "Windows: System.ini", 0, "Screen Saver", 13, ACT_SPECIAL, 4, "Boot", "scrnsave.exe"},

    // DriveCOnly-AddOn.
    {IDS_RULESET_DRIVECONLY, D, nullptr, 0, nullptr, kExcludeDrivesDtoZ, 0, 0, nullptr, nullptr},

    // FilesOnly-AddOn.
    {IDS_RULESET_FILESONLY, D, "<Root Directory>", IDS_RULE_IGNORE_ROOT_FILES, nullptr, 13, ACT_IGNORE, 0, "", "*"},
    {IDS_RULESET_FILESONLY, D, "<Shortcuts>", 0, nullptr, kExclude, 0, 0, nullptr, nullptr},
    {IDS_RULESET_FILESONLY, D, "<System>", 0, nullptr, kExclude, 0, 0, nullptr, nullptr},
    {IDS_RULESET_FILESONLY, D, "AppData", IDS_RULE_IGNORE_QUICK_LAUNCH, nullptr, 14, ACT_IGNORE, 0,
     "Microsoft\\Internet Explorer", "Quick Launch"},
    // "No shortcuts": also none of those kept among the documents (on the
    // desktops, say), decided before any branch's own rules.
    {IDS_RULESET_FILESONLY, D, "<Before All>", 0, "Ignore Shortcuts", 13, ACT_IGNORE, 0, "*", "*.lnk|*.pif"},
    {IDS_RULESET_FILESONLY, R, "<All>", 0, nullptr, kExclude, 0, 0, nullptr, nullptr},

    // IeSet-AddOn.
    {IDS_RULESET_IESET, R, "User Settings", IDS_RULE_COPY_IE, nullptr, 13, ACT_COPY, 0,
     "Software\\Microsoft\\Internet Explorer\\Main|Software\\Microsoft\\Internet Explorer\\Settings", "*"},

    // Ini-AddOn.
    {IDS_RULESET_INI, D, "<All>", IDS_RULE_MERGE_INI, nullptr, 9, ACT_SPECIAL, 1, "*", "*.ini"},

    // NoAccessories-AddOn, NoWindows-AddOn.
    {IDS_RULESET_NOACCESSORIES, D, "<Accessories>", 0, nullptr, kExclude, 0, 0, nullptr, nullptr},
    {IDS_RULESET_NOWINDOWS, D, "<System>", 0, nullptr, kExclude, 0, 0, nullptr, nullptr},

    // Pst-AddOn.
    {IDS_RULESET_PST, D, "<All>", IDS_RULE_COPY_PST, nullptr, 13, ACT_COPY, 0, "*", "*.pst"},

    // Orbelin-AddOn.
    {IDS_RULESET_ORBELIN, D, "<Startup>", 0, nullptr, kExclude, 0, 0, nullptr, nullptr},
    {IDS_RULESET_ORBELIN, R, "<Settings>", IDS_RULE_IGNORE_ORBELIN_AUTOSTART, nullptr, 13, ACT_IGNORE, 0,
     ORBELIN_WINDOWS_RUN_KEY "|" ORBELIN_WINDOWS_RUN_SERVICES_KEY, "*"},
    {IDS_RULESET_ORBELIN, R, "<Settings>", IDS_RULE_DISABLE_ORBELIN_AUTOSTART, nullptr, 5, ACT_SPECIAL, 5,
     ORBELIN_RECORDS_KEY "\\*", ORBELIN_VALUE_FLAGS},
    {IDS_RULESET_ORBELIN, R, "Computer Settings", IDS_RULE_IGNORE_TRAY, nullptr, 14, ACT_IGNORE, 0,
     ORBELIN_RECORDS_KEY "\\" ORBELIN_SOURCE_RUN, ORBELIN_VALUE_SYSTEM_TRAY},

    // WordSet-AddOn.
    {IDS_RULESET_WORDSET, D, "<All>", IDS_RULE_COPY_NORMAL_DOT, nullptr, 13, ACT_COPY, 0, "*", "Normal.dot"},
};

// The pieces of a "|" list, in order (an empty list is one empty piece).
std::vector<CString> Pieces(LPCSTR list)
{
    std::vector<CString> out;
    CString rest(list);
    // Each pass cuts off the text before the first bar. "*.lnk|*.pif" gives "*.lnk" and leaves
    // "*.pif", which has no bar and so ends the list.
    for (;;) {
        int bar = rest.Find('|');
        if (bar < 0) {
            // The remainder is added even when it is empty, so the result has at least one piece
            // and AddRule may read element 0 without a check. A list ending in a bar would get an
            // empty last piece.
            out.push_back(rest);
            return out;
        }
        out.push_back(rest.Left(bar));
        rest = rest.Mid(bar + 1);
    }
}

// Turns a rule row into one custom rule, however many paths and names it lists. For the Internet
// Explorer row the rule is created with "Software\Microsoft\Internet Explorer\Main\*"; the path
// ending in "Settings" then joins its path patterns, and the single name "*" leaves nothing more
// to append.
void AddRule(CBranchRuleSet *set, const Row &row)
{
    CRuleAction action(row.action);
    // The kind has to be set before the action is passed to AddCustomRule below.
    if (row.action == ACT_SPECIAL)
        action.SetCopySpecial(row.kind);
    std::vector<CString> paths = Pieces(row.paths), names = Pieces(row.names);
    // An empty path still yields the separator: path "" and name "UserData" give "\UserData", and
    // the row with both lists empty gives a lone "\".
    CString pattern = paths[0] + "\\" + names[0];
    CRuleList &rules = set->GetRules();
    // The two calls differ in the type of the last argument, a string id or a text, so a rule row
    // with nameId 0 has to carry a name.
    CCustomRule *rule = row.nameId ? rules.AddCustomRule(pattern, row.flags, action, row.nameId)
                                   : rules.AddCustomRule(pattern, row.flags, action, row.name);
    // Both loops start at 1 because piece 0 is already in the pattern.
    for (size_t i = 1; i < paths.size(); ++i)
        rule->PathPatterns().Add(paths[i]);
    for (size_t i = 1; i < names.size(); ++i)
        rule->NamePatterns().Add(names[i]);
}

} // namespace

// Supplies the object's own type id, so a tree type gets just the rows of its kind.
void CTreeType::AddDefaultRules(CGlobalRuleSet *pRuleSet, DWORD dwRuleSetId)
{
    AddBuiltinRules(pRuleSet, m_dwTypeId, dwRuleSetId);
}

void CTreeType::AddExcludedBranch(CTypeRuleSet *pTypeSet, LPCSTR lpszBranchSet)
{
    // Only the include setting of the named branch set changes; no rule is added to it.
    pTypeSet->GetBranchRuleSet(lpszBranchSet)->SetInclude(0);
}

void AddBuiltinRules(CGlobalRuleSet *pRuleSet, DWORD dwTypeId, UINT nRuleSetId)
{
    for (const Row &row : kRows) {
        // Both must match before anything is touched. GetTypeRuleSet makes a missing set, so
        // calling it above this test would leave empty type sets behind for types without rows.
        if (row.set != nRuleSetId || row.type != dwTypeId)
            continue;
        CTypeRuleSet *typeSet = pRuleSet->GetTypeRuleSet(static_cast<int>(dwTypeId));
        // Handled apart from kExclude because this row's branch is null and must not be used as a
        // name.
        if (row.flags == kExcludeDrivesDtoZ) {
            // Both ends count, so this one row switches off 23 branch sets, from "Drive D Root
            // Directory" to "Drive Z Root Directory".
            for (char letter = 'D'; letter <= 'Z'; ++letter) {
                CString name;
                name.Format("Drive %c Root Directory", letter);
                CTreeType::AddExcludedBranch(typeSet, name);
            }
        } else if (row.flags == kExclude) {
            CTreeType::AddExcludedBranch(typeSet, row.branch);
        } else {
            // Rows that name the same branch go to it in table order.
            AddRule(typeSet->GetBranchRuleSet(row.branch), row);
        }
    }
}
