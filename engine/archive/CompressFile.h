// CCompressFile: the layer that deflates everything written through it and
// inflates everything read. The output is one zlib stream that is never
// finished: every Flush and the Close end with a sync flush, so all that
// was written reaches the inner file byte-aligned and a reader can expand
// it at once; no final block and no check value are ever written. A reader
// expands until the inner file has no more bytes.
#pragma once

#include "engine/archive/ForwardFile.h"

#include <zlib.h>

class CCompressFile : public CForwardFile {
    DECLARE_DYNAMIC(CCompressFile)
public:
    enum Mode { modePass = 0, modeDeflate = 1, modeInflate = 2 };

    // Owns pInner. nBufferSize 0 means 4096.
    CCompressFile(CFile *pInner, int nMode, UINT nBufferSize = 4096);
    ~CCompressFile() override;

    void SetMode(int nMode);
    int GetMode() const { return m_nMode; }

    LONG Seek(LONG lOff, UINT nFrom) override;
    UINT Read(void *lpBuf, UINT nCount) override;
    void Write(const void *lpBuf, UINT nCount) override;
    void Abort() override;
    void Flush() override;
    void Close() override;

    // Compressed bytes: writing, those written to the inner file and those
    // waiting in the buffer; reading, those read from the inner file and
    // already expanded.
    ULONGLONG GetPosition64() const override;

    // Reading: expands, and drops, what the inner file still delivers until
    // the stream stands where the writer's closing flush ended it (all input
    // taken, right after the empty stored block of a sync flush). Over the
    // cable the writer waits for a reply to every block it sends, also to a
    // last one that holds nothing but flush bytes.
    void ReadToFlushPoint();

private:
    // inflate up to the next block boundary; remembers the last input bytes
    // it took and where the writer's flushes ended.
    int Inflate();
    BOOL IsAtFlushEnd() const;
    BOOL AtFlushPoint() const;
    // Reading: the compressed bytes taken so far.
    ULONGLONG InputPosition() const { return m_nCount - m_stream.avail_in; }
    void WriteOut(UINT nBytes);
    // Reading: the next buffer-full from the inner file; FALSE at its end.
    BOOL FillInput();

    z_stream m_stream;
    BYTE *m_pBuffer;
    UINT m_nBufferSize;
    int m_nMode;
    BOOL m_bFlushOnClose;
    BOOL m_bEndOfInput;
    BYTE m_tail[4];
    ULONGLONG m_qwFlushEnd;
    ULONGLONG m_qwPreviousFlushEnd;
};
