#include "engine/tasks/services/Timeout.h"

CTimeout::CTimeout(CProgressBase *pSink, DWORD dwTimeout)
{
    Start(pSink, dwTimeout);
}

void CTimeout::Start(CProgressBase *pSink, DWORD dwTimeout)
{
    m_pSink = pSink;
    m_dwTimeout = dwTimeout;
    m_dwStart = ProgressTick();
    m_bFirstCheck = TRUE;
}

int CTimeout::Check()
{
    BOOL first = m_bFirstCheck;
    m_bFirstCheck = FALSE;
    if (ProgressTick() - m_dwStart > m_dwTimeout)
        return 0;
    if (!m_pSink)
        return 1;
    if (!m_pSink->IsContinuing())
        return 0;
    if (!first && !m_pSink->PumpIfDue())
        return 0;
    return m_pSink->IsContinuing();
}
