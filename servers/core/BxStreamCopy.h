// IStream::CopyTo for every leaf of the servers: copies in chunks of at
// most 65536 bytes and stops with STG_E_MEDIUMFULL when the target takes
// less than it was given.
#pragma once

#include <windows.h>
#include <objbase.h>

const ULONG kBxCopyChunk = 65536;

HRESULT BxCopyStream(IStream *source, IStream *target, ULARGE_INTEGER cb, ULARGE_INTEGER *bytesRead,
                     ULARGE_INTEGER *bytesWritten);
