// Migrations through the real servers on one test computer: an old
// computer of folders and keys filled into a van, unloaded onto a new
// computer of other folders and keys, every item compared, then undone and
// compared byte for byte with the state before the unload.
#include "tests/engine/tasks/MigrationFixture.h"

#include "engine/rules/RulesRes.h"

#include "tests/support/StateDump.h"

#include <gtest/gtest.h>

namespace {

using livetest::MigrationFixture;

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

} // namespace
