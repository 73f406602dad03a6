#include "engine/archive/CompressFile.h"

#include "engine/archive/ArchiveRes.h"
#include "engine/archive/BxException.h"

#include <string.h>

IMPLEMENT_DYNAMIC(CCompressFile, CForwardFile)

CCompressFile::CCompressFile(CFile *pInner, int nMode, UINT nBufferSize)
    : CForwardFile(pInner), m_pBuffer(nullptr), m_nBufferSize(nBufferSize ? nBufferSize : 4096),
      m_nMode(modePass), m_bFlushOnClose(TRUE), m_bEndOfInput(FALSE), m_qwFlushEnd(0), m_qwPreviousFlushEnd(0)
{
    memset(&m_stream, 0, sizeof m_stream);
    memset(m_tail, 0, sizeof m_tail);
    try {
        SetMode(nMode);
    } catch (CException *) {
        // The caller keeps the inner file when the layer cannot be made.
        m_pInner = nullptr;
        delete[] m_pBuffer;
        throw;
    }
}

CCompressFile::~CCompressFile()
{
    try {
        SetMode(modePass);
    } catch (CException *e) {
        e->Delete();
    }
    delete[] m_pBuffer;
}

void CCompressFile::SetMode(int nMode)
{
    if (nMode == m_nMode)
        return;
    if (m_nMode == modeDeflate) {
        if (m_bFlushOnClose)
            Flush();
        deflateEnd(&m_stream);
    } else if (m_nMode == modeInflate) {
        inflateEnd(&m_stream);
    }
    m_nMode = modePass;
    memset(&m_stream, 0, sizeof m_stream);
    memset(m_tail, 0, sizeof m_tail);
    m_qwFlushEnd = m_qwPreviousFlushEnd = 0;
    if (nMode == modePass)
        return;
    if (!m_pBuffer)
        m_pBuffer = new BYTE[m_nBufferSize];
    if (nMode == modeDeflate) {
        if (deflateInit2(&m_stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            ThrowErrorId(IDS_COMPRESSION_ERROR);
        m_stream.next_out = m_pBuffer;
        m_stream.avail_out = m_nBufferSize;
    } else {
        if (inflateInit2(&m_stream, 15) != Z_OK)
            ThrowErrorId(IDS_COMPRESSION_ERROR);
        m_stream.next_in = m_pBuffer;
        m_stream.avail_in = 0;
        m_bEndOfInput = FALSE;
    }
    m_nMode = nMode;
}

LONG CCompressFile::Seek(LONG lOff, UINT nFrom)
{
    if (m_nMode != modePass)
        AfxThrowNotSupportedException();
    return CForwardFile::Seek(lOff, nFrom);
}

void CCompressFile::WriteOut(UINT nBytes)
{
    if (nBytes)
        CForwardFile::Write(m_pBuffer, nBytes);
    m_stream.next_out = m_pBuffer;
    m_stream.avail_out = m_nBufferSize;
}

void CCompressFile::Write(const void *lpBuf, UINT nCount)
{
    if (m_nMode == modePass) {
        CForwardFile::Write(lpBuf, nCount);
        return;
    }
    if (m_nMode == modeInflate)
        ThrowErrorId(IDS_UNCOMPRESS_WHILE_WRITING);
    if (nCount == 0)
        return;
    m_stream.next_in = static_cast<Bytef *>(const_cast<void *>(lpBuf));
    m_stream.avail_in = nCount;
    while (m_stream.avail_in > 0) {
        if (deflate(&m_stream, Z_NO_FLUSH) != Z_OK)
            ThrowErrorId(IDS_COMPRESSION_ERROR);
        if (m_stream.avail_out == 0)
            WriteOut(m_nBufferSize);
    }
    m_stream.next_in = nullptr;
}

void CCompressFile::Flush()
{
    if (m_nMode != modeDeflate) {
        CForwardFile::Flush();
        return;
    }
    m_stream.avail_in = 0;
    int rc;
    do {
        if (m_stream.avail_out == 0)
            WriteOut(m_nBufferSize);
        rc = deflate(&m_stream, Z_SYNC_FLUSH);
    } while ((rc == Z_OK || rc == Z_STREAM_END) && m_stream.avail_out == 0);
    WriteOut(m_nBufferSize - m_stream.avail_out);
    CForwardFile::Flush();
}

BOOL CCompressFile::FillInput()
{
    UINT n = CForwardFile::Read(m_pBuffer, m_nBufferSize);
    m_stream.next_in = m_pBuffer;
    m_stream.avail_in = n;
    return n != 0;
}

UINT CCompressFile::Read(void *lpBuf, UINT nCount)
{
    if (m_nMode == modePass)
        return CForwardFile::Read(lpBuf, nCount);
    if (m_nMode == modeDeflate)
        ThrowErrorId(IDS_COMPRESS_WHILE_READING);
    if (nCount == 0 || m_bEndOfInput)
        return 0;
    m_stream.next_out = static_cast<Bytef *>(lpBuf);
    m_stream.avail_out = nCount;
    while (!m_bEndOfInput) {
        if (m_stream.avail_in == 0 && !FillInput()) {
            m_bEndOfInput = TRUE;
            break;
        }
        int rc = Inflate();
        if (rc == Z_STREAM_END) {
            m_bEndOfInput = TRUE;
        } else if (rc != Z_OK) {
            m_bEndOfInput = TRUE; // damaged input: the data simply ends here
            return 0;
        }
        UINT produced = nCount - m_stream.avail_out;
        if (produced)
            return produced;
    }
    return 0;
}

namespace {
// The end of a sync flush: the length and its complement of an empty stored block.
const BYTE kEmptyStoredBlock[4] = {0x00, 0x00, 0xFF, 0xFF};
} // namespace

int CCompressFile::Inflate()
{
    const Bytef *before = m_stream.next_in;
    // Stopping at every block boundary lets every flush of the writer be seen.
    int rc = inflate(&m_stream, Z_BLOCK);
    UINT taken = static_cast<UINT>(m_stream.next_in - before);
    if (taken >= sizeof m_tail) {
        memcpy(m_tail, m_stream.next_in - sizeof m_tail, sizeof m_tail);
    } else if (taken) {
        memmove(m_tail, m_tail + taken, sizeof m_tail - taken);
        memcpy(m_tail + sizeof m_tail - taken, before, taken);
    }
    if (IsAtFlushEnd() && InputPosition() != m_qwFlushEnd) {
        m_qwPreviousFlushEnd = m_qwFlushEnd;
        m_qwFlushEnd = InputPosition();
    }
    return rc;
}

BOOL CCompressFile::IsAtFlushEnd() const
{
    // zlib's data_type: 128 when inflate stopped between two blocks, plus
    // the bits left over in the last byte (none after a stored block); 64
    // marks a final block, which this stream never has.
    return (m_stream.data_type & ~64) == 128 && memcmp(m_tail, kEmptyStoredBlock, sizeof m_tail) == 0;
}

BOOL CCompressFile::AtFlushPoint() const
{
    // The writer's flush ended here unless its buffer was exactly full at
    // that moment: then it goes on and writes one more empty stored block.
    // Its buffer starts over at every flush's end and after every full
    // buffer (the program's writers use 4096 bytes, as this reader does).
    return m_stream.avail_in == 0 && IsAtFlushEnd() && InputPosition() == m_qwFlushEnd &&
           (m_qwFlushEnd - m_qwPreviousFlushEnd) % m_nBufferSize != 0;
}

void CCompressFile::ReadToFlushPoint()
{
    if (m_nMode != modeInflate)
        return;
    BYTE scratch[512];
    while (!m_bEndOfInput && !AtFlushPoint()) {
        if (m_stream.avail_in == 0 && !FillInput()) {
            m_bEndOfInput = TRUE;
            break;
        }
        m_stream.next_out = scratch;
        m_stream.avail_out = sizeof scratch;
        // The end of the stream or damaged input: nothing more follows.
        if (Inflate() != Z_OK)
            m_bEndOfInput = TRUE;
    }
}

void CCompressFile::Close()
{
    if (m_nMode == modeDeflate)
        Flush();
    m_bFlushOnClose = FALSE;
    CForwardFile::Close();
}

void CCompressFile::Abort()
{
    m_bFlushOnClose = FALSE;
    CForwardFile::Abort();
}

ULONGLONG CCompressFile::GetPosition64() const
{
    if (m_nMode == modeDeflate)
        return m_nCount + (m_nBufferSize - m_stream.avail_out);
    if (m_nMode == modeInflate)
        return m_nCount - m_stream.avail_in;
    return CForwardFile::GetPosition64();
}
