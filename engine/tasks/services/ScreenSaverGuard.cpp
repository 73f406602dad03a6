#include "engine/tasks/services/ScreenSaverGuard.h"

#include "common/SystemCalls.h"

CScreenSaverGuard::CScreenSaverGuard(BOOL bSuspendNow) : m_nCount(0), m_bWasActive(FALSE)
{
    if (bSuspendNow)
        Suspend();
}

CScreenSaverGuard::~CScreenSaverGuard()
{
    while (m_nCount > 0)
        Resume();
}

BOOL CScreenSaverGuard::Suspend()
{
    if (m_nCount > 0) {
        ++m_nCount;
        return FALSE;
    }
    BOOL active = FALSE;
    if (!SystemCalls().SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &active, 0))
        active = FALSE;
    m_bWasActive = active;
    if (active)
        SystemCalls().SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, FALSE, nullptr, 0);
    ++m_nCount;
    return m_bWasActive;
}

BOOL CScreenSaverGuard::Resume()
{
    if (m_nCount == 0)
        return FALSE;
    BOOL result = FALSE;
    if (m_nCount == 1) {
        if (m_bWasActive)
            SystemCalls().SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, TRUE, nullptr, 0);
        result = m_bWasActive;
    }
    --m_nCount;
    return result;
}
