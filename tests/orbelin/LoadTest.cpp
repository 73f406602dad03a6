// Loading a Run-key source: records merged with the live entries, what a
// record must hold to count, and the lock list.
#include "tests/orbelin/OrbelinFixture.h"

#include "orbelin/OrbelinRecords.h"

using namespace orbtest;

namespace {

const char kRun[] = ORBELIN_SOURCE_RUN;
const HKEY kUser = HKEY_CURRENT_USER;

enum Live { kAbsent, kSame, kDifferent, kCaseOnly };
// Marks a case without a record; no row uses this value as real flags.
const DWORD kNoRecord = 0xFFFFFFFF;

} // namespace

// Every record state against every state of the live entry. The record is
// "Foo" with "C:\App\foo.exe"; the live entry is absent, the same, another
// command line, or the same in other letter case ("FOO", "c:\app\FOO.EXE").
TEST_F(OrbelinTest, LoadMergesRecordsWithLiveEntries)
{
    // Bit 1 in the record says the entry was enabled. If it is set and the live entry is gone,
    // item and record are dropped; if it is clear and there is a live entry, it becomes set. Bit 2
    // lasts only while record and live entry agree: 2 stays with no entry, 3 stays with the same
    // one, and otherwise the result is 1. A difference in letter case alone counts as the same:
    // with bit 1 set the record's spelling stays, with it clear the live spelling is taken.
    struct Case {
        DWORD recordFlags;
        Live live;
        bool listed;
        const char *name;        // the item's
        DWORD flags;             // the item's, and the record's after the load
        const char *commandLine; // the item's, and the record's
        const char *description; // the record's after the load
    } cases[] = {
        {kNoRecord, kAbsent, false, nullptr, 0, nullptr, nullptr},
        {kNoRecord, kSame, true, "Foo", 1, "C:\\App\\foo.exe", "Foo"},
        {kNoRecord, kDifferent, true, "Foo", 1, "C:\\App\\foo.exe /new", "Foo"},
        {kNoRecord, kCaseOnly, true, "FOO", 1, "c:\\app\\FOO.EXE", "FOO"},
        {0, kAbsent, true, "Foo", 0, "C:\\App\\foo.exe", "Foo Tool"},
        {0, kSame, true, "Foo", 1, "C:\\App\\foo.exe", "Foo Tool"},
        {0, kDifferent, true, "Foo", 1, "C:\\App\\foo.exe /new", "Foo Tool"},
        {0, kCaseOnly, true, "FOO", 1, "c:\\app\\FOO.EXE", "Foo Tool"},
        {1, kAbsent, false, nullptr, 0, nullptr, nullptr},
        {1, kSame, true, "Foo", 1, "C:\\App\\foo.exe", "Foo Tool"},
        {1, kDifferent, true, "Foo", 1, "C:\\App\\foo.exe /new", "Foo Tool"},
        {1, kCaseOnly, true, "Foo", 1, "C:\\App\\foo.exe", "Foo Tool"},
        {2, kAbsent, true, "Foo", 2, "C:\\App\\foo.exe", "Foo Tool"},
        {2, kSame, true, "Foo", 1, "C:\\App\\foo.exe", "Foo Tool"},
        {2, kDifferent, true, "Foo", 1, "C:\\App\\foo.exe /new", "Foo Tool"},
        {2, kCaseOnly, true, "FOO", 1, "c:\\app\\FOO.EXE", "Foo Tool"},
        {3, kAbsent, false, nullptr, 0, nullptr, nullptr},
        {3, kSame, true, "Foo", 3, "C:\\App\\foo.exe", "Foo Tool"},
        {3, kDifferent, true, "Foo", 1, "C:\\App\\foo.exe /new", "Foo Tool"},
        {3, kCaseOnly, true, "Foo", 3, "C:\\App\\foo.exe", "Foo Tool"},
    };
    for (const Case &c : cases) {
        // The numbers are those of the table and of the Live enum; a case without a record prints
        // as -1.
        std::string what = "record " + std::to_string(static_cast<int>(c.recordFlags)) + ", live " +
                           std::to_string(static_cast<int>(c.live));
        // Each case gets its own SetUp and TearDown, so that it starts from the fixture's state
        // and not from what the case before it wrote.
        SetUp();
        if (c.recordFlags != kNoRecord)
            WriteRecord(kUser, kRun, "Foo", "C:\\App\\foo.exe", "Foo Tool", c.recordFlags);
        if (c.live == kSame)
            SetLive(kUser, kRun, "Foo", "C:\\App\\foo.exe");
        else if (c.live == kDifferent)
            SetLive(kUser, kRun, "Foo", "C:\\App\\foo.exe /new");
        else if (c.live == kCaseOnly)
            SetLive(kUser, kRun, "FOO", "c:\\app\\FOO.EXE");

        auto source = Loaded(UserRun());
        // Registry key names ignore case, so this also finds a record now spelled "FOO".
        Record record = ReadRecord(kUser, kRun, "Foo");
        if (!c.listed) {
            EXPECT_EQ(0u, source->GetItems().size()) << what;
            // Dropping an item at the load deletes its record as well; it is not merely hidden.
            EXPECT_FALSE(record.exists) << what;
        } else {
            ASSERT_EQ(1u, source->GetItems().size()) << what;
            CStartupItem *item = source->GetItems()[0];
            EXPECT_STREQ(c.name, item->GetName()) << what;
            EXPECT_EQ(c.flags, item->GetFlags()) << what;
            EXPECT_EQ(c.live != kAbsent, !!item->IsActive()) << what;
            EXPECT_STREQ(c.commandLine, item->GetCommandLine()) << what;
            // The load has already written its changes to the record, so the item has nothing left
            // for Apply.
            EXPECT_FALSE(item->IsDirty()) << what;
            EXPECT_FALSE(item->NeedsApply()) << what;
            ASSERT_TRUE(record.exists) << what;
            EXPECT_EQ(c.flags, record.flags) << what;
            EXPECT_EQ(c.commandLine, record.commandLine) << what;
            EXPECT_EQ(c.description, record.description) << what;
            // The description survives a changed command line: a record's "Foo Tool" stays even
            // where "/new" was added.
            EXPECT_STREQ(c.description, item->GetDescription()) << what;
        }
        TearDown();
    }
}

// A record's values count only in their own form; anything else reads as
// absent (texts unknown, Flags 0: the item wants to be disabled). Each
// record is "Foo", "cmd.exe", "Tool", Flags 0, with one value replaced.
TEST_F(OrbelinTest, RecordValuesCountOnlyInTheirOwnForm)
{
    // The length is given because the text would otherwise end at its first zero. These are the
    // four bytes of the DWORD 1, lowest byte first.
    const std::string one("\1\0\0\0", 4);
    // Size matters for a text only when it is 0, which makes it unknown; a missing final zero is
    // accepted, and an inner one ends the text, so "ab\0cd\0" reads as "ab". Flags need the type
    // REG_DWORD and exactly 4 bytes. Unfamiliar bits are kept: the bytes 10 00 00 80 read as
    // 0x80000010.
    struct Case {
        const char *what;
        const char *value;
        std::string data;
        DWORD type;
        bool commandKnown;
        const char *commandLine;
        DWORD flags;
    } cases[] = {
        {"as written", nullptr, "", 0, true, "cmd.exe", 0},
        {"command line REG_EXPAND_SZ", ORBELIN_VALUE_COMMAND_LINE, std::string("x.exe\0", 6), REG_EXPAND_SZ, false,
         "", 0},
        {"command line of size 0", ORBELIN_VALUE_COMMAND_LINE, "", REG_SZ, false, "", 0},
        {"command line without its zero", ORBELIN_VALUE_COMMAND_LINE, "abc", REG_SZ, true, "abc", 0},
        {"command line with an inner zero", ORBELIN_VALUE_COMMAND_LINE, std::string("ab\0cd\0", 6), REG_SZ, true,
         "ab", 0},
        {"Flags 1 as REG_BINARY", ORBELIN_VALUE_FLAGS, one, REG_BINARY, true, "cmd.exe", 0},
        {"Flags 1 as REG_DWORD of 2 bytes", ORBELIN_VALUE_FLAGS, std::string("\1\0", 2), REG_DWORD, true, "cmd.exe",
         0},
        {"Flags 1 as REG_DWORD of 8 bytes", ORBELIN_VALUE_FLAGS, one + one, REG_DWORD, true, "cmd.exe", 0},
        {"Flags with other bits", ORBELIN_VALUE_FLAGS, std::string("\x10\0\0\x80", 4), REG_DWORD, true, "cmd.exe",
         0x80000010},
    };
    for (const Case &c : cases) {
        SetUp();
        WriteRecord(kUser, kRun, "Foo", "cmd.exe", "Tool", 0);
        // A null value name leaves the record as written, which makes the first case the baseline.
        if (c.value)
            WriteRecordText(kUser, kRun, "Foo", c.value, c.data, c.type);
        auto source = Loaded(UserRun());
        CStartupItem *item = source->FindItem("Foo");
        // Also proves the rows with a malformed Flags 1. There is no live entry, so had that 1
        // counted, the item would have been dropped and not found.
        ASSERT_NE(nullptr, item) << c.what;
        EXPECT_EQ(c.commandKnown, !!item->IsCommandLineKnown()) << c.what;
        // An unknown command line reads as empty text; IsCommandLineKnown tells it from a known
        // one.
        EXPECT_STREQ(c.commandLine, item->GetCommandLine()) << c.what;
        EXPECT_STREQ("Tool", item->GetDescription()) << c.what;
        EXPECT_EQ(c.flags, item->GetFlags()) << c.what;
        EXPECT_FALSE(item->IsActive()) << c.what;
        TearDown();
    }
}

TEST_F(OrbelinTest, RecordWithoutDescriptionTakesTheNameAndIsRewritten)
{
    WriteRecord(kUser, kRun, "Foo", "nothing-here.exe", nullptr, 0);
    // A list of strings is not the form of a description, so it reads as absent. The command line
    // leads to no file with a version resource either, which leaves the name.
    WriteRecordText(kUser, kRun, "Foo", ORBELIN_VALUE_DESCRIPTION, std::string("a\0b\0", 4), REG_MULTI_SZ);
    auto source = Loaded(UserRun());
    CStartupItem *item = source->FindItem("foo");
    ASSERT_NE(nullptr, item);
    EXPECT_STREQ("Foo", item->GetDescription());
    // The name taken as a substitute counts as known from then on and replaces the malformed value
    // in the record.
    EXPECT_TRUE(item->IsDescriptionKnown());
    Record record = ReadRecord(kUser, kRun, "Foo");
    EXPECT_EQ("Foo", record.description);
    EXPECT_EQ(0u, record.flags);
    EXPECT_EQ("nothing-here.exe", record.commandLine);
}

TEST_F(OrbelinTest, OnlyStringRunValuesAreEntries)
{
    SetLive(kUser, kRun, "Plain", "plain.exe");
    // Skipped for its type alone, although the command line would be usable once expanded.
    SetLive(kUser, kRun, "Expand", "%WINDIR%\\x.exe", REG_EXPAND_SZ);
    SetLive(kUser, kRun, "Multi", "m.exe", REG_MULTI_SZ);
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(kUser, LiveKeyPath(kRun).c_str(), 0, KEY_SET_VALUE, &key));
    DWORD number = 7;
    RegSetValueExA(key, "Number", 0, REG_DWORD, reinterpret_cast<BYTE *>(&number), sizeof number);
    // The right type but size 0, without even a final zero, so it holds no string and is not an
    // entry.
    RegSetValueExA(key, "Empty", 0, REG_SZ, reinterpret_cast<const BYTE *>(""), 0);
    RegCloseKey(key);

    auto source = Loaded(UserRun());
    ASSERT_EQ(1u, source->GetItems().size());
    EXPECT_STREQ("Plain", source->GetItems()[0]->GetName());
    EXPECT_TRUE(ReadRecord(kUser, kRun, "Plain").exists);
    // A value that is passed over gets no record either.
    EXPECT_FALSE(ReadRecord(kUser, kRun, "Expand").exists);
}

TEST_F(OrbelinTest, LoadOrderIsRecordsThenNewLiveEntries)
{
    // N has both a record and a live entry, and must appear once, at its record's place. The names
    // are written out of order, so the result cannot come from the order of writing.
    WriteRecord(kUser, kRun, "N", "n.exe", "N", 1);
    WriteRecord(kUser, kRun, "M", "m.exe", "M", 0);
    SetLive(kUser, kRun, "Z", "z.exe");
    SetLive(kUser, kRun, "N", "n.exe");
    SetLive(kUser, kRun, "A", "a.exe");
    auto source = Loaded(UserRun());
    std::vector<std::string> names;
    for (CStartupItem *item : source->GetItems())
        names.push_back(static_cast<LPCSTR>(item->GetName()));
    // The records in the order of their subkeys, then the new live entries
    // in the order the key lists them (Wine lists both sorted by name).
    EXPECT_EQ((std::vector<std::string>{"M", "N", "A", "Z"}), names);
}

TEST_F(OrbelinTest, LockListLinesLockWholeNamesOfTheirOwnSource)
{
    // A section is headed by the source's display name and " - Locked". Each line below is one
    // whole name, compared without regard to case: "Pair=Value" is not split at the sign, so
    // "Pair" stays unlocked. The repeated name does no harm.
    WriteLockList("[User Run - Locked]\r\n"
                  "locked one\r\n"
                  "Pair=Value\r\n"
                  "LOCKED ONE\r\n"
                  "[Machine Run - Locked]\r\n"
                  "Other\r\n");
    const char *names[] = {"Locked One", "Pair=Value", "Pair", "Other"};
    for (const char *name : names)
        SetLive(kUser, kRun, name, "x.exe");
    auto source = Loaded(UserRun());
    // The section heading above depends on this name; if it changed, the lock checks would fail
    // for that reason.
    ASSERT_STREQ("User Run", source->GetDisplayName());
    struct Case {
        const char *name;
        bool locked;
    } cases[] = {{"Locked One", true}, {"Pair=Value", true}, {"Pair", false}, {"Other", false}};
    for (const Case &c : cases) {
        CStartupItem *item = source->FindItem(c.name);
        ASSERT_NE(nullptr, item) << c.name;
        EXPECT_EQ(c.locked, !!item->IsLocked()) << c.name;
    }

    // The same name as in the user's source, but here under the heading that lists it, so it is
    // locked.
    SetLive(HKEY_LOCAL_MACHINE, kRun, "Other", "x.exe");
    auto machine = Loaded(MachineRun());
    ASSERT_NE(nullptr, machine->FindItem("Other"));
    EXPECT_TRUE(machine->FindItem("Other")->IsLocked());
}

TEST_F(OrbelinTest, NoLockListLocksNothing)
{
    // A name that the test above locks, this time with no list written: the load must still
    // succeed and leave it unlocked.
    SetLive(kUser, kRun, "Locked One", "x.exe");
    auto source = Loaded(UserRun());
    ASSERT_EQ(1u, source->GetItems().size());
    EXPECT_FALSE(source->GetItems()[0]->IsLocked());
}
