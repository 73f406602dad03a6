// The snapshot windows' list columns as a real list-view control shows
// them: the tree types' "Size" column, and each row's size, unsigned and
// 64-bit in the user's number format.
#include <gtest/gtest.h>

#include "engine/snapshot/DiskTreeType.h"
#include "engine/snapshot/IniTreeType.h"
#include "engine/snapshot/RegTreeType.h"
#include "engine/snapshot/SnapshotNodes.h"
#include "engine/tasks/services/LocaleNumberFormat.h"

#include <commctrl.h>

#include <string>

namespace {

// Runs tree types and snapshot nodes against a hidden report-mode list view and reads the results
// back by window messages. The fixture starts with a single Name column, so whatever
// AddListColumns adds begins at index 1. A test first lets a tree type add its columns, then
// inserts a row and has a node fill it through SetListItem. Expected sizes pass through the same
// locale formatter as the product's, so the tests hold under any number format of the user.
class ListFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The list-view window class has to be registered before CreateWindowExA can find it.
        INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_LISTVIEW_CLASSES};
        InitCommonControlsEx(&icc);
        m_list = CreateWindowExA(0, WC_LISTVIEWA, "", WS_POPUP | LVS_REPORT, 0, 0, 400, 200, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(nullptr, m_list);
        LVCOLUMNA name = {};
        name.mask = LVCF_TEXT | LVCF_WIDTH;
        name.pszText = const_cast<LPSTR>("Name");
        name.cx = 192;
        SendMessageA(m_list, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&name));
    }
    void TearDown() override { DestroyWindow(m_list); }
    int ColumnCount()
    {
        // A list view has no message for its column count, so its header control is asked.
        return static_cast<int>(SendMessageA(reinterpret_cast<HWND>(SendMessageA(m_list, LVM_GETHEADER, 0, 0)),
                                             HDM_GETITEMCOUNT, 0, 0));
    }
    std::string Text(int item, int sub)
    {
        // The filler shows that an empty result was really written by the control.
        char text[128] = "garbage";
        LVITEMA lv = {};
        lv.iSubItem = sub;
        lv.pszText = text;
        lv.cchTextMax = sizeof text;
        SendMessageA(m_list, LVM_GETITEMTEXTA, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&lv));
        return text;
    }
    int AddRow()
    {
        LVITEMA lv = {};
        lv.mask = LVIF_TEXT;
        // An index past the end makes the control append the row. The real index is the message's
        // return value, which callers must use.
        lv.iItem = 1000;
        lv.pszText = const_cast<LPSTR>("row");
        return static_cast<int>(SendMessageA(m_list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&lv)));
    }
    static std::string Grouped(const char *digits)
    {
        char text[64] = "";
        CLocaleNumberFormat().Format(digits, text, sizeof text);
        return text;
    }

    HWND m_list = nullptr;
};

TEST_F(ListFixture, DiskAndRegistryAddTheSizeColumn)
{
    // The expected counts include the fixture's Name column, so 2 means one column was added and 1
    // means none.
    struct {
        CTreeType *type;
        int columns;
    } cases[] = {{new CDiskTreeType, 2}, {new CRegTreeType, 2}, {new CIniTreeType, 1}};
    for (auto &c : cases) {
        // The cases share one control. Going back to the Name column keeps the disk type's column
        // from being counted for the registry type.
        while (ColumnCount() > 1)
            SendMessageA(m_list, LVM_DELETECOLUMN, 1, 0);
        c.type->AddListColumns(m_list);
        EXPECT_EQ(c.columns, ColumnCount()) << c.type->GetTypeId();
        if (c.columns == 2) {
            char title[32] = "garbage";
            LVCOLUMNA col = {};
            col.mask = LVCF_FMT | LVCF_TEXT | LVCF_WIDTH;
            col.pszText = title;
            col.cchTextMax = sizeof title;
            ASSERT_TRUE(SendMessageA(m_list, LVM_GETCOLUMNA, 1, reinterpret_cast<LPARAM>(&col)));
            EXPECT_STREQ("Size", title);
            // The format word can carry other bits, so only the justification part is compared.
            EXPECT_EQ(LVCFMT_RIGHT, col.fmt & LVCFMT_JUSTIFYMASK);
            EXPECT_EQ(96, col.cx);
        }
        delete c.type;
    }
}

TEST_F(ListFixture, SizesAreUnsignedAndSixtyFourBit)
{
    CDiskTreeType disk;
    disk.AddListColumns(m_list);
    // The values are chosen to expose narrowing: 3221225472 read as a signed 32-bit number would
    // be -1073741824, 4294967296 cut to 32 bits would be 0, and the last one read as signed would
    // be -1.
    const struct {
        ULONGLONG size;
        const char *digits;
    } sizes[] = {
        {0, "0"},
        {3221225472ull, "3221225472"},                   // 3 GB: never negative
        {0x100000000ull, "4294967296"},                  // past 32 bits
        {0xFFFFFFFFFFFFFFFFull, "18446744073709551615"}, // all 64 bits
    };
    for (const auto &s : sizes) {
        CDiskLeaf leaf(NODE_LOADED);
        leaf.SetSize(s.size);
        int row = AddRow();
        ASSERT_TRUE(leaf.SetListItem(m_list, row));
        std::string text = Text(row, 1);
        EXPECT_EQ(Grouped(s.digits), text) << s.digits;
        // Checked apart from the line above, because a minus sign produced by the formatter itself
        // would be in both strings.
        EXPECT_EQ(std::string::npos, text.find('-')) << s.digits;
    }
    CRegLeaf value(NODE_LOADED);
    // The largest 32-bit size, which would show as -1 if it were taken as signed.
    value.SetSize(0xFFFFFFFFu);
    int row = AddRow();
    ASSERT_TRUE(value.SetListItem(m_list, row));
    EXPECT_EQ(Grouped("4294967295"), Text(row, 1));
    // Folders and keys show no size.
    CDiskTree folder;
    row = AddRow();
    ASSERT_TRUE(folder.SetListItem(m_list, row));
    EXPECT_EQ("", Text(row, 1));
}

} // namespace
