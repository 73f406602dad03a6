// The rule data shipped in the program folder's Rules folder: every group
// name that a built-in rule set uses is reached from a real branch of this
// computer through "Groups.ini", and every add-on set is named by a line of
// "MigMod.ini".
#include <gtest/gtest.h>

#include "app/TolvaApp.h"
#include "engine/rules/DefaultRules.h"
#include "engine/rules/MigModMenuList.h"
#include "engine/rules/RuleFiles.h"
#include "engine/rules/RuleSetRef.h"
#include "engine/snapshot/DiskTreeType.h"
#include "engine/snapshot/Machine.h"
#include "engine/snapshot/RegTreeType.h"
#include "engine/snapshot/TreeBranch.h"
#include "engine/snapshot/TreeRoot.h"
#include "tests/app/RuleEvaluation.h"
#include "tests/support/TestSupport.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>

namespace {

// The add-on names, without folder or extension, that the menu test compares in both directions: a
// name here that no menu line uses fails, and so does a menu line naming a set that is absent
// here. A new add-on needs an entry here as well as its line.
const char *const kAddOns[] = {"CompNoSys-AddOn", "CompSys-AddOn", "Desktop-AddOn", "DriveCOnly-AddOn",
                               "FilesOnly-AddOn", "IeSet-AddOn", "Ini-AddOn", "NoAccessories-AddOn",
                               "NoWindows-AddOn", "Pst-AddOn", "Orbelin-AddOn", "WordSet-AddOn"};

// Names that branches carry themselves: the catch-alls and the kind labels.
bool IsDirectName(const std::string &name)
{
    // The compare ignores case, so "<all>" counts as direct too. Names found here are left out of
    // the group check.
    for (const char *direct : {"<All>", "<Before All>", "<Root Directory>", "<Recycle Bin>", "<MSI Features>"})
        if (lstrcmpiA(direct, name.c_str()) == 0)
            return true;
    return false;
}

class ShippedRules : public ::testing::Test {
protected:
    // The rules folder is set without any object to hold it, so it would outlast the test;
    // TearDown passes nullptr so that later tests in the process do not inherit this folder.
    void SetUp() override { SetRulesFolder((tov::ProgramFolder() + "\\Rules").c_str()); }
    void TearDown() override { SetRulesFolder(nullptr); }
};

// Works in two passes: the first gathers pairs of tree type id and group name from the built-in
// sets, the second tries each pair against this computer's branches.
TEST_F(ShippedRules, EveryGroupOfTheBuiltinRulesIsReachedFromARealBranch)
{
    // The group names the built-in sets use, per tree type.
    std::set<std::pair<int, std::string>> groups;
    for (UINT id : CTolvaApp::kBuiltinRuleSets) {
        CGlobalRuleSet set;
        for (DWORD type : {TREETYPE_DISK, TREETYPE_REGISTRY, TREETYPE_INI})
            AddBuiltinRules(&set, type, id);
        for (int t = 0; t < set.GetCount(); ++t)
            for (int b = 0; b < set.GetAt(t)->GetCount(); ++b) {
                std::string name = (LPCSTR)set.GetAt(t)->GetAt(b)->GetName();
                // An empty name has '\0' at index 0 and drops out here. "<Temp>" is kept and
                // "<All>" is not; a group used by several sets is stored once per type.
                if (name[0] == '<' && !IsDirectName(name))
                    groups.insert({set.GetAt(t)->GetTypeId(), name});
            }
    }
    // These known groups keep the test from passing on nothing: with an empty set the loop over
    // the groups further down would check no group at all.
    for (const char *expected : {"<System>", "<Temp>", "<Shortcuts>", "<Accessories>", "<Startup>"})
        EXPECT_TRUE(groups.count({100, expected})) << expected;
    for (const char *expected : {"<Classes>", "<Settings>"})
        EXPECT_TRUE(groups.count({114, expected})) << expected;

    // This computer's branches, as the real servers give them.
    CoInitialize(nullptr);
    {
        // The start-up manager's folder is static state, so it is set before the disk type reads
        // the machine and emptied afterwards. The enclosing block destroys the machine and the
        // tree types while COM is still initialised.
        tov::TempDir orbelin{"C:\\"};
        CDiskTreeType::SetStartupManagerFolder(orbelin.Path().c_str());
        CDiskTreeType disk;
        CRegTreeType reg;
        CMachine machine;
        ASSERT_TRUE(disk.InitMachine(&machine));
        ASSERT_TRUE(reg.InitMachine(&machine));
        CDiskTreeType::SetStartupManagerFolder("");

        for (const auto &group : groups) {
            // A fresh rule set holding just this one group, so that a non-empty result can be put
            // down to it.
            CTypeRuleSet type(group.first);
            type.GetBranchRuleSet(group.second.c_str());
            CTreeRoot *root = machine.FindTreeRoot(static_cast<DWORD>(group.first));
            std::string reachedFrom;
            // Stops at the first branch that reaches the group. A missing root skips the loop and
            // leaves the name empty, which fails the expectation instead of crashing.
            for (size_t i = 0; root && i < root->GetBranches().GetCount() && reachedFrom.empty(); ++i) {
                CTreeBranch *branch = root->GetBranches().GetAt(i);
                CBranchRuleSetList list = rulestest::Gather(type, branch->GetName(), branch->GetKind());
                if (!list.empty())
                    reachedFrom = (LPCSTR)branch->GetName();
            }
            EXPECT_FALSE(reachedFrom.empty()) << group.second << " (type " << group.first
                                              << ") is reached from no branch: its rules are dead";
        }
    }
    CoUninitialize();
}

TEST_F(ShippedRules, EveryAddOnIsNamedByAMigrationModification)
{
    MigModMenu mainMenu(MIGMOD_MAIN_MENU);
    MigModMenuList menus;
    menus.Load();
    ASSERT_GT(mainMenu.GetCount(), 0) << "the wizard's own page";
    ASSERT_GT(menus.GetCount(), 0) << "the advanced pages";
    EXPECT_FALSE(menus.FindMenu(MIGMOD_MAIN_MENU)) << "Main is the wizard's page, not an advanced one";

    std::set<std::string> named;
    // Checks one menu's texts and adds the rule sets of its lines to the shared set. A line may
    // name a set for its on state, its off state or both; an empty name means none for that state.
    auto collect = [&](const MigModMenu &menu) {
        EXPECT_FALSE(menu.GetText().IsEmpty()) << menu.GetName();
        for (int i = 0; i < menu.GetCount(); ++i) {
            const MigModLine &line = menu.GetLine(i);
            EXPECT_FALSE(line.m_strText.IsEmpty()) << menu.GetName() << " line " << i + 1;
            EXPECT_FALSE(line.m_strHelp.IsEmpty()) << line.m_strText;
            for (const CString *set : {&line.m_strOnRuleSet, &line.m_strOffRuleSet})
                if (!set->IsEmpty())
                    named.insert((LPCSTR)*set);
        }
    };
    collect(mainMenu);
    for (int i = 0; i < menus.GetCount(); ++i)
        collect(*menus.GetAt(i));

    for (const char *addOn : kAddOns)
        EXPECT_TRUE(named.count(addOn)) << addOn << " is named by no line";
    for (const std::string &name : named)
        EXPECT_TRUE(std::find_if(std::begin(kAddOns), std::end(kAddOns), [&](const char *a) {
                        return name == a;
                    }) != std::end(kAddOns))
            << name << " is no built-in add-on set";

    // The defaults: the everyday choices on, the drastic ones off.
    CRuleSetRef ref;
    // The menus are still as loaded, with no line switched, so the collected add-ons are the
    // defaults.
    CollectMigMods(mainMenu, menus, ref);
    std::set<std::string> chosen;
    for (const CString &path : ref.GetAddOns()) {
        std::string p = (LPCSTR)path;
        // Keeps what follows the last backslash: "Rules\Pst-AddOn.qdr" gives "Pst-AddOn.qdr".
        // Without a backslash npos + 1 wraps to 0 and the whole text stays.
        chosen.insert(p.substr(p.rfind('\\') + 1));
    }
    // These eight and the four below together make up the twelve names of kAddOns, so each
    // add-on's default is pinned down.
    for (const char *on : {"Desktop-AddOn.qdr", "IeSet-AddOn.qdr", "Pst-AddOn.qdr", "WordSet-AddOn.qdr",
                           "Orbelin-AddOn.qdr", "Ini-AddOn.qdr", "CompNoSys-AddOn.qdr", "NoAccessories-AddOn.qdr"})
        EXPECT_TRUE(chosen.count(on)) << on;
    for (const char *off : {"FilesOnly-AddOn.qdr", "NoWindows-AddOn.qdr", "DriveCOnly-AddOn.qdr", "CompSys-AddOn.qdr"})
        EXPECT_FALSE(chosen.count(off)) << off;
}

} // namespace
