/*
 * Serves stream and leaf calls from a byte array in global memory, while a derived class owns the
 * record and the lasting store. FillData loads the content and recorded size without marking a
 * change. Read, Write and Seek then share one position, and reads end at the recorded size rather
 * than at the array's own. Write and SetSize can raise the changed flag, and Commit or the final
 * release hands the data to WriteBack only while that flag is set.
 */
#include "servers/core/BxMemoryLeaf.h"

#include "servers/core/BxStreamCopy.h"

namespace {

// One past the highest position Seek accepts: 0xFFFFFFFF still fits the DWORD m_position, while
// 0x100000000 would be cut to 0 by the cast.
const ULONGLONG kPositionLimit = 0x100000000ULL;

} // namespace

CBxMemoryLeaf::CBxMemoryLeaf() : m_mode(0), m_position(0), m_bytes(nullptr), m_changed(FALSE)
{
    // TRUE makes the byte array free its memory block on release. A constructor cannot return a
    // failure, so a null m_bytes records it and the data methods answer E_OUTOFMEMORY later.
    if (FAILED(CreateILockBytesOnHGlobal(nullptr, TRUE, &m_bytes)))
        m_bytes = nullptr;
}

CBxMemoryLeaf::~CBxMemoryLeaf()
{
    if (m_bytes)
        m_bytes->Release();
}

void *CBxMemoryLeaf::FindInterface(REFIID iid)
{
    // The casts matter because each interface base has its own address inside the object, and the
    // result leaves as a plain void pointer. IStream derives from ISequentialStream, so one
    // pointer serves both ids.
    if (IsEqualIID(iid, IID_IStream) || IsEqualIID(iid, IID_ISequentialStream))
        return static_cast<IStream *>(this);
    if (IsEqualIID(iid, IID_IBxLeaf))
        return static_cast<IBxLeaf *>(this);
    return nullptr;
}

void CBxMemoryLeaf::FinalRelease()
{
    // This runs before destruction, because in the base destructor the derived part that
    // implements WriteBack and GetRecord is already gone. The result is dropped here, so a caller
    // who needs it must call Commit first.
    if (m_changed)
        WriteBack();
}

// Grows the byte array to size with zeros: a write past the end, or a
// larger size, must not expose what the memory block held before.
HRESULT CBxMemoryLeaf::GrowTo(ULONGLONG size)
{
    STATSTG stat = {};
    HRESULT hr = m_bytes->Stat(&stat, STATFLAG_NONAME);
    if (FAILED(hr) || stat.cbSize.QuadPart >= size)
        return hr;
    ULARGE_INTEGER newSize;
    newSize.QuadPart = size;
    if (FAILED(hr = m_bytes->SetSize(newSize)))
        return hr;
    static const BYTE zeros[4096] = {};
    // Growing from 100 to 5000 bytes writes 4096 zeros at 100, then 804 at 4196.
    for (ULONGLONG at = stat.cbSize.QuadPart; at < size;) {
        ULONG n = size - at < sizeof zeros ? static_cast<ULONG>(size - at) : sizeof zeros;
        ULARGE_INTEGER offset;
        offset.QuadPart = at;
        ULONG put = 0;
        if (FAILED(hr = m_bytes->WriteAt(offset, zeros, n, &put)) || put != n)
            return FAILED(hr) ? hr : STG_E_MEDIUMFULL;
        at += n;
    }
    return S_OK;
}

HRESULT CBxMemoryLeaf::FillData(const void *data, DWORD size)
{
    if (!m_bytes)
        return E_OUTOFMEMORY;
    ULARGE_INTEGER zero = {}, newSize;
    newSize.QuadPart = size;
    ULONG put = 0;
    // An empty value skips WriteAt, so put stays 0, equals size and passes the last test.
    if (FAILED(m_bytes->SetSize(newSize)) || (size && FAILED(m_bytes->WriteAt(zero, data, size, &put))) ||
        put != size)
        return STG_E_INSUFFICIENTMEMORY;
    GetRecord().m_size = size;
    return S_OK;
}

HRESULT CBxMemoryLeaf::ReadData(std::vector<BYTE> *data)
{
    data->clear();
    if (!m_bytes)
        return E_OUTOFMEMORY;
    ULONGLONG size = GetRecord().m_size;
    data->resize(static_cast<size_t>(size));
    if (size == 0)
        return S_OK;
    ULARGE_INTEGER zero = {};
    ULONG got = 0;
    HRESULT hr = m_bytes->ReadAt(zero, data->data(), static_cast<ULONG>(size), &got);
    // After a short read the vector is trimmed to the bytes that really arrived, even when hr is a
    // failure.
    data->resize(got);
    return hr;
}

STDMETHODIMP CBxMemoryLeaf::Read(void *buffer, ULONG count, ULONG *read)
{
    ULONG local;
    ULONG *got = read ? read : &local;
    *got = 0;
    if (!m_bytes)
        return E_OUTOFMEMORY;
    // The array gives what it has up to its end, and no error past it.
    ULONGLONG size = GetRecord().m_size;
    if (m_position >= size || count == 0)
        return S_OK;
    // With size 10, position 8 and count 5, only 2 bytes are asked for. The test above guarantees
    // that the subtraction cannot go below zero.
    if (count > size - m_position)
        count = static_cast<ULONG>(size - m_position);
    ULARGE_INTEGER offset;
    offset.QuadPart = m_position;
    HRESULT hr = m_bytes->ReadAt(offset, buffer, count, got);
    m_position += *got;
    return hr;
}

STDMETHODIMP CBxMemoryLeaf::Write(const void *buffer, ULONG count, ULONG *written)
{
    ULONG local;
    ULONG *put = written ? written : &local;
    *put = 0;
    if (IsDataless())
        return STG_E_INVALIDFUNCTION;
    if (!m_bytes)
        return E_OUTOFMEMORY;
    // Only the gap before the position needs zeros, as WriteAt extends the array itself. With 10
    // bytes stored, position 20 and 5 bytes to write, bytes 10 to 19 become zeros, the data fills
    // 20 to 24 and the recorded size becomes 25.
    HRESULT hr = GrowTo(m_position);
    if (FAILED(hr))
        return hr;
    ULARGE_INTEGER offset;
    offset.QuadPart = m_position;
    hr = m_bytes->WriteAt(offset, buffer, count, put);
    m_position += *put;
    CBxChildItem &record = GetRecord();
    if (m_position > record.m_size)
        record.m_size = m_position;
    m_changed = TRUE;
    return hr;
}

STDMETHODIMP CBxMemoryLeaf::Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER *newPosition)
{
    LONGLONG target;
    // For a known origin newPosition is filled before the limits are checked, so after a refusal
    // it holds the position asked for while m_position stays unchanged.
    HRESULT hr = BxSeekTarget(origin, m_position, GetRecord().m_size, move.QuadPart, &target, newPosition);
    if (FAILED(hr))
        return hr;
    if (static_cast<ULONGLONG>(target) >= kPositionLimit || (IsDataless() && target != 0))
        return STG_E_INVALIDFUNCTION;
    m_position = static_cast<DWORD>(target);
    return S_OK;
}

STDMETHODIMP CBxMemoryLeaf::SetSize(ULARGE_INTEGER size)
{
    if (IsDataless() && size.QuadPart != 0)
        return STG_E_INVALIDFUNCTION;
    if (!m_bytes)
        return E_OUTOFMEMORY;
    // GrowTo zero-fills when the size rises and never shrinks; the SetSize after it does the
    // cutting when the size falls.
    HRESULT hr = GrowTo(size.QuadPart);
    if (SUCCEEDED(hr))
        hr = m_bytes->SetSize(size);
    if (FAILED(hr))
        return hr;
    CBxChildItem &record = GetRecord();
    if (record.m_size != size.QuadPart) {
        record.m_size = size.QuadPart;
        m_changed = TRUE;
    }
    return S_OK;
}

STDMETHODIMP CBxMemoryLeaf::CopyTo(IStream *target, ULARGE_INTEGER cb, ULARGE_INTEGER *read,
                                   ULARGE_INTEGER *written)
{
    // The copy reads through Read, so it starts at m_position and moves it on by the bytes read.
    return BxCopyStream(this, target, cb, read, written);
}

// The flag is not cleared here; unless WriteBack clears it, the next Commit or the final release
// writes again.
STDMETHODIMP CBxMemoryLeaf::Commit(DWORD) { return m_changed ? WriteBack() : S_OK; }

STDMETHODIMP CBxMemoryLeaf::Revert() { return E_NOTIMPL; }

STDMETHODIMP CBxMemoryLeaf::LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER cb, DWORD lockType)
{
    return m_bytes ? m_bytes->LockRegion(offset, cb, lockType) : E_OUTOFMEMORY;
}

STDMETHODIMP CBxMemoryLeaf::UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER cb, DWORD lockType)
{
    return m_bytes ? m_bytes->UnlockRegion(offset, cb, lockType) : E_OUTOFMEMORY;
}

STDMETHODIMP CBxMemoryLeaf::Stat(STATSTG *stat, DWORD grfStatFlag)
{
    if (!stat)
        return E_POINTER;
    return BxToStatStg(GetRecord(), stat, grfStatFlag, m_mode);
}

STDMETHODIMP CBxMemoryLeaf::Clone(IStream **out)
{
    if (out)
        *out = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP CBxMemoryLeaf::Info(BXTREEINFO *info, DWORD grfStatFlag)
{
    if (!info)
        return E_POINTER;
    return BxToTreeInfo(GetRecord(), info, grfStatFlag);
}
