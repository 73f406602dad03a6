// CStlOutBufA: a text output stream into memory: a buffer that grows, or a
// buffer of the caller's that the stream never overruns (it fails instead).
#pragma once

#include "platform/framework/Framework.h"

#include <ostream>
#include <streambuf>
#include <string>

class CStlOutBufA : public std::ostream {
public:
    CStlOutBufA();
    CStlOutBufA(char *pBuffer, size_t nSize);
    CStlOutBufA(const CStlOutBufA &) = delete;
    CStlOutBufA &operator=(const CStlOutBufA &) = delete;

    CStlOutBufA &Put(LPCSTR psz);
    CStlOutBufA &Put(LPCSTR pch, size_t n);
    CStlOutBufA &Put(const CString &s) { return Put(static_cast<LPCSTR>(s), static_cast<size_t>(s.GetLength())); }
    CStlOutBufA &Put(char ch) { return Put(&ch, 1); }
    // A terminating zero (part of the buffer's contents).
    CStlOutBufA &PutNul() { return Put("", 1); }

    bool Failed() const { return fail(); }
    // The text written so far (up to any zero written); the stream stays usable.
    CString GetString() const;
    // The bytes written so far, zeros included.
    const char *Data() const { return m_buf.Data(); }
    size_t Length() const { return m_buf.Length(); }
    // Starts over: the put position goes back to 0 and a failed state is
    // cleared.
    void Reset();

private:
    class Buf : public std::streambuf {
    public:
        Buf();
        Buf(char *p, size_t n);
        const char *Data() const { return m_fixed ? pbase() : m_grow.data(); }
        size_t Length() const { return m_fixed ? static_cast<size_t>(pptr() - pbase()) : m_grow.size(); }
        void Rewind();

    protected:
        int_type overflow(int_type ch) override;
        std::streamsize xsputn(const char *s, std::streamsize n) override;

    private:
        bool m_fixed;
        std::string m_grow;
    };

    Buf m_buf;
};

CStlOutBufA &operator<<(CStlOutBufA &os, const CString &s);
