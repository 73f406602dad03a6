/*
 * Collects written bytes in m_gathered and hands them to CSocketFile::Write in blocks of
 * GatherSize, or passes each write straight on when not gathering. Reading does not flush, so a
 * caller that waits for the peer's answer to gathered data must call Flush first.
 */
#include "channels/network/DataSocketFile.h"

#include "channels/network/DataSocket.h"

#include <string.h>

IMPLEMENT_DYNAMIC(CDataSocketFile, CSocketFile)

CDataSocketFile::CDataSocketFile(CDataSocket *pSocket, BOOL bGather) : CSocketFile(pSocket, TRUE), m_bGather(bGather)
{
}

CDataSocketFile *CDataSocketFile::ForTransfer(CDataSocket *pSocket)
{
    return pSocket ? new CDataSocketFile(pSocket, TRUE) : nullptr;
}

CDataSocket *CDataSocketFile::GetDataSocket() const
{
    return static_cast<CDataSocket *>(m_pSocket);
}

ULONGLONG CDataSocketFile::GetPosition64() const
{
    // With 3,000,000 bytes moved and 500 gathered this gives 3,000,500, and sending the 500 leaves
    // it unchanged.
    return (m_pSocket ? GetDataSocket()->GetTotalBytes() : 0) + m_gathered.size();
}

void CDataSocketFile::Write(const void *lpBuf, UINT nCount)
{
    if (!m_bGather) {
        CSocketFile::Write(lpBuf, nCount);
        return;
    }
    const char *p = static_cast<const char *>(lpBuf);
    // Writing 1,500,000 bytes into an empty buffer sends 1,048,576 and leaves 451,424 waiting. A
    // full buffer is sent at once, so room is never 0 here.
    while (nCount > 0) {
        const UINT room = static_cast<UINT>(GatherSize - m_gathered.size());
        const UINT n = nCount < room ? nCount : room;
        m_gathered.insert(m_gathered.end(), p, p + n);
        p += n;
        nCount -= n;
        if (m_gathered.size() == GatherSize)
            SendGathered();
    }
}

void CDataSocketFile::SendGathered()
{
    if (m_gathered.empty())
        return;
    // Emptied before the send: if the write throws, a following Close does not send the same bytes
    // again.
    std::vector<char> out;
    out.swap(m_gathered);
    CSocketFile::Write(out.data(), static_cast<UINT>(out.size()));
}

void CDataSocketFile::Flush()
{
    SendGathered();
}

void CDataSocketFile::Close()
{
    if (m_pSocket)
        SendGathered();
    CSocketFile::Close();
}

void CDataSocketFile::Abort()
{
    m_gathered.clear();
    CSocketFile::Close();
}

void CDataSocketFile::ThrowSocketError(int nError)
{
    if (m_pSocket && GetDataSocket()->WasStoppedByUser())
        AfxThrowUserException();
    CSocketFile::ThrowSocketError(nError);
}
