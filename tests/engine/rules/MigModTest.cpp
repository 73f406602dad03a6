// Migration modifications: reading "MigMod.ini" into menus and lines, and
// turning the lines' states into the add-ons of a rule-set reference.
#include <gtest/gtest.h>

#include "engine/rules/MigModMenuList.h"
#include "engine/rules/RuleFiles.h"
#include "engine/rules/RuleSetRef.h"
#include "tests/support/TestSupport.h"

#include <string>
#include <vector>

namespace {

// Checks how "MigMod.ini" becomes menus and lines, and how the lines' states become rule-set files
// in a CRuleSetRef. The fixture points the rules folder at a temporary directory and writes this
// sample there. A MigModMenuList takes its menus from the first section, a menu takes its lines
// from its own section, and each line has a section for its text, help, default and sets. Menus
// read the file when they are constructed, so the folder and the file must be in place first.
const char kMigMod[] =
    "[Advanced Menu List]\r\n"
    "Menu1=Files\r\n"
    "Menu2=  Settings  \r\n"
    "Menu3=\r\n"
    "Menu4=Never\r\n"
    "[Main Menu]\r\n"
    "Text=Choose what to move\r\n"
    "Line1=Pst\r\n"
    "Line2=Desktop\r\n"
    "[Files Menu]\r\n"
    "Line1=Word\r\n"
    "Line2=FilesOnly\r\n"
    "Line4=NotReached\r\n"
    "[Pst]\r\n"
    "Text=&Outlook mailboxes\r\n"
    "On RuleSet=Pst-AddOn\r\n"
    "Default=oN\r\n"
    "Help1=Copies every\r\n"
    "Help2=mailbox file.\r\n"
    "[Desktop]\r\n"
    "Text=Desktop settings\r\n"
    "On RuleSet=Desktop-AddOn\r\n"
    "Default=Yes\r\n"
    "Help2=unreached\r\n"
    "[Word]\r\n"
    "On RuleSet=\r\n"
    "Off RuleSet=WordSet-AddOn\r\n"
    "Default=ON\r\n"
    "[FilesOnly]\r\n"
    "On RuleSet=FilesOnly-AddOn\r\n"
    "Off RuleSet=Null\r\n"
    "[Settings Menu]\r\n"
    "Text=Settings\r\n"
    "Line1=Desktop\r\n";

class MigMod : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetRulesFolder(dir.Path().c_str());
        Write(kMigMod);
    }
    // The folder setting outlives the fixture, so it goes back to the default here and later tests
    // do not read from this directory.
    void TearDown() override { SetRulesFolder(nullptr); }

    // A failed ASSERT leaves only this helper, not the test that called it.
    void Write(const std::string &text) { ASSERT_TRUE(tov::WriteFileBytes(dir / "MigMod.ini", text)); }

    // Add-ons are stored as full paths of ".qdr" files, not as the bare names the ini file holds.
    std::string RuleFile(const char *name) { return dir / (std::string(name) + ".qdr"); }

    std::vector<std::string> AddOns(const CRuleSetRef &ref)
    {
        std::vector<std::string> names;
        for (const CString &a : ref.GetAddOns())
            names.push_back(a.Str());
        return names;
    }

    tov::TempDir dir;
};

} // namespace

TEST_F(MigMod, MenusAndLines)
{
    MigModMenuList list;
    list.Load();
    ASSERT_EQ(2, list.GetCount()); // the list ends at the empty Menu3
    EXPECT_STREQ("Files", list.GetAt(0)->GetName());
    EXPECT_STREQ("Files", list.GetAt(0)->GetText()); // no Text: the name
    // The blanks around the Menu2 value are gone.
    EXPECT_STREQ("Settings", list.GetAt(1)->GetName());
    EXPECT_EQ(list.GetAt(1), list.FindMenu("SETTINGS"));
    // The [Main Menu] section exists, but the list knows only the menus named in its own section.
    // "Never" stands behind the empty Menu3 and is not reached.
    EXPECT_EQ(nullptr, list.FindMenu("Main"));
    EXPECT_EQ(nullptr, list.FindMenu("Never"));

    MigModMenu main(MIGMOD_MAIN_MENU);
    EXPECT_STREQ("Choose what to move", main.GetText());
    ASSERT_EQ(2, main.GetCount());
    const MigModLine &pst = main.GetLine(0);
    EXPECT_STREQ("&Outlook mailboxes", pst.m_strText);
    EXPECT_STREQ("Pst-AddOn", pst.m_strOnRuleSet);
    EXPECT_STREQ("", pst.m_strOffRuleSet);
    // The sample says "oN": letter case does not count.
    EXPECT_EQ(1, pst.m_checked);
    // Help1 and Help2 are joined with one space.
    EXPECT_STREQ("Copies every mailbox file.", pst.m_strHelp);
    const MigModLine &desktop = main.GetLine(1);
    EXPECT_EQ(0, desktop.m_checked);          // only "On" checks
    EXPECT_STREQ("", desktop.m_strHelp);       // a missing Help1 ends the help

    MigModMenu files("Files");
    ASSERT_EQ(2, files.GetCount());            // Line3 is missing: Line4 is never read
    EXPECT_EQ(1, files.GetLine(0).m_checked);
    EXPECT_EQ(0, files.GetLine(1).m_checked);  // no Default: off
}

TEST_F(MigMod, EmptyFirstMenuKey)
{
    // A value of blanks alone counts as empty and ends the list at once, so Menu2 is not read
    // although its menu has a line.
    Write("[Advanced Menu List]\r\nMenu1=   \r\nMenu2=Files\r\n[Files Menu]\r\nLine1=Word\r\n");
    MigModMenuList list;
    list.Load();
    EXPECT_EQ(0, list.GetCount());
}

TEST_F(MigMod, MissingFile)
{
    DeleteFileA((dir / "MigMod.ini").c_str());
    MigModMenuList list;
    list.Load();
    EXPECT_EQ(0, list.GetCount());
    MigModMenu main(MIGMOD_MAIN_MENU);
    EXPECT_STREQ("Main", main.GetText());
    EXPECT_EQ(0, main.GetCount());
    CRuleSetRef ref;
    // Having nothing to collect is still a success.
    EXPECT_TRUE(CollectMigMods(main, list, ref));
    EXPECT_TRUE(ref.GetAddOns().empty());
}

TEST_F(MigMod, OnAndOffSets)
{
    MigModMenu files("Files");
    CRuleSetRef ref;
    // An entry put in beforehand shows that collecting appends and does not clear.
    ref.GetAddOns().push_back("kept");
    EXPECT_TRUE(files.CollectRuleSets(ref));
    // Word is checked with an empty On set: nothing; FilesOnly unchecked: its Off set.
    EXPECT_EQ((std::vector<std::string>{"kept", RuleFile("Null")}), AddOns(ref));

    // GetLine gives access to the line itself, so setting m_checked here stands for the user's
    // choice. With both states flipped, Word gives its Off set and FilesOnly its On set.
    files.GetLine(0).m_checked = 0;
    files.GetLine(1).m_checked = 1;
    CRuleSetRef again;
    files.CollectRuleSets(again);
    EXPECT_EQ((std::vector<std::string>{RuleFile("WordSet-AddOn"), RuleFile("FilesOnly-AddOn")}), AddOns(again));
}

TEST_F(MigMod, MainOutsideAndInsideTheList)
{
    MigModMenu main(MIGMOD_MAIN_MENU);
    MigModMenuList list;
    list.Load();
    CRuleSetRef ref;
    EXPECT_TRUE(CollectMigMods(main, list, ref));
    // Main first (Pst on, Desktop off without an Off set), then Files, then Settings.
    EXPECT_EQ((std::vector<std::string>{RuleFile("Pst-AddOn"), RuleFile("Null")}), AddOns(ref));

    std::string text = kMigMod;
    // The lengths passed to replace are those of the searched texts with their line ends: 8, 11
    // and 13. Filling Menu3 also lets the list run on to Menu4.
    text.replace(text.find("Menu3=\r\n"), 8, "Menu3=main\r\n");
    text.replace(text.find("[Desktop]\r\n"), 11, "[Desktop]\r\nDefault=on\r\n");
    // The old Default goes, so that [Desktop] keeps only the "on" inserted above.
    text.replace(text.find("Default=Yes\r\n"), 13, "");
    // The new text must be on disk before main2 and list2 are made; the earlier objects keep what
    // they read.
    Write(text);
    MigModMenu main2(MIGMOD_MAIN_MENU);
    MigModMenuList list2;
    list2.Load();
    ASSERT_EQ(4, list2.GetCount()); // Menu4 is reached now
    CRuleSetRef ref2;
    // Desktop is a line of both Settings and main, so its add-on comes out twice: equal paths are
    // not merged.
    EXPECT_TRUE(CollectMigMods(main2, list2, ref2));
    // Files, Settings (Desktop on), then "main" at its place in the list, once; "Never" has no lines.
    EXPECT_EQ((std::vector<std::string>{RuleFile("Null"), RuleFile("Desktop-AddOn"), RuleFile("Pst-AddOn"),
                                        RuleFile("Desktop-AddOn")}),
              AddOns(ref2));
}

TEST(RuleFiles, FolderBesideTheProgramUnlessSet)
{
    char exe[MAX_PATH];
    ASSERT_NE(0u, GetModuleFileNameA(nullptr, exe, MAX_PATH));
    std::string folder(exe);
    // Cutting behind the last backslash keeps it, so "C:\Bin\t.exe" gives "C:\Bin\Rules\".
    folder = folder.substr(0, folder.rfind('\\') + 1) + "Rules\\";

    SetRulesFolder(nullptr);
    EXPECT_EQ(folder, GetRulesFolder().Str());
    EXPECT_EQ(folder + "Base.qdr", GetRuleSetFilePath("Base").Str());
    // A missing trailing backslash is supplied, and one that is already there, as in the next
    // call, is not doubled.
    SetRulesFolder("C:\\Somewhere");
    EXPECT_EQ("C:\\Somewhere\\Groups.ini", GetRulesFilePath("Groups.ini").Str());
    SetRulesFolder("C:\\Else\\");
    EXPECT_EQ("C:\\Else\\MigMod.ini", GetRulesFilePath("MigMod.ini").Str());
    // Empty text works like null, which also leaves the default folder set for later tests.
    SetRulesFolder("");
    EXPECT_EQ(folder, GetRulesFolder().Str());
}
