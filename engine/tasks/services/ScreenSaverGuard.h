// CScreenSaverGuard: keeps the screen saver off while a long transfer runs;
// nested sections switch it off once and back on only at the outermost end,
// and only when it was on before.
#pragma once

#include <windows.h>

class CScreenSaverGuard {
public:
    explicit CScreenSaverGuard(BOOL bSuspendNow = FALSE);
    ~CScreenSaverGuard();
    CScreenSaverGuard(const CScreenSaverGuard &) = delete;
    CScreenSaverGuard &operator=(const CScreenSaverGuard &) = delete;

    BOOL Suspend();
    BOOL Resume();
    int GetCount() const { return m_nCount; }

    // The system's settings call, replaceable by tests (null restores it).
    typedef BOOL(WINAPI *PFN_SYSTEMPARAMETERSINFO)(UINT, UINT, PVOID, UINT);
    static PFN_SYSTEMPARAMETERSINFO SetSystemParametersHook(PFN_SYSTEMPARAMETERSINFO pfn);

private:
    int m_nCount;
    BOOL m_bWasActive;
};
