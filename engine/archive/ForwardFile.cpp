/*
 * Passes file calls on to an inner CFile that it owns, so that subclasses can be stacked as layers
 * and override just the calls they change. Read and Write also add the bytes moved to m_nCount.
 */
#include "engine/archive/ForwardFile.h"

IMPLEMENT_DYNAMIC(CForwardFile, CNotFile)

CForwardFile::CForwardFile(CFile *pInner) : m_pInner(pInner), m_nCount(0) {}

CForwardFile::~CForwardFile()
{
    // A subclass constructor that throws must null m_pInner first, or this deletes a file its
    // caller still holds.
    delete m_pInner;
}

DWORD CForwardFile::GetPosition() const { return m_pInner->GetPosition(); }
CString CForwardFile::GetFileName() const { return m_pInner->GetFileName(); }
CString CForwardFile::GetFileTitle() const { return m_pInner->GetFileTitle(); }
CString CForwardFile::GetFilePath() const { return m_pInner->GetFilePath(); }
void CForwardFile::SetFilePath(LPCSTR lpszNewName) { m_pInner->SetFilePath(lpszNewName); }

BOOL CForwardFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException *pError)
{
    return m_pInner->Open(lpszFileName, nOpenFlags, pError);
}

CFile *CForwardFile::Duplicate() const { AfxThrowNotSupportedException(); }
LONG CForwardFile::Seek(LONG lOff, UINT nFrom) { return m_pInner->Seek(lOff, nFrom); }
void CForwardFile::SetLength(DWORD dwNewLen) { m_pInner->SetLength(dwNewLen); }
DWORD CForwardFile::GetLength() const { return m_pInner->GetLength(); }

UINT CForwardFile::Read(void *lpBuf, UINT nCount)
{
    UINT n = m_pInner->Read(lpBuf, nCount);
    m_nCount += n;
    return n;
}

void CForwardFile::Write(const void *lpBuf, UINT nCount)
{
    m_pInner->Write(lpBuf, nCount);
    // Reached only when the inner write did not throw, so a failed write adds nothing.
    m_nCount += nCount;
}

void CForwardFile::LockRange(DWORD dwPos, DWORD dwCount) { m_pInner->LockRange(dwPos, dwCount); }
void CForwardFile::UnlockRange(DWORD dwPos, DWORD dwCount) { m_pInner->UnlockRange(dwPos, dwCount); }

void CForwardFile::Abort()
{
    if (m_pInner)
        m_pInner->Abort();
}

void CForwardFile::Flush() { m_pInner->Flush(); }
void CForwardFile::Close() { m_pInner->Close(); }

UINT CForwardFile::GetBufferPtr(UINT nCommand, UINT nCount, void **ppBufStart, void **ppBufMax)
{
    return m_pInner->GetBufferPtr(nCommand, nCount, ppBufStart, ppBufMax);
}

// Seek leaves this total alone: 10 bytes read, a seek to 0 and 10 more give 20, while GetPosition
// asks the inner file.
ULONGLONG CForwardFile::GetPosition64() const
{
    return m_nCount;
}
