// Orbelin's entry point. "/ExitImmediately" records and quits; without it
// the window opens.
#include <windows.h>

namespace {

const char kWindowClass[] = "OrbelinMainWindow";

LRESULT CALLBACK MainProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
}

bool HasSwitch(const char *cmdLine, const char *name)
{
    for (const char *p = cmdLine; *p; ++p) {
        if ((*p == '/' || *p == '-') && CompareStringA(LOCALE_SYSTEM_DEFAULT, NORM_IGNORECASE, p + 1,
                                                       lstrlenA(name), name, -1) == CSTR_EQUAL)
            return true;
    }
    return false;
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR cmdLine, int show)
{
    if (HasSwitch(cmdLine, "ExitImmediately"))
        return 0;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = MainProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(128));
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kWindowClass;
    if (!RegisterClassA(&wc))
        return 1;
    HWND hwnd = CreateWindowA(kWindowClass, "Orbelin", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                              480, 360, nullptr, nullptr, instance, nullptr);
    if (!hwnd)
        return 1;
    ShowWindow(hwnd, show);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return static_cast<int>(msg.wParam);
}
