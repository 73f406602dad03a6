#include "tests/app/controlcenter/CenterDialogsTest.h"

#include "engine/snapshot/TreeTypesRes.h"

#include <gtest/gtest.h>

namespace tov {

LiveDiskSnapshot::LiveDiskSnapshot()
{
    type.m_strTreesTitle.LoadString(IDS_DISK_TREES);
    type.m_strLeavesTitle.LoadString(IDS_DISK_LEAVES);
    EXPECT_TRUE(server.Register(snaptest::CLSID_FakeDisk));
    root.reset(CTreeRoot::Create(nullptr));
    EXPECT_TRUE(root->Init(&type, "Disk", 3, CTreeRoot::stateLive));
}

LiveDiskSnapshot::~LiveDiskSnapshot()
{
    root.reset();
}

void LiveDiskSnapshot::AddDrives()
{
    root->ReserveTopBranches(2);
    driveC = type.NewBranch(root.get(), 1, "C:\\", FALSE, "Drive C Root Directory");
    driveD = type.NewBranch(root.get(), 2, "D:\\", FALSE, "Drive D Root Directory");
    EXPECT_TRUE(root->AddTopBranch(driveC));
    EXPECT_TRUE(root->AddTopBranch(driveD));
}

} // namespace tov
