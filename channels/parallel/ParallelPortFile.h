// CParallelPortFile: an open cable link as a file, at the bottom of the
// stack that carries an archive over the cable (inside the validated-block
// layer). It counts the bytes it moves. Reading waits for the first byte
// (with the time-out dialog) and then takes every further byte the peer has
// already begun to send, up to the count asked. A failed read or write
// raises "Parallel port connection timed out", or the user exception when
// the user stopped the transfer (the user knows; nothing more is shown).
// Closing forgets the link, which stays open for its owner to close; every
// disk operation is refused as CNotFile refuses it.
#pragma once

#include "engine/archive/NotFile.h"

class CParallelPort;

class CParallelPortFile : public CNotFile {
    DECLARE_DYNAMIC(CParallelPortFile)
public:
    explicit CParallelPortFile(CParallelPort *pPort);

    UINT Read(void *lpBuf, UINT nCount) override;
    void Write(const void *lpBuf, UINT nCount) override;
    void Abort() override;
    void Close() override;
    ULONGLONG GetPosition64() const override { return m_nCount; }

    CParallelPort *GetPort() const { return m_pPort; }

private:
    [[noreturn]] void ThrowFailure();

    CParallelPort *m_pPort;
    ULONGLONG m_nCount;
};
