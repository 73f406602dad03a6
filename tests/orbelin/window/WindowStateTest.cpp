// The per-user window state: column widths and window placements as texts
// in section "State" of the framework's per-user profile, and the column
// list that keeps its columns' widths there.
#include <gtest/gtest.h>

#include <shlwapi.h>

#include <limits.h>

#include "orbelin/window/ColumnListCtrl.h"
#include "orbelin/window/PlacementSetting.h"
#include "tests/support/AboutTestApp.h"
#include "tests/support/GuiDriver.h"

namespace {

// A text column over C strings that counts what it writes.
class CTextColumn : public CListColumn {
public:
    explicit CTextColumn(LPCSTR title, int width = 128) : CListColumn(title, width) {}
    // The row's object is the C string itself; a null object gives an empty text.
    CString GetText(void *object) override { return object ? static_cast<const char *>(object) : ""; }
    BOOL WriteValue(LPCSTR section, LPCSTR key, LPCSTR text) override
    {
        // Counted before the base class writes, so the count covers attempts. The value still goes
        // to the profile, where the tests read it back.
        ++m_writes;
        return CListColumn::WriteValue(section, key, text);
    }
    int m_writes = 0;
};

// Supplies the window and nothing else; key, text format and parsing come from CPlacementSetting.
// The window is not owned and must outlive the setting.
class CWindowPlacement : public CPlacementSetting {
public:
    explicit CWindowPlacement(CWnd *pWnd) : m_pWnd(pWnd) {}
    CWnd *GetWindow() override { return m_pWnd; }
    CWnd *m_pWnd;
};

// The application's per-user profile under a throwaway maker key; the
// machine-wide one beside it in HKLM.
class WindowStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The application comes first, because both paths are built from its maker name.
        m_app.reset(new CAboutTestApp);
        m_userState = "Software\\" + m_app->m_maker + "\\Orbelin\\State";
        m_machineState = "software\\" + m_app->m_maker + "\\Orbelin\\State";
    }
    void TearDown() override
    {
        // The key goes before the application, which holds the maker name. Deleting the whole
        // maker key with its subkeys keeps stored widths from reaching the next test.
        SHDeleteKeyA(HKEY_CURRENT_USER, ("Software\\" + m_app->m_maker).c_str());
        m_app.reset();
    }

    // Reads the registry directly instead of through the framework, so a value that landed under
    // the wrong root is noticed.
    std::string UserValue(const std::string &key) const { return Value(HKEY_CURRENT_USER, m_userState, key); }
    std::string MachineValue(const std::string &key) const { return Value(HKEY_LOCAL_MACHINE, m_machineState, key); }
    void SetUserValue(const std::string &key, const std::string &text) const
    {
        // REG_SZ data includes the terminating null, hence the extra byte.
        SHSetValueA(HKEY_CURRENT_USER, m_userState.c_str(), key.c_str(), REG_SZ, text.c_str(),
                    static_cast<DWORD>(text.size() + 1));
    }

    std::unique_ptr<CAboutTestApp> m_app;
    std::string m_userState, m_machineState;

private:
    static std::string Value(HKEY root, const std::string &path, const std::string &key)
    {
        char text[256] = "";
        DWORD size = sizeof text;
        // Any failure reads as "(none)": a missing key, a missing value, or a text too long for
        // the buffer. A stored empty text comes back as "" and stays distinct from it.
        if (SHGetValueA(root, path.c_str(), key.c_str(), nullptr, text, &size) != ERROR_SUCCESS)
            return "(none)";
        return text;
    }
};

// A top-level framework window to hold lists and to be placed.
class TestWindow {
public:
    explicit TestWindow(DWORD style = WS_OVERLAPPEDWINDOW)
    {
        // Created hidden at 100,100 with a size of 400 by 300; the placement test counts on these
        // numbers.
        m_wnd.CreateEx(0, nullptr, "Placed", style, 100, 100, 400, 300, nullptr, nullptr);
    }
    // The tests declare this window before their list, so the list object is destroyed first.
    ~TestWindow() { m_wnd.DestroyWindow(); }
    CWnd &Wnd() { return m_wnd; }

private:
    CWnd m_wnd;
};

TEST_F(WindowStateTest, ColumnWidthTexts)
{
    // Digits are read from the very first character up to the first that is none: "12px" gives 12,
    // while " 40" and "-5" give 0. A number too large stops at INT_MAX instead of wrapping. Only
    // the empty text is refused, and it leaves the width alone.
    struct {
        const char *text;
        BOOL parsed;
        int width;
    } rows[] = {
        {"", FALSE, 77},          {"0", TRUE, 0},      {"200", TRUE, 200}, {"12px", TRUE, 12},
        {"abc", TRUE, 0},         {"-5", TRUE, 0},     {" 40", TRUE, 0},   {"99999999999", TRUE, INT_MAX},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.text);
        // 77 occurs in no text, so a width left alone can be told from one parsed as 0.
        CTextColumn column("Name", 77);
        EXPECT_EQ(r.parsed, column.ParseValue(r.text));
        EXPECT_EQ(r.width, column.m_nWidth);
    }
    CTextColumn column("Name", 256);
    // The old contents show that FormatValue replaces the text and does not append to it.
    CString text = "garbage";
    EXPECT_TRUE(column.FormatValue(text));
    EXPECT_STREQ("256", text);
}

TEST_F(WindowStateTest, SettingsAreTheUsersNeverTheMachines)
{
    // A fresh column has no key yet; a list gives it one in AddColumn.
    CTextColumn column("Name", 150);
    // No key, or no section: nothing is read or written.
    EXPECT_FALSE(column.Save());
    EXPECT_FALSE(column.Load());
    column.m_strKey = "Test Name width";
    column.m_strSection.Empty();
    EXPECT_FALSE(column.Save());
    column.m_strSection = "State";
    // Both refused saves stopped before WriteValue, so no value with an empty name or section was
    // tried.
    EXPECT_EQ(0, column.m_writes);
    EXPECT_TRUE(column.Save());
    EXPECT_EQ("150", UserValue("Test Name width"));
    // The same path under HKLM must stay empty, since a width is a setting of the user and not of
    // the computer.
    EXPECT_EQ("(none)", MachineValue("Test Name width"));

    // Starts at 9, so the 150 can only come from the profile.
    CTextColumn again("Name", 9);
    again.m_strKey = "Test Name width";
    EXPECT_TRUE(again.Load());
    EXPECT_EQ(150, again.m_nWidth);
    // An absent value reads as empty: it fails and changes nothing.
    again.m_strKey = "Absent width";
    EXPECT_FALSE(again.Load());
    EXPECT_EQ(150, again.m_nWidth);
}

TEST_F(WindowStateTest, NamedListsKeepTheirColumnsWidths)
{
    TestWindow parent;
    // Stored before the list sets up its columns, which take their widths from here. One has no
    // value at all and so shows the default.
    SetUserValue("Page Two width", "0");
    SetUserValue("Page Three width", "abc");
    SetUserValue("Page Four width", "90");
    CColumnListCtrl list;
    ASSERT_TRUE(list.Create(WS_VISIBLE | LVS_REPORT, CRect(0, 0, 380, 200), &parent.Wnd(), 1000));
    // Setup has to come before AddColumn, which builds each key from the list's name and the
    // column's title: "Page" and "Two" give "Page Two width".
    list.Setup(LVS_EX_FULLROWSELECT, "State", "Page");
    EXPECT_TRUE(list.GetExtendedStyle() & LVS_EX_FULLROWSELECT);
    const char *titles[] = {"One", "Two", "Three", "Four"};
    CTextColumn *columns[4];
    for (int i = 0; i < 4; ++i) {
        // The columns are handed to the list and not deleted here; the pointers serve to look at
        // them while the list lives.
        columns[i] = new CTextColumn(titles[i], 60);
        EXPECT_EQ(i, list.AddColumn(columns[i]));
        EXPECT_EQ(std::string("Page ") + titles[i] + " width", static_cast<LPCSTR>(columns[i]->m_strKey));
        EXPECT_TRUE(columns[i]->m_bWidthSaved);
    }
    list.CreateColumns();
    // No stored width: the default; a stored 0 or a text that is no number: 0.
    EXPECT_EQ(60, list.GetColumnWidth(0));
    EXPECT_EQ(0, list.GetColumnWidth(1));
    EXPECT_EQ(0, list.GetColumnWidth(2));
    EXPECT_EQ(90, list.GetColumnWidth(3));
    // Creating the columns is no change of width, so the default of 60 is not written back as if
    // the user had chosen it.
    EXPECT_EQ(0, columns[0]->m_writes);

    static const char row0[] = "beta", row1[] = "alpha";
    // The row's object is the string itself. The cast drops const for the void pointer; the column
    // just reads through it.
    EXPECT_EQ(0, list.InsertRow(0, const_cast<char *>(row0)));
    EXPECT_EQ(1, list.InsertRow(1, const_cast<char *>(row1)));
    // The text comes from the row's object through the column. These columns all show the same
    // object, so column 3 of row 1 reads "alpha" too.
    EXPECT_STREQ("alpha", list.GetItemText(1, 3));

    // A width set from outside a drag is saved once; the same width again is not.
    list.SetColumnWidth(0, 111);
    list.SetColumnWidth(0, 111);
    // One write for two calls: the second finds the column at 111 already.
    EXPECT_EQ(1, columns[0]->m_writes);
    EXPECT_EQ(111, columns[0]->m_nWidth);
    EXPECT_EQ("111", UserValue("Page One width"));
}

TEST_F(WindowStateTest, DraggingADividerWritesTheWidthOnceWhenTheDragEnds)
{
    TestWindow parent;
    CColumnListCtrl list;
    ASSERT_TRUE(list.Create(WS_VISIBLE | LVS_REPORT, CRect(0, 0, 380, 200), &parent.Wnd(), 1000));
    list.Setup(0, "State", "Drag");
    auto *pColumn = new CTextColumn("One", 100);
    list.AddColumn(pColumn);
    list.AddColumn(new CTextColumn("Two", 100));
    list.CreateColumns();
    // The header is a child window of the list and takes the mouse messages itself, so the drag is
    // sent there without moving the real cursor.
    HWND header = ListView_GetHeader(list.m_hWnd);
    ASSERT_NE(nullptr, header);
    RECT item;
    ASSERT_TRUE(Header_GetItemRect(header, 0, &item));
    // Half way down the header. One pixel left of the item's right edge lies in the zone where a
    // press grabs the divider instead of clicking the title.
    int y = (item.top + item.bottom) / 2;
    ::SendMessageA(header, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(item.right - 1, y));
    EXPECT_TRUE(list.IsDividerDrag());
    // Eight moves of 5 pixels each, up to 40, with the button held down.
    for (int dx = 5; dx <= 40; dx += 5)
        ::SendMessageA(header, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(item.right - 1 + dx, y));
    // The widths passed through on the way must not reach the profile, or a single drag would
    // write to the registry at each move.
    EXPECT_EQ(0, pColumn->m_writes);
    ::SendMessageA(header, WM_LBUTTONUP, 0, MAKELPARAM(item.right - 1 + 40, y));
    // The drag has to end with the release; if it stayed on, later width changes would still be
    // held back as part of it.
    EXPECT_FALSE(list.IsDividerDrag());
    EXPECT_EQ(1, pColumn->m_writes);
    EXPECT_EQ(list.GetColumnWidth(0), pColumn->m_nWidth);
    // The 100 it started with plus the 40 pixels dragged.
    EXPECT_EQ(140, pColumn->m_nWidth);
    EXPECT_EQ("140", UserValue("Drag One width"));
}

TEST_F(WindowStateTest, ListsWithoutANameSaveNoWidths)
{
    TestWindow parent;
    CColumnListCtrl list;
    ASSERT_TRUE(list.Create(WS_VISIBLE | LVS_REPORT, CRect(0, 0, 380, 200), &parent.Wnd(), 1000));
    // A section without a name is no name either.
    list.Setup(0, "State", nullptr);
    // Without a list name AddColumn leaves the key empty and the column marked as not saved.
    auto *pColumn = new CTextColumn("One", 100);
    list.AddColumn(pColumn);
    list.CreateColumns();
    EXPECT_TRUE(pColumn->m_strKey.IsEmpty());
    EXPECT_FALSE(pColumn->m_bWidthSaved);
    list.SetColumnWidth(0, 123);
    // The column still follows the width on the screen; only the write is left out.
    EXPECT_EQ(123, pColumn->m_nWidth);
    EXPECT_EQ(0, pColumn->m_writes);
}

// The list asks its parent for what it does not hold; the parent hands the
// request back to the list, which asks the cell's column, in either form.
TEST_F(WindowStateTest, DisplayRequestsGoToTheCellsColumn)
{
    TestWindow parent;
    CColumnListCtrl list;
    ASSERT_TRUE(list.Create(WS_VISIBLE | LVS_REPORT, CRect(0, 0, 380, 200), &parent.Wnd(), 1000));
    list.AddColumn(new CTextColumn("One"));
    list.AddColumn(new CTextColumn("Two"));
    list.CreateColumns();
    static const char row[] = "a row's text";
    // A list may send its request in the ANSI or the Unicode form, so each case runs once with
    // either structure.
    for (bool wide : {false, true}) {
        SCOPED_TRACE(wide);
        // The list has columns 0 and 1, so 1 is the last one there and 5 lies beyond them.
        for (int column : {1, 5}) {
            char text[64];
            wchar_t wtext[64];
            memset(text, 'x', sizeof text);
            wmemset(wtext, L'x', 64);
            NMLVDISPINFOA ansi = {};
            NMLVDISPINFOW utf16 = {};
            // The header stands at the start of both structures, so one reference fills whichever
            // is sent.
            NMHDR &hdr = wide ? utf16.hdr : ansi.hdr;
            hdr.hwndFrom = list.m_hWnd;
            hdr.idFrom = 1000;
            hdr.code = wide ? LVN_GETDISPINFOW : LVN_GETDISPINFOA;
            ansi.item.mask = utf16.item.mask = LVIF_TEXT | LVIF_IMAGE;
            ansi.item.iSubItem = utf16.item.iSubItem = column;
            // No row is inserted. The request carries the row's object in lParam, and that is
            // where the column gets its text.
            ansi.item.lParam = utf16.item.lParam = reinterpret_cast<LPARAM>(row);
            // A value the column would not give: replaced by I_IMAGENONE for a column without
            // images, still there when nothing answered.
            ansi.item.iImage = utf16.item.iImage = 0x7777;
            ansi.item.pszText = text;
            utf16.item.pszText = wtext;
            // Counted in characters, so 64 holds for both buffers although the wide one takes more
            // bytes.
            ansi.item.cchTextMax = utf16.item.cchTextMax = 64;
            parent.Wnd().SendMessage(WM_NOTIFY, 1000, reinterpret_cast<LPARAM>(&hdr));
            UINT mask = wide ? utf16.item.mask : ansi.item.mask;
            int image = wide ? utf16.item.iImage : ansi.item.iImage;
            std::string answer = wide ? std::string(wtext, wtext + wcslen(wtext)) : std::string(text);
            if (column == 1) {
                EXPECT_EQ("a row's text", answer);
                EXPECT_EQ(I_IMAGENONE, image);
                // The flag asks the list to keep the answer, so it need not send the request again
                // for this cell.
                EXPECT_TRUE(mask & LVIF_DI_SETITEM);
            } else {
                // Beyond the columns nothing is answered.
                EXPECT_EQ(0x7777, image);
                EXPECT_FALSE(mask & LVIF_DI_SETITEM);
            }
        }
    }
}

TEST_F(WindowStateTest, PlacementTexts)
{
    TestWindow window;
    CWindowPlacement placement(&window.Wnd());
    // Without a name the key is made from the window's caption, here "Placed".
    placement.SetName(nullptr);
    EXPECT_STREQ("Placed position", placement.m_strKey);
    placement.SetName("StartUp");
    EXPECT_STREQ("StartUp position", placement.m_strKey);

    CString text = "garbage";
    // The text holds left, top, right, bottom, show command and flags. Starting from 100,100 with
    // a size of 400 by 300 the corners come to 500 and 400. With rect-only the last two are a
    // fixed 1,0, even though the window is still hidden.
    placement.m_bRectOnly = TRUE;
    ASSERT_TRUE(placement.FormatValue(text));
    EXPECT_STREQ("100,100,500,400,1,0", text);
    // The full form takes the show command from the window, so it is shown first.
    window.Wnd().ShowWindow(SW_SHOWNORMAL);
    placement.m_bRectOnly = FALSE;
    ASSERT_TRUE(placement.FormatValue(text));
    WINDOWPLACEMENT wp = {};
    // GetWindowPlacement fails unless the length is set. The expected text is built from its
    // answer because rcNormalPosition is in workspace coordinates, which can differ from screen
    // coordinates when a taskbar sits at the top or left.
    wp.length = sizeof wp;
    GetWindowPlacement(window.Wnd().m_hWnd, &wp);
    CString expected;
    expected.Format("%d,%d,%d,%d,%d,%d", static_cast<int>(wp.rcNormalPosition.left),
                    static_cast<int>(wp.rcNormalPosition.top), static_cast<int>(wp.rcNormalPosition.right),
                    static_cast<int>(wp.rcNormalPosition.bottom), static_cast<int>(wp.showCmd),
                    static_cast<int>(wp.flags));
    EXPECT_STREQ(expected, text);

    // The rows run on the same window, so a refused text expects the rectangle of the last
    // accepted one. All six numbers are needed, with or without rect-only. The refused texts have
    // numbers of their own, so a window moved by half a text would be noticed.
    struct {
        BOOL rectOnly;
        const char *text;
        BOOL parsed;
        RECT rect;
    } rows[] = {
        {TRUE, "20,30,320,250,1,0", TRUE, {20, 30, 320, 250}},
        {TRUE, "21,31,321,251", FALSE, {20, 30, 320, 250}},
        {TRUE, "22,32,322,252,1", FALSE, {20, 30, 320, 250}},
        {TRUE, "", FALSE, {20, 30, 320, 250}},
        {FALSE, "40,50,440,350,1,0", TRUE, {40, 50, 440, 350}},
        {FALSE, "41,51,441,351,1", FALSE, {40, 50, 440, 350}},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.text);
        placement.m_bRectOnly = r.rectOnly;
        EXPECT_EQ(r.parsed, placement.ParseValue(r.text));
        CRect now;
        window.Wnd().GetWindowRect(&now);
        EXPECT_EQ(CRect(r.rect), now) << now.left << "," << now.top << "," << now.right << "," << now.bottom;
    }
}

TEST_F(WindowStateTest, SheetPlacementTexts)
{
    CPropertyPage page1(300), page2(300);
    CPropertySheet sheet("Placed sheet");
    sheet.AddPage(&page1);
    sheet.AddPage(&page2);
    // Created without a modal loop, so the test can go on working with the sheet.
    ASSERT_TRUE(sheet.Create());
    sheet.SetWindowPos(nullptr, 10, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    CRect rc;
    // The sheet takes its size from its pages, so the rectangle is read back instead of being
    // written out here.
    sheet.GetWindowRect(&rc);
    CSheetPlacementSetting placement(&sheet);
    placement.m_bRectOnly = TRUE;
    CString rect;
    rect.Format("%d,%d,%d,%d,1,0", static_cast<int>(rc.left), static_cast<int>(rc.top), static_cast<int>(rc.right),
                static_cast<int>(rc.bottom));

    CString text = "garbage";
    ASSERT_TRUE(placement.FormatValue(text));
    // The semicolon is written even without a page; the part before it is then empty.
    EXPECT_STREQ(";" + rect, text);
    placement.m_bWithPage = TRUE;
    // Pages count from 0, so this is the second one and the text begins with "1;".
    sheet.SetActivePage(1);
    ASSERT_TRUE(placement.FormatValue(text));
    EXPECT_STREQ("1;" + rect, text);

    // Each row starts from where the one before left the sheet, so their order matters. A refused
    // text keeps both the old position and the old page. Where the placement is accepted but the
    // page part is empty or names page 2 of a sheet with pages 0 and 1, the sheet moves and the
    // page stays. "0x" is read up to the x and gives page 0.
    struct {
        const char *text;
        BOOL parsed;
        int left;
        int page;
    } rows[] = {
        {"0;30,40,430,340,1,0", TRUE, 30, 0},
        // No semicolon: neither placement nor page.
        {"1 50,40,450,340,1,0", FALSE, 30, 0},
        {"1", FALSE, 30, 0},
        // A placement that fails takes the page with it.
        {"1;60,40,460,340", FALSE, 30, 0},
        {"1;70,40,470,340,1,0", TRUE, 70, 1},
        {";80,40,480,340,1,0", TRUE, 80, 1},
        // A page this run does not have.
        {"2;90,40,490,340,1,0", TRUE, 90, 1},
        {"0x;100,40,500,340,1,0", TRUE, 100, 0},
        {"1;110,40,510,340,1,0", TRUE, 110, 1},
        // No digit at the start: page 0.
        {"-1;120,40,520,340,1,0", TRUE, 120, 0},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(r.parsed, placement.ParseValue(r.text));
        sheet.GetWindowRect(&rc);
        EXPECT_EQ(r.left, rc.left);
        EXPECT_EQ(r.page, sheet.GetActiveIndex());
    }
    // Without with-page the page is left alone.
    placement.m_bWithPage = FALSE;
    // The last row left page 0 showing, the same page the text asks for, so page 1 is chosen first
    // to make a wrong switch visible.
    sheet.SetActivePage(1);
    EXPECT_TRUE(placement.ParseValue("0;30,40,430,340,1,0"));
    EXPECT_EQ(1, sheet.GetActiveIndex());
    // No modal loop ends this sheet, so it is destroyed here, while the sheet and page objects
    // still exist.
    sheet.DestroyWindow();
}

} // namespace
