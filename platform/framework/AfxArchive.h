// CArchive: a buffered reader or writer over a CFile. Storing, bytes
// collect in the buffer and go to the file when it is full, on Flush and on
// Close. Loading, a read asks the file for at most one buffer-full and
// returns as soon as the bytes asked for are there: channels that deliver
// short reads (sockets, the cable, the compressing stream) never have to
// fill the whole buffer.
#pragma once

#include "platform/framework/AfxFile.h"

class CArchive {
public:
    enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2 };

    // nBufSize of at least 16; lpBuf, when given, is the caller's buffer.
    CArchive(CFile *pFile, UINT nMode, int nBufSize = 4096, void *lpBuf = nullptr);
    // Closes the archive unless bNoFlushOnDelete was given (then only the
    // buffer is dropped); never raises.
    virtual ~CArchive();

    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    BOOL IsStoring() const { return (m_nMode & load) == 0; }
    BOOL IsBufferEmpty() const { return m_lpBufCur == m_lpBufMax; }
    CFile *GetFile() const { return m_pFile; }

    // Loading: up to nMax bytes, fewer only at the end of the file.
    UINT Read(void *lpBuf, UINT nMax);
    void Write(const void *lpBuf, UINT nMax);
    // Storing: the buffer goes to the file. Loading: the unread bytes of
    // the buffer are handed back by seeking the file back over them; a
    // file that cannot seek keeps them in the buffer.
    void Flush();
    // Flushes and detaches the file (the file itself stays open).
    void Close();
    // Detaches the file without writing the buffer.
    void Abort();

    // Bytes in the buffer: storing, waiting to be written; loading, read
    // from the file and not yet taken.
    UINT GetBufferedCount() const;
    int GetBufferSize() const { return m_nBufSize; }

    CArchive &operator<<(BYTE by);
    CArchive &operator<<(char ch);
    CArchive &operator<<(WORD w);
    CArchive &operator<<(short s);
    CArchive &operator<<(int i);
    CArchive &operator<<(UINT u);
    CArchive &operator<<(LONG l);
    CArchive &operator<<(DWORD dw);
    CArchive &operator<<(LONGLONG ll);
    CArchive &operator<<(ULONGLONG ull);
    CArchive &operator<<(float f);
    CArchive &operator<<(double d);

    // A read past the end raises the archive exception endOfFile.
    CArchive &operator>>(BYTE &by);
    CArchive &operator>>(char &ch);
    CArchive &operator>>(WORD &w);
    CArchive &operator>>(short &s);
    CArchive &operator>>(int &i);
    CArchive &operator>>(UINT &u);
    CArchive &operator>>(LONG &l);
    CArchive &operator>>(DWORD &dw);
    CArchive &operator>>(LONGLONG &ll);
    CArchive &operator>>(ULONGLONG &ull);
    CArchive &operator>>(float &f);
    CArchive &operator>>(double &d);

    // The context of the archive's content (the caller's choice).
    void *m_pDocument;

protected:
    // Loading: make at least nNeeded bytes available in the buffer (fewer
    // only at the end of the file).
    void FillBuffer(UINT nNeeded);
    void WriteValue(const void *p, UINT n);
    void ReadValue(void *p, UINT n);

    UINT m_nMode;
    CFile *m_pFile;
    int m_nBufSize;
    BOOL m_bUserBuf;
    BYTE *m_lpBufStart;
    BYTE *m_lpBufCur;
    BYTE *m_lpBufMax;

private:
    CArchive(const CArchive &) = delete;
    CArchive &operator=(const CArchive &) = delete;
};
