/*
 * Gives the overridden file operations fixed answers: queries and reads yield zero, Abort, Flush
 * and Close do nothing, and the rest throw a not-supported exception.
 */
#include "engine/archive/NotFile.h"

IMPLEMENT_DYNAMIC(CNotFile, CAccumFile)

DWORD CNotFile::GetPosition() const { return 0; }
DWORD CNotFile::GetLength() const { return 0; }
UINT CNotFile::Read(void *, UINT) { return 0; }
void CNotFile::Abort() {}
void CNotFile::Flush() {}
void CNotFile::Close() {}

// AfxThrowNotSupportedException does not return, so these bodies need no return value.
BOOL CNotFile::Open(LPCSTR, UINT, CFileException *) { AfxThrowNotSupportedException(); }
CFile *CNotFile::Duplicate() const { AfxThrowNotSupportedException(); }
LONG CNotFile::Seek(LONG, UINT) { AfxThrowNotSupportedException(); }
void CNotFile::SetLength(DWORD) { AfxThrowNotSupportedException(); }
void CNotFile::Write(const void *, UINT) { AfxThrowNotSupportedException(); }
void CNotFile::LockRange(DWORD, DWORD) { AfxThrowNotSupportedException(); }
void CNotFile::UnlockRange(DWORD, DWORD) { AfxThrowNotSupportedException(); }
