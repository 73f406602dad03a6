// Disables the application's main window while a progress window is up and
// gives it back the enabled state it had: under a modal dialog or the
// wizard the main window must stay disabled afterwards.
#pragma once

#include "platform/framework/window/FrameworkWnd.h"

class CMainWindowLock {
public:
    CMainWindowLock();
    ~CMainWindowLock();
    CMainWindowLock(const CMainWindowLock &) = delete;
    CMainWindowLock &operator=(const CMainWindowLock &) = delete;

    void Lock();
    void Unlock();

private:
    HWND m_hMainWnd;
    BOOL m_bWasDisabled;
    BOOL m_bLocked;
};
