// CNotFile: a file object that is no disk file. It reads nothing, and the
// disk operations (opening, seeking, locking, writing) are refused.
#pragma once

#include "engine/archive/AccumFile.h"

class CNotFile : public CAccumFile {
    DECLARE_DYNAMIC(CNotFile)
public:
    DWORD GetPosition() const override;
    BOOL Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException *pError = nullptr) override;
    CFile *Duplicate() const override;
    LONG Seek(LONG lOff, UINT nFrom) override;
    void SetLength(DWORD dwNewLen) override;
    DWORD GetLength() const override;
    UINT Read(void *lpBuf, UINT nCount) override;
    void Write(const void *lpBuf, UINT nCount) override;
    void LockRange(DWORD dwPos, DWORD dwCount) override;
    void UnlockRange(DWORD dwPos, DWORD dwCount) override;
    void Abort() override;
    void Flush() override;
    void Close() override;
};
