/*
 * Counts the bytes a payload has moved and codes the counts and strings of the program's formats.
 * The string functions build on the count functions, and their readers end in ReadExact, so a
 * short channel raises an exception instead of leaving half a value. A reader must use the width
 * its writer used, because the byte 0xFD means different things to the 32-bit and 64-bit forms.
 */
#include "engine/archive/ArcArchive.h"

#include "engine/archive/ArcHelper.h"

CArcArchive::CArcArchive(CFile *pFile, UINT nMode, CArcHelper *pHelper)
    : CArchive(pFile, nMode | bNoFlushOnDelete, BufferSize), m_pHelper(pHelper)
{
}

ULONGLONG CArcArchive::GetFileByteCount() const
{
    CFile *file = GetFile();
    return file ? file->GetPosition64() : 0;
}

ULONGLONG CArcArchive::GetByteCount() const
{
    ULONGLONG count = GetFileByteCount();
    if (m_pHelper && m_pHelper->IsCompressed())
        return count;
    // Loading reads ahead: with 4096 bytes taken from the channel and 96 still unread, the payload
    // has had 4000. Storing is the reverse, as buffered bytes have not reached the channel yet.
    ULONGLONG buffered = GetBufferedCount();
    if (IsStoring())
        return count + buffered;
    return count > buffered ? count - buffered : 0;
}

void WriteVarCount(CArchive &ar, DWORD dwCount)
{
    // One byte ends at 252 because 253 to 255 are markers; 253 itself goes out as FE FD 00.
    if (dwCount <= 252) {
        ar << static_cast<BYTE>(dwCount);
    } else if (dwCount <= 0xFFFF) {
        ar << static_cast<BYTE>(0xFE) << static_cast<WORD>(dwCount);
    } else {
        ar << static_cast<BYTE>(0xFF) << dwCount;
    }
}

DWORD DecodeVarCount(CArchive &ar, BYTE first)
{
    if (first == 0xFE) {
        WORD w;
        ar >> w;
        return w;
    }
    if (first == 0xFF) {
        DWORD dw;
        ar >> dw;
        return dw;
    }
    return first; // 0xFD included: no 32-bit writer makes it
}

DWORD ReadVarCount(CArchive &ar)
{
    BYTE first;
    ar >> first;
    return DecodeVarCount(ar, first);
}

void WriteVarCount64(CArchive &ar, ULONGLONG nCount)
{
    DWORD high = static_cast<DWORD>(nCount >> 32);
    if (high == 0) {
        WriteVarCount(ar, static_cast<DWORD>(nCount));
        return;
    }
    ar << static_cast<BYTE>(0xFD) << static_cast<DWORD>(nCount) << high;
}

ULONGLONG ReadVarCount64(CArchive &ar)
{
    BYTE first;
    ar >> first;
    // The marker must be caught here, since DecodeVarCount would return it as the value 253.
    if (first != 0xFD)
        return DecodeVarCount(ar, first);
    DWORD low, high;
    ar >> low >> high;
    return (static_cast<ULONGLONG>(high) << 32) | low;
}

void WriteArcString(CArchive &ar, LPCSTR lpch, DWORD nLength)
{
    WriteVarCount(ar, nLength);
    ar.Write(lpch, nLength);
}

void WriteArcString(CArchive &ar, LPCSTR lpsz)
{
    WriteArcString(ar, lpsz ? lpsz : "", lpsz ? static_cast<DWORD>(lstrlenA(lpsz)) : 0);
}

void WriteArcString(CArchive &ar, const CString &str)
{
    WriteArcString(ar, str, static_cast<DWORD>(str.GetLength()));
}

void ReadArcString(CArchive &ar, CString &str, DWORD dwMaxLength)
{
    DWORD n = ReadVarCount(ar);
    // Checked before ReadArcStringBytes sizes its buffer from the count.
    if (n > dwMaxLength)
        AfxThrowArchiveException(CArchiveException::badIndex);
    ReadArcStringBytes(ar, str, n);
}

void ReadArcStringBytes(CArchive &ar, CString &str, DWORD n)
{
    str.Empty();
    if (n == 0)
        return;
    LPSTR p = str.GetBuffer(static_cast<int>(n));
    try {
        ReadExact(ar, p, n);
    } catch (CException *) {
        // The string is left empty, not half filled, before the same exception travels on.
        str.ReleaseBuffer(0);
        throw;
    }
    str.ReleaseBuffer(static_cast<int>(n));
}

void ReadExact(CArchive &ar, void *lpBuf, UINT nCount)
{
    BYTE *p = static_cast<BYTE *>(lpBuf);
    while (nCount > 0) {
        UINT n = ar.Read(p, nCount);
        if (n == 0)
            AfxThrowArchiveException(CArchiveException::endOfFile);
        p += n;
        nCount -= n;
    }
}
