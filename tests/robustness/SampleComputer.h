// The computer snapshot that the corruption tests damage: a computer of two
// roots read through fake tree servers, the same at every run. Header-only:
// the tests that include it link the snapshot library.
#pragma once

#include "engine/snapshot/DiskTreeType.h"
#include "engine/snapshot/Machine.h"
#include "engine/snapshot/RegTreeType.h"
#include "engine/snapshot/TreeBranch.h"
#include "engine/snapshot/TreeRoot.h"
#include "tests/support/FakeTreeServer.h"

#include <gtest/gtest.h>

#include <objbase.h>

namespace robustness {

class ComScope {
public:
    ComScope() { CoInitialize(nullptr); }
    ~ComScope() { CoUninitialize(); }
};

class SampleComputer {
public:
    // A folder with files and subfolders, and a key with values.
    void Build(CMachine &m)
    {
        m.SetName("Old Pc");
        m.m_strComputerName = "OLD-PC";
        m.m_strUserName = "alice";
        m.m_identity = {0x11223344, 0x5566, 0x7788, {1, 2, 3, 4, 5, 6, 7, 8}};
        diskServer.AddFile("C:\\Data\\a.txt", 5, "A.TXT");
        diskServer.AddTree("C:\\Data\\Long Folder Name", "LONGFO~1");
        diskServer.AddFile("C:\\Data\\Long Folder Name\\b.bin", 3, "B.BIN");
        diskServer.AddFile("C:\\Data\\Long Folder Name\\deeper\\big", 0x123456789ull, "BIG");
        diskServer.AddTree("C:\\Data\\Long Folder Name\\deeper\\empty");
        regServer.AddFile("HKEY_CURRENT_USER\\Fixture\\Name", 4);
        regServer.AddFile("HKEY_CURRENT_USER\\Fixture\\Sub\\Number", 4);
        ASSERT_TRUE(diskServer.Register(CLSID_Disktrellis));
        ASSERT_TRUE(regServer.Register(CLSID_Regtrellis));

        CTreeRoot *diskRoot = disk.NewTreeRoot(&m, "Disk");
        ASSERT_TRUE(diskRoot);
        diskRoot->ReserveTopBranches(1);
        diskRoot->AddTopBranch(disk.NewBranch(diskRoot, 1, "C:\\Data", TRUE, "Fixture Folder"));
        CTreeRoot *regRoot = reg.NewTreeRoot(&m, "Registry");
        ASSERT_TRUE(regRoot);
        regRoot->ReserveTopBranches(1);
        regRoot->AddTopBranch(reg.NewBranch(regRoot, 1, "HKEY_CURRENT_USER\\Fixture", FALSE, "Fixture Key"));
        ASSERT_TRUE(diskRoot->GetBranches().GetAt(0)->GetNode());
        ASSERT_TRUE(regRoot->GetBranches().GetAt(0)->GetNode());
    }


    ComScope com;
    tov::FakeTreeServer diskServer;
    tov::FakeTreeServer regServer{0};
    CDiskTreeType disk;
    CRegTreeType reg;
};

} // namespace robustness
