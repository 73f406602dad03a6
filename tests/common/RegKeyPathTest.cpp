// The registry key class on a throwaway key of the test computer.
#include <gtest/gtest.h>

#include <string.h>

#include "common/RegKeyPath.h"
#include "tests/support/TestSupport.h"

namespace {

const REGSAM kAccess = 15;

// The helpers write through the fixture's own handle, not through CRegKeyPath. The object under
// test is therefore not told of these changes, which lets the tests tell cached answers from fresh
// ones.
class RegKeyPathTest : public ::testing::Test {
protected:
    // The size passed on leaves out the terminator, so "4444" is stored as exactly four bytes. A
    // failed ASSERT leaves only this helper; the calling test goes on.
    void SetValue(const char *name, const std::string &data, DWORD type = REG_BINARY)
    {
        ASSERT_EQ(ERROR_SUCCESS, RegSetValueExA(m_fixture.Key(), name, 0, type,
                                                reinterpret_cast<const BYTE *>(data.data()),
                                                static_cast<DWORD>(data.size())));
    }
    void MakeSubkey(const char *name)
    {
        HKEY key;
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyA(m_fixture.Key(), name, &key));
        RegCloseKey(key);
    }
    // A null value and a value whose data can't be read both give "<null>", so a FindValue that
    // finds nothing fails the comparison instead of crashing the test.
    std::string Data(CRegKeyValue *value)
    {
        const BYTE *data = value ? value->GetData() : nullptr;
        return data ? std::string(reinterpret_cast<const char *>(data), value->GetSize()) : std::string("<null>");
    }

    tov::TempRegKey m_fixture;
};

} // namespace

TEST_F(RegKeyPathTest, VirtualRootListsMachineAndUsers)
{
    CRegKeyPath root;
    ASSERT_TRUE(root.Open("", kAccess));
    EXPECT_TRUE(root.IsOpen());
    // The empty path opens a root that exists only in the class. It counts as open but has no
    // handle, so code that passes GetHandle to the registry functions must allow for null.
    EXPECT_EQ(nullptr, root.GetHandle());
    EXPECT_EQ(2u, root.GetSubkeyCount());
    EXPECT_EQ(0u, root.GetValueCount());
    FILETIME zero = root.GetLastWriteTime();
    EXPECT_EQ(0u, zero.dwLowDateTime | zero.dwHighDateTime);
    const char *expect[] = {"HKEY_LOCAL_MACHINE", "HKEY_USERS"};
    for (DWORD i = 0; i < root.GetSubkeyCount(); ++i) {
        char name[260];
        memset(name, 'x', sizeof name);
        ASSERT_TRUE(root.EnumSubkey(i, name)) << i;
        EXPECT_STREQ(expect[i], name);
    }
    // An index past the end must fail before the name buffer is touched, as the buffer here is
    // null.
    EXPECT_FALSE(root.EnumSubkey(6, static_cast<char *>(nullptr)));
    EXPECT_EQ(nullptr, root.GetValue(0));
}

TEST(RegKeyPathSplit, RootNamesMatchWholeFirstParts)
{
    // Names match without regard to case, but only as a whole first part, so "HKEY_USERSX" is not
    // HKEY_USERS. Exactly one backslash is taken off after the root: a doubled one leaves "\x" as
    // the rest, and a trailing one leaves an empty rest.
    struct Case {
        const char *path;
        BOOL ok;
        HKEY root;
        const char *rest;
    } cases[] = {
        {"hkey_local_machine\\Software", TRUE, HKEY_LOCAL_MACHINE, "Software"},
        {"HKEY_LOCAL_MACHINE", TRUE, HKEY_LOCAL_MACHINE, ""},
        {"HKEY_USERS\\.DEFAULT\\Control Panel", TRUE, HKEY_USERS, ".DEFAULT\\Control Panel"},
        {"HKEY_CLASSES_ROOT\\CLSID", TRUE, HKEY_CLASSES_ROOT, "CLSID"},
        {"HKEY_CURRENT_USER\\\\x", TRUE, HKEY_CURRENT_USER, "\\x"},
        {"HKEY_CURRENT_CONFIG\\", TRUE, HKEY_CURRENT_CONFIG, ""},
        {"HKEY_PERFORMANCE_DATA", TRUE, HKEY_PERFORMANCE_DATA, ""},
        {"HKEY_USERSX\\foo", FALSE, nullptr, nullptr},
        {"HKEY_CURRENT_USER_\\x", FALSE, nullptr, nullptr},
        {"HKEY_LOCAL", FALSE, nullptr, nullptr},
        {"Software\\Microsoft", FALSE, nullptr, nullptr},
        {"", FALSE, nullptr, nullptr},
    };
    for (const Case &c : cases) {
        // Both outputs start with values that no row expects, so a successful split that forgot to
        // set one would be caught.
        HKEY root = reinterpret_cast<HKEY>(0x1234);
        const char *rest = "garbage";
        EXPECT_EQ(c.ok, CRegKeyPath::SplitRoot(c.path, &root, &rest)) << c.path;
        if (c.ok) {
            EXPECT_EQ(c.root, root) << c.path;
            EXPECT_STREQ(c.rest, rest) << c.path;
        }
    }
    CRegKeyPath key;
    EXPECT_TRUE(key.Open("hkey_current_user\\Software", kAccess));
    EXPECT_NE(nullptr, key.GetHandle());
    EXPECT_TRUE(key.Open("HKEY_CURRENT_USER", kAccess));
    // The object still has a key open from the line before. A failed Open does not keep it: the
    // object ends up closed.
    EXPECT_FALSE(key.Open("HKEY_CURRENT_USERX\\Software", kAccess));
    EXPECT_FALSE(key.IsOpen());
    EXPECT_STREQ("HKEY_USERS", CRegKeyPath::GetRootName(HKEY_USERS));
    EXPECT_EQ(nullptr, CRegKeyPath::GetRootName(reinterpret_cast<HKEY>(0x1234)));
}

TEST_F(RegKeyPathTest, JoinsAndRelativeOpens)
{
    MakeSubkey("child");
    CRegKeyPath parent, child, made;
    // The root is given with a trailing backslash, and the join must not add another one, as the
    // comparison with FullPath shows.
    ASSERT_TRUE(parent.Open("HKEY_CURRENT_USER\\", m_fixture.SubPath().c_str(), kAccess));
    EXPECT_EQ(m_fixture.FullPath(), parent.GetPath());
    ASSERT_TRUE(child.OpenRelative(parent, "child", kAccess));
    EXPECT_EQ(m_fixture.FullPath() + "\\child", child.GetPath());
    // OpenRelative must not create a missing key. The same name then succeeds with CreateRelative.
    EXPECT_FALSE(made.OpenRelative(parent, "made", kAccess));
    EXPECT_TRUE(made.CreateRelative(parent, "made", kAccess));
    // Both levels are new: creating "deep\er" also creates "deep" on the way.
    EXPECT_TRUE(made.CreatePath(CDualString(m_fixture.FullPath().c_str()), CDualString("deep\\er"), kAccess));
    EXPECT_EQ(m_fixture.FullPath() + "\\deep\\er", made.GetPath());
    CRegKeyPath root, machine;
    ASSERT_TRUE(root.Open("", kAccess));
    // Relative to the virtual root the child's name is the whole path, with no backslash in front.
    EXPECT_TRUE(machine.OpenRelative(root, "HKEY_LOCAL_MACHINE", KEY_READ));
    EXPECT_STREQ("HKEY_LOCAL_MACHINE", machine.GetPath());
    EXPECT_TRUE(made.OpenOrCreateUnder(HKEY_CURRENT_USER, (m_fixture.SubPath() + "\\under").c_str(), kAccess));
    EXPECT_EQ(m_fixture.FullPath() + "\\under", made.GetPath());
}

TEST_F(RegKeyPathTest, SmallDataComesWithTheListLargeDataOnFirstUse)
{
    SetValue("four", "4444");
    SetValue("five", "55555");
    CRegKeyPath key;
    ASSERT_TRUE(key.Open(m_fixture.FullPath().c_str(), kAccess));
    // LoadValues reads the list now, with the data of "four" (4 bytes) but not of "five" (5
    // bytes). The replacements below have the same lengths, so only the content tells when each
    // was read.
    key.LoadValues();
    // Changed behind the cache's back: only the large value is read later.
    SetValue("four", "FOUR");
    SetValue("five", "FIVE!");
    EXPECT_EQ("4444", Data(key.FindValue("FOUR")));
    EXPECT_EQ("FIVE!", Data(key.FindValue("five")));
    EXPECT_EQ(REG_BINARY, key.FindValue("five")->GetType());
    EXPECT_EQ(nullptr, key.FindValue("six"));
}

TEST_F(RegKeyPathTest, CacheIsReadAfreshAfterChanges)
{
    SetValue("a", "1");
    SetValue("b", "2");
    MakeSubkey("k1");
    MakeSubkey("k2");
    CRegKeyPath key;
    ASSERT_TRUE(key.Open(m_fixture.FullPath().c_str(), kAccess));
    EXPECT_EQ(2u, key.GetValueCount());
    EXPECT_EQ(2u, key.GetSubkeyCount());
    ASSERT_TRUE(key.SetValue("c", REG_SZ, 2, "3"));
    EXPECT_EQ(3u, key.GetValueCount());
    // The value was set with size 2, the digit and its terminator, so only the first character is
    // compared.
    EXPECT_EQ("3", Data(key.FindValue("c")).substr(0, 1));
    MakeSubkey("k3");
    MakeSubkey("k4");
    // k3 and k4 were made without the object knowing. Deleting k1 through it drops the cached
    // list, so the next count is read again: 2 + 2 - 1 = 3.
    ASSERT_TRUE(key.DeleteSubkey("k1"));
    EXPECT_EQ(3u, key.GetSubkeyCount());
    EXPECT_FALSE(key.DeleteSubkey("k1"));
    ASSERT_TRUE(key.DeleteValue("a"));
    EXPECT_EQ(2u, key.GetValueCount());
    EXPECT_FALSE(key.DeleteValue("a"));
    CDualString name;
    FILETIME time = {1, 1};
    ASSERT_TRUE(key.EnumSubkey(0, &name, &time));
    EXPECT_EQ(0, name.CompareNoCase(CDualString("k2")));
    // Indexes 0 to 2 are k2, k3 and k4, so 3 is one past the end. The failed call also clears the
    // name left from the call before.
    EXPECT_FALSE(key.EnumSubkey(3, &name));
    EXPECT_TRUE(name.IsEmpty());
}

TEST_F(RegKeyPathTest, LargeDataIsReadByNameNotByAStaleIndex)
{
    SetValue("v0", "value zero");
    SetValue("v1", "value one");
    SetValue("v2", "value two");
    CRegKeyPath key;
    ASSERT_TRUE(key.Open(m_fixture.FullPath().c_str(), kAccess));
    key.LoadValues();
    // The pointers are taken before the outside deletions and stay usable, since those don't make
    // the object rebuild its list.
    CRegKeyValue *v1 = key.FindValue("v1");
    CRegKeyValue *v2 = key.FindValue("v2");
    ASSERT_NE(nullptr, v1);
    ASSERT_NE(nullptr, v2);
    // Another writer removes the first value: every later index shifts.
    RegDeleteValueA(m_fixture.Key(), "v0");
    // v1 was at index 1 when listed, but with v0 gone that index belongs to v2. Reading by the old
    // index would return "value two".
    EXPECT_EQ("value one", Data(v1));
    RegDeleteValueA(m_fixture.Key(), "v2");
    EXPECT_EQ("<null>", Data(v2));
}

TEST_F(RegKeyPathTest, LongValueNamesAreListedWhole)
{
    // A name of 300 characters does not fit a buffer of 260, so the listing has to size its buffer
    // by the names it finds.
    std::string longName(300, 'n');
    SetValue(longName.c_str(), "long named");
    SetValue("short", "short named");
    CRegKeyPath key;
    ASSERT_TRUE(key.Open(m_fixture.FullPath().c_str(), kAccess));
    EXPECT_EQ(2u, key.GetListedValueCount());
    for (DWORD i = 0; i < key.GetListedValueCount(); ++i) {
        ASSERT_TRUE(key.GetValue(i)->IsValid());
        EXPECT_STRNE("", key.GetValue(i)->GetName());
    }
    // A name that could not be read must not turn up as an entry with an empty name.
    EXPECT_EQ(nullptr, key.FindValue(""));
    EXPECT_EQ("long named", Data(key.FindValue(longName.c_str())));
}

TEST(RegKeyPathRoots, NinetyFiveFamilyHasDynData)
{
    std::string probe = tov::TestBinPath("RootTableProbe.exe");
    EXPECT_EQ(2, tov::RunProgram("\"" + probe + "\""));

    // Wine reads settings under AppDefaults for the program of that name only, so the changed
    // Windows version applies to the probe and not to this test.
    const char *appKey = "Software\\Wine\\AppDefaults\\RootTableProbe.exe";
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyA(HKEY_CURRENT_USER, appKey, &key));
    RegSetValueExA(key, "Version", 0, REG_SZ, reinterpret_cast<const BYTE *>("win98"), 6);
    RegCloseKey(key);
    int code = tov::RunProgram("\"" + probe + "\"");
    // The key is removed before the result is checked, so the setting is gone whatever the probe
    // returned.
    RegDeleteKeyA(HKEY_CURRENT_USER, appKey);
    // Whether the system answers for HKEY_DYN_DATA itself (4) is the system's.
    EXPECT_EQ(1 | 8, code & ~4);
}
