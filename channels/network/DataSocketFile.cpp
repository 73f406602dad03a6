#include "channels/network/DataSocketFile.h"

#include "channels/network/DataSocket.h"

IMPLEMENT_DYNAMIC(CDataSocketFile, CSocketFile)

CDataSocketFile::CDataSocketFile(CDataSocket *pSocket) : CSocketFile(pSocket, TRUE) {}

CDataSocket *CDataSocketFile::GetDataSocket() const
{
    return static_cast<CDataSocket *>(m_pSocket);
}

ULONGLONG CDataSocketFile::GetPosition64() const
{
    return m_pSocket ? GetDataSocket()->GetTotalBytes() : 0;
}

void CDataSocketFile::Abort()
{
    Close();
}

void CDataSocketFile::ThrowSocketError(int nError)
{
    if (m_pSocket && GetDataSocket()->WasStoppedByUser())
        AfxThrowUserException();
    CSocketFile::ThrowSocketError(nError);
}
