// A migration between two test computers: this one is the old computer,
// a second test computer ("migrationnew", its own prefix with its own
// identity, registry and drives) the new one. The new computer runs the
// disabled case below through tools/computer: it saves its snapshot, waits
// for the van, records its state, unloads the van, records its state,
// undoes the migration and records its state again; this test fills the
// van (spanned over volumes) from the new computer's snapshot and checks
// the records item by item. The two meet in a folder of the build tree,
// which both computers see as T:.
#include "tests/engine/tasks/LiveFixtures.h"

#include "engine/tasks/ChangeList.h"
#include "engine/tasks/TaskItemRoot.h"

#include "engine/archive/ArcHelper.h"
#include "engine/rules/RuleFiles.h"
#include "engine/rules/RulesRes.h"

#include "orbelin/OrbelinRecords.h"
#include "tests/support/MessageBoxCapture.h"
#include "tests/support/PromptCapture.h"
#include "tests/support/StateDump.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <shlwapi.h>

#include <map>
#include <sstream>

namespace {

using livetest::ComputerPlan;

const char kRunKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";

std::string Env(const char *name)
{
    char buf[MAX_PATH * 2] = "";
    DWORD n = GetEnvironmentVariableA(name, buf, sizeof buf);
    return n && n < sizeof buf ? buf : "";
}

// Writes a file whole under its name at once (the other computer polls).
bool Publish(const std::string &path, const std::string &bytes)
{
    return tov::WriteFileBytes(path + ".tmp", bytes) && MoveFileA((path + ".tmp").c_str(), path.c_str());
}

std::string ReadText(const std::string &path)
{
    std::string bytes;
    tov::ReadFileBytes(path, &bytes);
    return bytes;
}

void SetValue(const std::string &sub, const char *name, DWORD type, const std::string &data)
{
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS,
              RegCreateKeyExA(HKEY_CURRENT_USER, sub.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr));
    RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE *>(data.data()), static_cast<DWORD>(data.size()));
    RegCloseKey(key);
}

void SetText(const std::string &sub, const char *name, const std::string &text)
{
    SetValue(sub, name, REG_SZ, text + std::string(1, '\0'));
}

std::string Bytes(size_t n, int seed)
{
    std::string bytes(n, '\0');
    unsigned state = static_cast<unsigned>(seed) * 2654435761u + 7;
    for (size_t i = 0; i < n; ++i) {
        state = state * 1103515245u + 12345u;
        bytes[i] = (i / 700) % 2 ? static_cast<char>(state >> 16) : static_cast<char>('A' + i % 19);
    }
    return bytes;
}

// Where the computers keep their branches: one fixture name for both.
struct Places {
    explicit Places(const std::string &fixture)
        : c("C:\\" + fixture + "\\C"), d("D:\\" + fixture + "\\D"), logs("C:\\" + fixture + "\\Logs"),
          key("Software\\" + fixture)
    {
    }
    std::string c, d, logs, key;
};

// The new computer's state: its drive, its key and the machine's Run value.
std::string State(const Places &at)
{
    return tov::DumpFolder(at.c) + "--\n" + tov::DumpKey(HKEY_CURRENT_USER, at.key + "\\new") + "--\nrun " +
           tov::ReadValueText(HKEY_LOCAL_MACHINE, kRunKey, ORBELIN_AUTOSTART_VALUE) + "\n";
}

// The far process: the new computer.
TEST(TwoComputers, DISABLED_NewComputer)
{
    const std::string folder = Env("TOV_MIGRATION_DIR"), fixture = Env("TOV_MIGRATION_FIXTURE");
    ASSERT_FALSE(folder.empty()) << "runs as the new computer of TwoComputers.OldToNew";
    const Places at(fixture);
    SHDeleteValueA(HKEY_LOCAL_MACHINE, kRunKey, ORBELIN_AUTOSTART_VALUE);
    // What the new computer has of its own: an INI file the van's is merged
    // into, a file the van's replaces, a value it keeps.
    ASSERT_TRUE(tov::MakeDirs(at.c + "\\App"));
    ASSERT_TRUE(tov::WriteFileBytes(at.c + "\\App\\app.ini", "[Window]\r\nWidth=800\r\n[Mine]\r\nKeep=1\r\n"));
    ASSERT_TRUE(tov::WriteFileBytes(at.c + "\\App\\replaced.txt", "the new computer's"));
    SetText(at.key + "\\new", "Keep", "mine");

    livetest::Project project;
    tov::PromptCapture prompts;
    tov::MessageBoxCapture boxes(IDCANCEL);
    livetest::TaskLogs logs(at.logs);
    SetRulesFolder((tov::ProgramFolder() + "\\Rules").c_str());
    CMachine *here = project.Add(ComputerPlan("New PC")
                                     .Disk(1, at.c, "Drive C Root Directory", "<Root Directory>")
                                     .Registry(1, "HKEY_CURRENT_USER\\" + at.key + "\\new", "User Settings")
                                     .Build());
    ASSERT_TRUE(here->StoreToFile((folder + "\\new.qds.tmp").c_str()));
    ASSERT_TRUE(MoveFileA((folder + "\\new.qds.tmp").c_str(), (folder + "\\new.qds").c_str()));

    const std::string van = folder + "\\van.qdv";
    ASSERT_TRUE(tov::PumpUntil([&] { return tov::FileExists(van + ".ready"); }, 200000)) << "no van came";
    std::ostringstream result;
    ASSERT_TRUE(Publish(folder + "\\before.txt", State(at)));
    CUnloadVanTask unload;
    result << "unload " << unload.UnloadFromFile(van.c_str()) << " failed " << unload.GetContext().GetFailed() << "\n";
    unload.ReportUnloadResult();
    result << "link " << livetest::ShortcutTarget(at.c + "\\App\\doc.lnk") << "\n";
    ASSERT_TRUE(Publish(folder + "\\after.txt", State(at)));
    CUnloadVanTask undo(TASK_TAG_UNDO);
    result << "undo " << undo.UndoMigration() << " failed " << undo.GetContext().GetFailed() << "\n";
    undo.ReportUndoResult();
    result << "undo vans " << logs.UndoVans().size() << "\n";
    ASSERT_TRUE(Publish(folder + "\\undone.txt", State(at)));
    for (const auto &box : boxes.Boxes())
        result << "box " << box.text << "\n";
    for (const std::string &prompt : prompts.prompts)
        result << "prompt " << prompt << "\n";
    SetRulesFolder(nullptr);
    tov::DeleteTree("C:\\" + fixture);
    SHDeleteKeyA(HKEY_CURRENT_USER, at.key.c_str());
    ASSERT_TRUE(Publish(folder + "\\result.txt", result.str()));
}

TEST(TwoComputers, OldToNew)
{
    livetest::ThisComputer(); // COM and the tree types' titles, before the first shortcut
    tov::TempDir folder("T:\\wine");
    const std::string fixture = tov::UniqueName("TovMove");
    const Places at(fixture);
    struct Cleanup {
        std::string fixture, key;
        ~Cleanup()
        {
            tov::DeleteTree("C:\\" + fixture);
            tov::DeleteTree("D:\\" + fixture);
            SHDeleteKeyA(HKEY_CURRENT_USER, key.c_str());
        }
    } cleanup{fixture, at.key};

    // The old computer: files on C: and D:, an INI file to merge, a
    // shortcut to a file on D:, a registry subtree with a path of D: and a
    // start-up entry of the start-up manager's.
    ASSERT_TRUE(tov::MakeDirs(at.c + "\\App\\Sub"));
    ASSERT_TRUE(tov::MakeDirs(at.d + "\\Data"));
    ASSERT_TRUE(tov::WriteFileBytes(at.c + "\\App\\readme.txt", "Read me."));
    ASSERT_TRUE(tov::WriteFileBytes(at.c + "\\App\\Sub\\big.dat", Bytes(300000, 1)));
    ASSERT_TRUE(tov::WriteFileBytes(at.c + "\\App\\replaced.txt", "the old computer's"));
    ASSERT_TRUE(tov::WriteFileBytes(at.c + "\\App\\app.ini", "[Window]\r\nWidth=1024\r\nHeight=768\r\n[Files]\r\nLast=" +
                                                                at.d + "\\Data\\doc.txt\r\n"));
    ASSERT_TRUE(tov::WriteFileBytes(at.d + "\\Data\\doc.txt", "a document on D:"));
    ASSERT_TRUE(tov::WriteFileBytes(at.d + "\\Data\\photo.raw", Bytes(120000, 2)));
    livetest::MakeShortcut(at.c + "\\App\\doc.lnk", at.d + "\\Data\\doc.txt");
    SetText(at.key + "\\old\\Settings", "Title", "Tovanel");
    SetText(at.key + "\\old\\Settings", "Document", at.d + "\\Data\\doc.txt");
    SetValue(at.key + "\\old\\Settings", "Bytes", REG_BINARY, std::string("\x00\x01\x02\x03", 4));
    const DWORD enabled = 1;
    SetValue(at.key + "\\old\\" ORBELIN_RECORDS_KEY "\\" ORBELIN_SOURCE_RUN "\\Tool", ORBELIN_VALUE_FLAGS, REG_DWORD,
             std::string(reinterpret_cast<const char *>(&enabled), 4));

    // The new computer starts and saves its snapshot.
    SetEnvironmentVariableA("TOV_MIGRATION_DIR", folder.Path().c_str());
    SetEnvironmentVariableA("TOV_MIGRATION_FIXTURE", fixture.c_str());
    const std::string report = Env("GTEST_OUTPUT");
    SetEnvironmentVariableA("GTEST_OUTPUT", nullptr);
    const bool started = tov::StartOnComputer(
        "migrationnew",
        {tov::TestBinPath("migration_test.exe"), "--gtest_also_run_disabled_tests",
         "--gtest_filter=TwoComputers.DISABLED_NewComputer"},
        folder / "new.log");
    SetEnvironmentVariableA("GTEST_OUTPUT", report.empty() ? nullptr : report.c_str());
    ASSERT_TRUE(started);
    // Making the second computer the first time takes a while.
    ASSERT_TRUE(tov::PumpUntil([&] { return tov::FileExists(folder / "new.qds"); }, 200000))
        << ReadText(folder / "new.log");

    livetest::Project project;
    tov::PromptCapture prompts;
    tov::MessageBoxCapture boxes(IDCANCEL);
    livetest::TaskLogs logs(at.logs);
    SetRulesFolder((tov::ProgramFolder() + "\\Rules").c_str());
    CMachine *oldPc = project.Add(ComputerPlan("Old PC")
                                      .Disk(1, at.c, "Drive C Root Directory", "<Root Directory>")
                                      .Disk(2, at.d, "Drive D Root Directory", "<Root Directory>")
                                      .Registry(1, "HKEY_CURRENT_USER\\" + at.key + "\\old", "User Settings")
                                      .Build());
    CMachine *newPc = new CMachine;
    ASSERT_TRUE(newPc->LoadFromFile((folder / "new.qds").c_str())) << boxes.LastText();
    project.AddMachine(newPc);
    EXPECT_FALSE(newPc->IsSameMachine(oldPc)) << "two computers";

    CRuleSetRef rules = livetest::BuiltinRules({IDS_RULESET_BASE, IDS_RULESET_INI, IDS_RULESET_ORBELIN});
    // The old computer's replaced.txt goes over the new one's.
    rules.GetRuleSet()
        ->GetTypeRuleSet(TREETYPE_DISK)
        ->GetBranchRuleSet("<Before All>")
        ->GetRules()
        .AddCustomRule("*\\replaced.txt", RULE_FLAGS_LEAVES, CRuleAction(CRuleAction::actionCopy), "Replace");
    CFillVanTask fill;
    ASSERT_TRUE(fill.BuildTaskItemRoots(oldPc, newPc, rules));
    const DWORD volume = CArcHelper::GetMaxFileSize();
    CArcHelper::SetMaxFileSize(65536);
    const std::string van = folder / "van.qdv";
    const BOOL filled = fill.FillToFile(van.c_str());
    CArcHelper::SetMaxFileSize(volume);
    SetRulesFolder(nullptr);
    ASSERT_TRUE(filled) << boxes.LastText();
    EXPECT_EQ(0u, fill.GetContext().GetFailed());
    EXPECT_TRUE(tov::FileExists(folder / "van_2.qdv")) << "spanned over volumes";
    ASSERT_EQ(1u, prompts.directories.size());
    const std::string driveD = at.c + "\\Drive_D";
    EXPECT_EQ(driveD, prompts.directories[0].proposedNew);
    ASSERT_TRUE(Publish(van + ".ready", "ready"));

    ASSERT_TRUE(tov::PumpUntil([&] { return tov::FileExists(folder / "result.txt"); }, 200000))
        << ReadText(folder / "new.log");
    const std::string driveDOnNew = at.c + "\\Drive_D";
    EXPECT_EQ("unload 1 failed 0\nlink " + driveDOnNew + "\\Data\\doc.txt\nundo 1 failed 0\nundo vans 0\n"
              "box Undo Migration complete\nprompt UnloadNotice\nprompt AskReboot\nprompt AskReboot\n",
              ReadText(folder / "result.txt"))
        << ReadText(folder / "new.log");
    const std::string before = ReadText(folder / "before.txt"), after = ReadText(folder / "after.txt");

    // Item by item.
    auto line = [](const std::string &path, const std::string &bytes) {
        static const char digits[] = "0123456789abcdef";
        std::string hex;
        for (unsigned char c : bytes)
            hex += std::string(1, digits[c >> 4]) + digits[c & 15];
        return path + " " + hex;
    };
    auto has = [&](const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; };
    EXPECT_TRUE(has(after, line("App\\readme.txt 0", "Read me.")));
    EXPECT_TRUE(has(after, line("App\\Sub\\big.dat 0", Bytes(300000, 1))));
    EXPECT_TRUE(has(after, line("App\\replaced.txt 0", "the old computer's")));
    EXPECT_TRUE(has(after, line("Drive_D\\Data\\doc.txt 0", "a document on D:")));
    EXPECT_TRUE(has(after, line("Drive_D\\Data\\photo.raw 0", Bytes(120000, 2))));
    // The INI file merged key by key: the new computer's keys stay, the old
    // one's missing keys come, with the path of D: where D: went.
    EXPECT_TRUE(has(after, "App\\app.ini")) << after.substr(0, 2000);
    EXPECT_TRUE(has(after, line("Settings|Title 1", std::string("Tovanel\0", 8))));
    EXPECT_TRUE(has(after, line("Settings|Document 1", driveD + "\\Data\\doc.txt" + std::string(1, '\0'))));
    EXPECT_TRUE(has(after, line("Settings|Bytes 3", std::string("\x00\x01\x02\x03", 4))));
    EXPECT_TRUE(has(after, line("|Keep 1", std::string("mine\0", 5))));
    // The start-up entry arrives disabled and the start-up manager is
    // registered to start with Windows.
    const DWORD disabled = kOrbelinFlagDisabledByMigration;
    EXPECT_TRUE(has(after, line(ORBELIN_RECORDS_KEY "\\" ORBELIN_SOURCE_RUN "\\Tool|" ORBELIN_VALUE_FLAGS " 4",
                                std::string(reinterpret_cast<const char *>(&disabled), 4))));
    EXPECT_TRUE(has(after, "run \"C:\\Program Files\\Tovanel\\Orbelin\\Orbelin.exe\" /Startup\n"));
    // The shortcut's file and the merged INI file as the new computer has them.
    const size_t ini = after.find("App\\app.ini ");
    ASSERT_NE(std::string::npos, ini);
    const std::string merged = after.substr(ini, after.find('\n', ini) - ini);
    auto hex = [&](const std::string &text) { return line("", text).substr(1); };
    EXPECT_TRUE(has(merged, hex("Width=800"))) << merged;
    EXPECT_TRUE(has(merged, hex("Height=768"))) << merged;
    EXPECT_TRUE(has(merged, hex("Keep=1"))) << merged;
    EXPECT_TRUE(has(merged, hex("Last=" + driveD + "\\Data\\doc.txt"))) << merged;
    EXPECT_TRUE(has(after, "App\\doc.lnk "));

    // Undone: the state before the unload, byte for byte.
    EXPECT_EQ("", tov::DiffDumps(before, ReadText(folder / "undone.txt")));
    EXPECT_TRUE(has(before, "run (none)\n"));
}

} // namespace
