/*
 * Buffers raw blocks and typed values between a CFile and its user, in the one direction the mode
 * sets. The state is three pointers, with m_lpBufCur between m_lpBufStart and m_lpBufMax. Loading,
 * the bytes from Cur to Max are read but not yet consumed; storing, those from Start to Cur await
 * the file and the rest is room. Close flushes and detaches the file, Abort detaches without
 * flushing, and neither deletes the file object.
 */
#include "platform/framework/AfxArchive.h"

#include <string.h>

// The minimum of 16 bytes leaves room for the widest value the operators handle, which takes 8.
CArchive::CArchive(CFile *pFile, UINT nMode, int nBufSize, void *lpBuf)
    : m_pDocument(nullptr), m_nMode(nMode), m_pFile(pFile), m_nBufSize(nBufSize < 16 ? 16 : nBufSize),
      m_bUserBuf(lpBuf != nullptr)
{
    m_lpBufStart = lpBuf ? static_cast<BYTE *>(lpBuf) : new BYTE[static_cast<size_t>(m_nBufSize)];
    m_lpBufCur = m_lpBufStart;
    // Storing, the buffer's end is its capacity; loading, the end of the
    // bytes read into it.
    m_lpBufMax = IsLoading() ? m_lpBufStart : m_lpBufStart + m_nBufSize;
}

CArchive::~CArchive()
{
    if (m_pFile && !(m_nMode & bNoFlushOnDelete)) {
        // A destructor must not throw, so a failed flush is swallowed here; a writer that needs to
        // know about it calls Close first.
        try {
            Close();
        } catch (CException *e) {
            e->Delete();
        }
    }
    Abort();
    if (!m_bUserBuf)
        delete[] m_lpBufStart;
}

UINT CArchive::GetBufferedCount() const
{
    return static_cast<UINT>(IsLoading() ? m_lpBufMax - m_lpBufCur : m_lpBufCur - m_lpBufStart);
}

UINT CArchive::Read(void *lpBuf, UINT nMax)
{
    if (nMax == 0 || !m_pFile)
        return 0;
    if (IsStoring())
        AfxThrowArchiveException(CArchiveException::writeOnly, m_pFile->GetFilePath());
    BYTE *out = static_cast<BYTE *>(lpBuf);
    UINT done = 0;
    while (done < nMax) {
        UINT avail = static_cast<UINT>(m_lpBufMax - m_lpBufCur);
        if (avail == 0) {
            UINT left = nMax - done;
            // With a 64-byte buffer holding 30 bytes, a request for 100 takes those 30, then finds
            // 70 left and reads them directly.
            if (left >= static_cast<UINT>(m_nBufSize)) {
                // Large reads go straight to the caller's memory.
                UINT n = m_pFile->Read(out + done, left);
                if (n == 0)
                    break;
                done += n;
                continue;
            }
            m_lpBufCur = m_lpBufMax = m_lpBufStart;
            UINT n = m_pFile->Read(m_lpBufStart, static_cast<UINT>(m_nBufSize));
            // The file has no more: Read reports this by a short count, where ReadValue throws
            // endOfFile.
            if (n == 0)
                break;
            m_lpBufMax = m_lpBufStart + n;
            avail = n;
        }
        UINT take = avail < nMax - done ? avail : nMax - done;
        memcpy(out + done, m_lpBufCur, take);
        m_lpBufCur += take;
        done += take;
    }
    return done;
}

void CArchive::Write(const void *lpBuf, UINT nMax)
{
    if (nMax == 0 || !m_pFile)
        return;
    if (IsLoading())
        AfxThrowArchiveException(CArchiveException::readOnly, m_pFile->GetFilePath());
    const BYTE *in = static_cast<const BYTE *>(lpBuf);
    while (nMax > 0) {
        UINT room = static_cast<UINT>(m_lpBufMax - m_lpBufCur);
        // Flushes only when more data meets a full buffer, so data that fills it exactly waits for
        // the next write, Flush or Close.
        if (room == 0) {
            Flush();
            room = static_cast<UINT>(m_nBufSize);
        }
        UINT take = room < nMax ? room : nMax;
        memcpy(m_lpBufCur, in, take);
        m_lpBufCur += take;
        in += take;
        nMax -= take;
    }
}

void CArchive::Flush()
{
    if (!m_pFile)
        return;
    if (IsStoring()) {
        UINT n = static_cast<UINT>(m_lpBufCur - m_lpBufStart);
        // The buffer counts as written only once the file took it.
        if (n)
            m_pFile->Write(m_lpBufStart, n);
        m_lpBufCur = m_lpBufStart;
        return;
    }
    UINT unread = static_cast<UINT>(m_lpBufMax - m_lpBufCur);
    if (unread == 0)
        return;
    try {
        // Moves the file back over bytes read ahead but not consumed: with 100 buffered and 40
        // used it seeks by -60, and the file then stands where the reader does.
        m_pFile->Seek(-static_cast<LONG>(unread), CFile::current);
    } catch (CException *e) {
        // A stream that cannot seek back keeps the bytes here.
        e->Delete();
        return;
    }
    m_lpBufCur = m_lpBufMax = m_lpBufStart;
}

void CArchive::Close()
{
    if (!m_pFile)
        return;
    if (IsStoring()) {
        Flush();
    } else {
        // Hands unread bytes back where the file allows it; never fails
        // on a stream that cannot seek.
        try {
            Flush();
        } catch (CException *e) {
            e->Delete();
        }
    }
    // When storing, this is reached only if Flush succeeded; after an exception the file stays
    // attached and the buffer is kept, so Close can be tried again.
    m_pFile = nullptr;
}

void CArchive::Abort()
{
    // Detached without a flush: bytes not yet written are dropped, and later Read and Write calls
    // do nothing.
    m_pFile = nullptr;
    m_lpBufCur = m_lpBufStart;
    m_lpBufMax = IsLoading() ? m_lpBufStart : m_lpBufStart + m_nBufSize;
}

void CArchive::FillBuffer(UINT nNeeded)
{
    UINT avail = static_cast<UINT>(m_lpBufMax - m_lpBufCur);
    if (avail >= nNeeded || !m_pFile)
        return;
    // Keep what is left at the start and read after it.
    memmove(m_lpBufStart, m_lpBufCur, avail);
    m_lpBufCur = m_lpBufStart;
    m_lpBufMax = m_lpBufStart + avail;
    // Repeats because a file may return less than asked. Each read asks for all the free space,
    // but the loop ends once nNeeded is met, which must not exceed the buffer size.
    while (avail < nNeeded) {
        UINT n = m_pFile->Read(m_lpBufMax, static_cast<UINT>(m_nBufSize) - avail);
        if (n == 0)
            return;
        m_lpBufMax += n;
        avail += n;
    }
}

void CArchive::WriteValue(const void *p, UINT n)
{
    if (IsLoading())
        AfxThrowArchiveException(CArchiveException::readOnly, m_pFile ? m_pFile->GetFilePath() : CString());
    // Values are not split between flushes: with 3 bytes of room, an 8-byte value first sends the
    // buffer to the file.
    if (static_cast<UINT>(m_lpBufMax - m_lpBufCur) < n)
        Flush();
    memcpy(m_lpBufCur, p, n);
    m_lpBufCur += n;
}

void CArchive::ReadValue(void *p, UINT n)
{
    if (IsStoring())
        AfxThrowArchiveException(CArchiveException::writeOnly, m_pFile ? m_pFile->GetFilePath() : CString());
    FillBuffer(n);
    // Throws before anything is copied, so the caller's variable keeps its old value.
    if (static_cast<UINT>(m_lpBufMax - m_lpBufCur) < n)
        AfxThrowArchiveException(CArchiveException::endOfFile, m_pFile ? m_pFile->GetFilePath() : CString());
    memcpy(p, m_lpBufCur, n);
    m_lpBufCur += n;
}

// Values are stored little-endian, as the processor holds them.
#define TOV_ARCHIVE_VALUE(type)                                      \
    CArchive &CArchive::operator<<(type v)                           \
    {                                                                \
        WriteValue(&v, sizeof v);                                    \
        return *this;                                                \
    }                                                                \
    CArchive &CArchive::operator>>(type &v)                          \
    {                                                                \
        ReadValue(&v, sizeof v);                                     \
        return *this;                                                \
    }

// Each type is stored in its own width with no type mark, so values must be read back in the same
// order and sizes: a WORD takes 2 bytes, a DWORD 4.
TOV_ARCHIVE_VALUE(BYTE)
TOV_ARCHIVE_VALUE(char)
TOV_ARCHIVE_VALUE(WORD)
TOV_ARCHIVE_VALUE(short)
TOV_ARCHIVE_VALUE(int)
TOV_ARCHIVE_VALUE(UINT)
TOV_ARCHIVE_VALUE(LONG)
TOV_ARCHIVE_VALUE(DWORD)
TOV_ARCHIVE_VALUE(LONGLONG)
TOV_ARCHIVE_VALUE(ULONGLONG)
TOV_ARCHIVE_VALUE(float)
TOV_ARCHIVE_VALUE(double)
