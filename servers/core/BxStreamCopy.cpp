/*
 * Holds the copy loop and the seek arithmetic that streams call with their own state. The copy
 * works only through the Read and Write of both streams, so it moves their positions, while the
 * seek function changes no stream and leaves it to the caller to store the result.
 */
#include "servers/core/BxStreamCopy.h"


HRESULT BxCopyStream(IStream *source, IStream *target, ULARGE_INTEGER cb, ULARGE_INTEGER *bytesRead,
                     ULARGE_INTEGER *bytesWritten)
{
    ULARGE_INTEGER readLocal, writtenLocal;
    ULARGE_INTEGER *read = bytesRead ? bytesRead : &readLocal;
    ULARGE_INTEGER *written = bytesWritten ? bytesWritten : &writtenLocal;
    read->QuadPart = written->QuadPart = 0;
    // Nothing asked, nothing copied: no buffer of zero bytes, no empty reads.
    if (cb.QuadPart == 0)
        return S_OK;
    if (!target)
        return STG_E_INVALIDPOINTER;
    // The buffer is never larger than the request: 100 bytes take a 100-byte buffer, while 100000
    // bytes go as 65536 and then 34464.
    ULONG chunk = cb.QuadPart >= kBxCopyChunk ? kBxCopyChunk : static_cast<ULONG>(cb.QuadPart);
    BYTE *buffer = static_cast<BYTE *>(CoTaskMemAlloc(chunk));
    if (!buffer)
        return E_FAIL;
    HRESULT hr = S_OK;
    ULONGLONG remaining = cb.QuadPart;
    while (remaining > 0) {
        ULONG ask = remaining < chunk ? static_cast<ULONG>(remaining) : chunk;
        ULONG got = 0, put = 0;
        if (FAILED(hr = source->Read(buffer, ask, &got)))
            break;
        if (FAILED(hr = target->Write(buffer, got, &put)))
            break;
        // The totals are raised before the short-write test, so the caller also sees the part of
        // the last chunk that the target took.
        read->QuadPart += got;
        written->QuadPart += put;
        if (put < got) {
            hr = STG_E_MEDIUMFULL;
            break;
        }
        remaining -= got;
        // A read shorter than asked is taken as the end of the source, which ends the copy with
        // success.
        if (got < ask)
            break;
    }
    // Errors inside the loop break rather than return, so that the buffer is freed on this one
    // path.
    CoTaskMemFree(buffer);
    return SUCCEEDED(hr) ? S_OK : hr;
}

HRESULT BxSeekTarget(DWORD origin, ULONGLONG position, ULONGLONG size, LONGLONG move, LONGLONG *target,
                     ULARGE_INTEGER *asked)
{
    LONGLONG base;
    switch (origin) {
    case STREAM_SEEK_SET:
        base = 0;
        break;
    case STREAM_SEEK_CUR:
        base = static_cast<LONGLONG>(position);
        break;
    case STREAM_SEEK_END:
        base = static_cast<LONGLONG>(size);
        break;
    default:
        return STG_E_INVALIDFUNCTION;
    }
    // The sum is unsigned because signed overflow is undefined. With size 100, a move of -10 from
    // the end gives 90; a move of -101 is refused below, yet asked already holds the wrapped sum.
    if (asked)
        asked->QuadPart = static_cast<ULONGLONG>(base) + static_cast<ULONGLONG>(move);
    if (__builtin_add_overflow(base, move, target) || *target < 0)
        return STG_E_INVALIDFUNCTION;
    return S_OK;
}
