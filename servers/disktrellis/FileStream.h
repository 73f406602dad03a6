// A file as a leaf: a stream with a 64-bit position over the file's byte
// array. Reads and writes go straight to the file.
#pragma once

#include "servers/core/BxTreeObject.h"
#include "servers/disktrellis/FileLockBytes.h"

class CFileStream : public CKitObject<IStream, IBxLeaf> {
public:
    explicit CFileStream(CFileLockBytes *bytes);
    ~CFileStream() override;

    // ISequentialStream / IStream
    STDMETHODIMP Read(void *buffer, ULONG count, ULONG *read) override;
    STDMETHODIMP Write(const void *buffer, ULONG count, ULONG *written) override;
    STDMETHODIMP Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER *newPosition) override;
    STDMETHODIMP SetSize(ULARGE_INTEGER size) override;
    STDMETHODIMP CopyTo(IStream *target, ULARGE_INTEGER cb, ULARGE_INTEGER *read, ULARGE_INTEGER *written) override;
    STDMETHODIMP Commit(DWORD flags) override;
    STDMETHODIMP Revert() override;
    STDMETHODIMP LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER cb, DWORD lockType) override;
    STDMETHODIMP UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER cb, DWORD lockType) override;
    STDMETHODIMP Stat(STATSTG *stat, DWORD grfStatFlag) override;
    STDMETHODIMP Clone(IStream **out) override;

    // IBxLeaf
    STDMETHODIMP Info(BXTREEINFO *info, DWORD grfStatFlag) override;

protected:
    void *FindInterface(REFIID iid) override;

private:
    ULONGLONG m_position;
    CFileLockBytes *m_bytes;
    CDiskChildItem *m_record;
};

// The file folder\name, opened or created, handed out as iid.
HRESULT DiskMakeLeaf(BxMake how, const CDualString &folder, const CDualString &name, DWORD mode, const BYTE *props,
                     REFIID iid, void **ppv);
