/*
 * Puts a stream with a current position on top of CFileLockBytes, which addresses the file by
 * offset. DiskMakeLeaf opens or creates the file and hands out a CFileStream over it. Read and
 * Write pass m_position down and advance it by the bytes moved, while size, flush, lock and Stat
 * calls go straight through. The stream holds a reference on the byte array and reads its record
 * directly, so Seek and Info see the size that writes have updated.
 */
#include "servers/disktrellis/FileStream.h"

#include "servers/core/BxStreamCopy.h"

HRESULT DiskMakeLeaf(BxMake how, const CDualString &folder, const CDualString &name, DWORD mode, const BYTE *props,
                     REFIID iid, void **ppv)
{
    *ppv = nullptr;
    CFileLockBytes *bytes = new (std::nothrow) CFileLockBytes;
    if (!bytes)
        return E_OUTOFMEMORY;
    // Keeps the object alive during this call. The stream takes its own reference, so after the
    // Release below a successful open lives on through the stream, and a failed one has no holder
    // left.
    bytes->GetInner()->AddRef();
    CDualString path(folder);
    path.AppendPath(name);
    HRESULT hr = how == BxCreate ? bytes->Create(path, name, mode, props) : bytes->Open(path, name, mode);
    if (SUCCEEDED(hr))
        hr = KitHandOut(new (std::nothrow) CFileStream(bytes), S_OK, iid, ppv);
    bytes->GetInner()->Release();
    return hr;
}

// m_record points into the byte array object, so it is valid only while the reference taken here
// is held; the destructor gives it back.
CFileStream::CFileStream(CFileLockBytes *bytes) : m_position(0), m_bytes(bytes), m_record(&bytes->Record())
{
    m_bytes->GetInner()->AddRef();
}

CFileStream::~CFileStream() { m_bytes->GetInner()->Release(); }

void *CFileStream::FindInterface(REFIID iid)
{
    // IStream derives from ISequentialStream, so one pointer answers for both.
    if (IsEqualIID(iid, IID_IStream) || IsEqualIID(iid, IID_ISequentialStream))
        return static_cast<IStream *>(this);
    if (IsEqualIID(iid, IID_IBxLeaf))
        return static_cast<IBxLeaf *>(this);
    return nullptr;
}

STDMETHODIMP CFileStream::Read(void *buffer, ULONG count, ULONG *read)
{
    ULONG local;
    ULONG *got = read ? read : &local;
    ULARGE_INTEGER at;
    at.QuadPart = m_position;
    HRESULT hr = m_bytes->ReadAt(at, buffer, count, got);
    // Advances by what was really read: at 100, asking for 50 with 20 left moves to 120. ReadAt
    // sets the count to 0 on failure, so the position then stays. Write follows the same rule.
    m_position += *got;
    return hr;
}

STDMETHODIMP CFileStream::Write(const void *buffer, ULONG count, ULONG *written)
{
    ULONG local;
    ULONG *put = written ? written : &local;
    ULARGE_INTEGER at;
    at.QuadPart = m_position;
    HRESULT hr = m_bytes->WriteAt(at, buffer, count, put);
    m_position += *put;
    return hr;
}

STDMETHODIMP CFileStream::Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER *newPosition)
{
    LONGLONG target;
    // The file size comes from the shared record, so no system call is needed. The position
    // changes only if the target is accepted.
    HRESULT hr = BxSeekTarget(origin, m_position, m_record->m_size, move.QuadPart, &target, newPosition);
    if (SUCCEEDED(hr))
        m_position = static_cast<ULONGLONG>(target);
    return hr;
}

// The position is left alone, even if it now lies beyond the end.
STDMETHODIMP CFileStream::SetSize(ULARGE_INTEGER size) { return m_bytes->SetSize(size); }

STDMETHODIMP CFileStream::CopyTo(IStream *target, ULARGE_INTEGER cb, ULARGE_INTEGER *read, ULARGE_INTEGER *written)
{
    return BxCopyStream(this, target, cb, read, written);
}

// Writes reach the file directly, so committing only flushes the system's buffers; the flags are
// ignored, and Revert has nothing to undo with.
STDMETHODIMP CFileStream::Commit(DWORD) { return m_bytes->Flush(); }

STDMETHODIMP CFileStream::Revert() { return E_NOTIMPL; }

STDMETHODIMP CFileStream::LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER cb, DWORD lockType)
{
    return m_bytes->LockRegion(offset, cb, lockType);
}

STDMETHODIMP CFileStream::UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER cb, DWORD lockType)
{
    return m_bytes->UnlockRegion(offset, cb, lockType);
}

STDMETHODIMP CFileStream::Stat(STATSTG *stat, DWORD grfStatFlag) { return m_bytes->Stat(stat, grfStatFlag); }

STDMETHODIMP CFileStream::Clone(IStream **out)
{
    // Cleared before refusing, so the caller is not left with a stray pointer to release.
    if (out)
        *out = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP CFileStream::Info(BXTREEINFO *info, DWORD grfStatFlag)
{
    if (!info)
        return E_POINTER;
    return BxToTreeInfo(*m_record, info, grfStatFlag);
}
