// The picture kit: bitmaps with palettes, the palette handler, hyperlinks
// and the splash screen.
#include "platform/pictures/Hyperlink.h"
#include "platform/pictures/PalMsgHandler.h"
#include "platform/pictures/SplashWnd.h"
#include "tests/support/GuiDriver.h"
#include "tests/support/SystemCallOverride.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Exercises the picture classes on real device contexts and windows. Bitmap resource 247 supplies
// the pixels, the palette for the message handler and the picture for the splash screen. The
// hyperlink test swaps the shell call for a recorder, so a click leaves a line in a list instead
// of opening anything. The splash test polls through Get, because the caller's pointer is cleared
// when the splash ends.
TEST(PicturesTest, BitmapResourceWithItsPalette)
{
    CDib dib;
    ASSERT_TRUE(dib.Load(247));
    EXPECT_EQ(dib.GetSize(), CSize(112, 160));
    EXPECT_EQ(dib.GetBitCount(), 8);
    ASSERT_NE(dib.GetPalette(), nullptr);
    EXPECT_EQ(dib.GetPalette()->GetEntryCount(), 256);

    // Drawn into a memory bitmap, the corner shows the sky's first colour.
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    BITMAPINFO bi;
    memset(&bi, 0, sizeof bi);
    // With 32 bits a pixel the colour read back is exact, with no rounding to a palette. The
    // positive height makes the rows bottom-up, but GetPixel still counts from the top.
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 112, 160, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void *bits = nullptr;
    HBITMAP hbm = ::CreateDIBSection(dc.m_hDC, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    // The former bitmap is kept so that it can be selected again; GDI does not delete a bitmap
    // that is still selected into a context.
    HGDIOBJ old = ::SelectObject(dc.m_hDC, hbm);
    EXPECT_TRUE(dib.Draw(dc, 0, 0));
    EXPECT_EQ(::GetPixel(dc.m_hDC, 0, 0), RGB(235, 225, 200));
    ::SelectObject(dc.m_hDC, old);
    ::DeleteObject(hbm);

    CDib missing;
    EXPECT_FALSE(missing.Load(4711));
    EXPECT_FALSE(missing.IsValid());
    // Truncated or absurd headers are refused.
    BITMAPINFOHEADER bad = {sizeof bad, 100000, 10, 1, 8, BI_RGB, 0, 0, 0, 0, 0};
    EXPECT_FALSE(missing.LoadPacked(reinterpret_cast<const BYTE *>(&bad), sizeof bad));
    BITMAPINFOHEADER shortBits = {sizeof shortBits, 16, 16, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    // A 16-pixel row at 24 bits takes 48 bytes, so 16 rows need 768, while the buffer ends after
    // the 40-byte header.
    EXPECT_FALSE(missing.LoadPacked(reinterpret_cast<const BYTE *>(&shortBits), sizeof shortBits));
}

namespace {
class CCountingHandler : public CPalMsgHandler {
public:
    std::vector<BOOL> m_realized;
    int DoRealizePalette(BOOL bForeground) override
    {
        m_realized.push_back(bForeground);
        return CPalMsgHandler::DoRealizePalette(bForeground);
    }
};
} // namespace

TEST(PicturesTest, PaletteHandlerRealisesOnThePaletteMessages)
{
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "pal", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    CDib dib;
    ASSERT_TRUE(dib.Load(247));
    CCountingHandler handler;
    ASSERT_TRUE(handler.Install(&wnd, dib.GetPalette()));
    wnd.SendMessage(WM_QUERYNEWPALETTE);
    // wParam names the window that changed the palette. The desktop stands for some other window,
    // so the handler realises in the background; answering its own change could go on without end.
    wnd.SendMessage(WM_PALETTECHANGED, reinterpret_cast<WPARAM>(::GetDesktopWindow()));
    wnd.SendMessage(WM_PALETTECHANGED, reinterpret_cast<WPARAM>(wnd.m_hWnd)); // its own change: nothing
    wnd.SendMessage(WM_SETFOCUS);
    EXPECT_EQ(handler.m_realized, (std::vector<BOOL>{TRUE, FALSE, TRUE}));

    // Without a palette nothing is realised; unhooked, nothing is seen.
    handler.SetPalette(nullptr);
    wnd.SendMessage(WM_QUERYNEWPALETTE);
    // The palette is given back before unhooking, so only the missing hook can explain an
    // unchanged count.
    handler.SetPalette(dib.GetPalette());
    handler.Unhook();
    size_t before = handler.m_realized.size();
    wnd.SendMessage(WM_QUERYNEWPALETTE);
    EXPECT_EQ(handler.m_realized.size(), before);
    wnd.DestroyWindow();
}

namespace {
// Global because the replacement is a plain function pointer with no room for a context; the test
// clears it before use.
std::vector<std::string> g_opened;
HINSTANCE WINAPI RecordOpen(HWND, LPCSTR operation, LPCSTR file, LPCSTR, LPCSTR, INT)
{
    g_opened.push_back(std::string(operation) + " " + file);
    return reinterpret_cast<HINSTANCE>(33); // above 32: done
}
} // namespace

TEST(PicturesTest, HyperlinkOpensItsAddressOnAClick)
{
    g_opened.clear();
    tov::SystemCallOverride shell(&CSystemCalls::ShellExecuteA, &RecordOpen);
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "links", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr));
    // For a child window the menu argument carries the control id, here 77. The window text is the
    // address the link opens.
    HWND h = ::CreateWindowExA(0, "STATIC", "http://www.tovanel.example/", WS_CHILD | WS_VISIBLE, 0, 0, 180, 20,
                               parent.m_hWnd, reinterpret_cast<HMENU>(77), nullptr, nullptr);
    CHyperlink link;
    ASSERT_TRUE(link.SubclassWindow(h));
    // The control was created without SS_NOTIFY, so the link adds it; a static control without it
    // lets mouse clicks fall through to its parent.
    EXPECT_TRUE(link.GetStyle() & SS_NOTIFY);
    LOGFONTA lf = {};
    link.GetFont()->GetLogFont(&lf);
    EXPECT_TRUE(lf.lfUnderline);
    EXPECT_FALSE(link.IsVisited());

    ::SendMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    ::SendMessageA(h, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    tov::PumpPending();
    ASSERT_EQ(g_opened.size(), 1u);
    EXPECT_EQ(g_opened[0], "open http://www.tovanel.example/");
    EXPECT_TRUE(link.IsVisited());
    // An address set explicitly takes precedence over the window text.
    link.SetURL("http://other.example/");
    link.Open();
    EXPECT_EQ(g_opened.back(), "open http://other.example/");
    parent.DestroyWindow();
}

TEST(PicturesTest, SplashEndsByItselfOrWhenClosed)
{
    // Ends by itself after its time.
    CSplashWnd *splash = reinterpret_cast<CSplashWnd *>(1);
    ASSERT_NE(CSplashWnd::Start(247, 100, &splash), nullptr);
    EXPECT_TRUE(tov::PumpUntil([&] { return CSplashWnd::Get(&splash) == nullptr; }, 10000));

    // Closed early: the pointer is cleared at once and the window goes.
    ASSERT_NE(CSplashWnd::Start(247, 60000, &splash), nullptr);
    // The display time of 60 seconds is far longer than the waits below, so only Close can make
    // the window go.
    HWND h = nullptr;
    ASSERT_TRUE(tov::PumpUntil([&] {
        CSplashWnd *p = CSplashWnd::Get(&splash);
        return p && (h = p->GetHwnd()) != nullptr && ::IsWindowVisible(h);
    }, 10000));
    RECT rc;
    ::GetWindowRect(h, &rc);
    // The window is two pixels wider than the 112-pixel bitmap, 114 in all.
    EXPECT_EQ(rc.right - rc.left, 112 + 2);
    CSplashWnd::Close(&splash);
    EXPECT_EQ(splash, nullptr);
    // The pointer is already null although the window may take a little longer, so the saved
    // handle is polled instead.
    EXPECT_TRUE(tov::PumpUntil([&] { return !::IsWindow(h); }, 10000));
    CSplashWnd::Close(&splash); // nothing left to close

    // A missing bitmap starts nothing.
    splash = reinterpret_cast<CSplashWnd *>(1);
    // The pointer was preset to a non-null value, so finding null afterwards proves that Start
    // wrote it even on failure.
    EXPECT_EQ(CSplashWnd::Start(4711, 100, &splash), nullptr);
    EXPECT_EQ(splash, nullptr);
}
