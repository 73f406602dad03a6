// TEMPORARY stand-in for the archive library's CArcArchive and counted
// values, until that library is merged. Removed at the merge.
#pragma once

#include "Framework.h"

// Adds variable-length counts and counted strings to CArchive. Small counts take one byte and
// larger ones a marker byte plus a WORD or DWORD. A string is its count followed by its bytes
// without a terminator, so reads must mirror the writes call for call.
class CArcHelper;

class CArcArchive : public CArchive {
public:
    CArcArchive(CFile *pFile, UINT nMode, CArcHelper *pHelper = nullptr)
        : CArchive(pFile, nMode, 4096), m_pHelper(pHelper) {}
    CArcHelper *m_pHelper;
};

inline void WriteVarCount(CArchive &ar, DWORD n)
{
    // 252 is stored as FC, 253 as FE FD 00 and 65536 as FF 00 00 01 00, which leaves FE and FF
    // free as markers.
    if (n <= 252) {
        ar << static_cast<BYTE>(n);
    } else if (n <= 0xFFFF) {
        ar << static_cast<BYTE>(0xFE) << static_cast<WORD>(n);
    } else {
        ar << static_cast<BYTE>(0xFF) << n;
    }
}

inline DWORD ReadVarCount(CArchive &ar)
{
    BYTE b;
    ar >> b;
    if (b == 0xFE) {
        WORD w;
        ar >> w;
        return w;
    }
    if (b == 0xFF) {
        DWORD d;
        ar >> d;
        return d;
    }
    return b;
}

inline void WriteArcString(CArchive &ar, LPCSTR s)
{
    DWORD n = static_cast<DWORD>(strlen(s));
    WriteVarCount(ar, n);
    ar.Write(s, n);
}

inline void ReadArcString(CArchive &ar, CString &s)
{
    DWORD n = ReadVarCount(ar);
    s.Empty();
    if (n) {
        LPSTR p = s.GetBufferSetLength(static_cast<int>(n));
        if (ar.Read(p, n) != n)
            AfxThrowArchiveException(CArchiveException::endOfFile);
    }
}
