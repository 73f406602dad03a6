// Project items: grouping rows, routed commands, opening and properties.
#include "engine/snapshot/SnapshotRes.h"
#include "tests/engine/snapshot/SnapshotFixtures.h"

#include "tests/support/MessageBoxCapture.h"

#include <gtest/gtest.h>

using namespace snaptest;

namespace {

// Gives each entry as text=id, so that one comparison covers the order, the captions and the
// commands.
std::vector<std::string> MenuTexts(CUIRoot &item)
{
    HMENU menu = CreatePopupMenu();
    item.AppendContextMenu(menu);
    std::vector<std::string> texts;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        // Starts with a visible word, so that an entry whose text is not filled in shows up in the
        // result.
        char text[64] = "garbage";
        GetMenuStringA(menu, i, text, sizeof text, MF_BYPOSITION);
        texts.push_back(std::string(text) + "=" + std::to_string(GetMenuItemID(menu, i)));
    }
    DestroyMenu(menu);
    return texts;
}

// One machine with a single disk root and no server, which the loaded state allows. The type is
// declared first so that it outlives the root.
struct Computer {
    DiskType type;
    CMachine machine;
    CTreeRoot *root;
    Computer(int state = CTreeRoot::stateLoaded)
    {
        machine.SetName("Oldpc");
        root = CTreeRoot::Create(&machine);
        root->Init(&type, "Disk", 3, state);
        machine.AddTreeRoot(root);
    }
    // The branch goes straight into the list and gets no node. All branches can share one path,
    // because these tests look at titles and rows only.
    CTreeBranch *AddBranch(DWORD id, const char *title)
    {
        CTreeBranch *b = type.NewBranch(root, id, "C:\\", FALSE, title);
        root->GetBranches().Add(b);
        return b;
    }
};

} // namespace

// Without branches the group has no rows to show, so its menu, its Open and its commands act for
// the Full row. The window title joins the machine, the group and the row: Oldpc, Disk, Full
// Snapshot.
TEST(UIRootTest, GroupWithoutCategoriesActsThroughItsFullRow)
{
    RecordingHost host;
    Computer pc;
    EXPECT_EQ(0, pc.root->GetChildCount()); // the Full row's children: none
    EXPECT_EQ(nullptr, pc.root->GetChild(0));
    EXPECT_EQ((std::vector<std::string>{"&Open=32784", "&Properties=32783"}), MenuTexts(*pc.root));
    pc.root->Open();
    ASSERT_EQ(1u, host.calls.size());
    EXPECT_EQ("open Oldpc: Disk Full Snapshot", host.calls[0]);
    // The host is handed the Full row and not the group. The branch is null because the window
    // shows the whole tree.
    EXPECT_EQ(&pc.root->GetFull(), host.lastItem);
    EXPECT_EQ(pc.root->GetRootTree(), host.lastNode);
    EXPECT_EQ(nullptr, host.lastBranch);
    // Commands routed to the root reach the Full row's handlers.
    EXPECT_TRUE(pc.root->OnCmdMsg(ID_ITEM_OPEN, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(2u, host.calls.size());
    EXPECT_TRUE(pc.root->OnCmdMsg(ID_ITEM_PROPERTIES, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ("root properties", host.calls.back());
    // The rows carry the group's image.
    EXPECT_EQ(3, pc.root->GetFull().GetImage());
    EXPECT_EQ(3, pc.root->GetItems().GetImage());
}

// With branches the group shows Full at index 0 and Categories at index 1, and an index outside
// the range gives null. The group itself can no longer be opened: Open does nothing and its menu
// keeps Properties alone.
TEST(UIRootTest, GroupWithCategoriesShowsTwoRows)
{
    RecordingHost host;
    Computer pc;
    CTreeBranch *c = pc.AddBranch(1, "Drive C Root Directory");
    pc.AddBranch(2, "Drive D Root Directory");
    ASSERT_EQ(2, pc.root->GetChildCount());
    EXPECT_EQ(&pc.root->GetFull(), pc.root->GetChild(0));
    EXPECT_EQ(&pc.root->GetItems(), pc.root->GetChild(1));
    EXPECT_EQ(nullptr, pc.root->GetChild(2));
    EXPECT_STREQ("Full Snapshot", pc.root->GetChild(0)->GetName());
    EXPECT_STREQ("Categories", pc.root->GetChild(1)->GetName());
    EXPECT_EQ(2, pc.root->GetItems().GetChildCount());
    EXPECT_EQ(c, pc.root->GetItems().GetChild(0));
    EXPECT_EQ(nullptr, pc.root->GetItems().GetChild(-1));
    EXPECT_EQ((std::vector<std::string>{"&Properties=32783"}), MenuTexts(*pc.root));
    pc.root->Open();
    EXPECT_TRUE(host.calls.empty());
    // False tells the command routing that the group did not handle it.
    EXPECT_FALSE(pc.root->OnCmdMsg(ID_ITEM_OPEN, CN_COMMAND, nullptr, nullptr));
    // The Full row still opens itself, a branch opens its own window.
    EXPECT_TRUE(pc.root->GetFull().OnCmdMsg(ID_ITEM_OPEN, CN_COMMAND, nullptr, nullptr));
    EXPECT_TRUE(c->OnCmdMsg(ID_ITEM_OPEN, CN_COMMAND, nullptr, nullptr));
    ASSERT_EQ(2u, host.calls.size());
    // The title of a branch leaves out the group: just the machine and the branch.
    EXPECT_EQ("open Oldpc: Drive C Root Directory", host.calls[1]);
    EXPECT_EQ(c, host.lastBranch);
    EXPECT_EQ((std::vector<std::string>{"&Open=32784", "&Properties=32783"}), MenuTexts(*c));
    pc.root->GetItems().ShowProperties();
    c->ShowProperties();
    // Entries 0 and 1 are the two windows opened above.
    EXPECT_EQ("category properties", host.calls[2]);
    EXPECT_EQ("branch properties", host.calls[3]);
}

// Opening first needs a snapshot, and without one it shows a message and leaves the host alone.
// With a window already open it activates that window and opens no second one.
TEST(UIRootTest, OpeningWithoutSnapshotOrTwice)
{
    RecordingHost host;
    tov::MessageBoxCapture boxes;
    Computer pc(CTreeRoot::stateNoSnapshot);
    CTreeBranch *c = pc.AddBranch(1, "Drive C");
    c->Open();
    pc.root->GetFull().Open();
    ASSERT_EQ(2u, boxes.Count());
    EXPECT_EQ("No snapshot is available", boxes.Boxes()[0].text);
    EXPECT_TRUE(host.calls.empty());

    pc.root->SetState(CTreeRoot::stateLoaded);
    // The address only has to be non-null, as the recording host does not look at the document.
    c->m_pOpenDocument = reinterpret_cast<CDocument *>(&pc); // as a list window sets it
    c->Open();
    EXPECT_EQ((std::vector<std::string>{"activate"}), host.calls);
    EXPECT_TRUE(pc.root->HasOpenWindows());
    // The result is the number of windows closed.
    EXPECT_EQ(1, pc.root->CloseWindows());
    EXPECT_EQ("close", host.calls.back());
    // The recording host closes nothing, so the pointer is cleared by hand before the next check.
    c->m_pOpenDocument = nullptr;
    EXPECT_FALSE(pc.root->HasOpenWindows());
}

TEST(UIRootTest, PlainItemHasNoPropertiesAndARecord)
{
    tov::MessageBoxCapture boxes;
    CUIRoot item;
    item.SetName("Item");
    item.SetImage(300);
    // A plain item handles Properties by showing a message, but leaves Open unhandled.
    EXPECT_TRUE(item.OnCmdMsg(ID_ITEM_PROPERTIES, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ("No properties to display", boxes.LastText());
    EXPECT_FALSE(item.OnCmdMsg(ID_ITEM_OPEN, CN_COMMAND, nullptr, nullptr));
    MemArchive mem;
    item.SerializeRecord(mem.Store());
    std::string bytes = mem.Bytes();
    // The length 4, the four letters, FE, and then the image 300 (0x012C) as 2C 01, low byte
    // first: 1 + 4 + 1 + 2 = 8 bytes. An image above 255 would not fit in a single byte.
    EXPECT_EQ(std::string("\x04Item\xFE\x2C\x01", 8), bytes);
    CUIRoot copy;
    copy.SerializeRecord(mem.Load(bytes));
    EXPECT_STREQ("Item", copy.GetName());
    EXPECT_EQ(300, copy.GetImage());
    CUIRoot twin(&copy);
    EXPECT_STREQ("Item", twin.GetName());
    EXPECT_EQ(300, twin.GetImage());
    // Name and image are copied, but the tree handle stays null because it belongs to one row of a
    // window.
    EXPECT_EQ(nullptr, twin.m_hTreeItem);
    // Items are creatable by class name.
    CObject *made = CRuntimeClass::CreateObject("CUIRoot");
    EXPECT_NE(nullptr, dynamic_cast<CUIRoot *>(made));
    delete made;
}
