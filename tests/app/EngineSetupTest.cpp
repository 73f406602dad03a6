// The engine set-up's rule-set steps: the fourteen built-in files, written
// only when missing, and the default rule set; then what a few real items
// get under "Base" and the shipped branch groups.
#include <gtest/gtest.h>

#include "app/TolvaApp.h"
#include "engine/rules/DefaultRules.h"
#include "engine/rules/GlobalRuleSet.h"
#include "engine/rules/RuleFiles.h"
#include "engine/snapshot/TreeType.h"
#include "platform/framework/AfxWinApp.h"
#include "tests/app/RuleEvaluation.h"
#include "tests/support/MessageBoxCapture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TolvaTestApp.h"

#include <shlwapi.h>

#include <map>
#include <memory>
#include <string>

namespace {

using rulestest::Item;
using rulestest::Judge;

using TestApp = tov::TolvaTestApp;

// Gives each test its own temporary rules folder and its own registry name, so the files and keys
// of one test don't reach the next.
class EngineSetup : public ::testing::Test {
protected:
    void SetUp() override
    {
        maker = tov::UniqueName("TovMaker");
        app.Start(maker);
        ASSERT_TRUE(tov::MakeDirs(rules));
        // The rules folder starts out empty, and these two files are not among those WriteAll
        // writes, so they are copied from the program's folder before the tree types are
        // registered.
        for (const char *file : {"Groups.ini", "MigMod.ini"}) {
            std::string bytes;
            ASSERT_TRUE(tov::ReadFileBytes(tov::ProgramFolder() + "\\Rules\\" + file, &bytes)) << file;
            ASSERT_TRUE(tov::WriteFileBytes(rules + "\\" + file, bytes));
        }
        app.RegisterTreeTypes();
    }
    void TearDown() override
    {
        // The rules folder is set outside the fixture's own members and would otherwise still name
        // this test's temporary folder afterwards.
        SetRulesFolder(nullptr);
        SHDeleteKeyA(HKEY_CURRENT_USER, ("Software\\" + maker).c_str());
        SHDeleteKeyA(HKEY_LOCAL_MACHINE, ("software\\" + maker).c_str());
    }
    std::string Path(const char *name) { return rules + "\\" + name + ".qdr"; }
    // Can be called again in the same test: the second call shows which files the set-up leaves
    // alone and which it replaces.
    void WriteAll()
    {
        for (UINT id : CTolvaApp::kBuiltinRuleSets)
            app.WriteBuiltinRuleSet(id);
    }
    // Loads the files into one set in the order given, each adding to those before it. A failed
    // load is reported but doesn't stop the rest, and the result is never null.
    std::unique_ptr<CGlobalRuleSet> Load(std::initializer_list<const char *> names)
    {
        std::unique_ptr<CGlobalRuleSet> set(new CGlobalRuleSet);
        for (const char *name : names)
            EXPECT_TRUE(set->Load(Path(name).c_str())) << name;
        return set;
    }

    // Must stay ahead of app and rules: members are initialized in the order of declaration, and
    // both use dir.
    tov::TempDir dir;
    TestApp app{dir.Path()};
    std::string maker;
    std::string rules = dir / "Rules";
};

const char *const kNames[] = {"Base", "CompNoSys-AddOn", "CompSys-AddOn", "Desktop-AddOn", "DriveCOnly-AddOn",
                              "FilesOnly-AddOn", "IeSet-AddOn", "Ini-AddOn", "NoAccessories-AddOn",
                              "NoWindows-AddOn", "Null", "Pst-AddOn", "Orbelin-AddOn", "WordSet-AddOn"};

TEST_F(EngineSetup, FourteenFilesOnAFreshFolder)
{
    tov::MessageBoxCapture boxes;
    WriteAll();
    for (const char *name : kNames) {
        ASSERT_TRUE(tov::FileExists(Path(name))) << name;
        CGlobalRuleSet set;
        EXPECT_TRUE(set.Load(Path(name).c_str())) << name;
        // "Null" must load like the others yet hold no type rule set; the 0 or 1 is compared with
        // the outcome of the count test.
        EXPECT_EQ(std::string(name) == "Null" ? 0 : 1, set.GetCount() > 0) << name;
    }
    EXPECT_EQ(0u, boxes.Count());
    // The file holds what the tables add.
    std::unique_ptr<CGlobalRuleSet> base = Load({"Base"});
    // Exact counts: a type added to "Base", or a branch rule set added to its type 100, has to be
    // followed here. The name check below also fixes which rule comes first.
    ASSERT_EQ(2, base->GetCount());
    EXPECT_EQ(9, base->FindTypeRuleSet(100)->GetCount());
    EXPECT_STREQ("Resolve Location for INI Files",
                 base->FindTypeRuleSet(100)->GetAt(0)->GetRules().GetAt(0)->GetName());
}

TEST_F(EngineSetup, OnlyMissingOrDamagedFilesAreWrittenAndTheUsersAreKept)
{
    WriteAll();
    std::map<std::string, std::string> before;
    // These bytes serve twice: as the source of the shortened files and as the expected content
    // after the second WriteAll.
    for (const char *name : kNames)
        ASSERT_TRUE(tov::ReadFileBytes(Path(name), &before[name]));
    ASSERT_TRUE(DeleteFileA(Path("Pst-AddOn").c_str()));
    // The user's own version of "Base": a rule set that holds one type.
    {
        CGlobalRuleSet mine;
        // Called for its effect: it adds the rule set of type 114 to the empty set, where
        // FindTypeRuleSet would only look for it.
        mine.GetTypeRuleSet(114);
        ASSERT_TRUE(mine.Save(Path("Base").c_str()));
    }
    std::string users;
    ASSERT_TRUE(tov::ReadFileBytes(Path("Base"), &users));
    // Damaged: cut short inside the content, and not a rule set at all.
    ASSERT_TRUE(tov::WriteFileBytes(Path("Null"), before["Null"].substr(0, 10)));
    // The cuts damage the files only as long as the built-in ones are longer than 10 and 20 bytes.
    ASSERT_TRUE(tov::WriteFileBytes(Path("Ini-AddOn"), before["Ini-AddOn"].substr(0, 20)));
    ASSERT_TRUE(tov::WriteFileBytes(Path("Desktop-AddOn"), "not a rule set"));
    tov::MessageBoxCapture boxes(IDOK);
    WriteAll();
    EXPECT_EQ(0u, boxes.Count()) << boxes.LastText();
    std::string bytes;
    ASSERT_TRUE(tov::ReadFileBytes(Path("Base"), &bytes));
    EXPECT_EQ(users, bytes);
    ASSERT_TRUE(tov::FileExists(Path("Pst-AddOn")));
    std::unique_ptr<CGlobalRuleSet> pst = Load({"Pst-AddOn"});
    ASSERT_EQ(1, pst->GetCount());
    for (const char *name : kNames) {
        // "Base" now holds the user's version and was compared with that above; the deleted,
        // damaged and untouched files must all equal the first run's bytes.
        if (std::string(name) == "Base")
            continue;
        ASSERT_TRUE(tov::ReadFileBytes(Path(name), &bytes));
        EXPECT_EQ(before[name], bytes) << name;
    }
}

TEST_F(EngineSetup, DefaultRuleSetFromTheMenusDefaults)
{
    // The default rule set is put together from the built-in files, so these must exist first.
    WriteAll();
    app.WriteDefaultRuleSetList();
    const std::string path = rules + "\\Default.qdr";
    ASSERT_TRUE(tov::FileExists(path));
    CGlobalRuleSet set;
    ASSERT_TRUE(set.Load(path.c_str()));
    // A missing type or branch leaves b null, the loop doesn't run and the answer is false.
    // EXPECT_FALSE therefore also holds when the whole branch is absent.
    auto hasRule = [&](int type, const char *branch, const char *rule) {
        const CTypeRuleSet *t = set.FindTypeRuleSet(type);
        const CBranchRuleSet *b = t ? t->FindBranchRuleSet(branch) : nullptr;
        for (int i = 0; b && i < b->GetRules().GetCount(); ++i)
            if (b->GetRules().GetAt(i)->GetName() == rule)
                return true;
        return false;
    };
    // Only a branch that is present with include 0 counts as excluded; an absent one does not.
    auto excluded = [&](int type, const char *branch) {
        const CTypeRuleSet *t = set.FindTypeRuleSet(type);
        const CBranchRuleSet *b = t ? t->FindBranchRuleSet(branch) : nullptr;
        return b && b->GetInclude() == 0;
    };
    EXPECT_TRUE(hasRule(100, "<All>", "Resolve Location for INI Files")) << "Base first";
    EXPECT_TRUE(hasRule(114, "User Settings", "Screen Saver")) << "Desktop";
    EXPECT_TRUE(hasRule(114, "User Settings", "Copy IE Options"));
    EXPECT_TRUE(hasRule(100, "<All>", "Copy All Outlook Mailboxes"));
    EXPECT_TRUE(hasRule(100, "<All>", "Copy MS Word Standard Template"));
    EXPECT_TRUE(hasRule(100, "<All>", "Merge INI Files"));
    EXPECT_TRUE(hasRule(114, "Computer Settings", "Ignore System Key")) << "the System key line is off";
    EXPECT_TRUE(hasRule(114, "<Settings>", "Disable Auto-Start for Orbelin"));
    EXPECT_TRUE(excluded(100, "<Startup>"));
    EXPECT_TRUE(excluded(100, "<Accessories>"));
    // Differs by its last letter from "Ignore System Key", which must be present; the names have
    // to be compared whole.
    EXPECT_FALSE(hasRule(114, "Computer Settings", "Ignore System Keys")) << "CompSys is off";
    EXPECT_FALSE(excluded(100, "<System>")) << "the Windows folder moves by default";
    EXPECT_FALSE(excluded(100, "Drive D Root Directory"));
    EXPECT_FALSE(excluded(114, "<All>"));
}

TEST_F(EngineSetup, DefaultRuleSetWaitsForMissingAddOns)
{
    WriteAll();
    // Has to come after WriteAll, which would write the missing file again.
    ASSERT_TRUE(DeleteFileA(Path("Pst-AddOn").c_str()));
    tov::MessageBoxCapture boxes;
    app.WriteDefaultRuleSetList();
    EXPECT_FALSE(tov::FileExists(rules + "\\Default.qdr"));
    EXPECT_EQ(0u, boxes.Count()) << "the set-up is silent about it";
}

TEST_F(EngineSetup, RealItemsUnderBaseAndTheShippedGroups)
{
    WriteAll();
    std::unique_ptr<CGlobalRuleSet> base = Load({"Base"});
    // The same "Base" with the add-on on top. Rows that use both sets show what the add-on
    // changes: the user Run value goes from action 0 to 1.
    std::unique_ptr<CGlobalRuleSet> orbelin = Load({"Base", "Orbelin-AddOn"});
    // Each row is an item, then the expected action and special kind. The "shortcut" row is a leaf
    // App.lnk directly in the branch "Desktop", absent on the target, and expects action 4 with
    // kind 7. Action 0 means that no rule decided, 1 that the item stays out. The two pagefile
    // rows show that neither depth nor case matters to that rule.
    const struct {
        const char *what;
        const CGlobalRuleSet *set;
        Item item;
        int action, kind;
    } cases[] = {
        {"pagefile", base.get(), {100, "Drive C Root Directory", "<Root Directory>", {}, "pagefile.sys", true, 0}, 1, 0},
        {"pagefile deeper", base.get(), {100, "Drive D Root Directory", "<Root Directory>", {"x"}, "PAGEFILE.SYS", true, 0}, 1, 0},
        {"a document", base.get(), {100, "Drive C Root Directory", "<Root Directory>", {"docs"}, "a.doc", true, 0}, 0, 0},
        {"shortcut", base.get(), {100, "Desktop", "", {}, "App.lnk", true, 0}, 4, 7},
        {"log of the system folder via <System>", base.get(), {100, "System", "", {"drivers"}, "setup.log", true, 0}, 1, 0},
        {"log of a program", base.get(), {100, "Program Files", "", {"App"}, "setup.log", true, 0}, 0, 0},
        {"HKLM\\HARDWARE", base.get(), {114, "Computer Settings", "", {}, "HARDWARE", false, 0}, 1, 0},
        {"HKLM\\SOFTWARE", base.get(), {114, "Computer Settings", "", {}, "SOFTWARE", false, 0}, 0, 0},
        {"WordPad .doc via <Classes>", base.get(), {114, "Computer Classes", "", {".doc"}, "", true, 1}, 4, 2},
        {"user Run value, no add-on", base.get(), {114, "User Settings", "", {"Software", "Microsoft", "Windows", "CurrentVersion", "Run"}, "MyApp", true, 0}, 0, 0},
        {"user Run value", orbelin.get(), {114, "User Settings", "", {"Software", "Microsoft", "Windows", "CurrentVersion", "Run"}, "MyApp", true, 0}, 1, 0},
        {"machine Run value", orbelin.get(), {114, "Computer Settings", "", {"Software", "Microsoft", "Windows", "CurrentVersion", "Run"}, "MyApp", true, 0}, 1, 0},
        {"Orbelin's record", orbelin.get(), {114, "User Settings", "", {"Software", "Bexolt", "Orbelin", "Entry1"}, "Flags", true, 0}, 4, 5},
    };
    for (const auto &c : cases) {
        // Judge asks only for "<Before All>", the title, the kind and "<All>". A row such as the
        // log in "System" therefore gets its "<System>" rules through the branch groups, without
        // naming them.
        CRuleAction action = Judge(*c.set, c.item);
        EXPECT_EQ(c.action, action.GetAction()) << c.what;
        EXPECT_EQ(c.kind, action.GetSpecialKind()) << c.what;
    }
    // "Move files only" moves the documents saved on the desktops, and no
    // shortcut (also where the new computer has none of that name).
    std::unique_ptr<CGlobalRuleSet> filesOnly = Load({"Base", "FilesOnly-AddOn"});
    for (const char *title : {"Desktop", "Common Desktop"}) {
        // The branch itself must stay in, or its documents could not move; the shortcuts have to
        // be stopped one by one.
        EXPECT_FALSE(IsAnyExcluded(rulestest::Gather(*filesOnly->FindTypeRuleSet(100), title, ""))) << title;
        // 0 and 1 stand for an item missing or present on the target; the result must be the same
        // for both.
        for (int exists : {0, 1}) {
            EXPECT_EQ(0, Judge(*filesOnly, {100, title, "", {}, "Letter.doc", true, exists}).GetAction()) << title;
            EXPECT_EQ(0, Judge(*filesOnly, {100, title, "", {"Project"}, "Plan.xls", true, exists}).GetAction()) << title;
            for (const char *shortcut : {"App.lnk", "Dos Game.pif"})
                EXPECT_EQ(1, Judge(*filesOnly, {100, title, "", {}, shortcut, true, exists}).GetAction())
                    << title << " " << shortcut << " " << exists;
        }
    }
    // Nor anywhere else; the folders of shortcuts stay out altogether.
    EXPECT_EQ(1, Judge(*filesOnly, {100, "Personal", "", {"Links"}, "Site.lnk", true, 0}).GetAction());
    // Here the branch as a whole is excluded, so there is no single item to judge.
    EXPECT_TRUE(IsAnyExcluded(rulestest::Gather(*filesOnly->FindTypeRuleSet(100), "Start Menu", "")));
    // Without it, a desktop's shortcuts move as shortcuts do.
    EXPECT_EQ(4, Judge(*base, {100, "Desktop", "", {}, "App.lnk", true, 0}).GetAction());

    // The start-up folders leave the migration with Orbelin's add-on.
    for (const char *title : {"Startup", "Common Startup"}) {
        // Checked under both sets, as an exclusion already in "Base" would make the add-on's check
        // pass without proving anything.
        EXPECT_FALSE(IsAnyExcluded(rulestest::Gather(*base->FindTypeRuleSet(100), title, ""))) << title;
        EXPECT_TRUE(IsAnyExcluded(rulestest::Gather(*orbelin->FindTypeRuleSet(100), title, ""))) << title;
    }
}

} // namespace
