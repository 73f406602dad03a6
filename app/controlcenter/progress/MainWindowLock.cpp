/*
 * Disables the main window between Lock and Unlock; the destructor unlocks if the owner has not.
 * Repeated calls of either do nothing.
 */
#include "app/controlcenter/progress/MainWindowLock.h"

CMainWindowLock::CMainWindowLock() : m_hMainWnd(nullptr), m_bWasDisabled(FALSE), m_bLocked(FALSE) {}

CMainWindowLock::~CMainWindowLock()
{
    Unlock();
}

void CMainWindowLock::Lock()
{
    if (m_bLocked)
        return;
    CWnd *main = AfxGetMainWnd();
    m_hMainWnd = main ? main->GetSafeHwnd() : nullptr;
    // EnableWindow returns nonzero when the window was already disabled; Unlock then leaves it
    // disabled.
    if (m_hMainWnd && IsWindow(m_hMainWnd))
        m_bWasDisabled = EnableWindow(m_hMainWnd, FALSE);
    m_bLocked = TRUE;
}

void CMainWindowLock::Unlock()
{
    if (!m_bLocked)
        return;
    m_bLocked = FALSE;
    if (m_hMainWnd && IsWindow(m_hMainWnd) && !m_bWasDisabled)
        EnableWindow(m_hMainWnd, TRUE);
    m_hMainWnd = nullptr;
}
