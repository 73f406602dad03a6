// CForwardFile: a layer over an inner file that it owns. Everything goes
// to the inner file; the bytes read and written through the layer are
// counted, and that count is the layer's 64-bit position. Layers stack by
// constructing each over the one below; deleting the top deletes all.
#pragma once

#include "engine/archive/NotFile.h"

class CForwardFile : public CNotFile {
    DECLARE_DYNAMIC(CForwardFile)
public:
    // Takes ownership of pInner (which may be null).
    explicit CForwardFile(CFile *pInner);
    ~CForwardFile() override;

    DWORD GetPosition() const override;
    CString GetFileName() const override;
    CString GetFileTitle() const override;
    CString GetFilePath() const override;
    void SetFilePath(LPCSTR lpszNewName) override;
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
    UINT GetBufferPtr(UINT nCommand, UINT nCount = 0, void **ppBufStart = nullptr, void **ppBufMax = nullptr) override;

    // The bytes moved through this layer.
    ULONGLONG GetPosition64() const override;

    CFile *GetInnerFile() const { return m_pInner; }

protected:
    CFile *m_pInner;
    ULONGLONG m_nCount;
};
