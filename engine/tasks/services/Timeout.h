// CTimeout: a deadline that also ends when the user stops the operation;
// checking it keeps the windows alive through the sink.
#pragma once

#include "engine/tasks/services/ProgressBase.h"

class CTimeout {
public:
    CTimeout(CProgressBase *pSink, DWORD dwTimeout);
    void Start(CProgressBase *pSink, DWORD dwTimeout);
    // 0 once the time is up or the user stopped; the first check never pumps.
    int Check();

private:
    CProgressBase *m_pSink;
    DWORD m_dwTimeout;
    DWORD m_dwStart;
    BOOL m_bFirstCheck;
};
