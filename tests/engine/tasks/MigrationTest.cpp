// Migrations through the real servers on one test computer: an old
// computer of folders and keys filled into a van, unloaded onto a new
// computer of other folders and keys, every item compared, then undone and
// compared byte for byte with the state before the unload.
#include "tests/engine/tasks/MigrationFixture.h"

#include "engine/tasks/MergeIniTask.h"

#include "engine/archive/ArcHelper.h"
#include "engine/rules/RulesRes.h"
#include "engine/snapshot/UIPromptHost.h"

#include "orbelin/OrbelinRecords.h"
#include "tests/support/StateDump.h"
#include "tests/support/StoppingProgress.h"

#include <gtest/gtest.h>
#include <shlobj.h>
#include <shlwapi.h>

namespace {

using livetest::MigrationFixture;

const char kRunKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";

using livetest::MakeShortcut;
using livetest::ShortcutTarget;

std::string RunValue()
{
    return tov::ReadValueText(HKEY_LOCAL_MACHINE, kRunKey, ORBELIN_AUTOSTART_VALUE);
}

void DeleteRunValue()
{
    SHDeleteValueA(HKEY_LOCAL_MACHINE, kRunKey, ORBELIN_AUTOSTART_VALUE);
}

// The temporary files an INI merge makes.
int TempIniFiles()
{
    char folder[MAX_PATH];
    GetTempPathA(sizeof folder, folder);
    int n = 0;
    for (const std::string &name : tov::ListFolder(folder))
        n += name.size() > 3 && _strnicmp(name.c_str(), "INI", 3) == 0;
    return n;
}

class RoundTrip : public MigrationFixture {};

TEST_F(RoundTrip, FilesValuesAndAnUndo)
{
    // The old computer: files on C: and D:, a registry subtree.
    Write(oldC + "\\dir\\a.txt", "hello");
    Write(oldC + "\\dir\\sub\\b.bin", Mixed(150000, 3));
    Write(oldC + "\\empty.txt", "");
    Write(oldC + "\\over.txt", "the old computer's");
    Write(oldD + "\\dataD\\data.bin", Mixed(70000, 4));
    SetString(oldKey + "\\Settings", "Name", "value");
    SetString(oldKey + "\\Settings", "Data", oldD + "\\dataD\\data.bin");
    SetBinary(oldKey + "\\Settings", "Bin", std::string("\x01\x00\x02", 3));
    // The new computer has its own over.txt, and a value the migration keeps.
    Write(newC + "\\over.txt", "the new computer's");
    SetString(newKey, "Keep", "mine");
    CopyPresentFile("over.txt");

    const std::string before = NewState();
    ASSERT_TRUE(Fill()) << boxes.LastText();
    ASSERT_EQ(1u, prompts.directories.size());
    EXPECT_EQ(oldD, prompts.directories[0].drive);
    EXPECT_EQ(newC + "\\Drive_D", prompts.directories[0].proposedNew);
    EXPECT_EQ("", prompts.directories[0].proposedExisting);

    ASSERT_TRUE(Unload()) << boxes.LastText();
    EXPECT_EQ(0u, boxes.Count()) << boxes.LastText();
    EXPECT_EQ("hello", Read(newC + "\\dir\\a.txt"));
    EXPECT_EQ(Mixed(150000, 3), Read(newC + "\\dir\\sub\\b.bin"));
    EXPECT_TRUE(tov::FileExists(newC + "\\empty.txt"));
    EXPECT_EQ("", Read(newC + "\\empty.txt"));
    EXPECT_EQ("the old computer's", Read(newC + "\\over.txt"));
    EXPECT_EQ(Mixed(70000, 4), Read(newC + "\\Drive_D\\dataD\\data.bin"));
    EXPECT_EQ("value", tov::ReadValueText(HKEY_CURRENT_USER, newSub + "\\Settings", "Name"));
    // A path of the old D: names the place D: went to.
    EXPECT_EQ(newC + "\\Drive_D\\dataD\\data.bin", tov::ReadValueText(HKEY_CURRENT_USER, newSub + "\\Settings", "Data"));
    EXPECT_EQ(std::string("\x01\x00\x02", 3), tov::ReadValueText(HKEY_CURRENT_USER, newSub + "\\Settings", "Bin"));
    EXPECT_EQ("mine", tov::ReadValueText(HKEY_CURRENT_USER, newSub, "Keep"));
    ASSERT_EQ(1u, logs.UndoVans().size());
    EXPECT_TRUE(tov::FileExists(logs.Folder() + "\\Unload.qdj"));

    ASSERT_TRUE(Undo()) << boxes.LastText();
    EXPECT_EQ("", tov::DiffDumps(before, NewState()));
    EXPECT_TRUE(logs.UndoVans().empty());
    EXPECT_TRUE(tov::FileExists(logs.Folder() + "\\Undo.qdj"));
    EXPECT_EQ(0u, boxes.Count()) << boxes.LastText();
}

TEST_F(RoundTrip, SpannedVan)
{
    Write(oldC + "\\files\\big.bin", Mixed(400000, 9));
    Write(oldD + "\\d.txt", "on D");
    const std::string before = NewState();
    const DWORD size = CArcHelper::GetMaxFileSize();
    ASSERT_TRUE(CArcHelper::SetMaxFileSize(65536));
    const BOOL filled = Fill();
    CArcHelper::SetMaxFileSize(size);
    ASSERT_TRUE(filled) << boxes.LastText();
    EXPECT_TRUE(tov::FileExists(dir / "van_2.qdv"));
    ASSERT_TRUE(Unload()) << boxes.LastText();
    EXPECT_TRUE(Mixed(400000, 9) == Read(newC + "\\files\\big.bin")) << livetest::Journals(*unload);
    EXPECT_EQ("on D", Read(newC + "\\Drive_D\\d.txt"));
    ASSERT_TRUE(Undo()) << boxes.LastText();
    EXPECT_EQ("", tov::DiffDumps(before, NewState()));
    EXPECT_EQ(0u, boxes.Count()) << boxes.LastText();
}

TEST_F(RoundTrip, TwoUnloadsAndTwoUndos)
{
    Write(oldC + "\\over.txt", "old");
    Write(newC + "\\over.txt", "new");
    CopyPresentFile("over.txt");
    const std::string before = NewState();
    ASSERT_TRUE(Fill());
    ASSERT_TRUE(Unload());
    Write(newC + "\\over.txt", "changed between");
    const std::string between = NewState();
    ASSERT_TRUE(Unload());
    EXPECT_EQ("old", Read(newC + "\\over.txt"));
    EXPECT_EQ(2u, logs.UndoVans().size());
    ASSERT_TRUE(Undo());
    EXPECT_EQ("", tov::DiffDumps(between, NewState()));
    ASSERT_TRUE(Undo());
    EXPECT_EQ("", tov::DiffDumps(before, NewState()));
    EXPECT_TRUE(logs.UndoVans().empty());
    EXPECT_EQ(0u, boxes.Count()) << boxes.LastText();
}

class SpecialCopies : public MigrationFixture {
protected:
    void SetUp() override { DeleteRunValue(); }
    void TearDown() override { DeleteRunValue(); }
    // A start-up record of the start-up manager below the old key.
    void StartupRecord(const char *item, DWORD flags)
    {
        const std::string record = oldKey + "\\" ORBELIN_RECORDS_KEY "\\" ORBELIN_SOURCE_RUN "\\" + item;
        SetString(record, ORBELIN_VALUE_COMMAND_LINE, std::string(item) + ".exe");
        SetDword(record, ORBELIN_VALUE_FLAGS, flags);
    }
    std::string NewFlags(const char *item)
    {
        return tov::ReadValueText(HKEY_CURRENT_USER, newSub + "\\" ORBELIN_RECORDS_KEY "\\" ORBELIN_SOURCE_RUN "\\" + item,
                                  ORBELIN_VALUE_FLAGS);
    }
    static std::string Dword(DWORD value) { return std::string(reinterpret_cast<const char *>(&value), 4); }
};

TEST_F(SpecialCopies, IniFilesShortcutsAndStartupEntries)
{
    // An INI file the new computer has is merged key by key; one it lacks is copied.
    Write(oldC + "\\app.ini", "[Settings]\r\nA=1\r\nB=2\r\n[Extra]\r\nX=4\r\n");
    Write(newC + "\\app.ini", "[Settings]\r\nA=new\r\nC=3\r\n");
    // Read-only on the old computer: so is the merge's temporary file.
    SetFileAttributesA((oldC + "\\app.ini").c_str(), FILE_ATTRIBUTE_READONLY);
    Write(oldC + "\\other.ini", "[S]\r\nPath=" + oldD + "\\data.bin\r\n");
    // A shortcut to a file on the drive that moves.
    Write(oldD + "\\data.bin", "data");
    MakeShortcut(oldC + "\\link.lnk", oldD + "\\data.bin");
    // Start-up entries: enabled, enabled and marked, disabled.
    StartupRecord("One", 1);
    StartupRecord("Three", 3);
    StartupRecord("Zero", 0x0100);
    const std::string before = NewState();
    const int tempFiles = TempIniFiles();

    ASSERT_TRUE(Fill()) << boxes.LastText();
    ASSERT_TRUE(Unload()) << boxes.LastText();
    EXPECT_EQ(0u, boxes.Count()) << boxes.LastText();
    char value[64];
    const std::string ini = newC + "\\app.ini";
    GetPrivateProfileStringA("Settings", "A", "", value, sizeof value, ini.c_str());
    EXPECT_STREQ("new", value);
    GetPrivateProfileStringA("Settings", "B", "", value, sizeof value, ini.c_str());
    EXPECT_STREQ("2", value);
    GetPrivateProfileStringA("Settings", "C", "", value, sizeof value, ini.c_str());
    EXPECT_STREQ("3", value);
    GetPrivateProfileStringA("Extra", "X", "", value, sizeof value, ini.c_str());
    EXPECT_STREQ("4", value);
    EXPECT_EQ(tempFiles, TempIniFiles()) << "the merge's temporary file stays";
    // The copied INI file names the file where it went.
    EXPECT_EQ("[S]\r\nPath=" + newC + "\\Drive_D\\data.bin\r\n", Read(newC + "\\other.ini"));
    EXPECT_EQ(newC + "\\Drive_D\\data.bin", ShortcutTarget(newC + "\\link.lnk"));
    EXPECT_EQ(Dword(2), NewFlags("One"));
    EXPECT_EQ(Dword(2), NewFlags("Three"));
    EXPECT_EQ(Dword(0x0100), NewFlags("Zero"));
    EXPECT_EQ("\"C:\\Program Files\\Tovanel\\Orbelin\\Orbelin.exe\" /Startup", RunValue());

    ASSERT_TRUE(Undo()) << boxes.LastText();
    EXPECT_EQ("", tov::DiffDumps(before, NewState()));
    EXPECT_EQ("(none)", RunValue());
}

TEST_F(SpecialCopies, ARunValueOfItsOwnStaysAndTheUndoKeepsIt)
{
    StartupRecord("One", 1);
    const std::string mine = "C:\\Elsewhere\\Orbelin.exe /Startup";
    SHSetValueA(HKEY_LOCAL_MACHINE, kRunKey, ORBELIN_AUTOSTART_VALUE, REG_SZ, mine.c_str(),
                static_cast<DWORD>(mine.size() + 1));
    ASSERT_TRUE(Fill());
    ASSERT_TRUE(Unload());
    EXPECT_EQ(mine, RunValue());
    ASSERT_TRUE(Undo());
    EXPECT_EQ(mine, RunValue());
}

TEST_F(SpecialCopies, WordPadAndInstalledComponents)
{
    CopySpecially(TREETYPE_REGISTRY, ".doc", 2);
    CopySpecially(TREETYPE_REGISTRY, "IsInstalled", 3);
    // The user's own association stays; WordPad's own (in any case) goes.
    SetString(oldKey + "\\Mine", ".doc", "Word.Document.8");
    SetString(newKey + "\\Mine", ".doc", "MyEditor.Document");
    SetString(oldKey + "\\Pad", ".doc", "Word.Document.8");
    SetString(newKey + "\\Pad", ".doc", "WORDPAD.Document.1");
    // An installed component of 0 is answered for good in its key.
    SetDword(oldKey + "\\Zero", "IsInstalled", 0);
    RegCloseKey(CreateKey(newSub + "\\Zero"));
    SetDword(oldKey + "\\One", "IsInstalled", 1);
    // A value shorter than a 32-bit word is no 0, whatever the buffer held.
    SetBinary(oldKey + "\\Short", "A", std::string(8, '\0'));
    SetBinary(oldKey + "\\Short", "IsInstalled", std::string(2, '\0'));
    const std::string before = NewState();
    ASSERT_TRUE(Fill());
    ASSERT_TRUE(Unload()) << boxes.LastText();
    EXPECT_EQ("MyEditor.Document", tov::ReadValueText(HKEY_CURRENT_USER, newSub + "\\Mine", ".doc"));
    EXPECT_EQ("Word.Document.8", tov::ReadValueText(HKEY_CURRENT_USER, newSub + "\\Pad", ".doc"));
    EXPECT_EQ(Dword(0), tov::ReadValueText(HKEY_CURRENT_USER, newSub + "\\Zero", "IsInstalled"));
    // In the target branch's key, not in a fixed root's.
    EXPECT_EQ(Dword(2), tov::ReadValueText(HKEY_CURRENT_USER, newSub + "\\Zero", "DontAsk"));
    EXPECT_EQ("(none)", tov::ReadValueText(HKEY_CURRENT_USER, newSub + "\\One", "DontAsk"));
    EXPECT_EQ("(none)", tov::ReadValueText(HKEY_CURRENT_USER, newSub + "\\Short", "DontAsk"));
    ASSERT_TRUE(Undo());
    // That answer is not undone; everything else is.
    EXPECT_EQ("+ Zero|DontAsk 4 02000000\n", tov::DiffDumps(before, NewState()));
    EXPECT_EQ(0u, boxes.Count()) << boxes.LastText();
}

// The old computer's screen saver, carried in the van, is applied when a
// rule saw its setting; the undo puts back this computer's.
TEST_F(SpecialCopies, TheScreenSaver)
{
    struct Saver {
        Saver() { GetPrivateProfileStringA("Boot", "scrnsave.exe", "", saved, sizeof saved, "SYSTEM.INI"); }
        ~Saver() { WritePrivateProfileStringA("Boot", "scrnsave.exe", saved[0] ? saved : nullptr, "SYSTEM.INI"); }
        static void Set(const char *value) { WritePrivateProfileStringA("Boot", "scrnsave.exe", value, "SYSTEM.INI"); }
        static std::string Get()
        {
            char value[MAX_PATH] = "";
            GetPrivateProfileStringA("Boot", "scrnsave.exe", "", value, sizeof value, "SYSTEM.INI");
            return value;
        }
        char saved[MAX_PATH] = "";
    } saver;
    CopySpecially(TREETYPE_REGISTRY, "scrnsave.exe", 4);
    SetString(oldKey + "\\Desktop", "scrnsave.exe", "C:\\old.scr");
    Saver::Set("C:\\old.scr");
    ASSERT_TRUE(Fill());
    Saver::Set("C:\\new.scr");
    const std::string before = NewState();
    ASSERT_TRUE(Unload()) << boxes.LastText();
    EXPECT_EQ("C:\\old.scr", Saver::Get());
    // The value itself is not written.
    EXPECT_EQ("(none)", tov::ReadValueText(HKEY_CURRENT_USER, newSub + "\\Desktop", "scrnsave.exe"));
    ASSERT_TRUE(Undo()) << boxes.LastText();
    EXPECT_EQ("C:\\new.scr", Saver::Get());
    EXPECT_EQ("", tov::DiffDumps(before, NewState()));
}

} // namespace
