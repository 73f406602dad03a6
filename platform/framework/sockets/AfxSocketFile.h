// CSocketFile: a connected CSocket as a file, so that an archive can read
// and write over it. In the archive-compatible mode a read returns what one
// receive brings (the archive asks again for the rest); otherwise a read
// waits for every byte asked or the peer's close. A write sends everything.
// A socket error raises the file exception with the generic cause and the
// socket error as the system error. The socket stays the caller's: closing
// the file only lets go of it. A socket has no position, length or ranges:
// those raise the not-supported exception (the position reads as 0).
#pragma once

#include "platform/framework/AfxFile.h"

class CSocket;

class CSocketFile : public CFile {
    DECLARE_DYNAMIC(CSocketFile)
public:
    explicit CSocketFile(CSocket *pSocket, BOOL bArchiveCompatible = TRUE);
    ~CSocketFile() override;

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

    CSocket *GetSocket() const { return m_pSocket; }

protected:
    // Raises the file exception for the socket's last error.
    [[noreturn]] virtual void ThrowSocketError(int nError);

    CSocket *m_pSocket;
    BOOL m_bArchiveCompatible;
};
