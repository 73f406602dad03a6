/*
 * Opens or creates a disk file from a structured-storage mode and serves it as ILockBytes.
 * TranslateMode runs first in both Open and Create and rejects modes with no file equivalent.
 * Reads, writes and size changes place the file pointer through MoveTo before they act, so none
 * depends on where the last one stopped. m_record describes the file, its size follows writes and
 * SetSize, and CFileStream shares it. At the last release FinalRelease sets received times and
 * closes the handle.
 */
#include "servers/disktrellis/FileLockBytes.h"

namespace {

// Covers the sharing bits and STGM_PRIORITY, so priority alone meets its own case, while priority
// combined with a sharing value falls to the default.
const DWORD kShareMask = 0x40070;
const DWORD kDispositionMask = STGM_CREATE | STGM_CONVERT;

} // namespace

// The mode 0x1012 (STGM_CREATE, STGM_SHARE_EXCLUSIVE, STGM_READWRITE) gives read and write access,
// share 0 and CREATE_ALWAYS. On failure the structure may be partly filled and must not be used.
HRESULT TranslateMode(DWORD grfMode, DiskFileMode *mode)
{
    switch (grfMode & 3) {
    case STGM_READ:
        mode->access = GENERIC_READ;
        break;
    case STGM_WRITE:
        mode->access = GENERIC_WRITE;
        break;
    case STGM_READWRITE:
        mode->access = GENERIC_READ | GENERIC_WRITE;
        break;
    default:
        return STG_E_INVALIDFLAG;
    }
    switch (grfMode & kShareMask) {
    case 0:
    case STGM_SHARE_DENY_NONE:
        mode->share = FILE_SHARE_READ | FILE_SHARE_WRITE;
        break;
    case STGM_SHARE_EXCLUSIVE:
        mode->share = 0;
        break;
    // The storage flag names what others are denied, the file flag what they are allowed; denying
    // writers therefore leaves FILE_SHARE_READ.
    case STGM_SHARE_DENY_WRITE:
        mode->share = FILE_SHARE_READ;
        break;
    case STGM_SHARE_DENY_READ:
        mode->share = FILE_SHARE_WRITE;
        break;
    case STGM_PRIORITY:
        return STG_E_INVALIDFUNCTION;
    default:
        return STG_E_INVALIDFLAG;
    }
    switch (grfMode & kDispositionMask) {
    // With neither flag an existing file must not be replaced, hence CREATE_NEW. Open also accepts
    // this value, as the sign that no disposition was asked for.
    case 0:
        mode->disposition = CREATE_NEW;
        break;
    case STGM_CREATE:
        mode->disposition = CREATE_ALWAYS;
        break;
    case STGM_CONVERT:
        return STG_E_INVALIDFUNCTION;
    default:
        return STG_E_INVALIDFLAG;
    }
    mode->deleteOnRelease = (grfMode & STGM_DELETEONRELEASE) != 0;
    return S_OK;
}

// Closes the file only if FinalRelease has not done so; that method resets the handle after
// closing.
CFileLockBytes::~CFileLockBytes()
{
    if (m_file != INVALID_HANDLE_VALUE)
        CloseHandle(m_file);
}

void *CFileLockBytes::FindInterface(REFIID iid)
{
    return IsEqualIID(iid, IID_ILockBytes) ? static_cast<ILockBytes *>(this) : nullptr;
}

void CFileLockBytes::FinalRelease()
{
    if (m_file == INVALID_HANDLE_VALUE)
        return;
    // Done last, because earlier writes would move the last-write time on again, and before
    // closing, because the handle is needed. Only a file created with a property block has
    // m_timesGiven set.
    if (m_record.m_timesGiven)
        SetFileTime(m_file, &m_record.m_creation, &m_record.m_lastAccess, &m_record.m_lastWrite);
    CloseHandle(m_file);
    m_file = INVALID_HANDLE_VALUE;
}

HRESULT CFileLockBytes::Open(const CDualString &path, const CDualString &name, DWORD grfMode)
{
    DiskFileMode mode;
    HRESULT hr = TranslateMode(grfMode, &mode);
    if (FAILED(hr))
        return hr;
    if (mode.disposition != CREATE_NEW || mode.deleteOnRelease)
        return STG_E_INVALIDFUNCTION;
    m_mode = grfMode;
    WIN32_FIND_DATAA data;
    // One search supplies attributes, size, times and short name, and tells a missing file from
    // one that cannot be opened. That is why a failure of CreateFileA below is reported as access
    // denied.
    HANDLE find = FindFirstFileA(path.GetAnsi(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return STG_E_FILENOTFOUND;
    FindClose(find);
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return STG_E_INVALIDHEADER;
    m_record.FromFindData(data);
    m_record.m_name = name;
    m_file = CreateFileA(path.GetAnsi(), mode.access, mode.share, nullptr, OPEN_EXISTING, 0, nullptr);
    return m_file == INVALID_HANDLE_VALUE ? STG_E_ACCESSDENIED : S_OK;
}

HRESULT CFileLockBytes::Create(const CDualString &path, const CDualString &name, DWORD grfMode, const BYTE *props)
{
    DiskFileMode mode;
    HRESULT hr = TranslateMode(grfMode, &mode);
    if (FAILED(hr))
        return hr;
    m_mode = grfMode;
    m_record.m_name = name;
    if (props) {
        m_record.FromProps(props);
        m_record.m_name = name;
    }
    // CreateFileA takes attributes and FILE_FLAG_* bits in one argument, so the received
    // attributes are filtered before the server's own flag is added. Without a block the
    // attributes are 0.
    DWORD flags = m_record.GetSettableAttributes() | (mode.deleteOnRelease ? FILE_FLAG_DELETE_ON_CLOSE : 0);
    const char *file = path.GetAnsi();
    m_file = CreateFileA(file, mode.access, mode.share, nullptr, mode.disposition, flags, nullptr);
    if (m_file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED) {
        // A read-only file in the way is replaced: clear the attribute and
        // try once more, putting it back when that fails too.
        DWORD old = GetFileAttributesA(file);
        if (old != INVALID_FILE_ATTRIBUTES && !(old & FILE_ATTRIBUTE_DIRECTORY) && (old & FILE_ATTRIBUTE_READONLY) &&
            SetFileAttributesA(file, old & ~FILE_ATTRIBUTE_READONLY)) {
            m_file = CreateFileA(file, mode.access, mode.share, nullptr, mode.disposition, flags, nullptr);
            if (m_file == INVALID_HANDLE_VALUE) {
                // Restoring the attributes may change the last error, which the return below still
                // needs from the failed creation.
                DWORD error = GetLastError();
                SetFileAttributesA(file, old);
                SetLastError(error);
            }
        } else {
            // The attribute calls above may have replaced the error, so the original reason is put
            // back for the final test.
            SetLastError(ERROR_ACCESS_DENIED);
        }
    }
    if (m_file != INVALID_HANDLE_VALUE)
        return S_OK;
    return GetLastError() == ERROR_ACCESS_DENIED ? STG_E_ACCESSDENIED : STG_E_FILENOTFOUND;
}

// Places the file pointer; FALSE when the system refuses the place, so no
// read or write happens at the old one.
BOOL CFileLockBytes::MoveTo(ULONGLONG offset)
{
    // The system takes a signed 64-bit distance, so a larger offset would turn negative.
    if (offset > 0x7FFFFFFFFFFFFFFFULL)
        return FALSE;
    LONG high = static_cast<LONG>(offset >> 32);
    // A low half of 0xFFFFFFFF is both the failure value and a valid result, as for offset
    // 0x1FFFFFFFF. Only the last error tells them apart, so it is cleared beforehand.
    SetLastError(NO_ERROR);
    DWORD low = SetFilePointer(m_file, static_cast<LONG>(offset & 0xFFFFFFFF), &high, FILE_BEGIN);
    return !(low == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR);
}

STDMETHODIMP CFileLockBytes::ReadAt(ULARGE_INTEGER offset, void *buffer, ULONG count, ULONG *read)
{
    ULONG local;
    ULONG *got = read ? read : &local;
    *got = 0;
    if (!MoveTo(offset.QuadPart))
        return STG_E_READFAULT;
    // Reading at the end of the file succeeds with a count of 0. The caller's count is set only
    // after success, so a failure leaves it at 0.
    DWORD n = 0;
    if (!ReadFile(m_file, buffer, count, &n, nullptr))
        return STG_E_READFAULT;
    *got = n;
    return S_OK;
}

STDMETHODIMP CFileLockBytes::WriteAt(ULARGE_INTEGER offset, const void *buffer, ULONG count, ULONG *written)
{
    ULONG local;
    ULONG *put = written ? written : &local;
    *put = 0;
    if (!MoveTo(offset.QuadPart))
        return STG_E_WRITEFAULT;
    DWORD n = 0;
    if (!WriteFile(m_file, buffer, count, &n, nullptr))
        return STG_E_WRITEFAULT;
    *put = n;
    // The size grows only when a write passes the known end. With size 100, 20 bytes at 90 make it
    // 110, while 20 bytes at 10 leave it at 100.
    if (offset.QuadPart + n > m_record.m_size)
        m_record.m_size = offset.QuadPart + n;
    return S_OK;
}

STDMETHODIMP CFileLockBytes::Flush() { return FlushFileBuffers(m_file) ? S_OK : STG_E_WRITEFAULT; }

STDMETHODIMP CFileLockBytes::SetSize(ULARGE_INTEGER size)
{
    // SetEndOfFile cuts or extends the file at the current pointer, so the move must succeed
    // first; otherwise the file would end at an old position.
    if (!MoveTo(size.QuadPart) || !SetEndOfFile(m_file))
        return STG_E_WRITEFAULT;
    m_record.m_size = size.QuadPart;
    return S_OK;
}

STDMETHODIMP CFileLockBytes::LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) { return E_NOTIMPL; }

STDMETHODIMP CFileLockBytes::UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) { return E_NOTIMPL; }

STDMETHODIMP CFileLockBytes::Stat(STATSTG *stat, DWORD grfStatFlag)
{
    if (!stat)
        return E_POINTER;
    return BxToStatStg(m_record, stat, grfStatFlag, m_mode);
}
