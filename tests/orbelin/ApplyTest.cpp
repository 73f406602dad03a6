// Applying the user's changes to a Run-key source, and what an apply does
// when a live step or a record write fails.
#include "tests/orbelin/OrbelinFixture.h"

#include <shlwapi.h>

#include "orbelin/OrbelinRecords.h"
#include "orbelin/StartupSourceTable.h"

using namespace orbtest;

namespace {

const char kRun[] = ORBELIN_SOURCE_RUN;
const char kServices[] = ORBELIN_SOURCE_RUN_SERVICES;
const HKEY kUser = HKEY_CURRENT_USER;

// Keeps the order of the source's list, which the tests compare too.
std::vector<std::string> Names(const CStartupSource &source)
{
    std::vector<std::string> names;
    for (CStartupItem *item : source.GetItems())
        names.push_back(static_cast<LPCSTR>(item->GetName()));
    return names;
}

// The source key made volatile: a record (a lasting subkey) cannot be
// created below it, while the key itself opens as usual.
void MakeSourceKeyVolatile(HKEY root, const char *keyName)
{
    // The key must go first: creating a key that exists just opens it, and the volatile option
    // would have no effect.
    SHDeleteKeyA(root, SourceKeyPath(keyName).c_str());
    HKEY parent, key;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(root, ORBELIN_RECORDS_KEY, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                             &parent, nullptr));
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(parent, keyName, 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS,
                                             nullptr, &key, nullptr));
    HKEY child;
    // Checks the premise of the tests that use this helper. If the registry accepted the subkey,
    // records could be written and those tests would prove nothing.
    ASSERT_NE(ERROR_SUCCESS, RegCreateKeyExA(key, "Probe", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &child, nullptr))
        << "a lasting key below a volatile one should be refused";
    RegCloseKey(key);
    RegCloseKey(parent);
}

DWORD SubkeyCount(HKEY root, const std::string &path)
{
    HKEY key;
    // Stays when the key can't be opened, so a missing key isn't mistaken for one without subkeys.
    DWORD count = 0xFFFFFFFF;
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return count;
    RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                     nullptr);
    RegCloseKey(key);
    return count;
}

} // namespace

// Apply takes items out of the list it walks. Once A is gone, B moves into its place, and a walk
// that simply stepped on would miss it.
TEST_F(OrbelinTest, RemovingTwoAdjacentItemsSkipsNeither)
{
    for (const char *name : {"A", "B", "C"})
        SetLive(kUser, kRun, name, std::string(name) + ".exe");
    auto source = Loaded(UserRun());
    ASSERT_EQ((std::vector<std::string>{"A", "B", "C"}), Names(*source));
    source->FindItem("A")->MarkForRemoval();
    source->FindItem("B")->MarkForRemoval();
    EXPECT_TRUE(source->Apply());
    EXPECT_EQ((std::vector<std::string>{"C"}), Names(*source));
    for (const char *name : {"A", "B"}) {
        EXPECT_FALSE(GetLive(kUser, kRun, name)) << name;
        EXPECT_FALSE(ReadRecord(kUser, kRun, name).exists) << name;
    }
    EXPECT_TRUE(GetLive(kUser, kRun, "C"));
    EXPECT_TRUE(ReadRecord(kUser, kRun, "C").exists);
    // A fresh load shows that the registry, and not just the list in memory, has lost A and B.
    EXPECT_EQ((std::vector<std::string>{"C"}), Names(*Loaded(UserRun())));
}

TEST_F(OrbelinTest, DisableThenEnableRoundTrip)
{
    SetLive(kUser, kRun, "Foo", "foo.exe /x");
    {
        auto source = Loaded(UserRun());
        CStartupItem *item = source->FindItem("Foo");
        ASSERT_NE(nullptr, item);
        // Only notes the wish; the registry and IsActive change in Apply.
        item->SetWantEnabled(FALSE);
        ASSERT_TRUE(item->NeedsApply());
        source->Apply();
        EXPECT_FALSE(item->IsActive());
        EXPECT_EQ(kStartupNoFailure, item->GetFailure());
        EXPECT_FALSE(item->NeedsApply());
    }
    EXPECT_FALSE(GetLive(kUser, kRun, "Foo"));
    Record record = ReadRecord(kUser, kRun, "Foo");
    // Bit 1 of the flags stands for enabled. With the live value deleted, this record holds the
    // only copy of the command line, which the second half of the test restores.
    EXPECT_EQ(0u, record.flags);
    EXPECT_EQ("foo.exe /x", record.commandLine);
    {
        auto source = Loaded(UserRun());
        // Names are found without regard to letter case, as the registry treats them.
        CStartupItem *item = source->FindItem("foo");
        ASSERT_NE(nullptr, item) << "a disabled entry is listed from its record";
        EXPECT_FALSE(item->IsWantEnabled());
        item->SetWantEnabled(TRUE);
        source->Apply();
        EXPECT_TRUE(item->IsActive());
        EXPECT_EQ(kStartupNoFailure, item->GetFailure());
    }
    std::string live;
    ASSERT_TRUE(GetLive(kUser, kRun, "Foo", &live));
    EXPECT_EQ("foo.exe /x", live);
    // Enabling keeps the record and sets its enabled bit again.
    EXPECT_EQ(1u, ReadRecord(kUser, kRun, "Foo").flags);
}

// A record that the migration disabled keeps its mark when enabled.
TEST_F(OrbelinTest, EnablingARecordTheMigrationDisabledKeepsItsMark)
{
    WriteRecord(HKEY_LOCAL_MACHINE, kRun, "Moved", "moved.exe", "Moved", kOrbelinFlagDisabledByMigration);
    auto source = Loaded(MachineRun());
    CStartupItem *item = source->FindItem("Moved");
    ASSERT_NE(nullptr, item);
    // The migration's mark is bit 2 and the enabled bit is 1, so the flags go from 2 to 3 on
    // enabling; a plain 1 would lose the mark.
    EXPECT_EQ(2u, item->GetFlags());
    EXPECT_EQ(2u, ReadRecord(HKEY_LOCAL_MACHINE, kRun, "Moved").flags) << "kept as it was while disabled";
    item->SetWantEnabled(TRUE);
    source->Apply();
    EXPECT_EQ(3u, ReadRecord(HKEY_LOCAL_MACHINE, kRun, "Moved").flags);
    EXPECT_TRUE(GetLive(HKEY_LOCAL_MACHINE, kRun, "Moved"));
    CStartupItem *again = Loaded(MachineRun())->FindItem("Moved");
    ASSERT_NE(nullptr, again);
    // Load meets a live value equal to the record here. Writing the record anew would set its
    // flags to 1.
    EXPECT_EQ(3u, ReadRecord(HKEY_LOCAL_MACHINE, kRun, "Moved").flags) << "an equal live entry keeps the record";
}

TEST_F(OrbelinTest, DescriptionChangeOfLetterCaseRewritesTheRecord)
{
    WriteRecord(kUser, kRun, "Foo", "foo.exe", "Foo Tool", 1);
    // The live value equals the record, so the item starts with nothing to apply.
    SetLive(kUser, kRun, "Foo", "foo.exe");
    auto source = Loaded(UserRun());
    CStartupItem *item = source->FindItem("Foo");
    ASSERT_NE(nullptr, item);
    EXPECT_FALSE(item->NeedsApply());
    // Differs from "Foo Tool" in letter case only. A comparison that ignores case would see no
    // change and never write it.
    item->SetDescription("foo tool");
    EXPECT_TRUE(item->NeedsApply());
    source->Apply();
    EXPECT_EQ("foo tool", ReadRecord(kUser, kRun, "Foo").description);
    EXPECT_FALSE(item->NeedsApply());
    EXPECT_TRUE(GetLive(kUser, kRun, "Foo"));
}

// Removing a disabled item touches no live value: one of its name that the
// load never listed is not the item's.
TEST_F(OrbelinTest, RemovingADisabledItemLeavesUnlistedLiveValues)
{
    WriteRecord(kUser, kRun, "Expand", "old.exe", "Old", 0);
    // Load doesn't list values of this type, so the item "Expand" comes from its record alone and
    // is inactive.
    SetLive(kUser, kRun, "Expand", "%WINDIR%\\new.exe", REG_EXPAND_SZ);
    WriteRecord(kUser, kRun, "Later", "later.exe", "Later", 0);
    auto source = Loaded(UserRun());
    ASSERT_EQ(2u, source->GetItems().size());
    // Set after the load, so the source knows nothing of it and still holds "Later" as disabled.
    SetLive(kUser, kRun, "Later", "later.exe /new");
    for (CStartupItem *item : source->GetItems()) {
        EXPECT_FALSE(item->IsActive());
        // Marking leaves the list alone, so it can be done while walking it; the items go in
        // Apply.
        item->MarkForRemoval();
    }
    source->Apply();
    EXPECT_EQ(0u, source->GetItems().size());
    EXPECT_FALSE(ReadRecord(kUser, kRun, "Expand").exists);
    EXPECT_FALSE(ReadRecord(kUser, kRun, "Later").exists);
    // Had Apply deleted live values by name alone, both of these would be gone.
    EXPECT_TRUE(GetLive(kUser, kRun, "Expand"));
    EXPECT_TRUE(GetLive(kUser, kRun, "Later"));
}

// The record is the only copy of a disabled entry: when it cannot be
// written, the entry stays live and the item enabled.
TEST_F(OrbelinTest, DisablingKeepsTheEntryWhenItsRecordCannotBeWritten)
{
    // From here on writing a record fails, while the live Run key works as usual.
    MakeSourceKeyVolatile(kUser, kRun);
    SetLive(kUser, kRun, "Foo", "foo.exe /keep");
    auto source = Loaded(UserRun());
    CStartupItem *item = source->FindItem("Foo");
    ASSERT_NE(nullptr, item) << "live entries are listed without records";
    // The key itself opens, so the failure shows up at the single record and not earlier.
    EXPECT_TRUE(source->IsRecordKeyOpen());
    EXPECT_FALSE(ReadRecord(kUser, kRun, "Foo").exists);

    item->SetWantEnabled(FALSE);
    // The record has to be written before the live value is deleted. In the other order this
    // failure would lose the command line for good.
    source->Apply();
    std::string live;
    EXPECT_TRUE(GetLive(kUser, kRun, "Foo", &live));
    EXPECT_EQ("foo.exe /keep", live);
    EXPECT_TRUE(item->IsWantEnabled());
    EXPECT_TRUE(item->IsActive());
    EXPECT_EQ(kStartupNotDisabled, item->GetFailure());
    // The wish to disable is taken back with the failure, so the item matches the live state and
    // nothing is pending.
    EXPECT_FALSE(item->NeedsApply());

    // A description change that cannot be recorded is kept for the next try.
    item->SetDescription("New");
    source->Apply();
    EXPECT_EQ(kStartupRecordNotWritten, item->GetFailure());
    // Unlike a failed disable, the new description isn't taken back: it stays pending and the next
    // Apply tries it again.
    EXPECT_TRUE(item->NeedsApply());
}

// A restore that fails leaves the item disabled and its record saying so:
// the next load must not take the record for one of an uninstalled entry.
TEST_F(OrbelinTest, EnablingThatFailsKeepsTheRecord)
{
    // The first case needs this key to be absent, so that there is nowhere to restore the entry
    // to.
    ASSERT_FALSE(tov::KeyExists(kUser, LiveKeyPath(kServices)));
    WriteRecord(kUser, kServices, "Svc", "svc.exe /s", "Service", kOrbelinFlagDisabledByMigration);
    // The second case has a live key but no command line in its record, so there is nothing to
    // restore.
    WriteRecord(kUser, kRun, "Unknown", nullptr, "No command", 0);
    auto services = Loaded(UserServices());
    EXPECT_FALSE(services->IsLiveKeyOpen());
    auto run = Loaded(UserRun());
    struct Case {
        CStartupSource *source;
        HKEY root;
        const char *key, *name;
        // The flags expected after the failed try, the same as before it: 2 with the migration's
        // mark, 0 without.
        DWORD flags;
    } cases[] = {
        {services.get(), kUser, kServices, "Svc", 2},
        {run.get(), kUser, kRun, "Unknown", 0},
    };
    for (const Case &c : cases) {
        CStartupItem *item = c.source->FindItem(c.name);
        ASSERT_NE(nullptr, item) << c.name;
        item->SetWantEnabled(TRUE);
        c.source->Apply();
        EXPECT_FALSE(item->IsActive()) << c.name;
        EXPECT_FALSE(item->IsWantEnabled()) << c.name;
        EXPECT_EQ(kStartupNotEnabled, item->GetFailure()) << c.name;
        // If the enabled bit were set with no live value behind it, the next load would take the
        // program for uninstalled and drop the record.
        EXPECT_EQ(c.flags, ReadRecord(c.root, c.key, c.name).flags) << c.name;
        EXPECT_FALSE(GetLive(c.root, c.key, c.name)) << c.name;
    }
    EXPECT_FALSE(tov::KeyExists(kUser, LiveKeyPath(kServices))) << "the live key is never created";

    // Loads from the registry again, to see that command line and description are still there
    // after the failure.
    auto reloaded = Loaded(UserServices());
    CStartupItem *item = reloaded->FindItem("Svc");
    ASSERT_NE(nullptr, item) << "the record survives the next load";
    EXPECT_STREQ("svc.exe /s", item->GetCommandLine());
    EXPECT_STREQ("Service", item->GetDescription());
}

// The default value and a name with "\" are entries, but no record can be
// kept under them: they are listed and never written as (or over) a key.
TEST_F(OrbelinTest, NamesThatCannotNameARecordAreListedButNotRecorded)
{
    // A record that must survive: it would be lost if removing the nameless item deleted the
    // source key.
    WriteRecord(kUser, kRun, "Keep", "keep.exe", "Keep", 0);
    SetLive(kUser, kRun, "", "default.exe");
    SetLive(kUser, kRun, "a\\b", "ab.exe");
    auto source = Loaded(UserRun());
    // Entries known from records come first, then the live ones that have none.
    ASSERT_EQ((std::vector<std::string>{"Keep", "", "a\\b"}), Names(*source));
    // A backslash separates registry keys, so a record for this name would make two nested keys.
    // Only Keep may be there.
    EXPECT_EQ(1u, SubkeyCount(kUser, SourceKeyPath(kRun))) << "no key a with a subkey b";
    // An empty name leads to the source key itself, where a careless write would leave record
    // values.
    Record self = ReadRecord(kUser, kRun, "");
    EXPECT_FALSE(self.hasCommandLine || self.hasFlags) << "nothing written on the source key itself";

    CStartupItem *slash = source->FindItem("a\\b");
    slash->SetWantEnabled(FALSE);
    // The default value can be removed because that needs no record. Disabling "a\b" is refused,
    // since its command line could not be kept anywhere.
    source->FindItem("")->MarkForRemoval();
    source->Apply();
    EXPECT_EQ(kStartupNotDisabled, slash->GetFailure());
    EXPECT_TRUE(GetLive(kUser, kRun, "a\\b"));
    EXPECT_FALSE(GetLive(kUser, kRun, ""));
    EXPECT_TRUE(ReadRecord(kUser, kRun, "Keep").exists) << "the source key and its records stay";
    EXPECT_EQ((std::vector<std::string>{"Keep", "a\\b"}), Names(*source));
}

// A live step that fails leaves the item as it was: removal keeps it listed,
// disabling keeps it enabled.
TEST_F(OrbelinTest, LiveStepsThatFailLeaveTheItem)
{
    SetLive(kUser, kRun, "Gone", "gone.exe");
    SetLive(kUser, kRun, "Vanished", "vanished.exe");
    auto source = Loaded(UserRun());
    HKEY key;
    // Deletes both values behind the source's back after the load, so that its own attempts to
    // delete them fail.
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(kUser, LiveKeyPath(kRun).c_str(), 0, KEY_SET_VALUE, &key));
    RegDeleteValueA(key, "Gone");
    RegDeleteValueA(key, "Vanished");
    RegCloseKey(key);

    CStartupItem *gone = source->FindItem("Gone");
    CStartupItem *vanished = source->FindItem("Vanished");
    gone->MarkForRemoval();
    vanished->SetWantEnabled(FALSE);
    source->Apply();
    ASSERT_EQ(2u, source->GetItems().size());
    EXPECT_EQ(kStartupNotRemoved, gone->GetFailure());
    // The mark is cleared with the failure, so a later Apply doesn't try the removal again
    // unasked.
    EXPECT_FALSE(gone->IsMarkedForRemoval());
    // The record is left in place when the live step fails; item and record go only together.
    EXPECT_TRUE(ReadRecord(kUser, kRun, "Gone").exists);
    EXPECT_EQ(kStartupNotDisabled, vanished->GetFailure());
    EXPECT_TRUE(vanished->IsWantEnabled());
    // The flags still say enabled, in step with what the item shows.
    EXPECT_EQ(1u, ReadRecord(kUser, kRun, "Vanished").flags);
}

// The welcome dialog's path: the Run value that starts Orbelin and its
// record go together.
TEST_F(OrbelinTest, RemovingOrbelinsOwnRunValue)
{
    const HKEY machine = HKEY_LOCAL_MACHINE;
    char value[MAX_PATH];
    // Builds the value from the program's own format, so the item carries the same kind of command
    // line as the real entry.
    wsprintfA(value, ORBELIN_AUTOSTART_FORMAT, "C:\\Program Files\\Tovanel\\Orbelin\\Orbelin.exe");
    SetLive(machine, kRun, ORBELIN_AUTOSTART_VALUE, value);
    SetLive(machine, kRun, "Other", "other.exe");
    auto source = Loaded(MachineRun());
    EXPECT_TRUE(ReadRecord(machine, kRun, ORBELIN_AUTOSTART_VALUE).exists);
    // Looked up in capitals; the search ignores letter case.
    CStartupItem *item = source->FindItem("ORBELIN");
    ASSERT_NE(nullptr, item);
    EXPECT_STREQ(value, item->GetCommandLine());
    item->MarkForRemoval();
    source->Apply();
    EXPECT_FALSE(GetLive(machine, kRun, ORBELIN_AUTOSTART_VALUE));
    EXPECT_FALSE(ReadRecord(machine, kRun, ORBELIN_AUTOSTART_VALUE).exists);
    // The neighbour shows that only the one value was removed.
    EXPECT_TRUE(GetLive(machine, kRun, "Other"));
}

// The program's six sources, in order, on a computer without start-up
// entries (Wine's own RunServices entry cleared).
TEST_F(OrbelinTest, TheSixSources)
{
    struct Case {
        const char *displayName;
        HKEY root;
        const char *keyName;
        bool folder;
    } cases[] = {
        {"Machine Run", HKEY_LOCAL_MACHINE, ORBELIN_SOURCE_RUN, false},
        {"Machine Services", HKEY_LOCAL_MACHINE, ORBELIN_SOURCE_RUN_SERVICES, false},
        {"User Run", kUser, ORBELIN_SOURCE_RUN, false},
        {"User Services", kUser, ORBELIN_SOURCE_RUN_SERVICES, false},
        {"Startup Group", kUser, ORBELIN_SOURCE_STARTUP, true},
        {"Common Startup", HKEY_LOCAL_MACHINE, ORBELIN_SOURCE_COMMON_STARTUP, true},
    };
    // Compared before the loop, which uses one index for both tables.
    ASSERT_EQ(kStartupSourceCount, sizeof cases / sizeof cases[0]);
    for (size_t i = 0; i < kStartupSourceCount; ++i) {
        const Case &c = cases[i];
        // The caller owns the source that CreateStartupSource returns.
        std::unique_ptr<CStartupSource> source(CreateStartupSource(kStartupSources[i]));
        EXPECT_STREQ(c.displayName, source->GetDisplayName()) << i;
        EXPECT_EQ(c.root, source->GetRootKey()) << i;
        EXPECT_STREQ(c.keyName, source->GetKeyName()) << i;
        // Folder sources have a class of their own, so the cast tells them from the Run-key ones.
        EXPECT_EQ(c.folder, dynamic_cast<CStartupFolderSource *>(source.get()) != nullptr) << i;
        EXPECT_TRUE(source->IsRecordKeyOpen()) << i;
        // Looked at before Load, so the key can only come from the constructor.
        EXPECT_TRUE(tov::KeyExists(c.root, SourceKeyPath(c.keyName))) << "made at construction: " << i;
        source->Load();
        EXPECT_EQ(0u, source->GetItems().size()) << c.displayName;
    }
}

TEST_F(OrbelinTest, RunItemStartsTheCommandLine)
{
    // A command that ends at once, so the test leaves no process running.
    SetLive(kUser, kRun, "Works", "cmd.exe /c exit 0");
    SetLive(kUser, kRun, "Missing", "C:\\nothing\\here.exe");
    auto source = Loaded(UserRun());
    EXPECT_TRUE(source->RunItem(source->FindItem("Works")));
    // The path doesn't exist, so the start itself fails and RunItem reports it.
    EXPECT_FALSE(source->RunItem(source->FindItem("Missing")));
}
