/*
 * Moves bytes singly through the port and turns a failed transfer into an exception. Once Abort or
 * Close has dropped the port pointer, Read returns 0 while Write throws. The position grows after
 * a call has succeeded, so a block that fails halfway is not counted.
 */
#include "channels/parallel/ParallelPortFile.h"

#include "channels/parallel/ParallelPort.h"
#include "channels/parallel/ParallelRes.h"
#include "engine/archive/BxException.h"

IMPLEMENT_DYNAMIC(CParallelPortFile, CNotFile)

CParallelPortFile::CParallelPortFile(CParallelPort *pPort) : m_pPort(pPort), m_nCount(0) {}

void CParallelPortFile::ThrowFailure()
{
    // The pointer is tested first because Write also comes here without a port; that case ends in
    // the time-out error.
    if (m_pPort && m_pPort->WasStopped())
        AfxThrowUserException();
    ThrowErrorId(IDS_PORT_TIMED_OUT);
}

UINT CParallelPortFile::Read(void *lpBuf, UINT nCount)
{
    if (nCount == 0 || !m_pPort)
        return 0;
    BYTE *p = static_cast<BYTE *>(lpBuf);
    if (!m_pPort->ReceiveByte(p[0]))
        ThrowFailure();
    UINT n = 1;
    // Only the first byte is waited for: further ones only when the peer
    // has already begun to send them.
    while (n < nCount && m_pPort->IsDataPending()) {
        if (!m_pPort->ReceiveByte(p[n]))
            ThrowFailure();
        ++n;
    }
    m_nCount += n;
    return n;
}

void CParallelPortFile::Write(const void *lpBuf, UINT nCount)
{
    if (!m_pPort)
        ThrowFailure();
    const BYTE *p = static_cast<const BYTE *>(lpBuf);
    for (UINT i = 0; i < nCount; ++i) {
        if (!m_pPort->SendByte(p[i]))
            ThrowFailure();
    }
    m_nCount += nCount;
}

void CParallelPortFile::Abort()
{
    m_pPort = nullptr;
}

void CParallelPortFile::Close()
{
    m_pPort = nullptr;
}
