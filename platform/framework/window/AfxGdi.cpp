#include "platform/framework/window/AfxGdi.h"
#include "platform/framework/window/AfxTempMap.h"
#include "platform/framework/window/AfxWnd.h"

namespace {
thread_local AfxTempMapBase *t_tempMaps = nullptr;

AfxTempMap<HGDIOBJ, CGdiObject> &GdiTempMap()
{
    // Never destroyed: thread-exit destructors would run in an unknown order.
    static thread_local AfxTempMap<HGDIOBJ, CGdiObject> *map = new AfxTempMap<HGDIOBJ, CGdiObject>;
    return *map;
}

AfxTempMap<HDC, CDC> &DcTempMap()
{
    // Never destroyed: thread-exit destructors would run in an unknown order.
    static thread_local AfxTempMap<HDC, CDC> *map = new AfxTempMap<HDC, CDC>;
    return *map;
}

AfxTempMap<HMENU, CMenu> &MenuTempMap()
{
    // Never destroyed: thread-exit destructors would run in an unknown order.
    static thread_local AfxTempMap<HMENU, CMenu> *map = new AfxTempMap<HMENU, CMenu>;
    return *map;
}
} // namespace

AfxTempMapBase::AfxTempMapBase() : m_pNext(t_tempMaps)
{
    t_tempMaps = this;
}

AfxTempMapBase::~AfxTempMapBase()
{
    for (AfxTempMapBase **pp = &t_tempMaps; *pp; pp = &(*pp)->m_pNext) {
        if (*pp == this) {
            *pp = m_pNext;
            break;
        }
    }
}

void AfxTempMapBase::DeleteAll()
{
    for (AfxTempMapBase *p = t_tempMaps; p; p = p->m_pNext)
        p->DeleteTemp();
}

IMPLEMENT_DYNAMIC(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CPalette, CGdiObject)
IMPLEMENT_DYNAMIC(CDC, CObject)
IMPLEMENT_DYNAMIC(CPaintDC, CDC)
IMPLEMENT_DYNAMIC(CClientDC, CDC)
IMPLEMENT_DYNAMIC(CMenu, CObject)

CGdiObject::~CGdiObject()
{
    DeleteObject();
}

BOOL CGdiObject::Attach(HGDIOBJ hObject)
{
    if (!hObject)
        return FALSE;
    DeleteObject();
    m_hObject = hObject;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ h = m_hObject;
    m_hObject = nullptr;
    return h;
}

BOOL CGdiObject::DeleteObject()
{
    if (!m_hObject)
        return FALSE;
    BOOL ok = ::DeleteObject(Detach());
    return ok;
}

CGdiObject *CGdiObject::FromHandle(HGDIOBJ hObject)
{
    if (!hObject)
        return nullptr;
    return GdiTempMap().Get(hObject, [](HGDIOBJ h) {
        auto *p = new CGdiObject;
        p->m_hObject = h;
        return p;
    });
}

BOOL CFont::CreatePointFont(int nPointSize, LPCSTR lpszFaceName)
{
    LOGFONTA lf = {};
    HDC hdc = ::GetDC(nullptr);
    lf.lfHeight = -MulDiv(nPointSize, ::GetDeviceCaps(hdc, LOGPIXELSY), 720);
    ::ReleaseDC(nullptr, hdc);
    lf.lfCharSet = DEFAULT_CHARSET;
    lstrcpynA(lf.lfFaceName, lpszFaceName, LF_FACESIZE);
    return CreateFontIndirect(&lf);
}

BOOL CBitmap::LoadBitmap(UINT nIDResource)
{
    return LoadBitmap(MAKEINTRESOURCEA(nIDResource));
}

BOOL CBitmap::LoadBitmap(LPCSTR lpszResourceName)
{
    return Attach(::LoadBitmapA(AfxGetResourceHandle(), lpszResourceName));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC *pDC, int nWidth, int nHeight)
{
    return Attach(::CreateCompatibleBitmap(pDC->m_hDC, nWidth, nHeight));
}

int CPalette::GetEntryCount() const
{
    WORD n = 0;
    ::GetObjectA(m_hObject, sizeof n, &n);
    return n;
}

CDC::~CDC()
{
    DeleteDC();
}

BOOL CDC::Attach(HDC hDC)
{
    if (!hDC)
        return FALSE;
    m_hDC = hDC;
    return TRUE;
}

HDC CDC::Detach()
{
    HDC h = m_hDC;
    m_hDC = nullptr;
    return h;
}

BOOL CDC::DeleteDC()
{
    if (!m_hDC)
        return FALSE;
    return ::DeleteDC(Detach());
}

BOOL CDC::CreateCompatibleDC(CDC *pDC)
{
    return Attach(::CreateCompatibleDC(pDC ? pDC->m_hDC : nullptr));
}

CDC *CDC::FromHandle(HDC hDC)
{
    if (!hDC)
        return nullptr;
    return DcTempMap().Get(hDC, [](HDC h) {
        auto *p = new CDC;
        p->m_hDC = h;
        return p;
    });
}

CGdiObject *CDC::SelectObject(CGdiObject *pObject)
{
    if (!pObject)
        return nullptr;
    return CGdiObject::FromHandle(::SelectObject(m_hDC, pObject->m_hObject));
}

CGdiObject *CDC::SelectStockObject(int nIndex)
{
    return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(nIndex)));
}

CPalette *CDC::SelectPalette(CPalette *pPalette, BOOL bForceBackground)
{
    return CPalette::FromHandle(
        ::SelectPalette(m_hDC, pPalette ? static_cast<HPALETTE>(pPalette->m_hObject) : nullptr, bForceBackground));
}

CSize CDC::GetTextExtent(LPCSTR lpszString, int nCount) const
{
    SIZE s = {0, 0};
    ::GetTextExtentPoint32A(m_hDC, lpszString, nCount, &s);
    return CSize(s);
}

void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr)
{
    COLORREF old = ::SetBkColor(m_hDC, clr);
    ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, lpRect, nullptr, 0, nullptr);
    ::SetBkColor(m_hDC, old);
}

CPaintDC::CPaintDC(CWnd *pWnd) : m_hWnd(pWnd->m_hWnd)
{
    Attach(::BeginPaint(m_hWnd, &m_ps));
}

CPaintDC::~CPaintDC()
{
    ::EndPaint(m_hWnd, &m_ps);
    Detach();
}

CClientDC::CClientDC(CWnd *pWnd) : m_hWnd(pWnd ? pWnd->m_hWnd : nullptr)
{
    Attach(::GetDC(m_hWnd));
}

CClientDC::~CClientDC()
{
    ::ReleaseDC(m_hWnd, Detach());
}

CMenu::~CMenu()
{
    DestroyMenu();
}

BOOL CMenu::Attach(HMENU hMenu)
{
    if (!hMenu)
        return FALSE;
    m_hMenu = hMenu;
    return TRUE;
}

HMENU CMenu::Detach()
{
    HMENU h = m_hMenu;
    m_hMenu = nullptr;
    return h;
}

BOOL CMenu::LoadMenu(UINT nIDResource)
{
    return Attach(::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDResource)));
}

BOOL CMenu::DestroyMenu()
{
    if (!m_hMenu)
        return FALSE;
    return ::DestroyMenu(Detach());
}

CMenu *CMenu::FromHandle(HMENU hMenu)
{
    if (!hMenu)
        return nullptr;
    return MenuTempMap().Get(hMenu, [](HMENU h) {
        auto *p = new CMenu;
        p->m_hMenu = h;
        return p;
    });
}

int CMenu::GetMenuString(UINT nIDItem, CString &rString, UINT nFlags) const
{
    int n = ::GetMenuStringA(m_hMenu, nIDItem, nullptr, 0, nFlags);
    n = ::GetMenuStringA(m_hMenu, nIDItem, rString.GetBuffer(n + 1), n + 1, nFlags);
    rString.ReleaseBuffer(n);
    return n;
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd *pWnd, LPCRECT lpRect)
{
    return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, pWnd->GetSafeHwnd(), lpRect);
}
