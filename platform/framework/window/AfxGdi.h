// Points, sizes and rectangles, the drawing objects (pens, brushes, fonts,
// bitmaps, palettes), device contexts and menus: thin owners of the GDI
// and USER handles. An object made by FromHandle is temporary: it wraps a
// handle it does not own and lives until the next idle time.
#pragma once

#include "platform/framework/window/WindowHalf.h"

#include "platform/framework/Framework.h"

// Adds no data to SIZE, so its address can go straight to a system call that fills a SIZE.
class CSize : public tagSIZE {
public:
    CSize() { cx = cy = 0; }
    CSize(int x, int y) { cx = x; cy = y; }
    CSize(SIZE s) { cx = s.cx; cy = s.cy; }
    bool operator==(SIZE s) const { return cx == s.cx && cy == s.cy; }
    bool operator!=(SIZE s) const { return !(*this == s); }
};

class CPoint : public tagPOINT {
public:
    CPoint() { x = y = 0; }
    CPoint(int ix, int iy) { x = ix; y = iy; }
    CPoint(POINT p) { x = p.x; y = p.y; }
    // The point packed in a message's lParam (signed coordinates).
    explicit CPoint(LPARAM lParam)
    {
        // LOWORD is unsigned, so the cast to short brings the sign back: 0xFFF6 becomes -10, as
        // happens on a monitor left of the primary one.
        x = static_cast<short>(LOWORD(lParam));
        y = static_cast<short>(HIWORD(lParam));
    }
    void Offset(int dx, int dy) { x += dx; y += dy; }
    bool operator==(POINT p) const { return x == p.x && y == p.y; }
    bool operator!=(POINT p) const { return !(*this == p); }
};

// A RECT with helpers. As in Windows, right and bottom lie just outside the area, so width is
// right minus left with nothing added.
class CRect : public tagRECT {
public:
    CRect() { left = top = right = bottom = 0; }
    CRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
    CRect(const RECT &r) { left = r.left; top = r.top; right = r.right; bottom = r.bottom; }
    // The point (10, 20) with the size (30, 40) gives left 10, top 20, right 40, bottom 60.
    CRect(POINT topLeft, SIZE size)
    {
        left = topLeft.x;
        top = topLeft.y;
        right = left + size.cx;
        bottom = top + size.cy;
    }
    // Nothing puts the sides in order: the width is negative when right is less than left.
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }
    CPoint TopLeft() const { return CPoint(left, top); }
    CPoint BottomRight() const { return CPoint(right, bottom); }
    // Integer division drops the half towards zero: 0 and 5 give 2, -5 and 0 give -2.
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }
    // Also true for a width or height below zero, not just for zero.
    BOOL IsRectEmpty() const { return ::IsRectEmpty(this); }
    // A point on the left or top side is inside, one on the right or bottom side is not.
    BOOL PtInRect(POINT p) const { return ::PtInRect(this, p); }
    void SetRect(int l, int t, int r, int b) { ::SetRect(this, l, t, r, b); }
    void SetRectEmpty() { ::SetRectEmpty(this); }
    void OffsetRect(int dx, int dy) { ::OffsetRect(this, dx, dy); }
    // Moves both opposite sides, so dx = 2 makes the rectangle 4 wider; a negative value shrinks
    // it.
    void InflateRect(int dx, int dy) { ::InflateRect(this, dx, dy); }
    void DeflateRect(int dx, int dy) { ::InflateRect(this, -dx, -dy); }
    // These conversions let a CRect be passed where the system calls take a RECT pointer; the
    // pointer is to this object, so a call may change it in place.
    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }
    bool operator==(const RECT &r) const { return ::EqualRect(this, &r) != FALSE; }
    bool operator!=(const RECT &r) const { return !(*this == r); }
};

// Base of the drawing objects, with one handle that its destructor deletes. An object must be
// selected out of a device context before it is deleted, because GDI refuses to delete a pen or
// brush still in use.
class CGdiObject : public CObject {
    DECLARE_DYNAMIC(CGdiObject)
public:
    CGdiObject() : m_hObject(nullptr) {}
    ~CGdiObject() override;

    BOOL Attach(HGDIOBJ hObject);
    HGDIOBJ Detach();
    BOOL DeleteObject();
    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    // Returns the number of bytes stored, or 0 on failure, when the buffer can't be relied on.
    int GetObject(int nCount, LPVOID lpObject) const { return ::GetObjectA(m_hObject, nCount, lpObject); }
    static CGdiObject *FromHandle(HGDIOBJ hObject);

    // Null while nothing is held. Assigning it directly would bypass Attach and leave the former
    // handle undeleted.
    HGDIOBJ m_hObject;
};

class CPen : public CGdiObject {
    DECLARE_DYNAMIC(CPen)
public:
    CPen() = default;
    // A constructor can't report failure; test GetSafeHandle for null afterwards.
    CPen(int nPenStyle, int nWidth, COLORREF crColor) { CreatePen(nPenStyle, nWidth, crColor); }
    BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor)
    {
        // The new pen is made before Attach deletes the old one. If making it fails, Attach gets
        // null, returns FALSE and leaves the old pen held. The other create calls that end in
        // Attach work the same way.
        return Attach(::CreatePen(nPenStyle, nWidth, crColor));
    }
    operator HPEN() const { return static_cast<HPEN>(m_hObject); }
    // Keep the HPEN rather than this pointer when the value must last beyond the next idle time.
    static CPen *FromHandle(HPEN h) { return static_cast<CPen *>(CGdiObject::FromHandle(h)); }
};

class CBrush : public CGdiObject {
    DECLARE_DYNAMIC(CBrush)
public:
    CBrush() = default;
    // Explicit, so that a plain number, which is what a COLORREF is, doesn't silently turn into a
    // brush.
    explicit CBrush(COLORREF crColor) { CreateSolidBrush(crColor); }
    BOOL CreateSolidBrush(COLORREF crColor) { return Attach(::CreateSolidBrush(crColor)); }
    BOOL CreateSysColorBrush(int nIndex) { return Attach(::GetSysColorBrush(nIndex)); }
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
    static CBrush *FromHandle(HBRUSH h) { return static_cast<CBrush *>(CGdiObject::FromHandle(h)); }
};

class CFont : public CGdiObject {
    DECLARE_DYNAMIC(CFont)
public:
    BOOL CreateFontIndirect(const LOGFONTA *lpLogFont) { return Attach(::CreateFontIndirectA(lpLogFont)); }
    // nPointSize in tenths of a point, for the screen.
    BOOL CreatePointFont(int nPointSize, LPCSTR lpszFaceName);
    int GetLogFont(LOGFONTA *pLogFont) const { return GetObject(sizeof(LOGFONTA), pLogFont); }
    operator HFONT() const { return static_cast<HFONT>(m_hObject); }
    static CFont *FromHandle(HFONT h) { return static_cast<CFont *>(CGdiObject::FromHandle(h)); }
};

class CBitmap : public CGdiObject {
    DECLARE_DYNAMIC(CBitmap)
public:
    BOOL LoadBitmap(UINT nIDResource);
    BOOL LoadBitmap(LPCSTR lpszResourceName);
    // The bitmap takes its colour format from pDC, which must not be null. A new memory context
    // holds a monochrome bitmap, so pass the window's or screen's context to get colour.
    BOOL CreateCompatibleBitmap(class CDC *pDC, int nWidth, int nHeight);
    int GetBitmap(BITMAP *pBitMap) const { return GetObject(sizeof(BITMAP), pBitMap); }
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
    static CBitmap *FromHandle(HBITMAP h) { return static_cast<CBitmap *>(CGdiObject::FromHandle(h)); }
};

class CPalette : public CGdiObject {
    DECLARE_DYNAMIC(CPalette)
public:
    BOOL CreatePalette(const LOGPALETTE *lpLogPalette) { return Attach(::CreatePalette(lpLogPalette)); }
    int GetEntryCount() const;
    // With lpEntries null the system returns the number of entries and copies nothing.
    UINT GetPaletteEntries(UINT nStart, UINT nCount, LPPALETTEENTRY lpEntries) const
    {
        return ::GetPaletteEntries(static_cast<HPALETTE>(m_hObject), nStart, nCount, lpEntries);
    }
    operator HPALETTE() const { return static_cast<HPALETTE>(m_hObject); }
    static CPalette *FromHandle(HPALETTE h) { return static_cast<CPalette *>(CGdiObject::FromHandle(h)); }
};

// Owns a context that DeleteDC may end, such as one from CreateCompatibleDC. A context from GetDC
// or BeginPaint belongs in CClientDC or CPaintDC, which release it their own way.
class CDC : public CObject {
    DECLARE_DYNAMIC(CDC)
public:
    CDC() : m_hDC(nullptr) {}
    ~CDC() override;

    BOOL Attach(HDC hDC);
    HDC Detach();
    BOOL DeleteDC();
    BOOL CreateCompatibleDC(CDC *pDC);
    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }
    static CDC *FromHandle(HDC hDC);

    CGdiObject *SelectObject(CGdiObject *pObject);
    // The inner cast picks the CGdiObject overload; without it this function would call itself for
    // ever. The outer cast holds because GDI hands back the object of the same kind that was
    // selected before.
    CPen *SelectObject(CPen *pPen) { return static_cast<CPen *>(SelectObject(static_cast<CGdiObject *>(pPen))); }
    CBrush *SelectObject(CBrush *pBrush)
    {
        return static_cast<CBrush *>(SelectObject(static_cast<CGdiObject *>(pBrush)));
    }
    CFont *SelectObject(CFont *pFont) { return static_cast<CFont *>(SelectObject(static_cast<CGdiObject *>(pFont))); }
    CBitmap *SelectObject(CBitmap *pBitmap)
    {
        return static_cast<CBitmap *>(SelectObject(static_cast<CGdiObject *>(pBitmap)));
    }
    CGdiObject *SelectStockObject(int nIndex);
    CPalette *SelectPalette(CPalette *pPalette, BOOL bForceBackground);
    // Maps the palette chosen by SelectPalette into the system's, so it comes after that call and
    // before drawing.
    UINT RealizePalette() { return ::RealizePalette(m_hDC); }

    COLORREF SetTextColor(COLORREF crColor) { return ::SetTextColor(m_hDC, crColor); }
    COLORREF SetBkColor(COLORREF crColor) { return ::SetBkColor(m_hDC, crColor); }
    int SetBkMode(int nBkMode) { return ::SetBkMode(m_hDC, nBkMode); }
    int SaveDC() { return ::SaveDC(m_hDC); }
    // Takes the number SaveDC returned, or -1 for the latest save; states saved after the restored
    // one are lost.
    BOOL RestoreDC(int nSavedDC) { return ::RestoreDC(m_hDC, nSavedDC); }
    int GetDeviceCaps(int nIndex) const { return ::GetDeviceCaps(m_hDC, nIndex); }

    BOOL TextOut(int x, int y, LPCSTR lpszString, int nCount) { return ::TextOutA(m_hDC, x, y, lpszString, nCount); }
    BOOL TextOut(int x, int y, const CString &str) { return TextOut(x, y, str, str.GetLength()); }
    int DrawText(LPCSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat)
    {
        return ::DrawTextA(m_hDC, lpszString, nCount, lpRect, nFormat);
    }
    // The length -1 makes the system stop at the first null, unlike TextOut above, which passes
    // GetLength.
    int DrawText(const CString &str, LPRECT lpRect, UINT nFormat) { return DrawText(str, -1, lpRect, nFormat); }
    CSize GetTextExtent(LPCSTR lpszString, int nCount) const;
    CSize GetTextExtent(const CString &str) const { return GetTextExtent(str, str.GetLength()); }
    // The right and bottom edges are not painted. pBrush is read without a test and must not be
    // null.
    void FillRect(LPCRECT lpRect, CBrush *pBrush) { ::FillRect(m_hDC, lpRect, static_cast<HBRUSH>(pBrush->m_hObject)); }
    void FillSolidRect(LPCRECT lpRect, COLORREF clr);
    BOOL Rectangle(LPCRECT lpRect) { return ::Rectangle(m_hDC, lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
    BOOL MoveTo(int x, int y) { return ::MoveToEx(m_hDC, x, y, nullptr); }
    // Draws up to the end point but not the point itself, and leaves the current position there.
    BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
    BOOL DrawIcon(int x, int y, HICON hIcon) { return ::DrawIcon(m_hDC, x, y, hIcon); }
    // pSrcDC is read even for raster operations that use no source, so it must point to a CDC.
    BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC *pSrcDC, int xSrc, int ySrc, DWORD dwRop)
    {
        return ::BitBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC->GetSafeHdc(), xSrc, ySrc, dwRop);
    }
    BOOL StretchBlt(int x, int y, int nWidth, int nHeight, CDC *pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                    int nSrcHeight, DWORD dwRop)
    {
        return ::StretchBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC->GetSafeHdc(), xSrc, ySrc, nSrcWidth, nSrcHeight,
                            dwRop);
    }

    HDC m_hDC;
};

// The device context of a WM_PAINT, between BeginPaint and EndPaint.
class CPaintDC : public CDC {
    DECLARE_DYNAMIC(CPaintDC)
public:
    explicit CPaintDC(CWnd *pWnd);
    ~CPaintDC() override;

    PAINTSTRUCT m_ps;

protected:
    // EndPaint needs the same window that BeginPaint was given, so it is kept from the
    // constructor.
    HWND m_hWnd;
};

// The client area's device context (GetDC / ReleaseDC).
class CClientDC : public CDC {
    DECLARE_DYNAMIC(CClientDC)
public:
    explicit CClientDC(CWnd *pWnd);
    ~CClientDC() override;

protected:
    // Null when the constructor got no window; GetDC and ReleaseDC then work on the whole screen.
    HWND m_hWnd;
};

// Owns a menu and destroys it with its submenus. A menu set on a window is destroyed with that
// window, so its CMenu must be detached.
class CMenu : public CObject {
    DECLARE_DYNAMIC(CMenu)
public:
    CMenu() : m_hMenu(nullptr) {}
    ~CMenu() override;

    BOOL Attach(HMENU hMenu);
    HMENU Detach();
    BOOL CreateMenu() { return Attach(::CreateMenu()); }
    BOOL CreatePopupMenu() { return Attach(::CreatePopupMenu()); }
    BOOL LoadMenu(UINT nIDResource);
    BOOL DestroyMenu();
    HMENU GetSafeHmenu() const { return m_hMenu; }
    operator HMENU() const { return m_hMenu; }
    static CMenu *FromHandle(HMENU hMenu);

    // With MF_POPUP, nIDNewItem carries the submenu's handle, hence its pointer size. The submenu
    // then belongs to this menu; detach it from its own CMenu, or that destructor destroys it
    // while it is still in use here.
    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCSTR lpszNewItem = nullptr)
    {
        return ::AppendMenuA(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
    }
    // nPosition is a command id unless nFlags has MF_BYPOSITION; the same goes for ModifyMenu,
    // RemoveMenu and DeleteMenu.
    BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCSTR lpszNewItem = nullptr)
    {
        return ::InsertMenuA(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
    }
    BOOL ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCSTR lpszNewItem = nullptr)
    {
        return ::ModifyMenuA(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
    }
    // Leaves the item's submenu alive for reuse, whereas DeleteMenu destroys it.
    BOOL RemoveMenu(UINT nPosition, UINT nFlags) { return ::RemoveMenu(m_hMenu, nPosition, nFlags); }
    BOOL DeleteMenu(UINT nPosition, UINT nFlags) { return ::DeleteMenu(m_hMenu, nPosition, nFlags); }
    // Returns the former state, or -1 as a UINT when the item doesn't exist.
    UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable) { return ::EnableMenuItem(m_hMenu, nIDEnableItem, nEnable); }
    UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck) { return ::CheckMenuItem(m_hMenu, nIDCheckItem, nCheck); }
    BOOL SetDefaultItem(UINT uItem, BOOL fByPos = FALSE) { return ::SetMenuDefaultItem(m_hMenu, uItem, fByPos); }
    int GetMenuItemCount() const { return ::GetMenuItemCount(m_hMenu); }
    // An item that opens a submenu has no id and gives -1 as a UINT.
    UINT GetMenuItemID(int nPos) const { return ::GetMenuItemID(m_hMenu, nPos); }
    UINT GetMenuState(UINT nID, UINT nFlags) const { return ::GetMenuState(m_hMenu, nID, nFlags); }
    int GetMenuString(UINT nIDItem, CString &rString, UINT nFlags) const;
    // Null for an item without a submenu. The wrapper is temporary and the parent menu goes on
    // owning the handle.
    CMenu *GetSubMenu(int nPos) const { return FromHandle(::GetSubMenu(m_hMenu, nPos)); }
    BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd *pWnd, LPCRECT lpRect = nullptr);

    HMENU m_hMenu;
};
