#include "engine/archive/CompressFile.h"

#include "engine/archive/ArchiveRes.h"
#include "engine/archive/BxException.h"

#include <string.h>

IMPLEMENT_DYNAMIC(CCompressFile, CForwardFile)

CCompressFile::CCompressFile(CFile *pInner, int nMode, UINT nBufferSize)
    : CForwardFile(pInner), m_pBuffer(nullptr), m_nBufferSize(nBufferSize ? nBufferSize : 4096),
      m_nMode(modePass), m_bFlushOnClose(TRUE), m_bEndOfInput(FALSE)
{
    memset(&m_stream, 0, sizeof m_stream);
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
        int rc = inflate(&m_stream, Z_NO_FLUSH);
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
