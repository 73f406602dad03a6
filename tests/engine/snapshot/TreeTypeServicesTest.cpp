// Smaller services of the tree types and computers: the unload's path
// mappings, the screen saver of SYSTEM.INI, and snapshot comparison.
#include <gtest/gtest.h>

#include "engine/snapshot/DiskTreeType.h"
#include "engine/snapshot/IniTreeType.h"
#include "engine/snapshot/Machine.h"
#include "engine/snapshot/RegTreeType.h"
#include "engine/snapshot/TreeBranch.h"
#include "engine/snapshot/TreeRoot.h"

#include "engine/tasks/services/PathMap.h"
#include "tests/support/TestSupport.h"

#include <string>

namespace {

// Gives the machine a root in the loaded state, which needs no server. The pointer is returned so
// that the caller can add branches to it.
CTreeRoot *LoadedRoot(CMachine &m, CTreeType &type, const char *name)
{
    CTreeRoot *root = CTreeRoot::Create(&m);
    root->Init(&type, name, type.GetImage(), CTreeRoot::stateLoaded);
    m.AddTreeRoot(root);
    return root;
}

// The two branches stand for the same category, id 5, on two computers, and the old folder is
// mapped to the new one. Neither is given a short form, so one entry is expected. Lookups ignore
// case.
TEST(PathMapping, LongAndShortBasesOfAnotherComputer)
{
    CDiskTreeType disk;
    CMachine oldPc, newPc;
    CTreeRoot *oldRoot = LoadedRoot(oldPc, disk, "Disk"), *newRoot = LoadedRoot(newPc, disk, "Disk");
    // Branches read from a snapshot carry the short forms their computer had.
    CTreeBranch *oldBranch = disk.NewBranch(oldRoot, 5, "C:\\Program Files", FALSE, "Program Files");
    CTreeBranch *newBranch = disk.NewBranch(newRoot, 5, "D:\\Programs and Tools", FALSE, "Program Files");
    oldRoot->GetBranches().Add(oldBranch);
    newRoot->GetBranches().Add(newBranch);

    CPathMap map;
    disk.AddPathMapping(map, oldBranch, newBranch);
    ASSERT_EQ(1u, map.GetCount()) << "no short form on the old side: one mapping";
    // Lookup gives a pointer that is dereferenced next, so a missing entry has to end the test
    // here.
    ASSERT_TRUE(map.Lookup("c:\\program files"));
    EXPECT_STREQ("D:\\Programs and Tools", *map.Lookup("C:\\Program Files"));
}

// Works on the SYSTEM.INI of the machine that runs the test, so the present value is saved first
// and written back at the end. In between, C:\OLD\saver.scr is encoded, and the map from C:\OLD to
// D:\NEW turns it into D:\NEW\saver.scr.
TEST(ScreenSaver, RoundTripThroughSystemIni)
{
    char saved[MAX_PATH] = "";
    GetPrivateProfileStringA("Boot", "scrnsave.exe", "", saved, sizeof saved, "SYSTEM.INI");

    ASSERT_TRUE(WritePrivateProfileStringA("Boot", "scrnsave.exe", "C:\\OLD\\saver.scr", "SYSTEM.INI"));
    BYTE encoded[300];
    // Goes in as the room in the buffer and comes back as the length used, so it is set again
    // before the second call.
    DWORD len = sizeof encoded;
    ASSERT_TRUE(CIniTreeType::GetScreenSaver(encoded, len));
    ASSERT_GT(len, 0u);
    CPathMap map;
    ASSERT_TRUE(map.Add("C:\\OLD", "D:\\NEW"));
    ASSERT_TRUE(CIniTreeType::SetScreenSaver(&map, encoded, len));
    char now[MAX_PATH] = "";
    GetPrivateProfileStringA("Boot", "scrnsave.exe", "", now, sizeof now, "SYSTEM.INI");
    EXPECT_STRCASEEQ("D:\\NEW\\saver.scr", now);

    // A value too long for the van is sent as nothing; a damaged one is refused.
    ASSERT_TRUE(WritePrivateProfileStringA("Boot", "scrnsave.exe", std::string(259, 'x').c_str(), "SYSTEM.INI"));
    len = sizeof encoded;
    EXPECT_TRUE(CIniTreeType::GetScreenSaver(encoded, len));
    // Success with length 0: having nothing to send is not a failure.
    EXPECT_EQ(0u, len);
    const BYTE damaged[] = {0x80, 'a'};
    EXPECT_FALSE(CIniTreeType::SetScreenSaver(nullptr, damaged, sizeof damaged));

    // A null value removes the key, so a machine that had none does not end up with an empty one.
    WritePrivateProfileStringA("Boot", "scrnsave.exe", saved[0] ? saved : nullptr, "SYSTEM.INI");
}

TEST(SameSnapshot, LayoutAndNamesDecide)
{
    CDiskTreeType disk;
    CRegTreeType reg;
    // The computer and user names are the same for all four machines, so only the friendly name
    // and the base path can make a difference. The two types are declared before the machines and
    // outlive the roots that refer to them.
    auto build = [&](CMachine &m, const char *friendly, const char *path) {
        m.SetName(friendly);
        m.m_strComputerName = "PC";
        m.m_strUserName = "user";
        CTreeRoot *root = LoadedRoot(m, disk, "Disk");
        root->GetBranches().Add(disk.NewBranch(root, 1, path, FALSE, "Drive C Root Directory"));
        LoadedRoot(m, reg, "Registry");
    };
    CMachine a, b, c, d;
    build(a, "Pc", "C:\\");
    build(b, "PC", "c:\\");
    build(c, "Pc", "D:\\");
    build(d, "Other", "C:\\");
    EXPECT_TRUE(a.IsSameSnapshot(&b)) << "names and paths ignore case";
    EXPECT_FALSE(a.IsSameSnapshot(&c)) << "another base path";
    EXPECT_FALSE(a.IsSameSnapshot(&d)) << "another friendly name";
    EXPECT_EQ(CTreeRoot::stateLoaded, a.GetSnapshotState());
}

} // namespace
