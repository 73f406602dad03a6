/*
 * Adds line reading and line-end translation to a disk file. ReadString fills m_buf in blocks,
 * which leaves the system's file pointer ahead of the caller by the unread bytes, m_buf.size() -
 * m_bufPos. GetPosition, Seek, Read and Write each allow for that distance, so lines and raw bytes
 * can be mixed. Writes are not buffered, and only WriteString and ReadString treat line ends
 * specially.
 */
#include "platform/framework/AfxStdioFile.h"

#include <string.h>

IMPLEMENT_DYNAMIC(CStdioFile, CFile)

CStdioFile::CStdioFile() : m_bText(TRUE), m_bufPos(0) {}

CStdioFile::CStdioFile(LPCSTR lpszFileName, UINT nOpenFlags) : CStdioFile()
{
    CFileException e;
    if (!Open(lpszFileName, nOpenFlags, &e))
        AfxThrowFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
}

CStdioFile::~CStdioFile() = default;

BOOL CStdioFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException *pError)
{
    DropReadBuffer();
    m_bText = (nOpenFlags & typeBinary) == 0;
    // The text and binary bits concern this class only and are removed before the base class sees
    // the flags.
    return CFile::Open(lpszFileName, nOpenFlags & ~(typeText | typeBinary), pError);
}

void CStdioFile::DropReadBuffer()
{
    m_buf.clear();
    m_bufPos = 0;
}

DWORD CStdioFile::GetPosition() const
{
    // After a 4096-byte block of which a line used 12 bytes, the result is 4096 - 4084 = 12.
    return CFile::GetPosition() - static_cast<DWORD>(m_buf.size() - m_bufPos);
}

LONG CStdioFile::Seek(LONG lOff, UINT nFrom)
{
    // A relative move is meant from the caller's position, so the unread bytes are subtracted, and
    // this must happen before the buffer is dropped.
    if (nFrom == current)
        lOff -= static_cast<LONG>(m_buf.size() - m_bufPos);
    DropReadBuffer();
    return CFile::Seek(lOff, nFrom);
}

UINT CStdioFile::Read(void *lpBuf, UINT nCount)
{
    UINT done = 0;
    // Bytes already read ahead come first; the file pointer stands just behind them, so the rest
    // can follow directly from the file.
    size_t avail = m_buf.size() - m_bufPos;
    if (avail) {
        done = static_cast<UINT>(avail < nCount ? avail : nCount);
        memcpy(lpBuf, m_buf.data() + m_bufPos, done);
        m_bufPos += done;
        if (m_bufPos == m_buf.size())
            DropReadBuffer();
    }
    if (done < nCount)
        done += CFile::Read(static_cast<char *>(lpBuf) + done, nCount - done);
    return done;
}

void CStdioFile::Write(const void *lpBuf, UINT nCount)
{
    if (!m_buf.empty())
        Seek(0, current); // hand back what was read ahead
    CFile::Write(lpBuf, nCount);
}

void CStdioFile::WriteString(LPCSTR lpsz)
{
    if (!m_bText) {
        Write(lpsz, static_cast<UINT>(strlen(lpsz)));
        return;
    }
    std::string out;
    // In text mode "a\nb" goes out as "a\r\nb". No line end is added after the text.
    for (const char *p = lpsz; *p; ++p) {
        if (*p == '\n')
            out += '\r';
        out += *p;
    }
    Write(out.data(), static_cast<UINT>(out.size()));
}

BOOL CStdioFile::ReadString(CString &rString)
{
    std::string line;
    // Tells an empty line from the end of the file: "ab\r\n\r\n" gives "ab", then an empty line
    // with TRUE, then FALSE. A last line without a line end still returns TRUE.
    bool any = false;
    for (;;) {
        if (m_bufPos == m_buf.size()) {
            m_buf.resize(4096);
            UINT n = CFile::Read(m_buf.data(), static_cast<UINT>(m_buf.size()));
            m_buf.resize(n);
            m_bufPos = 0;
            if (n == 0)
                break;
        }
        char c = m_buf[m_bufPos++];
        any = true;
        if (c == '\n')
            break;
        line += c;
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    rString = line.c_str();
    return any;
}

void CStdioFile::Abort()
{
    DropReadBuffer();
    CFile::Abort();
}

void CStdioFile::Close()
{
    DropReadBuffer();
    CFile::Close();
}

CFile *CStdioFile::Duplicate() const
{
    // A second handle would share the file pointer, which may already stand past bytes held only
    // in this object's buffer.
    AfxThrowNotSupportedException();
}
