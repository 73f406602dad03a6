// Computers: this computer's roots as the real servers of the test computer
// give them, the identity from the settings, and the computer snapshot file
// (saved here, loaded in a second process, and damaged).
#include <gtest/gtest.h>

#include "engine/snapshot/DiskTreeType.h"
#include "engine/snapshot/Machine.h"
#include "engine/snapshot/RegTreeType.h"
#include "engine/snapshot/SnapshotNodes.h"
#include "engine/snapshot/TreeBranch.h"
#include "engine/snapshot/TreeRoot.h"

#include "applib/BxApp.h"
#include "engine/tasks/services/PathMap.h"
#include "servers/contract/BxContract.h"
#include "tests/support/MessageBoxCapture.h"
#include "tests/support/TestSupport.h"

#include <shlwapi.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Checks how a CMachine gets its tree roots and its identity, and how two machines are told apart.
// The root tests ask the COM tree servers directly for their special trees and compare that list
// with the branches InitMachine builds, so they depend on the drives and folders of the computer
// they run on. The identity tests write under a registry key of their own, let LoadIdentity read
// it, and remove it afterwards. Path mapping then combines both: identity decides whether a target
// folder is really created on disk.
class ComScope {
public:
    ComScope() { CoInitialize(nullptr); }
    ~ComScope() { CoUninitialize(); }
};

// The independent source for the expected branch names. A failure to create the server or the
// enumerator gives an empty list, so a caller that needs names must check for that.
std::vector<std::string> SpecialNames(const CLSID &clsid)
{
    std::vector<std::string> names;
    IBxTreeMgr *mgr = nullptr;
    if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IBxTreeMgr,
                                reinterpret_cast<void **>(&mgr))))
        return names;
    IEnumSpecialBxTrees *e = nullptr;
    // A success code alone does not prove that there is an enumerator, hence the second test.
    if (SUCCEEDED(mgr->EnumSpecialBxTrees(0, nullptr, 0, &e)) && e) {
        SPECIALBXTREE t = {};
        ULONG n = 0;
        while (e->Next(1, &t, &n) == S_OK) {
            CDualString name;
            name.SetWide(t.pwcsName);
            names.push_back(name.GetAnsi());
            // Both strings belong to the caller once Next returns, and t is reused for the next
            // record, so they are freed in each round after the name was copied.
            CoTaskMemFree(t.pwcsName);
            CoTaskMemFree(t.pwcsPath);
        }
        e->Release();
    }
    mgr->Release();
    return names;
}

struct BranchRow {
    DWORD id;
    std::string title, path, kind;
};

// Copies the branches into plain strings in their stored order, so that position, id and text can
// be compared without going back to the root.
std::vector<BranchRow> Rows(CTreeRoot *root)
{
    std::vector<BranchRow> rows;
    for (size_t i = 0; i < root->GetBranches().GetCount(); ++i) {
        CTreeBranch *b = root->GetBranches().GetAt(i);
        rows.push_back({b->GetId(), (LPCSTR)b->GetName(), b->GetBasePath(), b->GetKind()});
    }
    return rows;
}

class ThisComputer : public ::testing::Test {
protected:
    // The folder is static state of CDiskTreeType and would outlast the test, so TearDown empties
    // it again.
    void SetUp() override { CDiskTreeType::SetStartupManagerFolder(orbelin.Path().c_str()); }
    void TearDown() override { CDiskTreeType::SetStartupManagerFolder(""); }

    // Declared first, so COM is initialised before the other members are built and closed only
    // after they are destroyed.
    ComScope com;
    tov::TempDir orbelin{"C:\\"};
    CDiskTreeType disk;
    CRegTreeType reg;
};

TEST_F(ThisComputer, DiskBranchesInOrderWithoutGaps)
{
    CMachine machine;
    // Set by hand because this test does not call LoadIdentity.
    machine.m_bThisComputer = 1;
    ASSERT_TRUE(disk.InitMachine(&machine));
    CTreeRoot *root = machine.FindTreeRoot(100);
    ASSERT_TRUE(root);
    EXPECT_STREQ("Disk", root->GetName());
    EXPECT_EQ(CTreeRoot::stateLive, root->GetState());
    std::vector<BranchRow> rows = Rows(root);
    const std::vector<std::string> specials = SpecialNames(CLSID_Disktrellis);
    ASSERT_FALSE(specials.empty());
    // Two drive roots, the special trees, the start-up manager folder and two recycle bins. With
    // three special trees that makes 8 rows: the folder is at index 5 and the bins are at 6 and 7.
    // The test computer must therefore offer exactly drives C and D.
    ASSERT_EQ(2 + specials.size() + 1 + 2, rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(i + 1, rows[i].id) << rows[i].title;

    EXPECT_EQ("Drive C Root Directory", rows[0].title);
    EXPECT_EQ("C:\\", rows[0].path);
    EXPECT_EQ("<Root Directory>", rows[0].kind);
    EXPECT_EQ("Drive D Root Directory", rows[1].title);
    EXPECT_EQ("D:\\", rows[1].path);
    EXPECT_EQ("<Root Directory>", rows[1].kind);
    for (size_t i = 0; i < specials.size(); ++i) {
        EXPECT_EQ(specials[i], rows[2 + i].title);
        EXPECT_EQ("", rows[2 + i].kind);
    }
    const BranchRow &orb = rows[2 + specials.size()];
    EXPECT_EQ("Orbelin", orb.title);
    EXPECT_STRCASEEQ(orbelin.Path().c_str(), orb.path.c_str());
    EXPECT_EQ("", orb.kind);
    const BranchRow &binC = rows[rows.size() - 2], &binD = rows.back();
    EXPECT_EQ("Drive C Recycle Bin", binC.title);
    EXPECT_STRCASEEQ("C:\\RECYCLED", binC.path.c_str());
    EXPECT_EQ("<Recycle Bin>", binC.kind);
    EXPECT_EQ("Drive D Recycle Bin", binD.title);
    EXPECT_STRCASEEQ("D:\\RECYCLED", binD.path.c_str());

    // The drive roots are the top nodes, named by letter and colon; the
    // Orbelin folder lies inside C:.
    ASSERT_TRUE(root->GetBranches().GetAt(0)->GetNode());
    EXPECT_STREQ("C:", root->GetBranches().GetAt(0)->GetNode()->GetName());
    ASSERT_TRUE(root->GetBranches().GetAt(2 + specials.size())->GetNode());
}

TEST_F(ThisComputer, RegistryBranchesAndSkippedUserHives)
{
    CMachine machine;
    ASSERT_TRUE(reg.InitMachine(&machine));
    CTreeRoot *root = machine.FindTreeRoot(114);
    ASSERT_TRUE(root);
    EXPECT_STREQ("Registry", root->GetName());
    std::vector<BranchRow> rows = Rows(root);
    // Guards the fixed rows read below; a shorter list would be indexed past its end.
    ASSERT_GE(rows.size(), 4u);
    const BranchRow fixed[] = {{1, "Computer Settings", "HKEY_LOCAL_MACHINE", ""},
                               {2, "User Settings", "HKEY_CURRENT_USER", ""},
                               {3, "Computer Classes", "HKEY_LOCAL_MACHINE\\Software\\Classes", ""},
                               {4, "User Classes", "HKEY_CURRENT_USER\\Software\\Classes", ""}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(fixed[i].id, rows[i].id);
        EXPECT_EQ(fixed[i].title, rows[i].title);
        EXPECT_EQ(fixed[i].path, rows[i].path);
    }
    // The server's own list without the three hives the registry type leaves out, compared without
    // regard to case and kept in the server's order.
    std::vector<std::string> expected;
    for (const std::string &name : SpecialNames(CLSID_Regtrellis))
        if (lstrcmpiA(name.c_str(), "Current User") && lstrcmpiA(name.c_str(), "Default User") &&
            lstrcmpiA(name.c_str(), "User Classes"))
            expected.push_back(name);
    ASSERT_EQ(4 + expected.size(), rows.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        // Ids go on from the four fixed branches: the first kept hive has index 4 and id 5, even
        // when a skipped one stood before it in the server's list.
        EXPECT_EQ(5 + i, rows[4 + i].id) << "no id is taken by a skipped hive";
        EXPECT_EQ(expected[i], rows[4 + i].title);
    }
}

TEST_F(ThisComputer, SkippedSpecialTreeTakesNoId)
{
    CMachine machine;
    CTreeRoot *root = reg.NewTreeRoot(&machine, "Registry");
    ASSERT_TRUE(root);
    // AddSpecialTree takes the id to use and returns the next free one. A skipped tree gives 7
    // back unchanged, an added one gives 8. The lower-case "current user" shows that the name is
    // matched without regard to case.
    EXPECT_EQ(7u, reg.AddSpecialTree(root, 7, "HKEY_USERS\\.DEFAULT", "Default User"));
    EXPECT_EQ(7u, reg.AddSpecialTree(root, 7, "HKEY_USERS\\S-1", "current user"));
    EXPECT_EQ(0u, root->GetBranches().GetCount());
    EXPECT_EQ(8u, reg.AddSpecialTree(root, 7, "HKEY_LOCAL_MACHINE\\Software", "Software Key"));
    ASSERT_EQ(1u, root->GetBranches().GetCount());
    EXPECT_EQ(7u, root->GetBranches().GetAt(0)->GetId());
}

// ---- identity

class IdentityApp : public CBxApp {};

class Identity : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A key name of its own keeps the test away from real settings and from other runs.
        maker = tov::UniqueName("TovMaker");
        AfxWinInit(GetModuleHandleA(nullptr), nullptr, const_cast<LPSTR>(""), SW_HIDE);
        app.SetRegistryKey(maker.c_str());
        // Read only after AfxWinInit and SetRegistryKey, because MFC sets the profile name during
        // start-up and may replace it when the registry key is set.
        key = "software\\" + maker + "\\" + AfxGetApp()->m_pszProfileName + "\\Computer";
    }
    // Removes the whole branch under the unique name. When no value was ever set there is nothing
    // to delete, and the error is ignored.
    void TearDown() override { SHDeleteKeyA(HKEY_LOCAL_MACHINE, ("software\\" + maker).c_str()); }
    void Set(const char *name, const std::string &value)
    {
        // The byte count of a REG_SZ value includes the terminating NUL, hence the + 1.
        // SHSetValueA also creates the key if it does not exist yet.
        ASSERT_EQ(ERROR_SUCCESS, SHSetValueA(HKEY_LOCAL_MACHINE, key.c_str(), name, REG_SZ, value.c_str(),
                                             static_cast<DWORD>(value.size() + 1)));
    }
    std::string Get(const char *name)
    {
        char buf[300] = "";
        DWORD size = sizeof buf;
        SHGetValueA(HKEY_LOCAL_MACHINE, key.c_str(), name, nullptr, buf, &size);
        return buf;
    }

    IdentityApp app;
    std::string maker, key;
};

TEST_F(Identity, MissingOrMalformedIdFails)
{
    // The null entry stands for a value that is absent, so it must come first: later rounds
    // overwrite the value but do not remove it. The others are empty, without braces, with a Z in
    // place of the last hex digit, and with a character after the closing brace.
    const char *const bad[] = {nullptr, "", "0A1B2C3D-4E5F-4061-8293-A4B5C6D7E8F9",
                               "{0A1B2C3D-4E5F-4061-8293-A4B5C6D7E8FZ}", "{0A1B2C3D-4E5F-4061-8293-A4B5C6D7E8F9}x"};
    for (const char *id : bad) {
        if (id)
            Set("ID", id);
        CMachine machine;
        // Must exist before LoadIdentity, whose message box would otherwise wait for a user. A new
        // one in each round keeps the expected count at 1.
        tov::MessageBoxCapture boxes;
        EXPECT_FALSE(machine.LoadIdentity()) << (id ? id : "(none)");
        ASSERT_EQ(1u, boxes.Count());
        // Position 0 means the message starts with this text; more may follow it.
        EXPECT_EQ(0u, boxes.LastText().find("Tovanel ID not found. Tovanel was not correctly installed. "
                                            "Please re-install Tovanel.\n"));
        EXPECT_TRUE(IsEqualGUID(GUID_NULL, machine.m_identity));
    }
}

TEST_F(Identity, GoodIdNamesAndFriendlyNameWrittenBack)
{
    Set("ID", "{0A1B2C3D-4E5F-4061-8293-A4B5C6D7E8F9}");
    CMachine machine;
    // Filler that LoadIdentity has to replace with the real names.
    machine.m_strComputerName = machine.m_strUserName = "garbage";
    tov::MessageBoxCapture boxes;
    ASSERT_TRUE(machine.LoadIdentity());
    EXPECT_EQ(0u, boxes.Count());
    EXPECT_EQ(1, machine.m_bThisComputer);
    EXPECT_EQ(0x0A1B2C3Du, machine.m_identity.Data1);
    // The last byte of the GUID text, F9. Together with Data1 this checks both ends of the parsed
    // value.
    EXPECT_EQ(0xF9, machine.m_identity.Data4[7]);
    char name[257];
    DWORD size = sizeof name;
    GetComputerNameA(name, &size);
    EXPECT_STREQ(name, machine.m_strComputerName);
    // GetComputerNameA has put the length of the name into size, so it is set to the full buffer
    // again before the next call.
    size = sizeof name;
    GetUserNameA(name, &size);
    EXPECT_STREQ(name, machine.m_strUserName);
    const CString friendly = CMachine::MakeFriendlyName(machine.m_strComputerName);
    EXPECT_STREQ(friendly, machine.GetName());
    EXPECT_EQ(std::string(friendly), Get("Friendly Name")) << "written back";

    // A name of the user's own is never changed at start-up.
    Set("Friendly Name", "LAB pc");
    // A second machine reads the settings afresh. The capitals in "LAB pc" would reveal any
    // recasing, both in the loaded name and in the stored value.
    CMachine again;
    ASSERT_TRUE(again.LoadIdentity());
    EXPECT_STREQ("LAB pc", again.GetName());
    EXPECT_EQ("LAB pc", Get("Friendly Name"));
}

// The unload's path mapping makes the target folder of this computer and
// takes its short form; this computer is told by its identity, so a copy
// of it read from a van (flag 0) is this computer too, and a computer of
// another identity is not.
TEST_F(Identity, PathMappingMakesTheTargetOfThisComputerByIdentity)
{
    Set("ID", "{0A1B2C3D-4E5F-4061-8293-A4B5C6D7E8F9}");
    CMachine thisPc;
    ASSERT_TRUE(thisPc.LoadIdentity());
    CMachine copy, other;
    copy.m_identity = thisPc.m_identity;
    other.m_identity = thisPc.m_identity;
    // Flips one bit of the last byte, F9 to F8, so a comparison that leaves out the end of the
    // GUID would fail here.
    other.m_identity.Data4[7] ^= 1;
    EXPECT_TRUE(thisPc.IsThisComputer());
    EXPECT_TRUE(copy.IsThisComputer());
    EXPECT_EQ(0, copy.m_bThisComputer);
    EXPECT_FALSE(other.IsThisComputer());

    CDiskTreeType disk;
    tov::TempDir drive{tov::SecondDrive()};
    tov::TempDir oldDir;
    const std::string oldLong = oldDir / "Old Long Folder Name";
    ASSERT_TRUE(tov::MakeDirs(oldLong));
    CMachine oldPc;
    CTreeRoot *oldRoot = CTreeRoot::Create(&oldPc);
    oldRoot->Init(&disk, "Disk", 3, CTreeRoot::stateLoaded);
    oldPc.AddTreeRoot(oldRoot);
    CTreeBranch *oldBranch = disk.NewBranch(oldRoot, 9, oldLong.c_str(), TRUE, "Old");
    oldRoot->GetBranches().Add(oldBranch);
    // The map is searched by this short form below, so the volume of the temporary folder must
    // create 8.3 names.
    ASSERT_STRNE("", oldBranch->GetShortBasePath()) << "the old folder has an 8.3 form";
    const struct {
        CMachine *target;
        const char *folder;
        bool made;
    } cases[] = {{&thisPc, "This Long Folder Name", true},
                 {&copy, "Copy Long Folder Name", true},
                 {&other, "Other Long Folder Name", false}};
    for (const auto &c : cases) {
        // The folder does not exist yet. If it is there after AddPathMapping, the mapping has
        // created it.
        const std::string newLong = drive / c.folder;
        CTreeRoot *newRoot = CTreeRoot::Create(c.target);
        newRoot->Init(&disk, "Disk", 3, CTreeRoot::stateLoaded);
        c.target->AddTreeRoot(newRoot);
        CTreeBranch *newBranch = disk.NewBranch(newRoot, 9, newLong.c_str(), FALSE, "New");
        newRoot->GetBranches().Add(newBranch);
        CPathMap map;
        disk.AddPathMapping(map, oldBranch, newBranch);
        // Two entries are expected for the one pair of branches, one of them found by the old
        // folder's short form.
        ASSERT_EQ(2u, map.GetCount()) << c.folder;
        ASSERT_TRUE(map.Lookup(oldBranch->GetShortBasePath())) << c.folder;
        EXPECT_EQ(c.made, tov::FileExists(newLong)) << c.folder;
        char shortNew[MAX_PATH] = "";
        if (c.made) {
            // GetShortPathNameA works only on an existing path, so it is asked just for the
            // targets that were made.
            ASSERT_GT(GetShortPathNameA(newLong.c_str(), shortNew, sizeof shortNew), 0u);
        }
        // Another computer's target: its own short form, or its long path.
        EXPECT_STRCASEEQ(c.made ? shortNew : newLong.c_str(), *map.Lookup(oldBranch->GetShortBasePath()))
            << c.folder;
    }
}

TEST(FriendlyName, FromTheComputerName)
{
    // The first letter becomes a capital even after digits, and the letters after it become small,
    // also behind a hyphen: "PC-ONE" gives "Pc-one", not "Pc-One". Names without letters and the
    // empty name stay as they are.
    const struct {
        const char *in, *out;
    } cases[] = {{"MYPC-01", "Mypc-01"}, {"123ABC", "123Abc"}, {"PC-ONE", "Pc-one"}, {"1234", "1234"}, {"", ""},
                 {"x", "X"}};
    for (const auto &c : cases)
        EXPECT_STREQ(c.out, CMachine::MakeFriendlyName(c.in)) << c.in;
}

TEST(SameMachine, IdentityAndNamesDecide)
{
    CMachine a, b;
    // Identities start out equal and the names differ only in case, so the first check must
    // succeed. Each later step then changes one thing.
    a.m_identity = b.m_identity = {0x1234, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
    a.m_strComputerName = "PC-ONE";
    b.m_strComputerName = "pc-one";
    a.m_strUserName = "alice";
    b.m_strUserName = "Alice";
    EXPECT_TRUE(a.IsSameMachine(&b));
    b.m_strUserName = "bob";
    EXPECT_FALSE(a.IsSameMachine(&b)) << "another user is another computer";
    // Makes the users equal again, so that the next result depends on the identity alone.
    b.m_strUserName = "alice";
    b.m_identity.Data4[7] = 0;
    EXPECT_FALSE(a.IsSameMachine(&b));
    // No tree root was added to this machine, and the state reported is then stateNoSnapshot.
    EXPECT_EQ(CTreeRoot::stateNoSnapshot, a.GetSnapshotState());
}

} // namespace
