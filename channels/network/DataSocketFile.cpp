#include "channels/network/DataSocketFile.h"

#include "channels/network/DataSocket.h"
#include "engine/archive/ArcArchive.h"

IMPLEMENT_DYNAMIC(CDataSocketFile, CSocketFile)

namespace {

BOOL CountSocketBytes(CFile *pFile, ULONGLONG *pCount)
{
    if (!pFile->IsKindOf(RUNTIME_CLASS(CDataSocketFile)))
        return FALSE;
    *pCount = static_cast<CDataSocketFile *>(pFile)->GetByteCount();
    return TRUE;
}

struct ByteCountInstaller {
    ByteCountInstaller() { CArcArchive::SetByteCountHook(&CountSocketBytes); }
} g_byteCountInstaller;

} // namespace

CDataSocketFile::CDataSocketFile(CDataSocket *pSocket) : CSocketFile(pSocket, TRUE) {}

CDataSocket *CDataSocketFile::GetDataSocket() const
{
    return static_cast<CDataSocket *>(m_pSocket);
}

ULONGLONG CDataSocketFile::GetByteCount() const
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
