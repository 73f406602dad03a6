#include "engine/tasks/services/StlOutBufA.h"

#include <string.h>

CStlOutBufA::Buf::Buf() : m_fixed(false) {}

CStlOutBufA::Buf::Buf(char *p, size_t n) : m_fixed(true)
{
    setp(p, p + n);
}

void CStlOutBufA::Buf::Rewind()
{
    if (m_fixed)
        setp(pbase(), epptr());
    else
        m_grow.clear();
}

CStlOutBufA::Buf::int_type CStlOutBufA::Buf::overflow(int_type ch)
{
    if (traits_type::eq_int_type(ch, traits_type::eof()))
        return traits_type::not_eof(ch);
    if (m_fixed)
        return traits_type::eof();
    m_grow.push_back(traits_type::to_char_type(ch));
    return ch;
}

std::streamsize CStlOutBufA::Buf::xsputn(const char *s, std::streamsize n)
{
    if (!m_fixed) {
        m_grow.append(s, static_cast<size_t>(n));
        return n;
    }
    // All or nothing: a path cut short is worse than none.
    if (epptr() - pptr() < n)
        return 0;
    memcpy(pptr(), s, static_cast<size_t>(n));
    pbump(static_cast<int>(n));
    return n;
}

CStlOutBufA::CStlOutBufA() : std::ostream(nullptr)
{
    rdbuf(&m_buf);
}

CStlOutBufA::CStlOutBufA(char *pBuffer, size_t nSize) : std::ostream(nullptr), m_buf(pBuffer, nSize)
{
    rdbuf(&m_buf);
}

CStlOutBufA &CStlOutBufA::Put(LPCSTR psz)
{
    return Put(psz, strlen(psz));
}

CStlOutBufA &CStlOutBufA::Put(LPCSTR pch, size_t n)
{
    write(pch, static_cast<std::streamsize>(n));
    return *this;
}

CString CStlOutBufA::GetString() const
{
    const char *p = m_buf.Data();
    size_t n = m_buf.Length();
    const void *nul = memchr(p, 0, n);
    if (nul)
        n = static_cast<size_t>(static_cast<const char *>(nul) - p);
    return CString(p, static_cast<int>(n));
}

void CStlOutBufA::Reset()
{
    if (fail())
        clear();
    m_buf.Rewind();
}

CStlOutBufA &operator<<(CStlOutBufA &os, const CString &s)
{
    return os.Put(s);
}
