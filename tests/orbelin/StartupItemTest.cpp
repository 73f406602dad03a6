// The item's own operations (equality, taking over a live entry, when an
// item needs applying) and the flags rule the migration shares.
#include <gtest/gtest.h>

#include "orbelin/OrbelinRecords.h"
#include "orbelin/StartupItem.h"

namespace {

// Init has to run before SetFlags, since it sets the flags back to 0. A null description or
// command line makes that field unknown, which is not the same as an empty text; several cases
// below depend on the difference.
CStartupItem Item(const char *name, const char *description, const char *commandLine, DWORD flags)
{
    CStartupItem item;
    item.Init(name, description, commandLine);
    item.SetFlags(flags);
    return item;
}

} // namespace

TEST(StartupItem, InitKnowsOnlyWhatItIsGiven)
{
    // The item is first filled with flags, marks and a removal request, so the zeros and FALSEs
    // below can only come from Init clearing them.
    CStartupItem item;
    item.SetFlags(0xFFFFFFFF);
    item.SetActive(TRUE);
    item.SetDirty(TRUE);
    item.SetLocked(TRUE);
    item.MarkForRemoval();
    item.Init("Foo", nullptr, "foo.exe");
    EXPECT_STREQ("Foo", item.GetName());
    // An unknown description still reads as "", so the text alone cannot tell unknown from empty;
    // IsDescriptionKnown can.
    EXPECT_FALSE(item.IsDescriptionKnown());
    EXPECT_STREQ("", item.GetDescription());
    EXPECT_TRUE(item.IsCommandLineKnown());
    EXPECT_STREQ("foo.exe", item.GetCommandLine());
    EXPECT_EQ(0u, item.GetFlags());
    EXPECT_FALSE(item.IsActive() || item.IsDirty() || item.IsLocked() || item.IsMarkedForRemoval());

    // A second Init on the same item turns the two around: "" counts as known, and the null
    // command line must not leave the earlier foo.exe known.
    item.Init("Bar", "", nullptr);
    EXPECT_TRUE(item.IsDescriptionKnown());
    EXPECT_FALSE(item.IsCommandLineKnown());
}

TEST(StartupItem, IsEqualTable)
{
    // Only bit 0 of the flags, the wish, takes part: 3 and 1 both have it set and are equal, 0 and
    // 1 are not. An unknown text matches whatever the other side has.
    struct Case {
        const char *what;
        CStartupItem a, b;
        bool equal;
    } cases[] = {
        {"same", Item("Foo", "Tool", "foo.exe", 1), Item("Foo", "Tool", "foo.exe", 1), true},
        {"names and command lines ignore case", Item("foo", "Tool", "C:\\FOO.EXE", 1),
         Item("FOO", "tool", "c:\\foo.exe", 1), true},
        {"other bits than the wish do not count", Item("Foo", "Tool", "foo.exe", 3), Item("Foo", "Tool", "foo.exe", 1),
         true},
        {"wish differs", Item("Foo", "Tool", "foo.exe", 0), Item("Foo", "Tool", "foo.exe", 1), false},
        {"name differs", Item("Foo", "Tool", "foo.exe", 1), Item("Foo2", "Tool", "foo.exe", 1), false},
        {"command line differs", Item("Foo", "Tool", "foo.exe", 1), Item("Foo", "Tool", "foo.exe /x", 1), false},
        {"descriptions differ, both known", Item("Foo", "Tool", "foo.exe", 1), Item("Foo", "Other", "foo.exe", 1),
         false},
        {"one description unknown", Item("Foo", "Tool", "foo.exe", 1), Item("Foo", nullptr, "foo.exe", 1), true},
        {"unknown command line against an empty one", Item("Foo", "Tool", nullptr, 1), Item("Foo", "Tool", "", 1),
         true},
    };
    for (Case &c : cases) {
        EXPECT_EQ(c.equal, !!c.a.IsEqual(c.b)) << c.what;
        // Compared both ways, because an unknown text stands on one side only and must not matter
        // more on the left than on the right.
        EXPECT_EQ(c.equal, !!c.b.IsEqual(c.a)) << c.what << " (other way)";
    }
}

TEST(StartupItem, CopyFromTakesAllButAnUnknownDescription)
{
    CStartupItem recorded = Item("abc", "Recorded", "old.exe", 2);
    recorded.SaveDescription();
    CStartupItem live = Item("ABC", nullptr, "new.exe", 1);
    live.SetPath("C:\\new.exe");
    live.SetActive(TRUE);
    recorded.CopyFrom(live);
    EXPECT_STREQ("ABC", recorded.GetName());
    EXPECT_STREQ("new.exe", recorded.GetCommandLine());
    EXPECT_STREQ("C:\\new.exe", recorded.GetPath());
    // The flags are replaced, not merged: 2 combined with 1 would give 3.
    EXPECT_EQ(1u, recorded.GetFlags());
    EXPECT_TRUE(recorded.IsActive());
    EXPECT_STREQ("Recorded", recorded.GetDescription());
    EXPECT_TRUE(recorded.IsDescriptionKnown()) << "the recorded description is not dropped";

    // With a known description the same call does overwrite the recorded one.
    CStartupItem described = Item("ABC", "Live", "new.exe", 1);
    recorded.CopyFrom(described);
    EXPECT_STREQ("Live", recorded.GetDescription());
    EXPECT_TRUE(recorded.IsDescriptionKnown());
}

TEST(StartupItem, NeedsApplyWhenWishOrDescriptionChanged)
{
    // Start from a settled item: the wish (bit 0) agrees with the active state, and
    // SaveDescription makes "Tool" the text that later edits are compared with.
    CStartupItem item = Item("Foo", "Tool", "foo.exe", 1);
    item.SetActive(TRUE);
    item.SaveDescription();
    EXPECT_FALSE(item.NeedsApply());

    item.SetWantEnabled(FALSE);
    EXPECT_TRUE(item.NeedsApply());
    // Putting the wish back ends the need to apply, so the answer comes from comparing wish and
    // active state, not from a mark that sticks once set.
    item.SetWantEnabled(TRUE);
    EXPECT_FALSE(item.NeedsApply());

    // Stricter than IsEqual, which takes "Tool" and "tool" as the same.
    item.SetDescription("tool");
    EXPECT_TRUE(item.NeedsApply()) << "a change of letter case counts";
    item.SaveDescription();
    EXPECT_FALSE(item.NeedsApply());
}

TEST(StartupItem, WishKeepsTheOtherBits)
{
    // The wish is bit 0 alone: setting it turns ...2 into ...3 and clearing it gives ...2 again,
    // with bit 1 and the high bits untouched.
    CStartupItem item = Item("Foo", nullptr, nullptr, 0xF0000002);
    item.SetWantEnabled(TRUE);
    EXPECT_EQ(0xF0000003u, item.GetFlags());
    EXPECT_TRUE(item.IsWantEnabled());
    item.SetWantEnabled(FALSE);
    EXPECT_EQ(0xF0000002u, item.GetFlags());
}

// What the migration does to the first byte of a moved record's Flags.
TEST(OrbelinRecords, MigratedFlagsArriveDisabledAndMarked)
{
    // A byte with bit 0 set loses it and gains bit 1, so 0x81 becomes 0x82 and 3 becomes 2. A byte
    // without bit 0 comes back unchanged and is not reported as disabled, even when bit 1 was
    // already set.
    struct Case {
        BYTE before, after;
        bool disabled;
    } cases[] = {{0, 0, false}, {1, 2, true}, {2, 2, false}, {3, 2, true}, {0x81, 0x82, true}, {0xF0, 0xF0, false}};
    for (const Case &c : cases) {
        // Starts as the opposite of the expected answer, so a call that leaves it unwritten fails.
        bool disabled = !c.disabled;
        EXPECT_EQ(c.after, OrbelinMigratedFlagsByte(c.before, &disabled)) << int(c.before);
        EXPECT_EQ(c.disabled, disabled) << int(c.before);
    }
}
