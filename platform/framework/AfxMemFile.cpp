/*
 * Keeps a file's content in one memory block and serves the CFile operations from it without any
 * handle. Seek only moves m_nPosition; Write and SetLength call GrowFile before touching memory,
 * then extend m_nFileSize. The file size stays within m_nBufferSize, and bytes between the two are
 * undefined until they are written or zeroed. m_bAutoDelete records who owns the block: Attach
 * hands in a caller's block, growth replaces it with one owned here, and Detach gives the block
 * away.
 */
#include "platform/framework/AfxMemFile.h"

#include <stdlib.h>
#include <string.h>

IMPLEMENT_DYNAMIC(CMemFile, CFile)

CMemFile::CMemFile(UINT nGrowBytes)
    : m_nGrowBytes(nGrowBytes), m_nPosition(0), m_nBufferSize(0), m_nFileSize(0), m_lpBuffer(nullptr),
      m_bAutoDelete(TRUE)
{
}

CMemFile::CMemFile(BYTE *lpBuffer, UINT nBufferSize, UINT nGrowBytes) : CMemFile(nGrowBytes)
{
    Attach(lpBuffer, nBufferSize, nGrowBytes);
}

CMemFile::~CMemFile()
{
    Close();
}

void CMemFile::Attach(BYTE *lpBuffer, UINT nBufferSize, UINT nGrowBytes)
{
    // Releases an owned earlier block before its pointer is overwritten.
    Close();
    m_lpBuffer = lpBuffer;
    m_nBufferSize = nBufferSize;
    m_nGrowBytes = nGrowBytes;
    // A fixed buffer holds data to read; a growable one starts empty.
    m_nFileSize = nGrowBytes == 0 ? nBufferSize : 0;
    m_nPosition = 0;
    m_bAutoDelete = FALSE;
}

BYTE *CMemFile::Detach()
{
    // The size is reset along with the pointer, so a caller who needs the length must ask
    // GetLength first.
    BYTE *p = m_lpBuffer;
    m_lpBuffer = nullptr;
    m_nBufferSize = m_nFileSize = m_nPosition = 0;
    m_bAutoDelete = TRUE;
    return p;
}

void CMemFile::GrowFile(DWORD dwNewLen)
{
    if (dwNewLen <= m_nBufferSize)
        return;
    // A grow step of 0 marks a fixed buffer, and the loop below would not advance with it.
    if (m_nGrowBytes == 0)
        AfxThrowFileException(CFileException::diskFull, -1, m_strFileName);
    // Sizes go up in whole steps: with a step of 1024 and an empty buffer, a need of 2500 bytes
    // gives 3072.
    DWORD newSize = m_nBufferSize;
    while (newSize < dwNewLen)
        newSize += m_nGrowBytes;
    BYTE *p;
    if (m_bAutoDelete) {
        p = static_cast<BYTE *>(realloc(m_lpBuffer, newSize));
    } else {
        // A caller's growable buffer: copy out of it, never free it.
        p = static_cast<BYTE *>(malloc(newSize));
        if (p && m_lpBuffer)
            memcpy(p, m_lpBuffer, m_nFileSize);
    }
    if (!p)
        AfxThrowMemoryException();
    // Members change only after the allocation succeeded, so a failure leaves the old block and
    // its content in place. From here on the block is owned here, even if the previous one was the
    // caller's.
    m_lpBuffer = p;
    m_nBufferSize = newSize;
    m_bAutoDelete = TRUE;
}

DWORD CMemFile::GetPosition() const
{
    return m_nPosition;
}

BOOL CMemFile::Open(LPCSTR, UINT, CFileException *)
{
    AfxThrowNotSupportedException();
}

CFile *CMemFile::Duplicate() const
{
    AfxThrowNotSupportedException();
}

LONG CMemFile::Seek(LONG lOff, UINT nFrom)
{
    // Computed in 64 bits so that the sum cannot wrap before the range check. A position past the
    // end is allowed and allocates nothing; the gap is filled by a later Write.
    LONGLONG base = nFrom == begin ? 0 : nFrom == current ? m_nPosition : m_nFileSize;
    LONGLONG pos = base + lOff;
    if (pos < 0 || pos > 0x7FFFFFFF)
        AfxThrowFileException(CFileException::badSeek, -1, m_strFileName);
    m_nPosition = static_cast<DWORD>(pos);
    return static_cast<LONG>(pos);
}

void CMemFile::SetLength(DWORD dwNewLen)
{
    // Shrinking keeps the block. Extending clears the added bytes, so after 100, 50 and then 80
    // bytes, offsets 50 to 79 read as zeros and not as the old content.
    GrowFile(dwNewLen);
    if (dwNewLen > m_nFileSize)
        memset(m_lpBuffer + m_nFileSize, 0, dwNewLen - m_nFileSize);
    m_nFileSize = dwNewLen;
    if (m_nPosition > dwNewLen)
        m_nPosition = dwNewLen;
}

DWORD CMemFile::GetLength() const
{
    return m_nFileSize;
}

UINT CMemFile::Read(void *lpBuf, UINT nCount)
{
    // The position may lie past the end after a Seek; testing it here keeps the unsigned
    // subtraction below from wrapping.
    if (m_nPosition >= m_nFileSize || nCount == 0)
        return 0;
    UINT n = nCount;
    if (n > m_nFileSize - m_nPosition)
        n = m_nFileSize - m_nPosition;
    memcpy(lpBuf, m_lpBuffer + m_nPosition, n);
    m_nPosition += n;
    return n;
}

void CMemFile::Write(const void *lpBuf, UINT nCount)
{
    if (nCount == 0)
        return;
    // A sum that wraps comes out smaller than the position: 0x7FFFFFF0 plus 0x90000000 gives
    // 0x0FFFFFF0. Both this check and GrowFile come before the copy, so a refused write stores
    // nothing.
    DWORD end = m_nPosition + nCount;
    if (end < m_nPosition)
        AfxThrowFileException(CFileException::diskFull, -1, m_strFileName);
    GrowFile(end);
    // Writing after a seek past the end leaves zeros in the gap.
    if (m_nPosition > m_nFileSize)
        memset(m_lpBuffer + m_nFileSize, 0, m_nPosition - m_nFileSize);
    memcpy(m_lpBuffer + m_nPosition, lpBuf, nCount);
    m_nPosition = end;
    if (end > m_nFileSize)
        m_nFileSize = end;
}

void CMemFile::LockRange(DWORD, DWORD)
{
    AfxThrowNotSupportedException();
}

void CMemFile::UnlockRange(DWORD, DWORD)
{
    AfxThrowNotSupportedException();
}

void CMemFile::Abort()
{
    Close();
}

void CMemFile::Flush() {}

void CMemFile::Close()
{
    if (m_bAutoDelete)
        free(m_lpBuffer);
    // The grow step is kept, so a growable file can be written again after Close and starts with a
    // new block.
    m_lpBuffer = nullptr;
    m_nBufferSize = m_nFileSize = m_nPosition = 0;
    m_bAutoDelete = TRUE;
}

UINT CMemFile::GetBufferPtr(UINT, UINT, void **, void **)
{
    return 0;
}
