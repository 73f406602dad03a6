// What every leaf stream of the servers shares: CopyTo and the arithmetic
// of Seek.
#pragma once

#include <windows.h>
#include <objbase.h>

// CopyTo: copies in chunks of at most 65536 bytes and stops with
// STG_E_MEDIUMFULL when the target takes less than it was given.
const ULONG kBxCopyChunk = 65536;

HRESULT BxCopyStream(IStream *source, IStream *target, ULARGE_INTEGER cb, ULARGE_INTEGER *bytesRead,
                     ULARGE_INTEGER *bytesWritten);

// IStream::Seek's target from an origin, the current position and the
// stream's size. *asked (when given) receives base + move as the caller
// asked for it, refused or not. STG_E_INVALIDFUNCTION for an unknown origin
// and for a target before the start or past 2^63 - 1 (the sum never wraps);
// else S_OK and *target. Each stream adds its own limits.
HRESULT BxSeekTarget(DWORD origin, ULONGLONG position, ULONGLONG size, LONGLONG move, LONGLONG *target,
                     ULARGE_INTEGER *asked);
