// What a migration does with faults: items the old computer could not
// read, vans changed on the way, unloads refused before they began, undo
// vans cut short, stopped fills and unloads, failed INI merges.
#include "tests/engine/tasks/MigrationFixture.h"

#include "engine/tasks/ChangeList.h"
#include "engine/tasks/MergeIniTask.h"
#include "engine/tasks/TaskItemRoot.h"

#include "engine/archive/CompressFile.h"
#include "engine/journal/ChangeExecContext.h"
#include "engine/snapshot/IniTreeType.h"

#include "engine/tasks/services/ProgressScope.h"

#include "orbelin/OrbelinRecords.h"
#include "tests/support/StateDump.h"
#include "tests/support/StoppingProgress.h"

#include <gtest/gtest.h>
#include <shlwapi.h>

namespace {

using livetest::MigrationFixture;

const char kRunKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";

std::string RunValue()
{
    return tov::ReadValueText(HKEY_LOCAL_MACHINE, kRunKey, ORBELIN_AUTOSTART_VALUE);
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

class Mends : public MigrationFixture {
protected:
    void SetUp() override { SHDeleteValueA(HKEY_LOCAL_MACHINE, kRunKey, ORBELIN_AUTOSTART_VALUE); }
    void TearDown() override { SHDeleteValueA(HKEY_LOCAL_MACHINE, kRunKey, ORBELIN_AUTOSTART_VALUE); }
    void StartupRecord()
    {
        const std::string record = oldKey + "\\" ORBELIN_RECORDS_KEY "\\" ORBELIN_SOURCE_RUN "\\Tool";
        SetDword(record, ORBELIN_VALUE_FLAGS, 1);
    }
    std::string plain = dir / "plain.qdv";
};

TEST_F(Mends, ItemsTheOldComputerCouldNotReadFailHereToo)
{
    Write(oldC + "\\dir\\locked.txt", "locked");
    Write(oldC + "\\dir\\free.txt", "free");
    HANDLE lock = CreateFileA((oldC + "\\dir\\locked.txt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, lock);
    const BOOL filled = Fill();
    CloseHandle(lock);
    ASSERT_TRUE(filled) << boxes.LastText();
    EXPECT_EQ(1u, fill->GetContext().GetFailed());
    fill->ShowResult();
    EXPECT_EQ(1u, prompts.Count("FailureList 155"));

    ASSERT_TRUE(Unload()) << boxes.LastText();
    EXPECT_EQ("free", Read(newC + "\\dir\\free.txt"));
    EXPECT_FALSE(tov::FileExists(newC + "\\dir\\locked.txt"));
    // The failure list of the new computer shows it as well.
    EXPECT_EQ(1u, unload->GetContext().GetFailed());
    unload->ReportUnloadResult();
    EXPECT_EQ(1u, prompts.Count("FailureList 157"));
    EXPECT_EQ(1u, prompts.Count("UnloadNotice"));
    EXPECT_EQ(1u, prompts.Count("AskReboot"));
}

TEST_F(Mends, WhileTheWizardRunsOnlyTheFailureListShows)
{
    Write(oldC + "\\dir\\a.txt", "a");
    prompts.wizardRunning = TRUE;
    ASSERT_TRUE(Fill());
    ASSERT_TRUE(Unload());
    prompts.prompts.clear();
    unload->ReportUnloadResult();
    fill->ShowResult();
    EXPECT_TRUE(prompts.prompts.empty()) << prompts.prompts[0];
    EXPECT_EQ(0u, boxes.Count()) << boxes.LastText();
    // A failure still shows its list.
    unload->GetContext().Report(*unload->GetItemRoot(0)->GetJournal(0)->GetChanges()[0], FALSE);
    unload->GetItemRoot(0)->GetJournal(0)->GetChanges()[0]->SetFlags(0);
    unload->GetContext().Report(*unload->GetItemRoot(0)->GetJournal(0)->GetChanges()[0], FALSE);
    unload->ReportUnloadResult();
    EXPECT_EQ(std::vector<std::string>{"FailureList 157"}, prompts.prompts);
}

// A van changed on the way: every change of a path that would leave the
// target branch fails that item alone; a value longer than its writer can
// make, or a settings block longer than a screen saver, stops the unload.
TEST_F(Mends, ChangedVans)
{
    Write(oldC + "\\zz\\QQ", "leaf");
    Write(newC + "\\zz\\kept.txt", "here");
    SetString(oldKey + "\\K_K", "v", "x");
    SetString(oldKey + "\\Long", "Text", std::string(300, 'V'));
    ASSERT_TRUE(FillPlain(plain)) << boxes.LastText();
    std::string original;
    ASSERT_TRUE(tov::ReadFileBytes(plain, &original));
    const std::string before = NewState();
    const std::string outside = tov::DumpFolder(dir / "new");

    const struct {
        const char *what;
        std::string from, to;
        BOOL result;
        size_t failed;
    } rows[] = {
        {"a name of \"..\"", std::string("\x00\x02QQ", 4), std::string("\x00\x02..", 4), TRUE, 1},
        {"a name with a drive", std::string("\x00\x02QQ", 4), std::string("\x00\x02Q:", 4), TRUE, 1},
        {"a name with a slash", std::string("\x00\x02QQ", 4), std::string("\x00\x02/Q", 4), TRUE, 1},
        {"a parent path of \"..\"", std::string("\x02zz\x00", 4), std::string("\x02..\x00", 4), TRUE, 1},
        // Registry names travel converted: one text segment.
        {"a key name with a backslash", std::string("\x01\x05\x00K_K\x00", 7), std::string("\x01\x05\x00K\\K\x00", 7),
         TRUE, 2},
        {"a converted value of 65535 bytes", std::string("\x01\xFE\x2F\x01\x01\x00VV", 8),
         std::string("\x01\xFE\xFF\xFF\x01\x00VV", 8), FALSE, 0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(tov::WriteFileBytes(plain, original));
        Patch(plain, row.from, row.to);
        boxes.Clear();
        EXPECT_EQ(row.result, Unload(plain));
        if (row.result) {
            EXPECT_EQ(0u, boxes.Count()) << boxes.LastText();
            EXPECT_EQ(row.failed, unload->GetContext().GetFailed());
            EXPECT_EQ("(missing)", Read(dir / "new\\QQ"));
        } else {
            EXPECT_EQ("Unload Moving Van failed", boxes.LastText());
        }
        // Nothing lies beside the target branches.
        EXPECT_EQ(std::vector<std::string>{"C"}, tov::ListFolder(dir / "new"));
        EXPECT_FALSE(tov::KeyExists(HKEY_CURRENT_USER, newSub + "\\K"));
        EXPECT_TRUE(Undo()) << boxes.LastText();
        EXPECT_EQ("", tov::DiffDumps(before, NewState()));
    }
}

TEST_F(Mends, ASettingsBlockLongerThanAScreenSaverStopsTheUnloadBeforeTheRunValue)
{
    StartupRecord();
    ASSERT_TRUE(FillPlain(plain));
    std::string bytes;
    ASSERT_TRUE(tov::ReadFileBytes(plain, &bytes));
    BYTE saver[CChangeExecContext::kBufferSize];
    DWORD length = sizeof saver;
    ASSERT_TRUE(CIniTreeType::GetScreenSaver(saver, length));
    ASSERT_LT(length, 253u);
    const std::string tail = std::string(1, '\0') + std::string(1, static_cast<char>(length)) +
                             std::string(reinterpret_cast<const char *>(saver), length) + std::string(1, '\0');
    ASSERT_EQ(tail, bytes.substr(bytes.size() - tail.size()));
    // 300 bytes: no writer makes a block that long.
    bytes.replace(bytes.size() - tail.size(), tail.size(),
                  std::string("\x00\xFE\x2C\x01", 4) + std::string(300, 'S') + std::string(1, '\0'));
    ASSERT_TRUE(tov::WriteFileBytes(plain, bytes));
    EXPECT_FALSE(Unload(plain));
    EXPECT_EQ("Unload Moving Van failed", boxes.LastText());
    // The record arrived disabled, but the unload did not end well: no Run value.
    EXPECT_EQ("(none)", RunValue());
    ASSERT_TRUE(Undo());
    EXPECT_EQ("(none)", RunValue());
}

TEST_F(Mends, AnUnloadRefusedBeforeItBeganLeavesTheRingAsItWas)
{
    Write(oldC + "\\dir\\a.txt", "a");
    ASSERT_TRUE(Fill());
    // A full ring of nine undo vans.
    for (int i = 0; i < 9; ++i)
        Write(logs.Folder() + "\\Undo" + std::to_string(i) + ".qdv", "van " + std::to_string(i));
    logs.Ring().Scan();
    const std::vector<std::string> ring = logs.UndoVans();
    ASSERT_EQ(9u, ring.size());
    // This computer is another one now.
    std::unique_ptr<CMachine> other(new CMachine);
    other->m_identity = {0x12345678, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
    other->m_strComputerName = "OTHER";
    project.thisMachine = other.get();
    EXPECT_FALSE(Unload());
    project.thisMachine = oldPc;
    EXPECT_EQ(1u, prompts.Count("WrongComputer 228"));
    EXPECT_EQ(ring, logs.UndoVans());
    EXPECT_EQ("van 0", Read(logs.Folder() + "\\Undo0.qdv"));
    EXPECT_FALSE(tov::FileExists(logs.Folder() + "\\Unload.qdj"));
    EXPECT_EQ("(missing)", Read(newC + "\\dir\\a.txt"));

    // Once the checks pass, the oldest van goes for the new one.
    ASSERT_TRUE(Unload());
    EXPECT_FALSE(tov::FileExists(logs.Folder() + "\\Undo0.qdv"));
    EXPECT_TRUE(tov::FileExists(logs.Folder() + "\\Undo9.qdv"));
    EXPECT_EQ(9u, logs.UndoVans().size());
}

TEST_F(Mends, AnUndoOfAnotherComputerGoesOnOnlyWhenTheUserSays)
{
    Write(oldC + "\\dir\\a.txt", "a");
    ASSERT_TRUE(Fill());
    ASSERT_TRUE(Unload());
    std::unique_ptr<CMachine> other(new CMachine);
    other->m_strComputerName = "OTHER";
    project.thisMachine = other.get();
    EXPECT_FALSE(Undo());
    EXPECT_EQ(1u, prompts.Count("WrongComputer 229"));
    EXPECT_EQ("a", Read(newC + "\\dir\\a.txt"));
    EXPECT_EQ(1u, logs.UndoVans().size());
    prompts.continueOnWrongComputer = TRUE;
    EXPECT_TRUE(Undo());
    project.thisMachine = oldPc;
    EXPECT_EQ("(missing)", Read(newC + "\\dir\\a.txt"));
    EXPECT_TRUE(logs.UndoVans().empty());
}

TEST_F(Mends, AnUndoVanCutInsideARecordIsUndoneAsFarAsItGoes)
{
    // Files the new computer has: the undo van holds their old content.
    for (int i = 0; i < 20; ++i) {
        Write(oldC + "\\dir\\f" + std::to_string(100 + i) + ".bin", Mixed(20000, i));
        Write(newC + "\\dir\\f" + std::to_string(100 + i) + ".bin", Mixed(20000, 100 + i));
    }
    CopyPresentFile("f1*.bin");
    const std::string before = NewState();
    ASSERT_TRUE(Fill());
    ASSERT_TRUE(Unload());
    const std::vector<std::string> vans = logs.UndoVans();
    ASSERT_EQ(1u, vans.size());
    const std::string path = logs.Folder() + "\\" + vans[0];
    std::string bytes;
    ASSERT_TRUE(tov::ReadFileBytes(path, &bytes));
    ASSERT_TRUE(tov::WriteFileBytes(path, bytes.substr(0, bytes.size() * 3 / 5)));

    ASSERT_TRUE(Undo()) << boxes.LastText();
    EXPECT_EQ(1u, boxes.Count("End of file encountered!!!"));
    EXPECT_TRUE(logs.UndoVans().empty());
    // The first files were undone, the last were not.
    EXPECT_TRUE(Mixed(20000, 100) == Read(newC + "\\dir\\f100.bin"));
    EXPECT_TRUE(Mixed(20000, 19) == Read(newC + "\\dir\\f119.bin"));
}

// A compressed van whose data ends inside its journals: the unload fails with one message, the end of its file (not a
// second one saying that it failed), and what it did is undone.
TEST_F(Mends, AVanThatEndsEarlyFailsWithOneMessage)
{
    // Names more than data: the damage falls between or inside records.
    for (int i = 0; i < 300; ++i)
        Write(oldC + "\\dir\\file number " + std::to_string(i) + ".txt", "x");
    const std::string before = NewState();
    ASSERT_TRUE(Fill()) << boxes.LastText();
    std::string bytes;
    ASSERT_TRUE(tov::ReadFileBytes(van, &bytes));
    ASSERT_EQ(1, bytes[8]) << "compressed";
    // The van's content cut short, compressed again and followed by a
    // block of a type deflate does not have, which ends the data there.
    std::string content;
    {
        CMemFile *in = new CMemFile;
        in->Write(bytes.data() + 9, static_cast<UINT>(bytes.size() - 9));
        in->SeekToBegin();
        CCompressFile z(in, CCompressFile::modeInflate, 4096);
        char buf[4096];
        while (UINT n = z.Read(buf, sizeof buf))
            content.append(buf, n);
    }
    ASSERT_GT(content.size(), 1000u);
    {
        CMemFile *out = new CMemFile;
        CCompressFile z(out, CCompressFile::modeDeflate, 4096);
        z.Write(content.data(), static_cast<UINT>(content.size() * 3 / 5));
        z.Flush();
        std::string deflated(static_cast<size_t>(out->GetLength()), '\0');
        out->SeekToBegin();
        out->Read(&deflated[0], static_cast<UINT>(deflated.size()));
        bytes = bytes.substr(0, 9) + deflated + "\xFF\xFF\xFF\xFF";
    }
    ASSERT_TRUE(tov::WriteFileBytes(van, bytes));
    boxes.Clear();
    EXPECT_FALSE(Unload());
    EXPECT_EQ(1u, boxes.Count()) << boxes.LastText();
    EXPECT_EQ("End of file encountered!!!", boxes.LastText());
    ASSERT_TRUE(Undo()) << boxes.LastText();
    EXPECT_EQ("", tov::DiffDumps(before, NewState()));
}

TEST_F(Mends, AStoppedFillLeavesNoVan)
{
    for (int i = 0; i < 8; ++i)
        Write(oldC + "\\dir\\f" + std::to_string(i) + ".bin", Mixed(200000, i));
    const DWORD size = CArcHelper::GetMaxFileSize();
    ASSERT_TRUE(CArcHelper::SetMaxFileSize(65536));
    BOOL filled;
    {
        tov::StoppingProgress stop(20);
        filled = Fill();
    }
    CArcHelper::SetMaxFileSize(size);
    EXPECT_FALSE(filled);
    EXPECT_EQ(0u, boxes.Count()) << boxes.LastText();
    for (const std::string &name : tov::ListFolder(dir.Path()))
        EXPECT_EQ(std::string::npos, name.find("van")) << name;
    // Every journal was built: the fill journal is written.
    EXPECT_TRUE(tov::FileExists(logs.Folder() + "\\Fill.qdj"));
}

TEST_F(Mends, AStoppedUnloadIsUndone)
{
    for (int i = 0; i < 8; ++i)
        Write(oldC + "\\dir\\f" + std::to_string(i) + ".bin", Mixed(200000, i));
    Write(oldC + "\\over.txt", "old");
    Write(newC + "\\over.txt", "new");
    CopyPresentFile("over.txt");
    const std::string before = NewState();
    ASSERT_TRUE(Fill());
    BOOL unloaded;
    {
        tov::StoppingProgress stop(12);
        unloaded = Unload();
    }
    EXPECT_FALSE(unloaded);
    EXPECT_NE("", tov::DiffDumps(before, NewState()));
    ASSERT_EQ(1u, logs.UndoVans().size());
    ASSERT_TRUE(Undo()) << boxes.LastText();
    EXPECT_EQ("", tov::DiffDumps(before, NewState()));
}

TEST_F(Mends, AFailedMergeKeepsTheFileItMergesIntoAndLeavesNoTemporaryFile)
{
    Write(oldC + "\\app.ini", "[S]\r\nA=1\r\n" + std::string(2000, ';') + "\r\n");
    Write(newC + "\\app.ini", "[S]\r\nB=2\r\n");
    const int tempFiles = TempIniFiles();
    ASSERT_TRUE(FillPlain(plain));
    std::string original;
    ASSERT_TRUE(tov::ReadFileBytes(plain, &original));
    // A van that ends inside the file's data.
    const size_t at = original.find(std::string(100, ';'));
    ASSERT_NE(std::string::npos, at);
    ASSERT_TRUE(tov::WriteFileBytes(plain, original.substr(0, at + 500)));
    EXPECT_FALSE(Unload(plain));
    EXPECT_EQ(tempFiles, TempIniFiles());
    EXPECT_EQ("[S]\r\nB=2\r\n", Read(newC + "\\app.ini"));
    ASSERT_TRUE(tov::WriteFileBytes(plain, original));
    // The converted text's first segment of a kind no writer makes.
    Patch(plain, std::string("\x00\x00[S]", 5), std::string("\x00\x42[S]", 5));
    // Replayed without an undo van of its own (as an undo van is).
    std::string bytes;
    ASSERT_TRUE(tov::ReadFileBytes(plain, &bytes));
    Write(logs.Folder() + "\\Undo0.qdv", bytes);
    logs.Ring().Scan();
    EXPECT_FALSE(Undo());
    EXPECT_EQ("Unload Moving Van failed", boxes.LastText());
    EXPECT_EQ("[S]\r\nB=2\r\n", Read(newC + "\\app.ini"));
    EXPECT_EQ(tempFiles, TempIniFiles());
}

TEST_F(Mends, TheMergeRefusesATargetWhoseFolderIsAFile)
{
    // The INI server would read "cfg\app.ini" as section "app.ini" of "cfg".
    Write(newC + "\\cfg", "[app.ini]\r\nK=V\r\n");
    Write(dir / "source.ini", "[S]\r\nA=1\r\n");
    CRuleSetRef none = livetest::BuiltinRules({});
    CMergeIniTask merge;
    EXPECT_FALSE(merge.Init((dir / "source.ini").c_str(), (newC + "\\cfg\\app.ini").c_str(), "C: cfg\\app.ini",
                            none.GetRuleSet()));
    EXPECT_EQ("[app.ini]\r\nK=V\r\n", Read(newC + "\\cfg"));
    CMergeIniTask good;
    Write(newC + "\\target.ini", "[S]\r\nB=2\r\n");
    ASSERT_TRUE(good.Init((dir / "source.ini").c_str(), (newC + "\\target.ini").c_str(), "C: target.ini",
                          none.GetRuleSet()));
    CChangeExecContext ctx;
    ASSERT_TRUE(ctx.AllocateBuffer());
    CProgressScope scope("", nullptr, CProgressScope::modeNone);
    EXPECT_TRUE(good.Apply(ctx, scope));
    char value[16];
    GetPrivateProfileStringA("S", "A", "", value, sizeof value, (newC + "\\target.ini").c_str());
    EXPECT_STREQ("1", value);
}

} // namespace
