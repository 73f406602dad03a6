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

private:
    int m_nCount;
    BOOL m_bWasActive;
};
