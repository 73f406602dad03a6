// CArcArchive: the buffered archive every payload reads and writes through,
// with a pointer back to the helper that made it; and the variable-length
// counts and strings that all of the program's formats use.
//
// Counts (little-endian): 0-252 one byte; up to 65535 0xFE and a u16;
// above, 0xFF and a u32; a 64-bit value with a non-zero high half 0xFD,
// the low u32 and the high u32. Strings: a count of bytes, then the ANSI
// bytes without terminator. String arrays: a count, then each string.
#pragma once

#include "platform/framework/Framework.h"

class CArcHelper;

class CArcArchive : public CArchive {
public:
    enum { BufferSize = 4096 };

    // The archive never flushes when deleted without Close.
    CArcArchive(CFile *pFile, UINT nMode, CArcHelper *pHelper = nullptr);

    CArcHelper *GetHelper() const { return m_pHelper; }

    // The channel's count of bytes: the 64-bit position that every file
    // reports (for layered files the bytes moved through them, for a spanned
    // file the position over all volumes; a socket or cable channel counts
    // its own).
    ULONGLONG GetFileByteCount() const;
    // Bytes the payload has moved: compressed bytes when the helper
    // compresses; otherwise the channel's count corrected by what waits
    // in the buffer.
    ULONGLONG GetByteCount() const;

    CArcHelper *m_pHelper;
};

// The longest string a reader takes (names, paths and texts): a longer
// count is a damaged file.
const DWORD MaxArcStringLength = 65536;
// The most elements a string array read takes.
const DWORD MaxArcStringArrayCount = 1u << 20;

void WriteVarCount(CArchive &ar, DWORD dwCount);
DWORD ReadVarCount(CArchive &ar);
// Finishes a 32-bit count whose first byte was read already (0xFD is the
// value 253 here).
DWORD DecodeVarCount(CArchive &ar, BYTE first);
void WriteVarCount64(CArchive &ar, ULONGLONG nCount);
ULONGLONG ReadVarCount64(CArchive &ar);

void WriteArcString(CArchive &ar, LPCSTR lpsz);
void WriteArcString(CArchive &ar, LPCSTR lpch, DWORD nLength);
void WriteArcString(CArchive &ar, const CString &str);
// A count above dwMaxLength raises the archive exception (bad index).
void ReadArcString(CArchive &ar, CString &str, DWORD dwMaxLength = MaxArcStringLength);
// The bytes of a string whose count (already read and bounded) is n.
void ReadArcStringBytes(CArchive &ar, CString &str, DWORD n);

// Exactly nCount bytes; raises the archive exception's end of file when
// the channel gives nothing more.
void ReadExact(CArchive &ar, void *lpBuf, UINT nCount);

// Any array with GetSize, operator[] / GetAt, Add and RemoveAll of CString
// (the framework's CStringArray).
template <class STRING_ARRAY>
void WriteArcStringArray(CArchive &ar, const STRING_ARRAY &array)
{
    WriteVarCount(ar, static_cast<DWORD>(array.GetSize()));
    for (int i = 0; i < array.GetSize(); ++i)
        WriteArcString(ar, array.GetAt(i));
}

// Elements are read one by one: a count larger than what follows ends in
// the end-of-file exception, never in a huge allocation.
template <class STRING_ARRAY>
void ReadArcStringArray(CArchive &ar, STRING_ARRAY &array, DWORD dwMaxLength = MaxArcStringLength)
{
    array.RemoveAll();
    DWORD n = ReadVarCount(ar);
    if (n > MaxArcStringArrayCount)
        AfxThrowArchiveException(CArchiveException::badIndex);
    for (DWORD i = 0; i < n; ++i) {
        CString s;
        ReadArcString(ar, s, dwMaxLength);
        array.Add(s);
    }
}
