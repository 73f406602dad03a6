// CFile: a binary file over a Win32 handle, and the interface every stream
// below an archive presents (sockets, the cable and the layers above them
// derive from it and override what they support).
#pragma once

#include "platform/framework/AfxException.h"

class CFile : public CObject {
    DECLARE_DYNAMIC(CFile)
public:
    enum OpenFlags {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000
    };
    enum SeekPosition { begin = 0x0, current = 0x1, end = 0x2 };
    enum BufferCommand { bufferRead, bufferWrite, bufferCommit, bufferCheck };

    CFile();
    // Adopts an open handle (closed with the object).
    explicit CFile(HANDLE hFile);
    // Opens the file; raises the file exception on failure.
    CFile(LPCSTR lpszFileName, UINT nOpenFlags);
    ~CFile() override;

    // The file operations, in the order in which layered files override them.
    virtual DWORD GetPosition() const;
    virtual CString GetFileName() const;  // name with extension, no folder
    virtual CString GetFileTitle() const; // name without extension
    virtual CString GetFilePath() const;  // full path
    virtual void SetFilePath(LPCSTR lpszNewName);
    // FALSE on failure, with pError (when given) describing it.
    virtual BOOL Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException *pError = nullptr);
    virtual CFile *Duplicate() const;
    // Returns the new position.
    virtual LONG Seek(LONG lOff, UINT nFrom);
    virtual void SetLength(DWORD dwNewLen);
    virtual DWORD GetLength() const;
    // Returns the bytes read; 0 at the end.
    virtual UINT Read(void *lpBuf, UINT nCount);
    // Writes all bytes; a short write raises diskFull.
    virtual void Write(const void *lpBuf, UINT nCount);
    virtual void LockRange(DWORD dwPos, DWORD dwCount);
    virtual void UnlockRange(DWORD dwPos, DWORD dwCount);
    // Closes without raising anything.
    virtual void Abort();
    virtual void Flush();
    virtual void Close();
    // Direct buffer access for memory files; 0 (not offered) here.
    virtual UINT GetBufferPtr(UINT nCommand, UINT nCount = 0, void **ppBufStart = nullptr, void **ppBufMax = nullptr);
    // The position as 64 bits: here the 32-bit position widened. A channel
    // that moves more than 4 GB (a layered, spanned, socket or cable file)
    // reports the bytes it moved; the archive layer counts through it.
    virtual ULONGLONG GetPosition64() const;

    void SeekToBegin() { Seek(0, begin); }
    DWORD SeekToEnd() { return static_cast<DWORD>(Seek(0, end)); }

    static void Rename(LPCSTR lpszOldName, LPCSTR lpszNewName);
    static void Remove(LPCSTR lpszFileName);

    BOOL IsOpen() const { return m_hFile != INVALID_HANDLE_VALUE; }

    HANDLE m_hFile; // INVALID_HANDLE_VALUE when closed

protected:
    BOOL m_bCloseOnDelete;
    CString m_strFileName;
};
