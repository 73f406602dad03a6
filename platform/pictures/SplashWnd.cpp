/*
 * Shows a bitmap in a topmost window run by its own thread. Start loads the bitmap, publishes the
 * object through the starter's pointer and launches the thread; Run creates the window and pumps
 * messages until it is destroyed. ThreadProc then clears the pointer and deletes the object. One
 * lock guards the pointer, the window handle and the close request, which both threads use.
 */
#include "platform/pictures/SplashWnd.h"

namespace {
CRITICAL_SECTION g_lock;
struct LockInit {
    LockInit() { ::InitializeCriticalSection(&g_lock); }
} g_lockInit;

struct Locked {
    Locked() { ::EnterCriticalSection(&g_lock); }
    ~Locked() { ::LeaveCriticalSection(&g_lock); }
};

const char kClassName[] = "TovSplash";
const UINT_PTR kTimerId = 1;
} // namespace

CSplashWnd::CSplashWnd(UINT nDisplayMs, CSplashWnd **ppBackPointer)
    : m_nDisplayMs(nDisplayMs), m_ppBackPointer(ppBackPointer), m_hWnd(nullptr), m_bCloseAsked(FALSE)
{
}

CSplashWnd::~CSplashWnd() = default;

CSplashWnd *CSplashWnd::Start(UINT nIDBitmap, UINT nDisplayMs, CSplashWnd **ppBackPointer)
{
    auto *p = new CSplashWnd(nDisplayMs, ppBackPointer);
    if (!p->m_dib.Load(nIDBitmap)) {
        delete p;
        Locked lock;
        *ppBackPointer = nullptr;
        return nullptr;
    }
    {
        // Published before the thread exists: a splash that ended quickly would otherwise clear
        // the pointer first and then have it set to a deleted object.
        Locked lock;
        *ppBackPointer = p;
    }
    HANDLE h = ::CreateThread(nullptr, 0, &ThreadProc, p, 0, nullptr);
    if (!h) {
        Locked lock;
        *ppBackPointer = nullptr;
        // No thread took the object over, so it is deleted here.
        delete p;
        return nullptr;
    }
    ::CloseHandle(h);
    return p;
}

void CSplashWnd::Close(CSplashWnd **ppSplash)
{
    Locked lock;
    CSplashWnd *p = *ppSplash;
    if (!p)
        return;
    *ppSplash = nullptr;
    // From here on the thread leaves the starter's pointer alone, so that variable may go away
    // before the splash does.
    p->m_ppBackPointer = nullptr;
    p->m_bCloseAsked = TRUE;
    // A window can be destroyed only by the thread that created it, so the request is posted.
    // Without a window yet, m_bCloseAsked carries it to Run.
    if (p->m_hWnd)
        ::PostMessageA(p->m_hWnd, WM_CLOSE, 0, 0);
}

CSplashWnd *CSplashWnd::Get(CSplashWnd *const *ppSplash)
{
    Locked lock;
    return *ppSplash;
}

DWORD WINAPI CSplashWnd::ThreadProc(LPVOID pParam)
{
    auto *p = static_cast<CSplashWnd *>(pParam);
    p->Run();
    {
        Locked lock;
        // Cleared under the lock before the delete, so Close finds either a live object or null.
        if (p->m_ppBackPointer && *p->m_ppBackPointer == p)
            *p->m_ppBackPointer = nullptr;
    }
    delete p;
    return 0;
}

void CSplashWnd::Run()
{
    HINSTANCE hInst = AfxGetInstanceHandle();
    WNDCLASSA wc = {};
    wc.lpfnWndProc = &WndProc;
    wc.hInstance = hInst;
    wc.hCursor = ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.lpszClassName = kClassName;
    ::RegisterClassA(&wc); // fails harmlessly when registered already

    CSize size = m_dib.GetSize();
    int x = (::GetSystemMetrics(SM_CXSCREEN) - size.cx) / 2;
    int y = (::GetSystemMetrics(SM_CYSCREEN) - size.cy) / 2;
    // The extra 2 pixels make room for the one-pixel border on both sides: a 320 by 200 bitmap
    // gets a 322 by 202 window.
    HWND hWnd = ::CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kClassName, "", WS_POPUP | WS_BORDER, x, y,
                                  size.cx + 2, size.cy + 2, nullptr, nullptr, hInst, this);
    if (!hWnd)
        return;
    {
        Locked lock;
        m_hWnd = hWnd;
        // Close may have come before the window existed and had nothing to post to, so its request
        // is met now.
        if (m_bCloseAsked)
            ::PostMessageA(hWnd, WM_CLOSE, 0, 0);
    }
    ::SetTimer(hWnd, kTimerId, m_nDisplayMs, nullptr);
    ::ShowWindow(hWnd, SW_SHOWNOACTIVATE);
    ::UpdateWindow(hWnd);
    MSG msg;
    while (::GetMessageA(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    Locked lock;
    m_hWnd = nullptr;
}

LRESULT CALLBACK CSplashWnd::WndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null for messages that arrive before WM_NCCREATE stores the pointer.
    auto *self = reinterpret_cast<CSplashWnd *>(::GetWindowLongPtrA(hWnd, GWLP_USERDATA));
    switch (message) {
    case WM_NCCREATE:
        ::SetWindowLongPtrA(hWnd, GWLP_USERDATA,
                            reinterpret_cast<LONG_PTR>(reinterpret_cast<LPCREATESTRUCTA>(lParam)->lpCreateParams));
        break;
    case WM_TIMER:
    case WM_LBUTTONDOWN:
        ::DestroyWindow(hWnd);
        return 0;
    case WM_CLOSE:
        ::DestroyWindow(hWnd);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        CDC dc;
        dc.Attach(::BeginPaint(hWnd, &ps));
        if (self)
            self->m_dib.Draw(dc, 0, 0);
        ::EndPaint(hWnd, &ps);
        // The DC came from BeginPaint, so it is detached before the CDC's destructor could delete
        // it.
        dc.Detach();
        return 0;
    }
    // Ends the message loop in Run, whichever way the window was closed.
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}
