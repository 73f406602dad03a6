#include "engine/tasks/services/ScreenSaverGuard.h"

namespace {

CScreenSaverGuard::PFN_SYSTEMPARAMETERSINFO g_pfnSpi = SystemParametersInfoA;

} // namespace

CScreenSaverGuard::PFN_SYSTEMPARAMETERSINFO CScreenSaverGuard::SetSystemParametersHook(PFN_SYSTEMPARAMETERSINFO pfn)
{
    PFN_SYSTEMPARAMETERSINFO prev = g_pfnSpi;
    g_pfnSpi = pfn ? pfn : SystemParametersInfoA;
    return prev;
}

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
    if (!g_pfnSpi(SPI_GETSCREENSAVEACTIVE, 0, &active, 0))
        active = FALSE;
    m_bWasActive = active;
    if (active)
        g_pfnSpi(SPI_SETSCREENSAVEACTIVE, FALSE, nullptr, 0);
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
            g_pfnSpi(SPI_SETSCREENSAVEACTIVE, TRUE, nullptr, 0);
        result = m_bWasActive;
    }
    --m_nCount;
    return result;
}
