/*
 * Passes file reads and writes straight to a CSocket, whose calls wait until they can complete,
 * and turns its error returns into file exceptions. Nothing is buffered here. Close and Abort both
 * just forget the socket, after which Read and Write raise WSAENOTSOCK.
 */
#include "platform/framework/sockets/AfxSocketFile.h"

#include "platform/framework/AfxException.h"
#include "platform/framework/sockets/AfxSocket.h"

IMPLEMENT_DYNAMIC(CSocketFile, CFile)

CSocketFile::CSocketFile(CSocket *pSocket, BOOL bArchiveCompatible)
    : m_pSocket(pSocket), m_bArchiveCompatible(bArchiveCompatible)
{
}

CSocketFile::~CSocketFile() = default;

DWORD CSocketFile::GetPosition() const
{
    return 0;
}

BOOL CSocketFile::Open(LPCSTR, UINT, CFileException *)
{
    // The exception replaces a FALSE return; the caller's CFileException is not filled in.
    AfxThrowNotSupportedException();
}

CFile *CSocketFile::Duplicate() const
{
    AfxThrowNotSupportedException();
}

LONG CSocketFile::Seek(LONG, UINT)
{
    AfxThrowNotSupportedException();
}

void CSocketFile::SetLength(DWORD)
{
    AfxThrowNotSupportedException();
}

DWORD CSocketFile::GetLength() const
{
    AfxThrowNotSupportedException();
}

void CSocketFile::LockRange(DWORD, DWORD)
{
    AfxThrowNotSupportedException();
}

void CSocketFile::UnlockRange(DWORD, DWORD)
{
    AfxThrowNotSupportedException();
}

void CSocketFile::ThrowSocketError(int nError)
{
    // This does not return, and Read and Write count on that: no code after their calls handles
    // the error.
    AfxThrowFileException(CFileException::generic, nError);
}

UINT CSocketFile::Read(void *lpBuf, UINT nCount)
{
    if (!m_pSocket)
        ThrowSocketError(WSAENOTSOCK);
    BYTE *p = static_cast<BYTE *>(lpBuf);
    UINT done = 0;
    while (done < nCount) {
        // If 4096 bytes are asked and 1000 come, the archive-compatible mode returns 1000;
        // otherwise the next pass asks for 3096 at p + 1000.
        int n = m_pSocket->Receive(p + done, static_cast<int>(nCount - done));
        if (n == SOCKET_ERROR)
            ThrowSocketError(WSAGetLastError());
        // The peer has closed: the caller gets a short count, possibly 0, and no exception.
        if (n == 0)
            break;
        done += static_cast<UINT>(n);
        if (m_bArchiveCompatible)
            break;
    }
    return done;
}

void CSocketFile::Write(const void *lpBuf, UINT nCount)
{
    if (!m_pSocket)
        ThrowSocketError(WSAENOTSOCK);
    // An empty write does not reach the socket. Send itself loops over partial sends, so one call
    // is enough.
    if (nCount && m_pSocket->Send(lpBuf, static_cast<int>(nCount)) == SOCKET_ERROR)
        ThrowSocketError(WSAGetLastError());
}

void CSocketFile::Abort()
{
    m_pSocket = nullptr;
}

// Write has already handed its bytes to the socket, so nothing waits here.
void CSocketFile::Flush() {}

void CSocketFile::Close()
{
    m_pSocket = nullptr;
}
