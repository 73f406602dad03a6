/*
 * Carries out the handle work of the GDI and menu wrappers by passing it to one AfxHandleHolder
 * per handle type. Creating or loading calls end in Attach, and the destructors end whatever
 * handle is still held. FromHandle takes its temporary wrappers from maps that link themselves
 * into a chain per thread, which DeleteAll walks to drop them. Handles that Windows wants released
 * another way, as in CPaintDC and CClientDC, must be detached before the CDC destructor runs.
 */
#include "platform/framework/window/AfxGdi.h"

#include "platform/framework/window/AfxHandleHolder.h"
#include "platform/framework/window/AfxTempMap.h"
#include "platform/framework/window/AfxWnd.h"

namespace {
// Head of this thread's chain of maps, so DeleteAll never touches the wrappers of another thread.
thread_local AfxTempMapBase *t_tempMaps = nullptr;

using GdiHolder = AfxHandleHolder<CGdiObject, HGDIOBJ, &CGdiObject::m_hObject, ::DeleteObject>;
using DcHolder = AfxHandleHolder<CDC, HDC, &CDC::m_hDC, ::DeleteDC>;
using MenuHolder = AfxHandleHolder<CMenu, HMENU, &CMenu::m_hMenu, ::DestroyMenu>;
} // namespace

AfxTempMapBase::AfxTempMapBase() : m_pNext(t_tempMaps)
{
    t_tempMaps = this;
}

AfxTempMapBase::~AfxTempMapBase()
{
    // The walk holds the address of the link, not the node, so taking out the head needs no case
    // of its own.
    for (AfxTempMapBase **pp = &t_tempMaps; *pp; pp = &(*pp)->m_pNext) {
        if (*pp == this) {
            *pp = m_pNext;
            break;
        }
    }
}

void AfxTempMapBase::DeleteAll()
{
    // The maps stay linked; their temporary wrappers go, so a pointer from FromHandle must not be
    // kept past this call.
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
    return GdiHolder::Attach(*this, hObject);
}

HGDIOBJ CGdiObject::Detach()
{
    return GdiHolder::Detach(*this);
}

BOOL CGdiObject::DeleteObject()
{
    return GdiHolder::DestroyHandle(*this);
}

CGdiObject *CGdiObject::FromHandle(HGDIOBJ hObject)
{
    return GdiHolder::FromHandle(hObject);
}

BOOL CFont::CreatePointFont(int nPointSize, LPCSTR lpszFaceName)
{
    LOGFONTA lf = {};
    HDC hdc = ::GetDC(nullptr);
    // A negative height asks for the character height without internal leading. 720 is 72 points
    // per inch times ten: 120 (12 points) at 96 dpi gives -16.
    lf.lfHeight = -MulDiv(nPointSize, ::GetDeviceCaps(hdc, LOGPIXELSY), 720);
    ::ReleaseDC(nullptr, hdc);
    lf.lfCharSet = DEFAULT_CHARSET;
    // A longer face name is cut to LF_FACESIZE - 1 characters and still ends in a null.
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
    // For a palette GetObject stores a WORD count; if it fails, the result stays 0.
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
    return DcHolder::Attach(*this, hDC);
}

HDC CDC::Detach()
{
    return DcHolder::Detach(*this);
}

BOOL CDC::DeleteDC()
{
    return DcHolder::DestroyHandle(*this);
}

BOOL CDC::CreateCompatibleDC(CDC *pDC)
{
    return Attach(::CreateCompatibleDC(pDC ? pDC->m_hDC : nullptr));
}

CDC *CDC::FromHandle(HDC hDC)
{
    return DcHolder::FromHandle(hDC);
}

CGdiObject *CDC::SelectObject(CGdiObject *pObject)
{
    // With null the device context keeps its present object. Otherwise the result wraps the object
    // replaced, to be selected back before the new one is deleted.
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
    // Opaque text of no characters paints just the rectangle in the background colour, which needs
    // no brush; the old colour is then put back.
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
    // EndPaint has already released the context; without Detach the base destructor would call
    // DeleteDC on it.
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
    return MenuHolder::Attach(*this, hMenu);
}

HMENU CMenu::Detach()
{
    return MenuHolder::Detach(*this);
}

BOOL CMenu::LoadMenu(UINT nIDResource)
{
    return Attach(::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDResource)));
}

BOOL CMenu::DestroyMenu()
{
    return MenuHolder::DestroyHandle(*this);
}

CMenu *CMenu::FromHandle(HMENU hMenu)
{
    return MenuHolder::FromHandle(hMenu);
}

int CMenu::GetMenuString(UINT nIDItem, CString &rString, UINT nFlags) const
{
    // The first call, without a buffer, measures the text. "Open" gives 4, so the second gets 5
    // bytes for the text and its null.
    int n = ::GetMenuStringA(m_hMenu, nIDItem, nullptr, 0, nFlags);
    n = ::GetMenuStringA(m_hMenu, nIDItem, rString.GetBuffer(n + 1), n + 1, nFlags);
    rString.ReleaseBuffer(n);
    return n;
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd *pWnd, LPCRECT lpRect)
{
    return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, pWnd->GetSafeHwnd(), lpRect);
}
